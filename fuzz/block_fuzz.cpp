// Fuzz target: any bytes are read as a small program that builds a
// document the way the document builder does: blocks, paragraphs,
// headings, lists and their items, rules, preformatted lines, text,
// bordered spans, links, images, line breaks and page breaks, each element
// styled from a table of property values (hostile ones among them). The
// document is then laid out at a width taken from the input, laid out again
// after a resize (it must come back the same), painted at one or two scroll
// positions with a selection (painting the first place again must give the
// same picture), hit-tested, copied, and printed page by page, itself and
// as a printing copy.
//
// Input: a header of 12 bytes, then operations: one byte each, followed by
// their operands. Bytes past the end read as 0, so every input is a program.
//   header: width (2 bytes, low first; taken modulo 5001); flags; first and
//   second scroll position (2 bytes each, parts of 65535 of the document
//   height); selection start and end (2 bytes each, taken modulo the
//   document's indices + 2); view size (low 4 bits: width 48 + 16n, high 4
//   bits: height 32 + 12n, also the printed page's size).
//   flags: 1 print the pages; 2 print a printing copy; 4 dummy caret;
//   8 monochrome printer; 16 paint at the second scroll position too;
//   32 paint the screen as a printed page (page limit at the view's bottom);
//   64 links active; 128 scroll sideways by a third of the document width.
// Operations (the byte modulo 16):
//   0 div, 1 p, 15 heading (level byte): open a block; style follows.
//   2 list: kind byte (bits 0-2 ol ul dir menu dl, bit 3 plain, bits 4-6
//     the TYPE letter), start byte (a table of numbers), style.
//   3 li: value byte (0: the list's next number, else a table entry), style.
//   4 hr: two attribute bytes (align, width, noshade, colour, size), style.
//   5 pre: style, line count byte (1..8), each line's text (tabs kept;
//     it may be empty: a piece count of 0..32).
//   6 text: text. 7 span: style. 11 link: style.
//   8 close the innermost open element; 14 close the innermost span or link
//     that is not the innermost element (elements closed out of order).
//   9 br: byte (bit 0 CLEAR, bits 1-3 its value), style (page breaks).
//   10 body: style; takes effect only while the body is still empty.
//   12 img: layout byte (align, spacing, border), picture byte.
//   13: byte; even: wbr; odd: a section of fixed height standing for a
//     table or control (bits 3-5 its height), whose layout fails on the
//     first, second or third layout of the document (bits 1-2; 0: never).
// Style: a byte (bits 0-2 the number of declarations, bit 3 a title,
// bit 4 an id), then per declaration a property byte and a value byte
// (high bit clear: the property's own table; set: the table of all values).
// Text: a byte (count of pieces, 1..32), then one byte per piece from a
// table of characters, words, blanks, soft hyphens, no-break spaces and
// surrogates (paired and lone).
// A picture byte: bits 0-1 bitmap, bitmap with mask, alpha image, failed;
// bits 2-4 width and 5-7 height from 0, 1, 2, 3, 7, 16, 40, 300. Every
// background and list marker image gets one, read right after its element.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/block.h"
#include "layout/body_block.h"
#include "layout/image_obj.h"
#include "layout/list_item.h"
#include "layout/page_breaks.h"
#include "layout/preformatted.h"
#include "layout/rules.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "platform/png.h"
#include "platform/printer_canvas.h"
#include "reader/html_symbols.h"
#include "styles/default_sheet.h"
#include "styles/prop_stack.h"
#include "styles/properties.h"
#include "styles/style_list.h"
#include "support/attributes.h"
#include "support/char_buffers.h"
#include "support/url_target.h"

namespace {

using namespace html;

// ---------------------------------------------------------------- limits

constexpr size_t kMaxObjects = 3000;     // sections, blocks, images, elements
constexpr size_t kMaxDepth = 300;        // open elements
constexpr size_t kMaxChars = 20000;      // characters of text
constexpr int64_t kMaxPicturePixels = 400000;
constexpr int kMaxPages = 4;
constexpr int kPaintLimit = 6000;  // the viewer's widest document
constexpr int kMaxWidth = 5000;

// ---------------------------------------------------------------- tables

enum TValueKind : uint8_t {
  vkLength, vkColor, vkBorderStyle, vkFloat, vkClear, vkPosition, vkZIndex, vkVisibility, vkDisplay,
  vkOverflow, vkTextAlign, vkListType, vkPageBreak, vkFontSize, vkFontWeight, vkFontStyle, vkFontFamily,
  vkFontVariant, vkDecoration, vkTransform, vkWordWrap, vkLineHeight, vkVerticalAlign, vkBackImage,
  vkBackRepeat, vkBackPosition, vkBackAttachment, vkListImage, vkCollapse, vkKindCount
};

struct TValueTable {
  const char* const* Values;
  size_t Count;
};

constexpr const char* kLengths[] = {
    "0", "1px", "2px", "3px", "5px", "10px", "20px", "50px", "100px", "-1px", "-10px", "-5000px", "5000px", "100000px",
    "1000000px", "99999999px", "2147483647px", "-2147483648px", "9999999999px", "1e9px", "0.5px", "1.5px",
    "50%", "100%", "0%", "-50%", "150%", "1000%", "2147483647%", "auto", "1em", "2.5em", "-3em", "1000000em",
    "1ex", "12pt", "1in", "2cm", "5mm", "1pc", "", "junk", "7", "-7", "px", "NaN", "+5px", " 4px ", "1e308px"};
constexpr const char* kColors[] = {"red", "#00ff00", "#0000FF", "#fff", "black", "white", "silver", "gray",
                                   "transparent", "#12345", "#1234567", "rgb(1,2,3)", "rgb(300,-5,2)", "junk",
                                   "", "yellow"};
constexpr const char* kBorderStyles[] = {"none",  "solid", "dotted", "dashed", "double", "groove",
                                         "ridge", "inset", "outset", "hidden", "junk",   ""};
constexpr const char* kFloats[] = {"left", "right", "none", "center", "junk"};
constexpr const char* kClears[] = {"left", "right", "both", "none", "all", "junk"};
constexpr const char* kPositions[] = {"static", "relative", "absolute", "fixed", "junk"};
constexpr const char* kZIndices[] = {"0",          "1",           "-1",   "5",    "100", "99999999",
                                     "2147483647", "-2147483648", "auto", "junk", "1e10"};
constexpr const char* kVisibilities[] = {"visible", "hidden", "collapse", "junk"};
constexpr const char* kDisplays[] = {"none", "block", "inline", "list-item", "junk", ""};
constexpr const char* kOverflows[] = {"hidden", "visible", "scroll", "auto", "junk"};
constexpr const char* kTextAligns[] = {"left", "center", "right", "justify", "junk"};
constexpr const char* kListTypes[] = {"disc",        "circle",      "square",      "decimal", "lower-alpha",
                                      "upper-alpha", "lower-roman", "upper-roman", "none",    "junk"};
constexpr const char* kPageBreaks[] = {"always", "avoid", "auto", "left", "right", "junk"};
constexpr const char* kFontSizes[] = {"1px",      "0",       "0px",   "8pt",      "12pt",     "30px", "200px",
                                      "5000px",   "-5px",    "xx-small", "x-large", "xx-large", "small", "150%",
                                      "1000%",    "larger",  "smaller", "1e30pt", "junk"};
constexpr const char* kFontWeights[] = {"bold", "normal", "100", "900", "bolder"};
constexpr const char* kFontStyles[] = {"italic", "normal", "oblique"};
constexpr const char* kFontFamilies[] = {"Courier New", "Arial",       "serif", "monospace",
                                         "Times New Roman", "NoSuchFont", "IPAGothic", ""};
constexpr const char* kFontVariants[] = {"small-caps", "normal"};
constexpr const char* kDecorations[] = {"underline", "line-through", "overline", "none", "underline line-through"};
constexpr const char* kTransforms[] = {"uppercase", "lowercase", "capitalize", "none"};
constexpr const char* kWordWraps[] = {"break-word", "normal"};
constexpr const char* kLineHeights[] = {"normal", "0", "1px", "200px", "150%", "-5px", "3", "1000000px", "0.5"};
constexpr const char* kVerticalAligns[] = {"super", "sub", "top", "middle", "bottom", "baseline", "text-top", "-5px",
                                           "50%"};
constexpr const char* kBackImages[] = {"url(bg.png)", "none", "url()", "url('a b.png')", "junk"};
constexpr const char* kBackRepeats[] = {"repeat", "repeat-x", "repeat-y", "no-repeat", "junk"};
constexpr const char* kBackPositions[] = {"left top",  "center",       "center center",         "100% 100%",
                                          "-5000px 5000px", "50% 20px", "right bottom", "2147483647px 0",
                                          "0 -2147483648px", "junk"};
constexpr const char* kBackAttachments[] = {"fixed", "scroll"};
constexpr const char* kListImages[] = {"url(m.png)", "none", "url()"};
constexpr const char* kCollapses[] = {"collapse", "separate"};

template <size_t N>
constexpr TValueTable Table(const char* const (&values)[N]) {
  return {values, N};
}

constexpr TValueTable kTables[vkKindCount] = {
    Table(kLengths),     Table(kColors),      Table(kBorderStyles), Table(kFloats),        Table(kClears),
    Table(kPositions),   Table(kZIndices),    Table(kVisibilities), Table(kDisplays),      Table(kOverflows),
    Table(kTextAligns),  Table(kListTypes),   Table(kPageBreaks),   Table(kFontSizes),     Table(kFontWeights),
    Table(kFontStyles),  Table(kFontFamilies), Table(kFontVariants), Table(kDecorations),  Table(kTransforms),
    Table(kWordWraps),   Table(kLineHeights), Table(kVerticalAligns), Table(kBackImages), Table(kBackRepeats),
    Table(kBackPositions), Table(kBackAttachments), Table(kListImages), Table(kCollapses)};

struct TPropertyEntry {
  const char* Name;
  TValueKind Kind;
};

constexpr TPropertyEntry kProperties[] = {
    {"margin-top", vkLength},          {"margin-right", vkLength},         {"margin-bottom", vkLength},
    {"margin-left", vkLength},         {"padding-top", vkLength},          {"padding-right", vkLength},
    {"padding-bottom", vkLength},      {"padding-left", vkLength},         {"border-top-width", vkLength},
    {"border-right-width", vkLength},  {"border-bottom-width", vkLength},  {"border-left-width", vkLength},
    {"border-style", vkBorderStyle},   {"border-top-style", vkBorderStyle}, {"border-right-style", vkBorderStyle},
    {"border-bottom-style", vkBorderStyle}, {"border-left-style", vkBorderStyle}, {"border-color", vkColor},
    {"border-top-color", vkColor},     {"border-right-color", vkColor},    {"border-bottom-color", vkColor},
    {"border-left-color", vkColor},    {"width", vkLength},                {"height", vkLength},
    {"top", vkLength},                 {"bottom", vkLength},               {"left", vkLength},
    {"right", vkLength},               {"float", vkFloat},                 {"clear", vkClear},
    {"position", vkPosition},          {"z-index", vkZIndex},              {"visibility", vkVisibility},
    {"display", vkDisplay},            {"overflow", vkOverflow},           {"text-align", vkTextAlign},
    {"list-style-type", vkListType},   {"list-style-image", vkListImage},  {"page-break-before", vkPageBreak},
    {"page-break-after", vkPageBreak}, {"page-break-inside", vkPageBreak}, {"color", vkColor},
    {"background-color", vkColor},     {"background-image", vkBackImage},  {"background-repeat", vkBackRepeat},
    {"background-position", vkBackPosition}, {"background-attachment", vkBackAttachment},
    {"font-size", vkFontSize},         {"font-weight", vkFontWeight},      {"font-style", vkFontStyle},
    {"font-family", vkFontFamily},     {"font-variant", vkFontVariant},    {"text-decoration", vkDecoration},
    {"text-transform", vkTransform},   {"letter-spacing", vkLength},       {"line-height", vkLineHeight},
    {"text-indent", vkLength},         {"vertical-align", vkVerticalAlign}, {"word-wrap", vkWordWrap},
    {"border-collapse", vkCollapse}};

// Every value of every table, for a declaration that ignores its property's kind.
const std::vector<const char*>& AllValues() {
  static const std::vector<const char*> all = [] {
    std::vector<const char*> v;
    for (const TValueTable& t : kTables) v.insert(v.end(), t.Values, t.Values + t.Count);
    return v;
  }();
  return all;
}

// Pieces of text: characters and words, blanks, soft hyphens, no-break
// spaces, a surrogate pair and lone halves, marks, wide and right-to-left
// letters.
constexpr std::u16string_view kPieces[] = {
    u"a",  u"b",    u"e",      u"i",         u"W",      u"M",          u" ",      u"  ",
    u".",  u",",    u"-",      u"\u00AD",    u"\u00A0", u"\U0001F600", u"\xD800", u"\xDC00",
    u"x",  u"word", u"Hello ", u"longlonglonglongword", u"\u0301", u"\u00C5", u"\u4E00\u4E01", u"\u05D0\u05D1",
    u"\u200B", u"\uFFFD", u"\uFEFF", u"\u0627\u0644", u" \u00A0 ", u"ab\u00ADcd\u00ADef", u"\t", u"y"};
constexpr size_t kTabPiece = 30;
static_assert(kPieces[kTabPiece] == u"\t");

constexpr int32_t kNumbers[] = {1,     0,     -1,     -5,     2,        3999,     4000,     100000,
                                27,    26,    702,    703,    18278,    1000000,  std::numeric_limits<int32_t>::max(),
                                std::numeric_limits<int32_t>::min()};
constexpr char kTypeLetters[] = {'1', 'a', 'A', 'i', 'I', 'x', 0, 'Z'};
constexpr THtmlSymbol kListKinds[] = {syOl, syUl, syDir, syMenu, syDl, syOl, syUl, syListNone};
constexpr const char* kListTags[] = {"ol", "ul", "dir", "menu", "dl", "ol", "ul", "div"};
constexpr AlignKind kImageAligns[] = {AlignLeft,  AlignRight,    AlignTop, AlignMiddle,
                                      AlignBottom, AlignBaseline, AlignSub, AlignSuper};
constexpr int kSides[] = {0, 1, 2, 3, 7, 16, 40, 300};

// ---------------------------------------------------------------- input

class TInput {
 public:
  TInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }
  bool AtEnd() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

std::unique_ptr<TAttributeList> MakeAttributes() { return std::make_unique<TAttributeList>(); }
void AddAttribute(TAttributeList& list, THtmlSymbol symbol, const char* name, std::string value, int32_t number) {
  auto a = std::make_unique<TAttribute>();
  a->AttrSymbol = symbol;
  a->AttrName = name;
  a->StrValue = std::move(value);
  a->NumValue = number;
  list.Add(std::move(a));
}

// A section of fixed height whose layout fails on one layout pass: what a
// table or a control does when its layout cannot be made.
class TForeignSection : public TSectionBase {
 public:
  TForeignSection(TSectionList* document, int height, int failOn) : TSectionBase(document), failOn_(failOn) {
    NaturalHeight = height;
  }
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override {
    if (++passes_ == failOn_) throw EProcessError("layout failed");
    return TSectionBase::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth,
                                    reserved1, reserved2, y);
  }

 private:
  int failOn_;
  int passes_ = 0;
};

// ---------------------------------------------------------------- the builder

// What a STYLE attribute and the tag's other values give an element.
struct TStyle {
  std::shared_ptr<TProperties> Inline;
  std::string Title;
  std::string Id;
};

class TBuilder {
 public:
  TBuilder(TSectionList& root, const TStyleList& styles, const TDefaultSheetSettings& settings, TInput& in)
      : root_(root), styles_(styles), settings_(settings), in_(in) {
    auto base = std::make_unique<TProperties>();
    base->InitFromDefaults(*styles.DefaultRule());
    TProperties& b = stack_.Push(std::move(base));
    auto body = std::make_unique<TBodyBlock>(&root_, nullptr, &root_, b);
    body_ = body.get();
    root_.AddSection(std::move(body), 0);
    cell_ = body_->Content.get();
    frames_.push_back({TFrame::kBody, body_, &root_, &b});
    StartSection(true);
  }

  void Run() {
    while (!in_.AtEnd() && objects_ < kMaxObjects && chars_ < kMaxChars) Step();
    FlushSection();
  }

 private:
  struct TFrame {
    enum Kind : uint8_t { kBody, kBlock, kList, kItem, kSpan, kLink } FrameKind;
    TBlock* Block = nullptr;
    TCellBasic* Holder = nullptr;  // the cell holding the block
    TProperties* Props = nullptr;  // the element's stack entry (none once popped)
    THtmlSymbol ListKind = syListNone;
    char TypeLetter = '1';
    bool Plain = false;
    int32_t NextNumber = 1;
    uint64_t FirstSection = 0;  // serial of an item's first section
  };

  void Step() {
    switch (in_.Byte() % 16) {
      case 0: OpenBlock("div", TFrame::kBlock); break;
      case 1: OpenBlock("p", TFrame::kBlock); break;
      case 2: OpenList(); break;
      case 3: OpenItem(); break;
      case 4: AddRule(); break;
      case 5: AddPre(); break;
      case 6: AddText(); break;
      case 7: OpenInline(false); break;
      case 8: CloseTop(); break;
      case 9: AddBreak(); break;
      case 10: Body(); break;
      case 11: OpenInline(true); break;
      case 12: AddImage(); break;
      case 13: WbrOrForeign(); break;
      case 14: CloseInlineOutOfOrder(); break;
      case 15: {
        const std::string tag = "h" + std::to_string(1 + in_.Byte() % 6);
        OpenBlock(tag, TFrame::kBlock);
        break;
      }
    }
  }

  // ---- style and the property stack

  TStyle ReadStyle() {
    TStyle s;
    const uint8_t head = in_.Byte();
    if (head & 8) s.Title = "tip " + std::to_string(head >> 5);
    if (head & 16) s.Id = "id" + std::to_string(head >> 5);
    const int count = head & 7;
    if (count > 0) s.Inline = NewInlineStyleSet();
    for (int i = 0; i < count; ++i) {
      const TPropertyEntry& p = kProperties[in_.Byte() % std::size(kProperties)];
      const uint8_t v = in_.Byte();
      const char* value;
      if (v & 0x80) {
        const auto& all = AllValues();
        value = all[(v & 0x7F) % all.size()];
      } else {
        const TValueTable& t = kTables[p.Kind];
        value = t.Values[v % t.Count];
      }
      s.Inline->StoreDeclarationByName(p.Name, value);
    }
    return s;
  }

  TProperties& PushElement(const std::string& tag, const TStyle& style, std::string_view pseudo = "") {
    ++objects_;
    auto set = std::make_unique<TProperties>();
    set->DeriveFrom(stack_.Top(), tag);
    TProperties& p = stack_.Push(std::move(set));
    p.ResolveStyle(styles_, stack_, tag, "", style.Id, style.Inline, style.Title, pseudo);
    return p;
  }

  // Removes an element's entry; the entries above it follow their new parent.
  void PopElement(TProperties* props) {
    if (!props) return;
    const int i = stack_.IndexOf(props);
    if (i < 1) return;
    if (props->BorderStyleCode() != BorderNone) root_.InlineStart(source_, *props, false);
    for (TFrame& f : frames_)
      if (f.Props == props) f.Props = nullptr;
    stack_.DeleteAt(i);
    if (i > 1)
      for (int j = i; j <= stack_.TopIndex(); ++j) stack_.Item(j).RefreshFromParent(stack_.Item(j - 1), styles_, stack_, j);
  }

  void ChangeFont() {
    if (section_) section_->SwitchFont(stack_.Top());
  }

  bool Room() const { return frames_.size() < kMaxDepth && objects_ < kMaxObjects; }

  // ---- sections

  void StartSection(bool applyIndent, const TAttributeList* attributes = nullptr) {
    if (section_) return;
    ++objects_;
    section_ = std::make_unique<TSection>(&root_, applyIndent, linkOpen_ ? &link_ : nullptr, stack_.Top(), attributes);
    sectionSerial_ = ++serials_;
  }
  void FlushSection() {
    if (section_) cell_->AddSection(std::move(section_), source_);
    section_.reset();
  }

  // Flowing text has at least one piece; a preformatted line may be empty.
  std::u16string ReadText(bool keepTabs) {
    std::u16string text;
    const int pieces = keepTabs ? in_.Byte() % 33 : 1 + in_.Byte() % 32;
    for (int i = 0; i < pieces; ++i) {
      size_t k = in_.Byte() % std::size(kPieces);
      if (k == kTabPiece && !keepTabs) k = 6;  // the scanner gives blanks for tabs outside PRE
      text.append(kPieces[k]);
    }
    return text;
  }
  void AppendText(TSection& s, const std::u16string& text) {
    TokenObj token;
    for (char16_t c : text) token.AppendChar(c, source_++);
    s.AddTokenText(token);
    chars_ += text.size();
  }

  void AddText() {
    const std::u16string text = ReadText(false);
    if (!section_ && text == u" ") return;  // a lone blank between blocks
    StartSection(true);
    AppendText(*section_, text);
  }

  // ---- pictures

  void GivePicture(TImageObj& image) {
    const uint8_t p = in_.Byte();
    const int w = kSides[(p >> 2) & 7], h = kSides[(p >> 5) & 7];
    const int kind = p & 3;
    if (kind == 3 || pixels_ + int64_t{w} * h > kMaxPicturePixels) {
      image.SetFailed();
      return;
    }
    pixels_ += int64_t{w} * h;
    if (kind == 2) {
      auto argb = std::make_unique<plat::TArgbImage>(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          argb->SetPixel(x, y, static_cast<uint8_t>((x * 37 + y * 11) & 0xFF), static_cast<uint8_t>(x * 7),
                         static_cast<uint8_t>(y * 5), 0x80);
      image.SetPicture(std::move(argb));
      return;
    }
    auto bitmap = std::make_unique<plat::TBitmap>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bitmap->SetPixel(x, y, ((x ^ y) & 2) ? plat::clRed : plat::clNavy);
    std::unique_ptr<plat::TBitmap> mask;
    if (kind == 1) {
      mask = std::make_unique<plat::TBitmap>(w, h, plat::TPixelFormat::pf1bit);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if ((x + y) % 3 == 0) mask->SetPixel(x, y, plat::clBlack);
    }
    image.SetPicture(std::move(bitmap), std::move(mask));
  }
  void PicturesOf(TBlock& block) {
    if (block.BackImage) GivePicture(*block.BackImage);
    if (auto* li = dynamic_cast<TBlockLI*>(&block); li && li->MarkerImage) GivePicture(*li->MarkerImage);
  }

  // ---- blocks

  // Adds a block to the current cell and makes its content current.
  void EnterBlock(std::unique_ptr<TBlock> block, TFrame frame) {
    ++objects_;
    TBlock& b = *block;
    PicturesOf(b);
    frame.Block = &b;
    frame.Holder = cell_;
    cell_->AddSection(std::move(block), source_);
    cell_ = b.Content.get();
    frames_.push_back(frame);
  }

  void OpenBlock(const std::string& tag, TFrame::Kind kind) {
    const TStyle style = ReadStyle();
    if (!Room()) return;
    FlushSection();
    TProperties& p = PushElement(tag, style);
    EnterBlock(std::make_unique<TBlock>(&root_, nullptr, cell_, p), {kind, nullptr, nullptr, &p});
    if (tag == "div") StartSection(true);
  }

  void OpenList() {
    const uint8_t k = in_.Byte();
    const int32_t start = kNumbers[in_.Byte() % std::size(kNumbers)];
    const TStyle style = ReadStyle();
    if (!Room()) return;
    FlushSection();
    const size_t kind = k & 7;
    TProperties& p = PushElement(kListTags[kind], style);
    TFrame frame{TFrame::kList, nullptr, nullptr, &p};
    frame.ListKind = kListKinds[kind];
    frame.Plain = (k & 8) != 0;
    frame.TypeLetter = kTypeLetters[(k >> 4) & 7];
    frame.NextNumber = start;
    if (frame.ListKind != syDl && frame.ListKind != syListNone) ++listLevel_;
    EnterBlock(std::make_unique<TBlock>(&root_, nullptr, cell_, p), frame);
  }

  void OpenItem() {
    const uint8_t v = in_.Byte();
    const TStyle style = ReadStyle();
    if (!Room()) return;
    TFrame* list = nullptr;
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
      if (it->FrameKind == TFrame::kList) {
        list = &*it;
        break;
      }
    THtmlSymbol kind = syListNone;
    int32_t number = 1;
    char letter = '1';
    bool plain = false;
    if (list) {
      if (v != 0) list->NextNumber = kNumbers[v % std::size(kNumbers)];
      kind = list->ListKind;
      number = list->NextNumber;
      // Wraps as a 32-bit counter does, without overflow.
      list->NextNumber = static_cast<int32_t>(static_cast<uint32_t>(list->NextNumber) + 1u);
      letter = list->TypeLetter;
      plain = list->Plain;
    }
    FlushSection();
    TProperties& p = PushElement(kind == syDl ? "dd" : "li", style);
    EnterBlock(std::make_unique<TBlockLI>(&root_, nullptr, listLevel_, number, letter, plain, kind, cell_, p),
               {TFrame::kItem, nullptr, nullptr, &p});
    StartSection(true);
    frames_.back().FirstSection = sectionSerial_;
  }

  void AddRule() {
    const uint8_t a = in_.Byte(), b = in_.Byte();
    const TStyle style = ReadStyle();
    if (!Room()) return;
    auto attrs = MakeAttributes();
    static constexpr const char* kAligns[] = {nullptr, "left", "right", "center", "middle", "LEFT", "junk", ""};
    if (const char* align = kAligns[a & 7]) AddAttribute(*attrs, syAlign, "ALIGN", align, 0);
    struct TWidth {
      const char* Text;
      int32_t Number;
    };
    static constexpr TWidth kWidths[] = {{nullptr, 0}, {"50", 50},    {"50%", 50},        {"150%", 150},
                                         {"0", 0},     {"-5", -5},    {"100000", 100000}, {"100%", 100}};
    if (const TWidth& w = kWidths[(a >> 3) & 7]; w.Text) AddAttribute(*attrs, syWidth, "WIDTH", w.Text, w.Number);
    if (a & 0x40) AddAttribute(*attrs, syNoShade, "NOSHADE", "", 0);
    if (a & 0x80) AddAttribute(*attrs, syColor, "COLOR", (b & 0x80) ? "nonsense" : "red", 0);
    static constexpr int32_t kSizes[] = {0, 0, 1, 2, 5, 20, 25, -1};
    if ((b & 7) != 0) {
      const int32_t size = kSizes[b & 7];
      AddAttribute(*attrs, sySize, "SIZE", std::to_string(size), size);
    }
    FlushSection();
    TProperties& p = PushElement("hr", style);
    auto rule = std::make_unique<THorzLine>(&root_, p, attrs.get());
    auto block = std::make_unique<THRBlock>(&root_, attrs.get(), cell_, p);
    THRBlock& ref = *block;
    objects_ += 2;
    PicturesOf(ref);
    cell_->AddSection(std::move(block), source_);
    ref.TakeRule(std::move(rule));
    PopElement(&p);
  }

  void AddPre() {
    const TStyle style = ReadStyle();
    const int lines = 1 + in_.Byte() % 8;
    if (!Room()) {
      for (int i = 0; i < lines; ++i) (void)ReadText(true);
      return;
    }
    FlushSection();
    TProperties& p = PushElement("pre", style);
    EnterBlock(std::make_unique<TBlock>(&root_, nullptr, cell_, p), {TFrame::kBlock, nullptr, nullptr, &p});
    for (int i = 0; i < lines; ++i) {
      ++objects_;
      auto line = std::make_unique<TPreFormated>(&root_, i == 0, linkOpen_ ? &link_ : nullptr, stack_.Top(), nullptr);
      AppendText(*line, ReadText(true));
      section_ = std::move(line);
      FlushSection();
    }
    CloseBlock(frames_.back(), false);
    frames_.pop_back();
  }

  void AddBreak() {
    const uint8_t b = in_.Byte();
    const TStyle style = ReadStyle();
    if (!Room()) return;
    std::unique_ptr<TAttributeList> attrs;
    if (b & 1) {
      static constexpr const char* kClearValues[] = {"left", "right", "all", "none", "both", "junk", "", "ALL"};
      attrs = MakeAttributes();
      AddAttribute(*attrs, syClear, "CLEAR", kClearValues[(b >> 1) & 7], 0);
      FlushSection();
      StartSection(false, attrs.get());
    } else {
      StartSection(false);
      section_->AddOneChar(8, source_++);
      FlushSection();
    }
    bool before = false, after = false, avoid = false;
    TProperties& br = PushElement("br", style);
    br.PageBreakFlags(before, after, avoid);
    PopElement(&br);
    if (before || after) {
      FlushSection();
      ++objects_;
      cell_->AddSection(std::make_unique<TPage>(&root_), source_);
    }
    StartSection(false, attrs.get());
  }

  // A body element: only while the body is still empty.
  void Body() {
    const TStyle style = ReadStyle();
    if (frames_.size() != 1 || body_->Content->Count() != 0 || (section_ && section_->Length() != 0)) return;
    if (section_) {
      section_->RemoveFromDocument();
      section_.reset();
    }
    TProperties& p = PushElement("body", style);
    p.SetIfNotStyled(piMarginLeft, PropValue(int32_t{settings_.MarginWidth}));
    p.SetIfNotStyled(piMarginRight, PropValue(int32_t{settings_.MarginWidth}));
    p.SetIfNotStyled(piMarginTop, PropValue(int32_t{settings_.MarginHeight}));
    p.SetIfNotStyled(piMarginBottom, PropValue(int32_t{settings_.MarginHeight}));
    root_.ClearSections();
    auto body = std::make_unique<TBodyBlock>(&root_, nullptr, &root_, p);
    body_ = body.get();
    root_.AddSection(std::move(body), source_);
    cell_ = body_->Content.get();
    frames_[0].Block = body_;
    frames_[0].Props = &p;
    StartSection(true);
  }

  // ---- inline elements

  void OpenInline(bool link) {
    const TStyle style = ReadStyle();
    if (!Room()) return;
    TProperties& p = PushElement(link ? "a" : "span", style, link ? "link" : "");
    p.TakeTextBackground();
    if (p.BorderStyleCode() != BorderNone) root_.InlineStart(source_, p, true);
    frames_.push_back({link ? TFrame::kLink : TFrame::kSpan, nullptr, nullptr, &p});
    if (!link) {
      ChangeFont();
      return;
    }
    link_ = TUrlTarget{};
    link_.Url = "page" + std::to_string(links_) + ".html";
    link_.LinkNumber = 10 + static_cast<int32_t>(links_++);
    linkOpen_ = true;
    if (section_)
      section_->LinkChange(true, p, link_);
    else
      StartSection(true);
  }

  void CloseInline(size_t index) {
    const TFrame f = frames_[index];
    frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(index));
    PopElement(f.Props);
    if (f.FrameKind == TFrame::kLink) {
      linkOpen_ = false;
      link_ = TUrlTarget{};
      if (section_) section_->LinkChange(false, stack_.Top(), TUrlTarget{});
    } else {
      ChangeFont();
    }
  }

  void CloseInlineOutOfOrder() {
    for (size_t i = frames_.size() - 1; i-- > 1;)
      if (frames_[i].FrameKind == TFrame::kSpan || frames_[i].FrameKind == TFrame::kLink) {
        CloseInline(i);
        return;
      }
    CloseTop();
  }

  void AddImage() {
    const uint8_t a = in_.Byte();
    if (objects_ >= kMaxObjects) {
      (void)in_.Byte();
      return;
    }
    StartSection(true);
    auto image = std::make_unique<TImageObj>(&root_, "img.png");
    static constexpr int kSpaces[] = {0, 1, 5, 50};
    static constexpr int kBorders[] = {0, 1, 3, 20};
    image->ObjectAlign = kImageAligns[a & 7];
    image->HSpaceLeft = image->HSpaceRight = kSpaces[(a >> 3) & 3];
    image->VSpaceTop = image->VSpaceBottom = kSpaces[(a >> 4) & 3];
    image->BorderSize = kBorders[(a >> 6) & 3];
    GivePicture(*image);
    ++objects_;
    section_->PlaceObject(std::move(image), source_++);
  }

  void WbrOrForeign() {
    const uint8_t f = in_.Byte();
    if ((f & 1) == 0) {
      if (section_) section_->MarkBreakAfterLast();
      return;
    }
    if (objects_ >= kMaxObjects) return;
    static constexpr int kHeights[] = {0, 1, 20, 100, 5000, 1000000, 2147483647, 7};
    FlushSection();
    ++objects_;
    cell_->AddSection(std::make_unique<TForeignSection>(&root_, kHeights[(f >> 3) & 7], (f >> 1) & 3), source_);
  }

  // ---- closing

  // Moves the paragraph space of the last block in `cell` out; answers
  // whether it did.
  static bool TrimLastParaSpace(TCellBasic& cell, int depth = 0) {
    for (int i = cell.Count() - 1; i >= 0; --i) {
      auto* b = dynamic_cast<TBlock*>(cell.Section(i));
      if (!b || b->Positioning == PlaceAbsolute) continue;
      bool moved = false;
      if (b->BottomIsParaSpace) {
        b->BoxValues[piMarginBottom] = 0;
        moved = true;
      }
      if (b->Kind == TBlockKind::ListItem && depth < static_cast<int>(kMaxDepth))
        return TrimLastParaSpace(*b->Content, depth + 1);
      return moved;
    }
    return false;
  }
  static void MoveParaSpaceOut(TBlock& outer) {
    if (TrimLastParaSpace(*outer.Content)) {
      outer.BoxValues[piMarginBottom] = 14;
      outer.BottomIsParaSpace = true;
    }
  }

  void CloseBlock(const TFrame& f, bool newSection) {
    if (f.FrameKind == TFrame::kItem && section_ && sectionSerial_ == f.FirstSection && section_->Length() == 0)
      section_->AddOneChar(kNoBreakSpace, source_);
    FlushSection();
    PopElement(f.Props);
    if (f.FrameKind != TFrame::kBlock || f.Block->Content->OwnerTag == "div") MoveParaSpaceOut(*f.Block);
    if (f.FrameKind == TFrame::kList && f.ListKind != syDl && f.ListKind != syListNone) --listLevel_;
    cell_ = f.Holder;
    if (newSection) StartSection(true);
  }

  void CloseTop() {
    if (frames_.size() <= 1) return;  // the body stays open
    const TFrame f = frames_.back();
    if (f.FrameKind == TFrame::kSpan || f.FrameKind == TFrame::kLink) {
      CloseInline(frames_.size() - 1);
      return;
    }
    frames_.pop_back();
    CloseBlock(f, f.Block->Content->OwnerTag == "div");
  }

  TSectionList& root_;
  const TStyleList& styles_;
  const TDefaultSheetSettings& settings_;
  TInput& in_;
  TPropStack stack_;
  std::vector<TFrame> frames_;
  TBodyBlock* body_ = nullptr;
  TCellBasic* cell_ = nullptr;
  std::unique_ptr<TSection> section_;
  uint64_t sectionSerial_ = 0;
  uint64_t serials_ = 0;
  TUrlTarget link_;
  bool linkOpen_ = false;
  size_t links_ = 0;
  int listLevel_ = 0;
  int32_t source_ = 0;
  size_t objects_ = 0;
  size_t chars_ = 0;
  int64_t pixels_ = 0;
};

// ---------------------------------------------------------------- running it

struct THeader {
  int Width = 0;
  uint8_t Flags = 0;
  uint16_t Scroll[2]{};
  uint16_t Sel[2]{};
  int ViewWidth = 48;
  int ViewHeight = 32;
};

THeader ReadHeader(TInput& in) {
  THeader h;
  h.Width = in.Word() % (kMaxWidth + 1);
  h.Flags = in.Byte();
  h.Scroll[0] = in.Word();
  h.Scroll[1] = in.Word();
  h.Sel[0] = in.Word();
  h.Sel[1] = in.Word();
  const uint8_t view = in.Byte();
  h.ViewWidth = 48 + 16 * (view & 15);
  h.ViewHeight = 32 + 12 * (view >> 4);
  return h;
}

int ScrollOf(uint16_t part, int height) { return static_cast<int>(int64_t{std::max(height, 0)} * part / 65535); }

// Answers the document height; docWidth the widest content, indices the
// document indices used.
int LayOut(TSectionList& root, plat::TCanvas& canvas, int width, int viewHeight, int& docWidth, int& indices) {
  indices = 0;
  docWidth = 0;
  return root.LayoutCell(canvas, 0, indices, docWidth, viewHeight, viewHeight, width);
}

void Paint(TSectionList& root, plat::TBitmap& view, int scroll, int x) {
  root.ChangeYOffset(scroll);
  view.Canvas().FillRect({0, 0, view.Width(), view.Height()}, plat::clWhite);
  root.PaintCell(view.Canvas(), {0, 0, view.Width(), view.Height()}, kPaintLimit, x, 0, 0, 0);
}

// Prints page after page until the document ends, a page makes no
// progress, or kMaxPages.
void Print(TSectionList& root, plat::TPrinterCanvas& printer, int height) {
  root.IsPrinting = true;
  const plat::TRect page{0, 0, printer.PageWidth(), printer.PageHeight()};
  for (int top = 0, n = 0; top < height && n < kMaxPages; ++n) {
    if (n > 0) printer.NewPage();
    root.ScrollTop = top;
    root.PaintCell(printer.Canvas(), page, kPaintLimit, 0, 0, 0, 0);
    if (root.PageLimitY <= top) break;
    top = root.PageLimitY;
  }
  root.IsPrinting = false;
}

// Every query a viewer makes at points of the view.
void HitTest(TSectionList& root, plat::TCanvas& canvas, const THeader& h, int scroll, int docWidth) {
  uint32_t seed = h.Scroll[0] * 31u + h.Sel[0] * 7u + h.Sel[1] + static_cast<uint32_t>(h.Width);
  // Points from 10 pixels before to 10 after the document's width and the
  // view's height (documents may be as tall and wide as an int holds).
  const int64_t spanX = int64_t{std::max(docWidth, h.ViewWidth)} + 20;
  const auto inRange = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  for (int i = 0; i < 6; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = inRange(static_cast<int64_t>((seed >> 8) % static_cast<uint64_t>(spanX)) - 10);
    const int y = inRange(int64_t{scroll} + static_cast<int64_t>((seed >> 4) % uint32_t(h.ViewHeight + 20)) - 10);
    std::string title;
    TFormControlObj* control = nullptr;
    std::unique_ptr<TUrlTarget> url;
    (void)root.CellLinkAt(canvas, x, title, control, url, y);
    bool inText = false;
    int lineHeight = 0, lineY = 0, caretX = 0;
    const int caret = root.CellCaretAt(canvas, x, inText, lineHeight, lineY, caretX, y);
    int objX = 0, objY = 0;
    TFloatingObj* obj = nullptr;
    (void)root.CellObjectAt(x, y, objX, objY, obj);
    if (caret >= 0) {
      int cy = 0, cx = 0;
      (void)root.PointOfCaret(&canvas, caret, cy, cx);
      char16_t ch = 0;
      TSectionBase* owner = nullptr;
      (void)root.CellCharAtIndex(caret, ch, owner);
      const int source = root.CellSourceIndexOf(caret);
      if (source >= 0) (void)root.DocIndexOfSource(source, (i & 1) != 0);
    }
  }
}

void CopySelection(TSectionList& root) {
  const int length = root.SelectionLength();
  if (length < 0 || length > 1 << 20) __builtin_trap();  // a selection cannot hold more than the document
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1);
  const int copied = root.CopySelectionTo(buffer.data(), static_cast<int>(buffer.size()));
  if (copied < 0 || copied > length + 1) __builtin_trap();
  // A buffer too short keeps what fits.
  const int half = length / 2 + 1;
  std::vector<char16_t> shorter(static_cast<size_t>(half));
  const int cut = root.CopySelectionTo(shorter.data(), half);
  if (cut < 0 || cut > half) __builtin_trap();
}

void ComparePictures(const plat::TBitmap& before, const plat::TBitmap& after) {
  for (int y = 0; y < before.Height(); ++y) {
    const uint32_t* a = before.Row32(y);
    const uint32_t* b = after.Row32(y);
    for (int x = 0; x < before.Width(); ++x)
      if (a[x] != b[x]) {
        std::fprintf(stderr, "repaint differs at (%d, %d): %06X then %06X\n", x, y, a[x] & 0xFFFFFFu,
                     b[x] & 0xFFFFFFu);
        __builtin_trap();
      }
  }
}

// With BLOCK_FUZZ_SHOW=<file.png> set, an input's tree goes to standard
// error and its first painted view into the file: to see what a seed builds.
const char* ShowPath() {
  static const char* path = std::getenv("BLOCK_FUZZ_SHOW");
  return path;
}

const char* KindName(const TSectionBase& s) {
  if (dynamic_cast<const TBodyBlock*>(&s)) return "body";
  if (dynamic_cast<const TBlockLI*>(&s)) return "item";
  if (dynamic_cast<const THRBlock*>(&s)) return "rule block";
  if (dynamic_cast<const THorzLine*>(&s)) return "rule";
  if (dynamic_cast<const TPreFormated*>(&s)) return "pre line";
  if (dynamic_cast<const TSection*>(&s)) return "text";
  if (dynamic_cast<const TPage*>(&s)) return "page break";
  if (dynamic_cast<const TBlock*>(&s)) return "block";
  return "section";
}

void Describe(const TCellBasic& cell, int depth) {
  for (int i = 0; i < cell.Count(); ++i) {
    const TSectionBase& s = *cell.Section(i);
    std::fprintf(stderr, "%*s%s: top %d, height %d, draw %d..%d", 2 * depth, "", KindName(s), s.ContentTop,
                 s.SectionHeight, s.DrawTop, s.DrawBottom);
    if (const auto* t = dynamic_cast<const TSection*>(&s))
      std::fprintf(stderr, ", %d characters, %zu lines", t->Length(), t->Lines.size());
    if (const auto* b = dynamic_cast<const TBlock*>(&s)) {
      std::fprintf(stderr, " <%s>\n", b->Content->OwnerTag.c_str());
      Describe(*b->Content, depth + 1);
    } else {
      std::fprintf(stderr, "\n");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TDefaultSheetSettings settings;
  static TStyleList styles;
  static const bool built = (styles.BuildDefaultSheet(settings), true);
  (void)built;

  TInput in(data, size);
  const THeader h = ReadHeader(in);

  TSectionList root(nullptr, nullptr);
  root.Styles = &styles;
  int failures = 0;
  root.ReportError = [&failures](const std::string&) { ++failures; };
  root.LinksActive = (h.Flags & 64) != 0;
  root.ShowDummyCaret = (h.Flags & 4) != 0;
  TBuilder(root, styles, settings, in).Run();

  plat::TBitmap view(h.ViewWidth, h.ViewHeight);
  plat::TCanvas& canvas = view.Canvas();
  int docWidth = 0, indices = 0;
  const int height = LayOut(root, canvas, h.Width, h.ViewHeight, docWidth, indices);

  // A resize and back gives the same document.
  {
    int otherWidth = 0, otherIndices = 0;
    (void)LayOut(root, canvas, (h.Width * 7 / 3 + 13) % (kMaxWidth + 1), h.ViewHeight, otherWidth, otherIndices);
    int againWidth = 0, againIndices = 0;
    const int again = LayOut(root, canvas, h.Width, h.ViewHeight, againWidth, againIndices);
    // (A section whose layout failed is dropped: the document changed.)
    if (failures == 0 && (again != height || againWidth != docWidth)) {
      std::fprintf(stderr, "relayout at width %d: height %d then %d, document width %d then %d\n", h.Width, height,
                   again, docWidth, againWidth);
      __builtin_trap();
    }
  }

  const int64_t range = int64_t{std::max(indices, 0)} + 2;
  root.SelStart = static_cast<int>(h.Sel[0] % range);
  root.SelEnd = static_cast<int>(h.Sel[1] % range);

  const int x = (h.Flags & 128) ? -(docWidth / 3) : 0;
  const int first = ScrollOf(h.Scroll[0], height);
  Paint(root, view, first, x);
  if (ShowPath()) {
    std::fprintf(stderr, "width %d: height %d, document width %d, %d indices, scroll %d\n", h.Width, height,
                 docWidth, indices, first);
    Describe(root, 1);
    plat::WritePng(view, ShowPath());
  }
  const plat::TBitmap painted(view);
  HitTest(root, canvas, h, first, docWidth);
  if (h.Flags & 16) {
    const int second = ScrollOf(h.Scroll[1], height);
    Paint(root, view, second, x);
    HitTest(root, canvas, h, second, docWidth);
  }
  // Painting the same place again (the mouse gone) gives the same picture:
  // nothing a paint or a query leaves behind shows in the next paint.
  root.LeaveHover();
  Paint(root, view, first, x);
  ComparePictures(painted, view);
  CopySelection(root);
  (void)root.CellSearchForward(0, u"word", false);
  (void)root.CellSearchBackward(indices, u"a", true);

  if (h.Flags & 32) {
    // The screen as a printed page: the page ends at the view's bottom.
    root.IsPrinting = true;
    Paint(root, view, first, x);
    root.IsPrinting = false;
  }

  if (h.Flags & 3) {
    const auto colors = (h.Flags & 8) ? plat::TPrinterColors::Monochrome : plat::TPrinterColors::Color;
    plat::TPrinterCanvas printer(h.ViewWidth, h.ViewHeight, 96, colors);
    if (h.Flags & 1) Print(root, printer, height);
    if (h.Flags & 2) {
      TSectionList copy(nullptr, nullptr);
      copy.IsPrintCopy = true;
      copy.Styles = &styles;
      copy.CloneSectionsFrom(root);
      int copyWidth = 0, copyIndices = 0;
      const int copyHeight = LayOut(copy, printer.Canvas(), h.Width, h.ViewHeight, copyWidth, copyIndices);
      printer.NewPage();
      Print(copy, printer, copyHeight);
    }
  }
  return 0;
}
