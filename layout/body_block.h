#pragma once
// The block of the document's body: it lays out at the full width of the
// document, hands its background colour and image to the document root
// and paints no box of its own.
#include "layout/block.h"

namespace html {

class TBodyBlock : public TBlock {
 public:
  TBodyBlock(TSectionList* document, const TAttributeList* attributes, TCellBasic* parentCell, TProperties& props);

  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override;
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override;
  int LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
             std::unique_ptr<TUrlTarget>& urlTarget, int y) override;

 private:
  explicit TBodyBlock(TSectionList* document);  // for clones
};

}  // namespace html
