#pragma once
// The block of a list item (LI, DD, DT): a block that also paints a marker
// left of its first line: a bullet, a number, a letter, a roman numeral or
// an image.
#include <cstdint>
#include <memory>
#include <string>

#include "layout/block.h"
#include "reader/html_symbols.h"
#include "styles/font_info.h"

namespace html {

// What kind of list an item belongs to.
enum : uint8_t {
  kListOrdered = 1,
  kListBulleted = 2,  // unordered, directory and menu lists
  kListDefinition = 3,
  kListNone = 4,  // an item outside any list
};

// The marker text of a numbering style for an item number, "." included:
// "3.", "c.", "iv."; numbers the style cannot show are shown in decimal.
std::u16string MarkerText(BulletKind style, int32_t number);

class TBlockLI : public TBlock {
 public:
  // `level`: nesting depth of bulleted lists; `bulletChar`: the list's
  // TYPE character; `plain`: the list's PLAIN flag; `listKind`: the
  // list's symbol (syOl, syUl, syDir, syMenu, syDl, or syListNone).
  TBlockLI(TSectionList* document, const TAttributeList* attributes, int level, int32_t number, char bulletChar,
           bool plain, THtmlSymbol listKind, TCellBasic* parentCell, TProperties& props);
  ~TBlockLI() override;

  std::unique_ptr<TMyFont> MarkerFont;
  std::unique_ptr<TImageObj> MarkerImage;
  int32_t ItemNumber = 0;
  // Baseline y of the first line, written by the first text section or
  // table laid out inside the item; 0 until then.
  int FirstLineY = 0;
  uint8_t ListKind = kListNone;
  BulletKind MarkerStyle = BulletBlank;

  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override;
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override;

 private:
  TBlockLI(TSectionList* document, TCellBasic* parentCell);  // for clones
  void CollectOwnParts(TOwnedObjects& out) const override;
  // Paints the marker left of the content box (x) on baseline e (canvas y).
  void PaintMarker(plat::TCanvas& canvas, int x, int e);
};

}  // namespace html
