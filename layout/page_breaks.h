#pragma once
// A forced page break: an empty section that ends the printed page where
// it stands.
#include "layout/section_base.h"

namespace html {

class TPage : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;

  // The printing copy keeps its page breaks.
  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override;
};

}  // namespace html
