#pragma once
// Horizontal rules: the rule (a section that fills its block's content
// width, painted as an engraved line or a filled bar) and the block that
// gives it its width, alignment and thickness.
#include <cstdint>
#include <memory>

#include "layout/block.h"
#include "layout/section_base.h"

namespace html {

class TAttributeList;
class TProperties;

// 1 left, 2 centre, 3 right.
enum : uint8_t { kRuleLeft = 1, kRuleCenter = 2, kRuleRight = 3 };

class THorzLine : public TSectionBase {
 public:
  // Reads ALIGN, WIDTH, SIZE, COLOR and NOSHADE; WIDTH, COLOR and the
  // thickness go into the element's properties unless a style gave them.
  THorzLine(TSectionList* document, TProperties& props, const TAttributeList* attributes);

  int Thickness = 2;
  plat::TColor RuleColor = plat::NoColor;
  uint8_t RuleAlign = kRuleCenter;
  bool NoShade = false;
  int RuleWidth = 0;  // from the last layout
  int RuleLeft = 0;   // x of the left end, from the last layout

  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  void CopySelection(SelTextCount& collector) override;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override;
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override;

 private:
  explicit THorzLine(TSectionList* document) : TSectionBase(document) {}  // for clones
  // The x given to the last layout: paint moves the rule by the same
  // amount as its x moved (RuleLeft may lie right of it, beside a float).
  int layoutX_ = 0;
};

class THRBlock : public TBlock {
 public:
  THRBlock(TSectionList* document, const TAttributeList* attributes, TCellBasic* parentCell, TProperties& props);
  ~THRBlock() override;

  uint8_t RuleAlign = kRuleCenter;
  THorzLine* Rule = nullptr;  // in Content

  // Puts the rule into the content and takes its alignment.
  void TakeRule(std::unique_ptr<THorzLine> rule);

  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  int ComputeContentWidth(plat::TCanvas& canvas, int availWidth, int autoCount, int availHeight) override;

 private:
  THRBlock(TSectionList* document, TCellBasic* parentCell);  // for clones
};

}  // namespace html
