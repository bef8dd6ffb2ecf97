// Panels: made from their attributes and filled by the application, sized
// from the given and the natural size, placed by the paint, printed in a
// printing copy.
#include "layout/panel_obj.h"

#include <algorithm>
#include <cstdlib>

#include "images/image_draw.h"
#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/numeric.h"
#include "support/attributes.h"
#include "support/draw_helpers.h"
#include "support/text_helpers.h"
#include "support/text_util.h"

namespace html {

namespace {

constexpr int kOutOfSight = -4000;
constexpr int kCreatedWidth = 30;
constexpr int kCreatedHeight = 20;
constexpr int kMaxSpace = 40;
constexpr int kFloatSpace = 3;
// The text of the box printed for a panel without a print handler.
constexpr int kPrintTextInset = 5;

int ClampSide(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxPanelSide)); }

// min(40, |n|) without overflow for the lowest int.
int SpaceOf(int32_t n) { return static_cast<int>(std::min<int64_t>(kMaxSpace, std::llabs(int64_t{n}))); }

// a * b / c rounded half away from zero, within a panel's sides. Without
// a ratio to scale by (c = 0: the natural size is 0 along the other axis)
// nothing is scaled: the answer is `none`, the side's own natural size.
int ScaleSide(int64_t a, int64_t b, int64_t c, int64_t none) {
  if (c == 0) return ClampSide(none);
  const int64_t p = a * b;  // each factor is below 2^31
  const int64_t n = std::llabs(p), d = std::llabs(c);
  const int64_t q = (n + d / 2) / d;
  return ClampSide((p < 0) != (c < 0) ? -q : q);
}

// A name the platform takes for a control: an identifier that no other
// control of the same parent carries (letter case aside).
bool IsComponentName(const std::string& name, const plat::TControl& panel) {
  if (name.empty() || !(IsAsciiLetter(name[0]) || name[0] == '_')) return false;
  for (char c : name)
    if (!(IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_')) return false;
  if (const plat::TControl* parent = panel.Parent())
    for (const plat::TControl* sibling : parent->Controls())
      if (sibling != &panel && SameText(sibling->Name, name)) return false;
  return true;
}

std::string WithoutTrailingLineEnds(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

}  // namespace

TPanelObj::TPanelObj(TSectionList* document, bool forObject, const TAttributeList& attributes, int charPos)
    : Document(document) {
  CharPos = charPos;
  SpecWidth = SpecHeight = 0;  // not given
  ObjectAlign = AlignBottom;
  Panel = std::make_unique<TFolioPanel>(document ? document->PaintPanel : nullptr);
  Panel->SetBounds(kOutOfSight, kOutOfSight, kCreatedWidth, kCreatedHeight);
  Panel->SetBorderStyle(plat::TBorderStyle::bsSingle);
  Panel->SetColor(plat::clWhite);

  int hSpace = -1;  // not given
  for (const auto& attribute : attributes) {
    const TAttribute& a = *attribute;
    switch (a.AttrSymbol) {
      case syName:
        PanelName = a.StrValue;
        if (IsComponentName(a.StrValue, *Panel)) Panel->Name = a.StrValue;
        break;
      case sySrc:
        PanelSrc = a.StrValue;
        break;
      case syAlt:
        AltText = WithoutTrailingLineEnds(a.StrValue);
        Title = AltText;
        AltTextW = MultiByteToWide(a.CodePage, AltText);
        break;
      case syAlign: {
        const std::string s = UpperCase(a.StrValue);
        if (s == "TOP")
          ObjectAlign = AlignTop;
        else if (s == "MIDDLE" || s == "ABSMIDDLE")
          ObjectAlign = AlignMiddle;
        else if (s == "LEFT")
          ObjectAlign = AlignLeft;
        else if (s == "RIGHT")
          ObjectAlign = AlignRight;
        break;
      }
      case syWidth:
        if (Contains(a.StrValue, "%")) {
          SpecWidth = std::clamp(a.NumValue, 1, 100);
          WidthIsPercent = true;
        } else {
          // A negative width would make a window of no width, and a ratio
          // of nothing: it counts as 1.
          SpecWidth = a.NumValue < 0 ? 1 : ClampSide(a.NumValue);
          Panel->SetWidth(SpecWidth);
        }
        break;
      case syType:
        PanelType = a.StrValue;
        break;
      case syHeight:
        if (Contains(a.StrValue, "%")) {
          if (a.NumValue > 0 && a.NumValue <= 100) {
            SpecHeight = a.NumValue;
            HeightIsPercent = true;
          }
        } else {
          SpecHeight = std::max(1, ClampSide(a.NumValue));
          Panel->SetHeight(SpecHeight);
        }
        break;
      case syHSpace:
        hSpace = SpaceOf(a.NumValue);
        break;
      case syVSpace:
        VSpaceTop = SpaceOf(a.NumValue);
        break;
      default:
        break;
    }
  }
  if (hSpace >= 0)
    HSpaceLeft = HSpaceRight = hSpace;
  else
    HSpaceLeft = HSpaceRight = IsFloating() ? kFloatSpace : 0;
  VSpaceBottom = VSpaceTop;

  if (!forObject && document && document->OnPanelCreate)
    document->OnPanelCreate(document->Owner, PanelName, PanelType, PanelSrc, *Panel);
  NaturalWidth = ClampSide(Panel->Width());
  NaturalHeight = ClampSide(Panel->Height());
  if (document) document->Panels.push_back(this);
}

TPanelObj::~TPanelObj() {
  if (Document) {
    if (Document->OnPanelDestroy) {
      // Nothing may leave a destructor; the window goes all the same.
      try {
        Document->OnPanelDestroy(Document->Owner, *Panel);
      } catch (...) {
      }
    }
    auto& panels = Document->Panels;
    // Panels are most often freed in the order they were made.
    if (auto it = std::find(panels.begin(), panels.end(), this); it != panels.end()) panels.erase(it);
  }
  Panel.reset();
}

std::unique_ptr<TPanelObj> TPanelObj::CreateClone(TSectionList* document, const TPanelObj& source) {
  std::unique_ptr<TPanelObj> c(new TPanelObj());
  source.CopyBaseTo(*c);

  c->Panel = std::make_unique<TFolioPanel>(document ? document->PaintPanel : nullptr);
  // Never shown: the copy prints the source window's picture.
  c->Panel->Hide();
  const plat::TRect b = source.Panel->BoundsRect();
  c->Panel->SetBounds(b.Left, b.Top, b.Width(), b.Height());
  c->Panel->PanelVisible = source.Panel->PanelVisible;
  c->Panel->SetColor(source.Panel->Color());

  c->SpecWidth = source.SpecWidth;
  c->SpecHeight = source.SpecHeight;
  c->WidthIsPercent = source.WidthIsPercent;
  c->HeightIsPercent = source.HeightIsPercent;
  c->NaturalWidth = source.NaturalWidth;
  c->NaturalHeight = source.NaturalHeight;
  c->SourcePanel = source.Panel.get();
  if (source.Document) {
    c->Viewer = source.Document->Owner;
    c->PrintHandler = source.Document->OnPanelPrint;
  }
  c->IsPrintCopy = true;
  return c;
}

void TPanelObj::SizeObject(TSectionList* document, plat::TCanvas& canvas, TFontObj* fontRun, int availWidth,
                           int availHeight) {
  (void)document, (void)canvas, (void)fontRun;
  if (SizeKnown && !WidthIsPercent && !HeightIsPercent) return;
  const int64_t w = availWidth, h = availHeight;
  const int64_t nw = NaturalWidth, nh = NaturalHeight;
  if (WidthIsPercent) {
    OuterWidth = ScaleSide(w, SpecWidth, 100, 0);
    if (HeightIsPercent)
      OuterHeight = ScaleSide(h, SpecHeight, 100, 0);
    else if (SpecHeight != 0)
      OuterHeight = ClampSide(SpecHeight);
    else
      OuterHeight = ScaleSide(OuterWidth, nh, nw, nh);
  } else if (HeightIsPercent) {
    OuterHeight = ScaleSide(h, SpecHeight, 100, 0);
    OuterWidth = SpecWidth != 0 ? ClampSide(SpecWidth) : ScaleSide(OuterHeight, nw, nh, nw);
  } else {
    if (SpecWidth != 0 && SpecHeight != 0) {
      OuterWidth = ClampSide(SpecWidth);
      OuterHeight = ClampSide(SpecHeight);
    } else if (SpecHeight != 0) {
      OuterHeight = ClampSide(SpecHeight);
      OuterWidth = ScaleSide(SpecHeight, nw, nh, nw);
    } else if (SpecWidth != 0) {
      OuterWidth = ClampSide(SpecWidth);
      OuterHeight = ScaleSide(SpecWidth, nh, nw, nh);
    } else {
      OuterWidth = ClampSide(nw);
      OuterHeight = ClampSide(nh);
    }
    SizeKnown = true;
  }
  if (!IsPrintCopy && OuterWidth > 0 && OuterHeight > 0)
    Panel->SetBounds(Panel->Left(), Panel->Top(), OuterWidth, OuterHeight);
}

void TPanelObj::PlacePanel(plat::TCanvas& canvas, int x, int y) {
  Painted = true;
  DrawX = x;
  DrawY = plat::ClampToInt(int64_t{y} + (Document ? Document->ScrollTop : 0));
  if (IsPrintCopy) {
    PrintPanel(canvas, x, y);
    return;
  }
  Panel->SetBounds(x, y, Panel->Width(), Panel->Height());
  Panel->SetVisible(Panel->PanelVisible);
}

namespace {

// Gives a window its size back when the scope ends, also when an
// exception passes.
class TPanelSizeScope {
 public:
  TPanelSizeScope(plat::TControl& panel, int width, int height)
      : panel_(panel), width_(panel.Width()), height_(panel.Height()) {
    panel_.SetBounds(panel_.Left(), panel_.Top(), width, height);
  }
  ~TPanelSizeScope() { panel_.SetBounds(panel_.Left(), panel_.Top(), width_, height_); }
  TPanelSizeScope(const TPanelSizeScope&) = delete;
  TPanelSizeScope& operator=(const TPanelSizeScope&) = delete;

 private:
  plat::TControl& panel_;
  int width_, height_;
};

}  // namespace

void TPanelObj::PrintPanel(plat::TCanvas& canvas, int x, int y) {
  if (!Panel->PanelVisible) return;
  const int w = OuterWidth, h = OuterHeight;
  if (w <= 0 || h <= 0) return;
  const int right = plat::ClampToInt(int64_t{x} + w), bottom = plat::ClampToInt(int64_t{y} + h);
  // A picture too large to be made is printed as the box below.
  if (PrintHandler && plat::IsPictureSizeAllowed(w, h)) {
    plat::TBitmap bitmap(w, h);
    TFolioPanel& source = SourcePanel ? *SourcePanel : *Panel;
    {
      TPanelSizeScope size(source, w, h);
      PrintHandler(Viewer, source, bitmap);
    }
    PrintBitmap(canvas, x, y, bitmap, w, h);
    return;
  }
  plat::TCanvasStateSaver saver(canvas);
  canvas.Pen() = plat::TPen{};  // solid, 1 pixel, black
  canvas.Brush().Color = Panel->Color();
  canvas.Brush().Style = plat::TBrushStyle::bsSolid;
  canvas.Rectangle(x, y, right, bottom);
  canvas.Font().Name = "Arial";
  canvas.Font().SetSize(8);
  WrapTextW(canvas, plat::ClampToInt(int64_t{x} + kPrintTextInset), plat::ClampToInt(int64_t{y} + kPrintTextInset),
            plat::ClampToInt(int64_t{right} - kPrintTextInset), plat::ClampToInt(int64_t{bottom} - kPrintTextInset),
            AltTextW);
}

}  // namespace html
