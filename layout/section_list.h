#pragma once
// The document root: the cell holding the document's sections, and the
// document-wide state: the viewer's defaults, the selection, the scroll
// position, links, fragment names, positions, tab order, forms, pending
// and animated images, and the image cache reference.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "images/image_cache.h"
#include "images/image_map.h"
#include "images/image_object.h"
#include "layout/document_events.h"
#include "layout/font_obj.h"
#include "layout/html_form.h"
#include "layout/inline_list.h"
#include "layout/section_base.h"
#include "platform/controls.h"
#include "styles/style_types.h"
#include "support/draw_helpers.h"
#include "support/id_names.h"

namespace html {

// Placeholders (grid positions covered by spanning cells) a document's
// tables make beyond a few per real cell.
constexpr int64_t kFreePlaceholders = 16384;
// Table cells a document may hold, all its tables together: each costs a
// few kilobytes of layout objects, so this bounds a hostile document's
// memory (a till's journal of a day stays far below it).
constexpr int64_t kMaxDocumentCells = int64_t{1} << 18;

class TFolio;
class TStyleList;
class TProperties;
class TTextReaderContext;
struct TTablePartRec;

// The viewer's settings the default style sheet is built from.
struct TDocumentDefaults {
  std::string FontName = "Times New Roman";
  std::string PreFontName = "Courier New";
  int MarginWidth = 10;
  int MarginHeight = 5;
  int CharSet = 1;
  bool UnderlineLinks = true;
  plat::TColor HoverLinkColor = plat::clBlue;
  plat::TColor VisitedLinkColor = plat::clPurple;
  plat::TColor LinkColor = plat::clBlue;
  plat::TColor FontColor = plat::clBtnText;
  int FontSize = 12;
};

// Longest pre font name the root keeps.
constexpr size_t kMaxPreFontName = 32;
// Interval of the animation timer: first tick, then every tick.
constexpr int kFirstAnimationTick = 50;
constexpr int kAnimationTick = 40;
// Where controls not painted since the last scroll are parked.
constexpr int kOutOfSightX = -4000;

// One entry of the tab order: ordered by the tab index, then by the order
// the entries were made in.
struct TTabOrderKey {
  int32_t TabIndex = 0;
  uint64_t Serial = 0;
  friend auto operator<=>(const TTabOrderKey&, const TTabOrderKey&) = default;
};
struct TTabOrderEntry {
  plat::TControl* Control = nullptr;  // the control that takes the focus
  const void* Owner = nullptr;        // the run or control object that made it
};

class TImageObj;

// A floating image met while painting text: painted after every section,
// over the text. Y is the top of its line box.
struct TImageRec {
  TImageObj* Image = nullptr;
  plat::TCanvas* Canvas = nullptr;
  int X = 0;
  int Y = 0;
  int Baseline = 0;
  TFontObj* Font = nullptr;
};
using TDrawList = std::vector<TImageRec>;

// An image waiting for its picture.
struct TPendingImage {
  std::string Name;
  void* Object = nullptr;  // the image object, or the root for the background
};

class TPanelObj;

class TSectionList : public TCell, public TSourcePositionFinder {
 public:
  TSectionList(TFolio* owner, plat::TPanel* paintPanel);
  ~TSectionList() override;

  // ---- display
  bool ImagesEnabled = true;
  bool IsPrinting = false;
  int ScrollTop = 0;
  bool YOffsetChanged = false;
  int SelStart = 0;
  int SelEnd = 0;

  // ---- defaults from the viewer
  std::string PreFontName = "Courier New";
  plat::TColor VisitedLinkColor = plat::clPurple;
  plat::TColor HoverLinkColor = plat::clBlue;
  plat::TColor LinkColor = plat::clBlue;
  bool PrintTableBackground = false;
  bool PrintBackground = false;
  bool PrintMonochromeBlack = false;
  bool LinksActive = false;
  bool ShowDummyCaret = false;
  plat::TColor Background = plat::clBtnFace;
  TDocumentDefaults Defaults;
  // Point sizes of the seven HTML font sizes, in ordinary and preformatted text.
  std::array<double, 7> FontPointSizes{};
  std::array<double, 7> PreFontPointSizes{};

  // ---- owner and callbacks
  TFolio* Owner;
  plat::TPanel* PaintPanel;
  // Called after the document background colour changed.
  std::function<void(TSectionList&)> BackgroundChanged;
  // Called with a link run or control that received the focus.
  std::function<void(TFontObj* run, TFormControlObj* control)> BringIntoView;
  // Enter on a link's tab stop: the viewer follows the run's link.
  std::function<void(TFontObj& run)> FollowLink;
  // Any other key on a link's tab stop goes to the viewer's key handling.
  std::function<void(int key)> ViewerKey;
  // Progress while text sections are laid out (per cent).
  std::function<void(int percent)> Progress;
  // A section's layout failed: the message, reported as the display reports
  // errors (never a nested event loop). Without a handler it goes to
  // standard error.
  std::function<void(const std::string& message)> ReportError;

  // ---- picture requests and panels (copied from the viewer)
  TGetBitmapEvent OnBitmapRequest;
  TGetImageEvent OnImageRequest;
  TExpandNameEvent OnExpandImageName;
  TPanelCreateEvent OnPanelCreate;
  TPanelDestroyEvent OnPanelDestroy;
  TPanelPrintEvent OnPanelPrint;
  // The viewer's expansion of a document's names into file names (set by
  // the viewer; without it names are used as they stand).
  std::function<std::string(const std::string& name)> ExpandName;

  // ---- background image
  std::string BackgroundName;
  bool BackgroundLoaded = false;
  BackgroundPlacement BackgroundPlace[2]{};
  // The picture and its mask, held by the image cache (the root counts as
  // one of its users); a GIF's first frame and mask stand for it.
  TImageObject* BackgroundImage = nullptr;
  const plat::TBitmap* BackgroundMask = nullptr;
  // The background's animated GIF, when it animates.
  TGIFImage* BackgroundGif = nullptr;

  // ---- lists
  std::vector<std::unique_ptr<ThtmlForm>> Forms;
  // Not owned: each belongs to its image object or to the cache.
  std::vector<TGIFImage*> AnimatedGifs;
  // Image maps read from the document, found by name by images with USEMAP.
  std::vector<std::unique_ptr<TMapItem>> MiscOwned;
  // Not owned: each belongs to its section.
  std::vector<TPanelObj*> Panels;
  std::vector<TFormControlObj*> FormControls;
  std::vector<TPendingImage> PendingImages;
  // The runs belong to their sections; runs join through AddLinkRun.
  std::vector<TFontObj*> LinkRuns;
  TIDNameList IDNames;
  std::vector<TSectionBase*> PositionEntries;  // sections in document order
  TStringBitmapList* ImageCache = nullptr;     // the viewer's
  // Read freely; changed only through the tab-order operations below,
  // which keep the index by owner.
  std::map<TTabOrderKey, TTabOrderEntry> TabOrderEntries;
  TInlineList InlineList;
  TDrawList DrawList;
  // The style list the reader resolves elements with: the root's own
  // unless pointed elsewhere (a printing copy points at the original's).
  // SetDefaults builds the root's own list's default sheet; Reset empties
  // it. A list of someone else's is never changed by the root.
  TStyleList* Styles = nullptr;
  // Set by the reader while it appends text to sections.
  TTextReaderContext* ReaderContext = nullptr;

  // ---- hover
  TFontObj* HoverLink = nullptr;
  TFloatingObj* HoverImage = nullptr;

  // ---- counters
  int TextSectionCount = 0;
  int ProgressShare = 0;
  // Links in the whole document, set by the reader's counting pass before
  // any section is made; above 400 links get no tab stops. Until a reader
  // sets it, it stays 0 and every link gets its stop.
  int LinkCount = 0;
  std::unique_ptr<plat::TTimer> AnimationTimer;

  // ---- layout state
  int LayoutCycle = 0;
  int TableNesting = 0;
  // Blocks entered on the way down from the root by the operation running
  // (kept by TBlockNestingScope).
  int BlockNesting = 0;
  bool PlacingCells = false;
  int* FirstBaselineRequest = nullptr;

  // ---- paged output
  int PageLimitY = 0;
  bool PageBreakPending = false;
  bool NothingPrintedYet = true;
  bool SkipNextBlock = false;
  const void* TablePrinting = nullptr;  // the table being printed across pages
  // The part record a table output page by page published last: the print
  // driver reads its stage between pages (added for table painting).
  TTablePartRec* CurrentTablePart = nullptr;
  // Placeholders the document's tables may still make beyond a few per
  // real cell (see the table model); shared, so that many small tables
  // with huge spans cannot each fill a grid.
  int64_t PlaceholderAllowance = kFreePlaceholders;
  // Table cells the reader may still make; past them, the rest of each
  // table's markup is passed over.
  int64_t CellAllowance = kMaxDocumentCells;
  double ScaleX = 1.0;
  double ScaleY = 1.0;

  bool IsPrintCopy = false;

  // Empties the document: sections, forms, links, names, positions, selection.
  void Reset();
  void Clear() { Reset(); }
  void SetDefaults(const std::string& fontName, const std::string& preFontName, int marginWidth, int marginHeight,
                   int charSet, bool underlineLinks, bool linksActive, plat::TColor background,
                   plat::TColor hoverLinkColor, plat::TColor visitedLinkColor, plat::TColor linkColor,
                   plat::TColor fontColor, int fontSize);
  void SetBackgroundColor(plat::TColor c);
  void SetBackgroundImage(const std::string& name, const BackgroundPlacement (&placement)[2]);
  void LoadBackgroundImage();
  // Fetches a picture by name (see FetchImage): from the cache, the
  // picture events or a file. None when it cannot be had; never raises for
  // an undecodable picture.
  TImageObject* GetImage(const std::string& name, TransparencyKind& transparency, bool& delayed, bool& fromCache,
                         plat::TBitmap*& mask);
  void ChangeYOffset(int y);
  // The last section of the position list whose YPosition is at or above
  // Y, its YPosition and its index; none when there is no such section.
  TSectionBase* SectionAtY(int y, int& sectionTop, int& position) const;
  int DocIndexOfSource(int sourceIndex, bool prev);
  bool PointOfCaret(plat::TCanvas* canvas, int index, int& y, int& x);
  int SelectionLength();
  // Copies the selection into a buffer of bufferLength characters (a
  // terminating 0 included); answers the characters copied.
  int CopySelectionTo(char16_t* buffer, int bufferLength);
  // The values of every form, or none when the document has no forms.
  std::unique_ptr<TFormStates> FormStates() const;
  void LeaveHover();
  // Opens (isStart) or closes the inline box record of an element.
  void InlineStart(int index, TProperties& props, bool isStart);

  // ---- registries
  // A tab stop in the tab order; answers its key.
  TTabOrderKey AddTabOrderEntry(int tabIndex, plat::TControl* control, const void* owner);
  // Removes every entry made by `owner`: logarithmic in the entries.
  void RemoveTabOrderEntries(const void* owner);
  // The entries made by `from` now speak for `to` (a tab stop handed on).
  void MoveTabOrderEntries(const void* from, const void* to);
  // Puts the run at the end of LinkRuns (it is not in the list, or is its
  // last entry); it belongs to the link of the run before it when both
  // carry the same LinkNumber, and shares that link's tab stop.
  void AddLinkRun(TFontObj& run);
  // Removes `count` runs that satisfy `isOneOf` from LinkRuns, searching
  // from its end, where the section being built or dropped keeps its runs:
  // linear in the entries after the first one found.
  void RemoveLastLinkRuns(size_t count, const std::function<bool(const TFontObj*)>& isOneOf);
  // Removes a section and everything inside it from every registry that
  // may point at it (links, names, positions, tab order, pending and
  // animated images, form controls, hover): a sweep of every list, for a
  // section whose layout failed. An empty section dropped before it was
  // laid out removes its few entries itself (TSection::RemoveFromDocument).
  void UnregisterSection(const TSectionBase& section);
  // Reports a section's layout failure.
  void ReportProcessError(const std::string& message);

  // The document y of the line holding the character at a source index.
  bool FindSourcePosition(int32_t sourceIndex, int& y) override;

  // The root layout: the cell pass from Y; answers the document height and
  // the widest content in maxWidth. The first pass of a document builds the
  // position list.
  int LayoutCell(plat::TCanvas& canvas, int y, int& index, int& maxWidth, int parentHeight, int availHeight,
                 int availWidth) override;
  int PaintCell(plat::TCanvas& canvas, const plat::TRect& clipRect, int limit, int x, int y, int xRef,
                int yRef) override;
  int CellLinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                 std::unique_ptr<TUrlTarget>& urlTarget, int y) override;

 private:
  void AnimationStep();
  void UpdateAnimationTimer();
  // Forgets the background picture and gives back its cache entry.
  void ReleaseBackgroundImage();
  uint64_t tabOrderSerial_ = 0;
  // The keys of TabOrderEntries by the entry's owner.
  std::unordered_multimap<const void*, TTabOrderKey> tabOrderKeys_;
  std::unique_ptr<TStyleList> ownStyles_;
  // A cache of the root's own while no viewer gave it one.
  std::unique_ptr<TStringBitmapList> ownCache_;
  // The name the background picture was fetched under (its cache key).
  std::string backgroundKey_;
  // The background's own copy of an animated GIF: it plays apart from any
  // image of the document showing the same cached picture.
  std::unique_ptr<TGIFImage> backgroundGif_;
  // Pictures that could not be added to the cache; kept until the document is cleared.
  std::vector<std::unique_ptr<TBitmapItem>> uncached_;
};

// How 3-D frames are coloured for the document on this canvas: printing,
// monochrome output and the document background (a default one without a
// document).
TRaisedRectContext RaisedContext(const TSectionList* doc, const plat::TCanvas& canvas);

}  // namespace html
