#pragma once
// The block box: margins, borders, paddings, width and height resolved
// from an element's properties; top margins collapsed with the block
// before; floating, clearing, relative and absolute positioning, hidden
// visibility and display none; a background colour and tiled image, clipped
// content, four borders, and children painted in z-order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/background_tiles.h"
#include "layout/image_obj.h"
#include "layout/indent_manager.h"
#include "layout/max_search_tree.h"
#include "layout/section_base.h"
#include "styles/style_types.h"
#include "support/shared_text.h"

namespace html {

class TAttributeList;
class TProperties;

// What the page-break rules need of a table block (made by the table code).
struct TTablePageInfo {
  const void* Table = nullptr;  // identifies the table for TablePrinting
  bool RepeatsParts = false;    // header or footer rows repeat on each page
  int FirstBodyRowHeight = 0;   // the row at index HeadRowsCount
  int HeadRowsHeight = 0;
  int FootRowsHeight = 0;
  int CellGap = 0;
};

// How deep blocks nest before the deeper ones are laid out empty: every
// level costs stack in layout, paint and the queries, and a document can
// nest without end.
constexpr int kMaxBlockNesting = 200;
// How deep paint and the queries walk at most: past what a layout reaches,
// for walks before the first layout and for a walk begun again from the
// root while inside blocks (indices looked up during paint).
constexpr int kMaxBlockWalk = 2 * kMaxBlockNesting + 1;

// Counts a block entered on the way down from the root, on the root's
// BlockNesting, for as long as the operation on it runs (also when an
// exception passes). Without a root every block is at level 1.
class TBlockNestingScope {
 public:
  explicit TBlockNestingScope(TSectionList* document);
  ~TBlockNestingScope();
  TBlockNestingScope(const TBlockNestingScope&) = delete;
  TBlockNestingScope& operator=(const TBlockNestingScope&) = delete;

  // 1 for a block entered from outside any block.
  int Level() const { return level_; }

 private:
  TSectionList* document_;
  int level_;
};

// The kinds of block whose construction differs.
enum class TBlockKind : uint8_t { Block, Body, ListItem, Rule, Table, TableAndCaption };

class TBlock : public TSectionBase {
 public:
  TBlock(TSectionList* document, const TAttributeList* attributes, TCellBasic* parentCell, TProperties& props,
         TBlockKind kind = TBlockKind::Block);
  ~TBlock() override;

  BoxLengths BoxValues{};
  std::unique_ptr<TBlockCell> Content;
  int EmPixels = 0;
  int ExPixels = 0;
  BorderKind BorderStyleCode = BorderNone;
  AlignKind FloatCode = AlignNone;
  ClearKind ClearCode = ClearNone;
  BackgroundPlacement BackPlacement[2]{};
  PositionKind Positioning = PlaceStatic;
  VisibilityKind Visibility = VisVisible;
  bool BottomIsParaSpace = false;
  bool BreakBefore = false;
  bool BreakAfter = false;
  bool AvoidBreakInside = false;
  bool DisplayNone = false;
  bool ClipContent = false;
  // Set from OverflowHidden by the constructor; ClipContent is worked out
  // from it again at every layout.
  bool OverflowHidden = false;
  bool TilePending = false;
  // The last layout found the block nested too deep and left it empty.
  bool TooDeep = false;
  uint8_t HorzAlign = 1;  // 1 left, 2 centre, 3 right
  const TBlockKind Kind;
  TVMarginArray BoxSource{};
  TCellBasic* ParentCell = nullptr;
  std::string TagClassText;
  int ClearShift = 0;
  int ContentWidth = 0;
  int ContentOffset = 0;
  int ContentBoxBottom = 0;
  std::unique_ptr<TImageObj> BackImage;
  TBackgroundTiles Tiles;  // TileImage, TileMask, ComposeBitmap, TileOpaque
  int PosTop = 0;
  int PosLeft = 0;
  TSharedText Title;  // the element's, shared with its properties
  plat::TRect TitleRect{};
  std::vector<TSectionBase*> DrawList;  // Content's sections in paint order
  IndentManager* OuterFloats = nullptr;

  // ---- section operations
  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  void CopySelection(SelTextCount& collector) override;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override;
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override;
  int LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
             std::unique_ptr<TUrlTarget>& urlTarget, int y) override;
  bool ObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj) override;
  int CaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX, int y) override;
  int SearchForward(int from, const std::u16string& text, bool matchCase) override;
  int SearchBackward(int from, const std::u16string& text, bool matchCase) override;
  int SourceIndexOf(int docIndex) override;
  int DocIndexOf(int sourceIndex, bool prev) override;
  bool PointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x) override;
  bool CharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj) override;
  void WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) override;
  void RegisterPosition() override;
  void CollectOwnedObjects(TOwnedObjects& out) const final;
  bool IsAbsolutelyPositioned() const override { return Positioning == PlaceAbsolute; }
  void PaintExtent(int64_t& top, int64_t& bottom) const override;

  // ---- added operations
  virtual void PaintBorder(plat::TCanvas& canvas, const plat::TRect& borderBox, const plat::TRect& paddingBox);
  virtual int ComputeContentWidth(plat::TCanvas& canvas, int availWidth, int autoCount, int availHeight);

  // ---- kinds the layout code asks about
  virtual bool IsTableBlock() const { return false; }
  // The table data the page-break rules need; false for other blocks.
  virtual bool TablePageData(TTablePageInfo& info) const {
    (void)info;
    return false;
  }
  bool IsFloating() const { return FloatCode == AlignLeft || FloatCode == AlignRight; }

  // ---- steps
  void CollapseTopMargin();
  // ClipContent from OverflowHidden and the resolved width (before the
  // width is filled in): every layout and width range of every kind of
  // block works it out again.
  void UpdateClipContent();
  void BuildDrawList();
  // After a layout: how far up and down the sections of DrawList paint,
  // so that PaintContent visits only those near the clip.
  void IndexPaintExtents();
  // When printing: the page-break rules before a block paints. True when
  // the block answers at once without painting.
  bool PageBreakStops(const plat::TRect& clipRect);
  void PaintBlock(plat::TCanvas& canvas, const plat::TRect& clipRect, int xRef, int yRef, int y, int x);
  void PaintContent(plat::TCanvas& canvas, const plat::TRect& clipRect, int xRef, int yRef, int contentX);

 protected:
  // For clones: the fields are copied by CreateClone.
  TBlock(TSectionList* document, TCellBasic* parentCell, TBlockKind kind);
  // Copies the block's fields and a clone of its content into `clone`.
  void CopyInto(TBlock& clone) const;
  // ResolveBoxLengths into BoxValues; the vertical margins, which only
  // CollapseTopMargin sets, are kept.
  void ResolveBox(int widthBase, int heightBase, int& autoCount);
  // The float manager the content was last laid out with (none before the
  // first layout).
  IndentManager* ContentFloats() const { return Content ? Content->Indents : nullptr; }
  // The block's own float manager, emptied to a column of `width`: for
  // the content of an absolutely positioned block, or when the block is
  // laid out without a manager.
  IndentManager& OwnColumn(int width);
  // The float manager of an absolutely positioned block's content.
  std::unique_ptr<IndentManager> ownFloats_;

  // Layout of a block nested deeper than kMaxBlockNesting: it is laid out
  // empty (its content is never visited) and true is answered.
  bool LaidOutEmptyWhenTooDeep(const TBlockNestingScope& nest, int& index, int& maxWidth, int y);
  // Paint and the queries pass by a block the last layout left empty for
  // its depth, and any block past kMaxBlockWalk.
  bool Unreached(const TBlockNestingScope& nest) const { return TooDeep || nest.Level() > kMaxBlockWalk; }
  // What the block itself owns that registries may point at, without its
  // content (CollectOwnedObjects walks the nested blocks without
  // recursing); kinds with objects of their own add them here.
  virtual void CollectOwnParts(TOwnedObjects& out) const;

 private:
  // The content's width range, worked out once per layout of the document:
  // the block's width range and its content width both ask for it, so
  // that nested blocks are measured once each, not once per ancestor.
  void ContentRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth);
  struct TRangeCache {
    const plat::TCanvas* Canvas = nullptr;
    int Cycle = -1;
    int Sections = -1;
    int Min = 0, Max = 0;
  } rangeCache_;
  // For DrawList entry i: the furthest bottom of entries 0..i and the
  // nearest top of entries i..end; both only grow along the list, so the
  // entries near the clip are found by binary search.
  // Lists this short have no trees: PaintContent looks at each entry.
  static constexpr size_t kPaintWalkedWhole = 8;
  TMaxSearchTree paintBottoms_;
  TMaxSearchTree paintTops_;  // negated, so that the search finds tops below a limit
};

}  // namespace html
