#pragma once
// A run of inline content between two block boundaries: 16-bit characters
// with one break flag each, font runs, inline images and panels (code 4),
// form controls (code 2) and line breaks (code 8). The reader appends to
// it; the cell that takes it in finishes it (white space normalised); each
// layout pass breaks it into lines in the space the floats leave free.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "layout/floating_obj.h"
#include "layout/font_obj.h"
#include "layout/form_control_obj.h"
#include "layout/max_search_tree.h"
#include "layout/section_base.h"
#include "platform/codepage.h"
#include "styles/style_types.h"
#include "support/free_list.h"
#include "support/sel_text.h"

namespace html {

class TAttributeList;
class TProperties;
class TokenObj;
class TUrlTarget;

// Break flags, one per character.
constexpr char kBreakYes = 'y';
constexpr char kBreakNo = 'n';
constexpr char kBreakSoftHyphen = 's';
constexpr char kBreakWbr = 'a';

constexpr char16_t kSoftHyphen = 0xAD;
constexpr char16_t kNoBreakSpace = 0xA0;

using plat::IsHighSurrogate;
using plat::IsLowSurrogate;

// What the reader tells a text section while it appends text: the
// properties in force, whether NOBR is open, and how small capitals open
// and close a "small" element. Without one, text is appended as it comes.
class TTextReaderContext {
 public:
  virtual ~TTextReaderContext() = default;
  virtual TProperties* CurrentProperties() = 0;
  virtual bool InsideNobr() const = 0;
  // Opens (true) or closes a "small" element; answers the properties then on top.
  virtual TProperties* SwitchSmall(bool open) = 0;
};

// A run of consecutive source indices.
struct IndexObj {
  int32_t CharPos = 0;
  int32_t SourcePos = 0;
};

// One box of an inline element with a border or background on one line,
// made by the painter at the line's first paint.
struct BorderRec {
  int32_t StartPos = 0;  // first character on the line
  int32_t EndPos = 0;    // after the element's last character on the line
  bool OpensBefore = false;
  bool ContinuesAfter = false;
  plat::TRect Box{};  // canvas x, document y
  BoxLengths BoxData{};
  plat::TColor BackColor = NoColor;
};

struct LineRec {
  int32_t FirstChar = 0;
  int32_t GapAbove = 0;
  int32_t GapBelow = 0;
  int32_t LineFontHeight = 0;
  int32_t FullHeight = 0;
  int32_t CharCount = 0;
  int32_t LineDescent = 0;
  int32_t IndentX = 0;
  int32_t PaintedX = 0;
  int32_t LineWidth = 0;
  int32_t PaintedTop = 0;
  int32_t JustifyGaps = 0;
  int32_t JustifyExtra = 0;
  std::vector<BorderRec> InlineBoxes;  // none until painted
  bool NeedsInlineBoxes = false;
  int32_t FirstPaintX = 0;
  bool EndsWithSoftHyphen = false;
  // Set when the painter has indexed the lines' tops; a new layout makes
  // new lines without it.
  bool TopsIndexed = false;

  int64_t TextHeight() const { return int64_t{GapAbove} + LineFontHeight + GapBelow; }
};

class TSection : public TSectionBase {
 public:
  // `applyIndent`: the section takes the element's first-line indent.
  // `linkTarget` (may be none): the link open where the section starts.
  TSection(TSectionList* document, bool applyIndent, const TUrlTarget* linkTarget, TProperties& props,
           const TAttributeList* attributes);
  ~TSection() override;

  int SectionNumber = 0;
  int ProgressCycle = 0;
  std::u16string SectionText;
  std::string BreakFlags;
  std::vector<int32_t> PendingSources;
  TFontList Fonts;
  TImageObjList Images;
  TFormControlList InlineControls;
  std::vector<IndexObj> SourceRuns;
  std::vector<LineRec> Lines;
  uint8_t Justify = 1;  // 1 left, 2 centre, 3 right, 4 full
  uint8_t ClearCode = ClearNone;
  int LineHeight = -1;
  bool HasAnchorName = false;
  int CachedMinWidth = 0;
  int CachedMaxWidth = 0;
  int TextIndent = 0;
  int TextIndentPercent = 0;
  bool BreakWord = false;
  // Preformatted sections keep every character on its line.
  bool Preformatted = false;
  bool Finished = false;

  // ---- building
  virtual void AddOneChar(char16_t code, int32_t sourceIndex);
  virtual void AddTokenText(const TokenObj& token);
  virtual void FinishSection(int32_t sourceIndex);
  void SwitchFont(TProperties& props);
  void LinkChange(bool isStart, TProperties& props, const TUrlTarget& linkTarget);
  // WBR: the last character may end a line.
  void MarkBreakAfterLast();
  // An image or panel at the current end, with its code 4 character.
  TFloatingObj* PlaceObject(std::unique_ptr<TFloatingObj> object, int32_t sourceIndex);
  // A form control at the current end, with its code 2 character.
  void PlaceControl(TFormControlObj* control, int32_t sourceIndex, bool noBreak);
  // Removes the section's runs, names and tab stops from the document; a
  // section dropped while it was built finds just its own few entries.
  void RemoveFromDocument() override;
  int Length() const { return static_cast<int>(SectionText.size()); }

  // ---- measuring and fitting
  static bool IsObjectChar(char16_t c) { return c == kImageChar || c == kFormControlChar; }
  // How far the object at `i` moves the line on: an inline image or control
  // with its spacings; 0 for a float or any other character.
  int64_t ObjectAdvance(int i) const;
  int MeasureChars(plat::TCanvas& canvas, int first, bool stripTrailing, int count);
  // Floats met after text on a line are deferred until the line is finished.
  int FitCount(plat::TCanvas& canvas, int lineStart, std::vector<TFloatingObj*>& deferred, int& floatHeight,
               IndentManager* indents, int y, int x, int remaining);

  // ---- section operations
  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override;
  int SourceIndexOf(int docIndex) override;
  int DocIndexOf(int sourceIndex, bool prev) override;
  bool PointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x) override;
  bool CharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj) override;
  void WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) override;
  void CollectOwnedObjects(TOwnedObjects& out) const override;
  bool AcceptIntoCell(int sourceIndex) override;

  // ---- painting (text_paint.cpp)
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override;
  // Whether the character at section position `pos` is selected, and in
  // `count` the characters to the next change (at most 32000).
  bool InSelection(int pos, int& count) const;

  // ---- queries (text_hit.cpp); positions recorded by the last paint
  int LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
             std::unique_ptr<TUrlTarget>& urlTarget, int y) override;
  bool ObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj) override;
  int CaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX, int y) override;
  int SearchForward(int from, const std::u16string& text, bool matchCase) override;
  int SearchBackward(int from, const std::u16string& text, bool matchCase) override;
  void CopySelection(SelTextCount& collector) override;
  // The characters of the line from `lineStart` whose pieces lie left of
  // `pixelX` (measured from the line's start), at most `count`, with the
  // justification set on the canvas. The last answer is kept.
  int CountBefore(plat::TCanvas& canvas, int pixelX, int count, int lineStart);

 protected:
  explicit TSection(TSectionList* document);  // for clones
  // Copies the finished text, its runs and settings into a clone.
  void CopyInto(TSection& clone, TSectionList* document) const;
  // The final set-up of a finished text: the index count, the closing
  // break flag, the source runs and the section's number.
  void FreezeSection();

 private:
  struct LayoutState;
  void AppendChars(const char16_t* chars, const int32_t* sources, size_t n, char flag);
  void Compact(const std::vector<bool>& keep);
  void MakeLinkRun(TFontObj& run, TProperties& props, const TUrlTarget& link, bool withTabStop);
  TFontObj& RunForAppend(std::unique_ptr<TMyFont> font);
  bool FinishLine(LayoutState& st, int first, int n);
  int ClearDistance(IndentManager* indents, int y) const;
  int FirstLineIndentWidth(int width) const;
  int WordEnd(int start) const;
  int Unit(int i) const;  // 2 at a surrogate pair's first half, else 1
  // The run of the text piece at `i` and the piece's end: the end of the
  // run, the next image or control, or `end`. Selects the run's font.
  TFontObj* TextPiece(plat::TCanvas& canvas, int i, int end, int& pieceEnd);
  // Width of the "-" shown where a line breaks at a soft hyphen after `pos`.
  int HyphenWidth(plat::TCanvas& canvas, int pos);
  // Places a float once per layout pass, however often its line is tried.
  void PlaceFloat(IndentManager* indents, int y, TFloatingObj* img);

  // ---- painting a line (text_paint.cpp)
  struct LineWalk;
  void PaintLine(plat::TCanvas& canvas, LineRec& line, int64_t top, int cellX, IndentManager* indents,
                 bool lastLine);
  // The line's boxes of inline elements, from the document's inline list.
  void BuildInlineBoxes(LineRec& line);
  // Walks the line's pieces from left to right: paints them, or only
  // records the rectangles of its inline boxes (nothing drawn, nothing
  // placed, nothing added to the document's draw list).
  void WalkLine(LineWalk& walk);
  void PaintInlineBoxes(plat::TCanvas& canvas, const LineRec& line, int64_t lineX, int64_t scroll);
  // Sets the canvas justification for a piece of the line that follows
  // `gapsBefore` of its gaps (off for lines that are not justified).
  void JustifyPiece(plat::TCanvas& canvas, const LineRec& line, int gapsBefore) const;
  // Width of the line's first `count` characters as painting advances.
  int64_t LineAdvance(plat::TCanvas& canvas, const LineRec& line, int count);
  // Spaces and no-break spaces (the gaps justification widens) in [from, to).
  int GapsBetween(int from, int to) const;
  // Indexes each line's top below ContentTop and the lowest point it
  // reaches (its FullHeight), so that a paint on screen finds the lines
  // near the clip without walking down from the first.
  void IndexLineTops();
  TMaxSearchTree lineTops_;
  TMaxSearchTree lineReaches_;

  // The last CountBefore answer and everything it depends on: the point,
  // the line, the count, the layout pass and the justification.
  struct CountBeforeCache {
    bool Valid = false;
    int PixelX = 0, LineStart = 0, Count = 0, Cycle = 0, Extra = 0, Gaps = 0, Before = 0;
    int Answer = 0;
  };
  CountBeforeCache countCache_;

  // The next line break at or after nextBreakFrom_ (-1: none), kept while
  // lines move forward so that finding it stays linear.
  int nextBreak_ = -1;
  int nextBreakFrom_ = -1;
  std::unordered_set<const TFloatingObj*> placedFloats_;
  // The ID this section registered in the document's names.
  std::string registeredId_;
};

}  // namespace html
