#pragma once
// Blocks built as the reader builds them: an element opened on the
// property stack, declarations stored into its set, the block made from
// the set and its children added inside it, then the block added to its
// parent. The document root lays them out and paints them on a white page.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout/block.h"
#include "layout/body_block.h"
#include "platform/bitmap.h"
#include "tests/layout/text_fixture.h"

namespace html::testing {

// A section of fixed height that answers the queries it is asked with
// what the test gave it.
class TProbeSection : public TSectionBase {
 public:
  TProbeSection(TSectionList* document, int height, int indices = 0) : TSectionBase(document), indices_(indices) {
    NaturalHeight = height;
  }
  std::string TitleText;  // answered by LinkAt when not empty
  std::u16string Text;    // copied by CopySelection
  bool FailLayout = false;

  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override {
    if (FailLayout) throw EProcessError("probe failed");
    int h = TSectionBase::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth,
                                     reserved1, reserved2, y);
    index += indices_;
    IndexCount = indices_;
    return h;
  }
  int LinkAt(plat::TCanvas&, int, std::string& title, TFormControlObj*&, std::unique_ptr<TUrlTarget>&,
             int) override {
    if (TitleText.empty()) return 0;
    title = TitleText;
    return kHitTitle;
  }
  void CopySelection(SelTextCount& collector) override { collector.AddText(Text.data(), Text.size()); }
  void WidthRange(plat::TCanvas&, int& minWidth, int& maxWidth) override {
    ++RangeQueries;
    minWidth = maxWidth = 0;
  }
  int RangeQueries = 0;

 private:
  int indices_;
};

// A probe that counts its paints.
class TCountingSection : public TProbeSection {
 public:
  using TProbeSection::TProbeSection;
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override {
    ++Paints;
    return TProbeSection::PaintSection(canvas, clipRect, indents, x, xRef, yRef);
  }
  int Paints = 0;
};

class BlockFixture : public TextFixture {
 protected:
  using Decls = std::vector<std::pair<std::string, std::string>>;

  static constexpr int kPageWidth = 300;
  static constexpr int kPageHeight = 200;

  // Opens an element and stores its declarations as a STYLE attribute would.
  TProperties& OpenWith(const std::string& tag, const Decls& decls) {
    TProperties& p = Open(tag);
    for (const auto& [name, value] : decls) p.StoreDeclarationByName(name, value);
    return p;
  }
  void Close() { stack.DeleteAt(stack.TopIndex()); }

  // A block of `tag` with `decls`, whose children `fill` adds, appended to `parent`.
  TBlock& AddBlock(TCellBasic& parent, const std::string& tag, const Decls& decls,
                   const std::function<void(TBlockCell&)>& fill = {}) {
    TProperties& p = OpenWith(tag, decls);
    auto block = std::make_unique<TBlock>(&root, nullptr, &parent, p);
    TBlock& ref = *block;
    if (fill) fill(*ref.Content);
    Close();
    parent.AddSection(std::move(block), 0);
    return ref;
  }

  // The body block made from the document's base set (with `decls` stored
  // into it), appended to the root; `fill` adds its children.
  TBodyBlock& AddBody(const Decls& decls, const std::function<void(TBlockCell&)>& fill = {}) {
    TProperties& base = stack.Item(0);
    for (const auto& [name, value] : decls) base.StoreDeclarationByName(name, value);
    auto body = std::make_unique<TBodyBlock>(&root, nullptr, &root, base);
    TBodyBlock& ref = *body;
    if (fill) fill(*ref.Content);
    root.AddSection(std::move(body), 0);
    return ref;
  }

  // A text section in the properties on top of the stack.
  TSection& AddText(TCellBasic& parent, const std::u16string& text) {
    auto s = Section(text);
    TSection& ref = *s;
    parent.AddSection(std::move(s), 0);
    return ref;
  }

  TProbeSection& AddProbe(TCellBasic& parent, int height, int indices = 0) {
    auto s = std::make_unique<TProbeSection>(&root, height, indices);
    TProbeSection& ref = *s;
    parent.AddSection(std::move(s), 0);
    return ref;
  }

  // The root's layout at a width, as the viewer runs it; answers the
  // document height and keeps the widest content in docWidth.
  int LayoutRoot(int width = kPageWidth, int height = kPageHeight) {
    int index = 0;
    docWidth = 0;
    return root.LayoutCell(pageCanvas(), 0, index, docWidth, height, height, width);
  }

  // Paints the root on a white page, as the viewer does.
  void PaintRoot(int width = kPageWidth, int height = kPageHeight) {
    page.SetSize(width, height);
    page.Canvas().FillRect({0, 0, width, height}, plat::clWhite);
    root.PaintCell(page.Canvas(), {0, 0, width, height}, 6000, 0, 0, 0, 0);
  }

  plat::TCanvas& pageCanvas() { return page.Canvas(); }
  uint32_t Pixel(int x, int y) const { return page.GetPixel(x, y); }
  static uint32_t Rgb(plat::TColor c) { return static_cast<uint32_t>(c); }

  // Pixels of one colour in [left, right) x [top, bottom).
  int CountColour(plat::TColor c, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (Pixel(x, y) == Rgb(c)) ++n;
    return n;
  }
  // The rectangle covered by a colour: the smallest one around its pixels
  // (empty when there are none).
  plat::TRect Extent(plat::TColor c) const {
    plat::TRect r{page.Width(), page.Height(), 0, 0};
    for (int y = 0; y < page.Height(); ++y)
      for (int x = 0; x < page.Width(); ++x)
        if (Pixel(x, y) == Rgb(c)) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r.IsEmpty() ? plat::TRect{} : r;
  }

  plat::TBitmap page{kPageWidth, kPageHeight};
  int docWidth = 0;
};

}  // namespace html::testing
