#pragma once
// Font runs: the characters of a text section, from a run's position to
// the next run's, share the run's realised font and its link. A link run
// carries the link's four fonts and, on the link's first run, the tab stop
// that lets the keyboard reach the link.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layout/tab_control.h"
#include "styles/font_info.h"
#include "support/free_list.h"
#include "support/shared_text.h"
#include "support/url_target.h"

namespace html {

class TFontObj;
class TSection;
class TSectionList;

// What the runs of one link share: the run that holds the link's tab stop
// (the link's first run), reached from every run of the link at once.
struct TLinkShare {
  TFontObj* StopRun = nullptr;
};

class TFontObj {
 public:
  // Takes the font (a default one for none) and reads its metrics.
  // `document` is the root whose link list, paint panel and callbacks the
  // run's tab stop uses; a run without one makes no tab stop.
  TFontObj(TSection* section, int pos, std::unique_ptr<TMyFont> font, TSectionList* document = nullptr);
  ~TFontObj();
  TFontObj(const TFontObj&) = delete;
  TFontObj& operator=(const TFontObj&) = delete;

  // A copy for another document root: position, script, font (the normal
  // link font for a link run) and link; no link fonts, no tab stop.
  static std::unique_ptr<TFontObj> CreateClone(TSection* section, const TFontObj& source,
                                               TSectionList* document = nullptr);

  TSection* Section;
  bool Visited = false;
  bool Hover = false;
  TSharedText RunTitle;  // shared with the element's properties and the other runs
  int FocusY = 0;        // document y of the link's line, for scrolling it into view
  bool Focused = false;  // the link's tab stop has the focus
  int Pos;               // the run's first character in the section
  std::unique_ptr<TMyFont> RunFont;
  std::unique_ptr<TFontInfoArray> LinkFonts;  // link runs only
  int FontHeight = 0;                         // tmHeight + tmExternalLeading
  int TextHeight = 0;                         // tmHeight
  int MaxCharWidth = 0;
  int Overhang = 0;  // extra width italic text needs on its right
  int Descent = 0;
  uint8_t Script = 0;  // 0 normal, 8 subscript, 9 superscript
  TUrlTarget Link;     // Url empty for text that is no link
  std::unique_ptr<ThtTabcontrol> TabStop;
  TSectionList* Document;
  // Shared by the runs of this run's link; set while the run is in
  // LinkRuns (TSectionList::AddLinkRun), none otherwise.
  std::shared_ptr<TLinkShare> LinkShare;

  // Frees the font and takes the new one (a default one for none).
  void ReplaceFont(std::unique_ptr<TMyFont> font);
  // Reads the font's realised metrics into the run's fields.
  void UpdateMetrics();
  // Sets the font from a description, realises it and reads its metrics.
  void SetFontFromInfo(const ThtFontInfo& info);
  void MakeLinkFonts();
  // Switch to the link font of the new state (nothing when unchanged).
  void SetVisited(bool value);
  void SetHover(bool value);
  // SetHover on this run and its neighbours of the same link in `linkRuns`.
  void SetLinkHover(const std::vector<TFontObj*>& linkRuns, bool value);
  // Joins the link of `before` (the run before this one in LinkRuns, or
  // none) when both carry the same LinkNumber; otherwise starts a link.
  void JoinLink(TFontObj* before);
  // Leaves the link this run belonged to (and its tab stop, if it held it).
  void LeaveLink();
  // Frees the run's tab stop and takes it out of the tab order.
  void DropTabStop();
  // Whether the run's font is `font` as the run would hold it.
  bool ShowsFont(TMyFont font) const;
  const std::string& LinkUrl() const { return Link.Url; }
  int HeightAndDescent(int& descent) const {
    descent = Descent;
    return FontHeight;
  }
  // Layout's y of the line holding the run, kept by the link's tab stop.
  void SetFocusY(int y);
  // One tab stop per link, on its first run; a positive tab index puts it
  // in the document's tab order.
  void CreateTabStop(int tabIndex);
  // Binds the tab stop's events to this run (after it was handed over).
  void BindTabStop();

 private:
  // The runs of this run's link in `runs`: [First, End) around this run
  // (at Self), the neighbours that carry its LinkNumber; empty when the run
  // is not in `runs`.
  struct TLinkRange {
    size_t First = 0, Self = 0, End = 0;
  };
  TLinkRange LinkRange(const std::vector<TFontObj*>& runs) const;
  std::ptrdiff_t IndexIn(const std::vector<TFontObj*>& runs) const;
  void SetFocusedForLink(bool value);
  void TabStopKey(int& key);
  void SwitchLinkFont();

  mutable size_t linkRunHint_ = 0;  // where IndexIn found the run last
};

// The runs of one section, in increasing Pos; the first starts at 0.
class TFontList : public TFreeList<TFontObj> {
 public:
  static TFontList CreateClone(TSection* section, const TFontList& source, TSectionList* document = nullptr);

  // The font of the run holding character `pos` (the last run beyond the
  // end) and that run's overhang; none for an empty list.
  TMyFont* FontAt(int pos, int& overhang) const;
  // The run holding character `pos` and its index (-1 for an empty list).
  TFontObj* RunAt(int pos, int& index) const;
  // Characters from `pos` to the next run's start; for the last run, to
  // `length`, the section's character count.
  int RunLengthAt(int pos, int length) const;
  // Characters were removed: every run's position becomes moved(Pos)
  // (never decreasing along the list), and a run left empty is dropped,
  // its tab stop passing to the next run when that run is of the same
  // link. Linear in the number of runs.
  void MovePositions(const std::function<int32_t(int32_t)>& moved, TSectionList* document);
  // Character `pos` was removed: MovePositions by one from there.
  void DeleteCharAt(int pos, TSectionList* document);

 private:
  size_t IndexAt(int pos) const;
  // An emptied run leaves the document: its tab stop goes to `later` when
  // that is a run of the same link, else out of the tab order.
  static void HandOver(TFontObj& empty, TFontObj& later, TSectionList* document);
};

}  // namespace html
