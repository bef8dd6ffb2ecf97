#pragma once
// The blocks that hold a table in the block structure: TTableBlock turns
// the table's WIDTH, ALIGN, HSPACE, VSPACE, BGCOLOR, BACKGROUND and BORDER
// into box values and fits the table between the floats;
// TTableAndCaptionBlock puts a caption above or below it.
#include <cstdint>
#include <string>

#include "layout/block.h"

namespace html {

class ThtmlTable;

class TTableBlock : public TBlock {
 public:
  // `table` is added to the block's content by the reader.
  TTableBlock(TSectionList* document, const TAttributeList* attributes, TCellBasic* parentCell, ThtmlTable* table,
              TProperties& props);
  ~TTableBlock() override;

  ThtmlTable* Table;
  int WidthAmount = 0;  // border-box pixels, or tenths of a percent
  bool WidthIsPercent = false;
  plat::TColor AttrBackColor = plat::NoColor;
  bool HasAttrBackColor = false;
  int HorzSpace = 0;
  int VertSpace = 0;
  bool HasCaption = false;
  bool DrawsFrame = false;
  uint8_t Justify = 0;  // 0 none, 2 centre, 3 right
  int FloatShift = 0;

  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  void WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) override;
  int ComputeContentWidth(plat::TCanvas& canvas, int availWidth, int autoCount, int availHeight) override;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override;
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override;
  void PaintBorder(plat::TCanvas& canvas, const plat::TRect& borderBox, const plat::TRect& paddingBox) override;
  void RegisterPosition() override;
  bool IsTableBlock() const override { return true; }
  bool TablePageData(TTablePageInfo& info) const override;

  // Added by the layout: the block goes into a caption pair, which floats,
  // clears and is positioned in its place.
  void TakeIntoPair();
  // Added by the layout: the BGCOLOR colour when no style gave one.
  void ApplyAttrBackColor();

 protected:
  TTableBlock(TSectionList* document, TCellBasic* parentCell);
};

class TTableAndCaptionBlock : public TBlock {
 public:
  TTableAndCaptionBlock(TSectionList* document, TTableBlock* tableBlock, const TAttributeList* attributes,
                        TCellBasic* parentCell, TProperties& props);
  ~TTableAndCaptionBlock() override;

  bool TopCaption = true;
  TTableBlock* TableBlock;
  TBlock* CaptionBlock = nullptr;
  uint8_t Justify = 0;
  std::string IdName;

  // Attaches the caption: the table block then has a caption.
  void SetCaption(bool topCaption, TBlock* captionBlock);

  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  void WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) override;
  int ComputeContentWidth(plat::TCanvas& canvas, int availWidth, int autoCount, int availHeight) override;
  int DocIndexOf(int sourceIndex, bool prev) override;

 protected:
  TTableAndCaptionBlock(TSectionList* document, TCellBasic* parentCell);
};

}  // namespace html
