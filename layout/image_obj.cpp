// Image objects: the picture fetched through the document root (or given),
// the size worked out from it and from the given width and height, and
// painting in a line of text: the box's place by its alignment, the
// picture or a placeholder with the alternative text, the border and the
// focus rectangle; an ACTIVE animated GIF switches frames under the mouse.
#include "layout/image_obj.h"

#include <algorithm>
#include <exception>

#include "images/engine_pictures.h"
#include "images/image_draw.h"
#include "layout/font_obj.h"
#include "layout/form_control_obj.h"
#include "layout/section_list.h"
#include "platform/canvas.h"
#include "platform/numeric.h"
#include "support/draw_helpers.h"
#include "support/text_util.h"

namespace html {

using plat::ClampToInt;

namespace {

// Placeholder boxes are at least this large; a smaller one shows only its frame.
constexpr int kPlaceholderSide = 24;
// The alternative text starts this far right of the box (past the picture).
constexpr int kAltTextLeft = 24;
// A box sized to its alternative text is this much wider than the text.
constexpr int kAltTextExtra = 26;

// a * b / c rounded half away from zero, as a picture size: worked out in
// 64 bits from operands clamped to 0 .. 2^31 - 1 (a negative length, such
// as a percentage of a height less than the border, gives 0), and never
// above the 32-bit range. A divisor of 0 gives 0.
int32_t ScaleSize(int64_t a, int64_t b, int64_t c) {
  a = std::clamp<int64_t>(a, 0, INT32_MAX);
  b = std::clamp<int64_t>(b, 0, INT32_MAX);
  if (c <= 0) return 0;
  const int64_t p = a * b;
  int64_t q = p / c;
  if (2 * (p % c) >= c) ++q;
  return ClampToInt(q);
}

int32_t NonNegative(int32_t v) { return std::max(v, 0); }

bool IsPlaceholderPicture(const TImageObject* p) { return p == LoadingImageObject() || p == ErrorImageObject(); }

// Removes one entry of the GIF: each holder adds it once and takes it out once.
void RemoveOnce(std::vector<TGIFImage*>& list, TGIFImage* gif) {
  auto it = std::find(list.begin(), list.end(), gif);
  if (it != list.end()) list.erase(it);
}

// Placeholders write their alternative text in this font.
void SelectAltTextFont(plat::TCanvas& canvas) {
  plat::TFont& f = canvas.Font();
  f.Name = "Arial";
  f.SetSize(8);
  f.Style.Bold = false;
}

}  // namespace

TImageObj::TImageObj(TSectionList* document, std::string url) : Source(std::move(url)), Document(document) {
  ObjectAlign = AlignBottom;
  NoBorder = true;
  BorderSize = 0;
  SpecWidth = SpecHeight = -1;
}

TImageObj::~TImageObj() { DropPicture(); }

void TImageObj::DropPicture() {
  if (TSectionList* root = Document) {
    if (Picture && Picture->Gif()) RemoveOnce(root->AnimatedGifs, Picture->Gif());
    // Only a waiting object has an entry: no sweep of the list for the others.
    if (Pending) std::erase_if(root->PendingImages, [this](const TPendingImage& p) { return p.Object == this; });
    if (root->HoverImage == this) root->HoverImage = nullptr;
    // The cache counted this object as a user of the entry it fetched.
    if (!root->IsPrintCopy && !Source.empty() && OrigPicture && root->ImageCache)
      root->ImageCache->ReleaseUse(Source);
  }
  Picture = OrigPicture = nullptr;
  Mask = nullptr;
  Pending = false;
  ownPicture_.reset();
  ownMask_.reset();
  BitmapCopy.reset();
}

std::unique_ptr<TImageObj> TImageObj::CreateClone(TSectionList* document, const TImageObj& source) {
  auto c = std::make_unique<TImageObj>(document, std::string());
  source.CopyBaseTo(*c);
  c->SizeKnown = source.SizeKnown;
  c->PictureHeight = source.PictureHeight;
  c->PictureWidth = source.PictureWidth;
  c->SpecHeight = source.SpecHeight;
  c->SpecWidth = source.SpecWidth;
  c->WidthIsPercent = source.WidthIsPercent;
  c->HeightIsPercent = source.HeightIsPercent;
  // Shared with the source, which outlives its printing copy.
  c->Picture = source.Picture;
  c->Mask = source.Mask;
  c->IsMap = source.IsMap;
  c->Transparency = source.Transparency;
  return c;
}

// ---- fetching and sizing

void TImageObj::Fetch(TSectionList& root) {
  TImageObject* p = nullptr;
  Pending = false;
  try {
    if (!Source.empty()) {
      if (!root.OnBitmapRequest && !root.OnImageRequest) {
        if (root.ExpandName) Source = root.ExpandName(Source);
      } else if (root.OnExpandImageName) {
        std::string expanded = Source;
        root.OnExpandImageName(root.Owner, Source, expanded);
        Source = std::move(expanded);
      }
      const bool waiting = std::any_of(root.PendingImages.begin(), root.PendingImages.end(),
                                       [&](const TPendingImage& e) { return SameText(e.Name, Source); });
      if (waiting) {
        Pending = true;
      } else {
        bool fromCache = false;
        plat::TBitmap* mask = nullptr;
        p = root.GetImage(Source, Transparency, Pending, fromCache, mask);
        // From here on the cache counts this object as a user.
        OrigPicture = p;
        if (p) {
          if (TGIFImage* gif = p->Gif()) {
            // Each object plays its own copy of a GIF that others use.
            if (fromCache) {
              ownPicture_ = std::make_unique<TImageObject>(TGIFImage::CreateCopy(*gif));
              p = OrigPicture = ownPicture_.get();
              gif = p->Gif();
            }
            Picture = p;
            Mask = nullptr;
            if (HoverAnimate)
              gif->SetAnimate(false);
            else
              root.AnimatedGifs.push_back(gif);
          } else {
            Picture = p;
            Mask = mask;
          }
          return;
        }
      }
    }
    if (Pending) {
      Picture = LoadingImageObject();
      Mask = nullptr;
      root.PendingImages.push_back({Source, this});
      return;
    }
  } catch (const std::exception&) {
    // Whatever failed (memory, an application's handler), the image shows
    // as not loaded; a use the cache counted is given back when it goes.
    Pending = false;
  }
  Picture = ErrorImageObject();
  Mask = &ErrorMask();
  Transparency = TransCorner;
}

void TImageObj::SizeObject(TSectionList* document, plat::TCanvas& canvas, TFontObj* fontRun, int availWidth,
                           int availHeight) {
  TSectionList* root = document ? document : Document;
  const bool imagesOn = !root || root->ImagesEnabled;
  if (root && imagesOn && !Picture) Fetch(*root);
  // Nothing fetched (images off, or no root to fetch through): the loading
  // picture stands in.
  TImageObject* shown = imagesOn && Picture ? Picture : LoadingImageObject();
  const int64_t w0 = shown->Width(), h0 = shown->Height();
  const bool placeholder = Picture == ErrorImageObject() || shown == LoadingImageObject();

  if (!SizeKnown || WidthIsPercent || HeightIsPercent) {
    const int64_t b2 = 2 * int64_t{BorderSize};
    if (WidthIsPercent) {
      PictureWidth = ScaleSize(int64_t{availWidth} - b2, SpecWidth, 100);
      if (SpecHeight < 0)
        PictureHeight = ScaleSize(PictureWidth, h0, w0);
      else if (HeightIsPercent)
        PictureHeight = ScaleSize(int64_t{availHeight} - b2, SpecHeight, 100);
      else
        PictureHeight = SpecHeight;
    } else if (HeightIsPercent) {
      PictureHeight = ScaleSize(int64_t{availHeight} - b2, SpecHeight, 100);
      PictureWidth = SpecWidth < 0 ? ScaleSize(PictureHeight, w0, h0) : SpecWidth;
    } else if (SpecWidth >= 0 && SpecHeight >= 0) {
      PictureWidth = SpecWidth;
      PictureHeight = SpecHeight;
      SizeKnown = true;
    } else {
      if (SpecHeight >= 0) {
        PictureHeight = SpecHeight;
        PictureWidth = ScaleSize(SpecHeight, w0, h0);
      } else if (SpecWidth >= 0) {
        PictureWidth = SpecWidth;
        PictureHeight = ScaleSize(SpecWidth, h0, w0);
      } else {
        PictureWidth = ClampToInt(w0);
        PictureHeight = ClampToInt(h0);
      }
      // A picture that arrives later is measured again.
      SizeKnown = !placeholder;
    }
  }

  if (placeholder) {
    if (SpecWidth >= 0 || SpecHeight >= 0) {
      ClientWidth = PictureWidth;
      ClientHeight = PictureHeight;
    } else if (!AltTextW.empty()) {
      plat::TCanvasStateSaver saved(canvas);
      SelectAltTextFont(canvas);
      std::u16string text = AltTextW;
      text += u"\r\n";
      plat::TRect r{0, 0, 0, 0};
      canvas.DrawTextW(text, r, plat::DT_CALCRECT | plat::DT_NOPREFIX);
      ClientWidth = ClampToInt(int64_t{r.Right} + kAltTextExtra);
      ClientHeight = std::max(kPlaceholderSide, r.Bottom);
    } else {
      ClientWidth = std::max(PictureWidth, kPlaceholderSide);
      ClientHeight = std::max(PictureHeight, kPlaceholderSide);
    }
    OuterWidth = NonNegative(ClientWidth);
    OuterHeight = NonNegative(ClientHeight);
  } else {
    OuterWidth = NonNegative(PictureWidth);
    OuterHeight = NonNegative(PictureHeight);
  }

  // An image in a link gets a border to show it.
  if (!NoBorder && fontRun && !fontRun->LinkUrl().empty()) BorderSize = std::max(1, BorderSize);
  if (BorderSize > 0) {
    OuterWidth = ClampToInt(int64_t{OuterWidth} + 2 * int64_t{BorderSize});
    OuterHeight = ClampToInt(int64_t{OuterHeight} + 2 * int64_t{BorderSize});
  }
}

// ---- painting

void TImageObj::DrawPicture(plat::TCanvas& canvas, int x, int y, const plat::TBitmap* mask,
                            TImageObject* picture) {
  if (!picture) return;
  TSectionList* root = Document;
  const bool printCopy = root && root->IsPrintCopy;
  const bool isError = picture == ErrorImageObject();
  const bool natural = IsPlaceholderPicture(picture);
  // A picture that cannot be drawn leaves the area as it was.
  try {
    if (TGpImage* gp = picture->Gp()) {
      if (PictureWidth <= 0 || PictureHeight <= 0) return;
      if (!root || !root->IsPrinting)
        GpDrawScaled(canvas, *gp, x, y, PictureWidth, PictureHeight);
      else if (root->PrintBackground || InPositionedBlock)
        GpDrawScaledPrint(canvas, *gp, x, y, PictureWidth, PictureHeight, root->ScaleX, root->ScaleY);
      else
        // Paper shows no background below the transparent parts: white.
        GpDrawOnColor(canvas, *gp, x, y, PictureWidth, PictureHeight, plat::clWhite);
      return;
    }
    TGIFImage* gif = picture->Gif();
    if (gif && !printCopy) {
      // The root's timer steps only GIFs painted since its last paint.
      gif->Painted = true;
      gif->DrawFrame(canvas, x, y, PictureWidth, PictureHeight);
      return;
    }
    const plat::TBitmap* bitmap = picture->Bitmap();
    if (gif) {
      // A printing copy prints a GIF's first frame.
      if (const plat::TBitmap* m = gif->FirstFrameMask()) {
        mask = m;
        Transparency = TransMask;
      }
      bitmap = &gif->FirstFrameBitmap();
    }
    if (!bitmap) return;
    const int w = natural ? bitmap->Width() : PictureWidth, h = natural ? bitmap->Height() : PictureHeight;
    if (w <= 0 || h <= 0) return;
    const bool masked = (Transparency != TransNone || isError) && mask;
    if (printCopy) {
      if (masked)
        PrintMaskedBand(canvas, x, y, bitmap->Height(), 0, *mask, *bitmap, w, h);
      else
        PrintBitmap(canvas, x, y, *bitmap, w, h);
      return;
    }
    if (masked) {
      const int mw = isError ? bitmap->Width() : PictureWidth, mh = isError ? bitmap->Height() : PictureHeight;
      DrawMaskedStretch(canvas, *bitmap, *mask, x, y, mw, mh);
      return;
    }
    // On screen (GIFs are drawn above) the picture is a bitmap of its own.
    plat::TBitmap* source = picture->Bitmap();
    if (!source) return;
    plat::TCanvasStateSaver saver(canvas);
    // A 1-bit picture: 0 bits black, 1 bits white.
    canvas.SetTextColor(plat::clBlack);
    canvas.SetBkColor(plat::clWhite);
    if (natural) {
      canvas.BitBlt(x, y, w, h, source->Canvas(), 0, 0, plat::SRCCOPY);
    } else {
      canvas.SetStretchBltMode(plat::COLORONCOLOR);
      canvas.StretchBlt(x, y, w, h, source->Canvas(), 0, 0, source->Width(), source->Height(), plat::SRCCOPY);
    }
  } catch (const std::exception&) {
  }
}

void TImageObj::Draw(plat::TCanvas& canvas, int x, TFontObj* fontRun, int baseline, int textTop) {
  TSectionList* root = Document;
  const bool imagesOn = !root || root->ImagesEnabled;
  TImageObject* picture = imagesOn ? Picture : LoadingImageObject();
  const plat::TBitmap* mask = imagesOn && Picture && Picture->Bitmap() ? Mask : nullptr;
  const bool placeholder = !imagesOn || IsPlaceholderPicture(picture);

  plat::TCanvasStateSaver saver(canvas);
  // A clear brush: the border is an outline and the text has no ground.
  canvas.Brush().Style = plat::TBrushStyle::bsClear;
  canvas.SetBkMode(plat::TRANSPARENT);
  SelectAltTextFont(canvas);

  const int64_t scrollTop = root ? root->ScrollTop : 0;
  const int64_t bl = int64_t{baseline} - scrollTop, tt = int64_t{textTop} - scrollTop;
  int64_t top;
  switch (ObjectAlign) {
    case AlignTop:
    case AlignLeft:
    case AlignRight: top = tt + VSpaceTop; break;
    case AlignMiddle: {
      const int64_t descent = fontRun ? fontRun->Descent : 0, textHeight = fontRun ? fontRun->TextHeight : 0;
      top = bl + descent - textHeight / 2 - (int64_t{OuterHeight} + VSpaceBottom - VSpaceTop) / 2;
      break;
    }
    // Sub and super sit on the baseline like baseline and bottom: the
    // line's layout has already raised or lowered the line box for them.
    default: top = bl - OuterHeight - VSpaceBottom; break;
  }
  const int T = ClampToInt(top);
  const int border = std::max(BorderSize, 0);
  DrawX = ClampToInt(int64_t{x} + border);
  DrawY = ClampToInt(int64_t{T} + border);

  const int g = placeholder ? 4 : 0;
  if (!(placeholder && (ClientWidth < kPlaceholderSide || ClientHeight < kPlaceholderSide)))
    DrawPicture(canvas, ClampToInt(int64_t{DrawX} + g), ClampToInt(int64_t{DrawY} + g), mask, picture);
  // Kept in document coordinates, for hit tests and scrolling to the image.
  DrawY = ClampToInt(int64_t{DrawY} + scrollTop);
  canvas.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);

  const plat::TColor color = fontRun && fontRun->RunFont ? fontRun->RunFont->Color : canvas.Font().Color;
  auto at = [](int64_t base, int64_t d) { return ClampToInt(base + d); };
  if (placeholder && border == 0) {
    canvas.Font().Color = color;
    canvas.SetTextColor(color);
    if (!AltTextW.empty())
      WrapTextW(canvas, at(x, kAltTextLeft), at(T, 4), at(x, int64_t{ClientWidth} - 2),
                at(T, int64_t{ClientHeight} - 1), AltTextW);
    // Sunken, over the box's first to last pixel.
    RaisedRectColor(RaisedContext(root, canvas), canvas, x, T, at(x, ClientWidth), at(T, ClientHeight), false, 1);
  }
  const int right = at(x, OuterWidth), bottom = at(T, OuterHeight);
  if (border > 0) {
    canvas.Pen() = plat::TPen{};
    canvas.Pen().Color = color;
    canvas.Pen().Width = border;
    canvas.Pen().Style = plat::TPenStyle::psInsideFrame;
    canvas.Font().Color = color;
    canvas.SetTextColor(color);
    if (placeholder && !AltTextW.empty()) {
      const int64_t y = int64_t{DrawY} - scrollTop;
      WrapTextW(canvas, at(DrawX, kAltTextLeft), at(y, 4), at(DrawX, int64_t{ClientWidth} - 2),
                at(y, int64_t{ClientHeight} - 1), AltTextW);
    }
    canvas.Rectangle(x, T, right, bottom);
  }
  const bool focused = (FormControl && FormControl->Focused) || (fontRun && fontRun->Focused);
  if (focused && !(root && root->IsPrintCopy)) {
    canvas.SetTextColor(plat::clBlack);
    canvas.Brush().Color = plat::clWhite;
    canvas.DrawFocusRect({x, T, right, bottom});
  }
}

// ---- the picture for others

const plat::TBitmap* TImageObj::PictureBitmap() {
  if (!Picture || Picture == ErrorImageObject()) return nullptr;
  try {
    if (TGIFImage* gif = Picture->Gif()) return &gif->FirstFrameBitmap();
    if (!BitmapCopy) {
      if (const plat::TBitmap* b = Picture->Bitmap())
        BitmapCopy = std::make_unique<plat::TBitmap>(*b);
      else if (const auto* gp = dynamic_cast<const TGpBitmap*>(Picture->Gp()))
        BitmapCopy = gp->ToBitmap();
    }
    return BitmapCopy.get();
  } catch (const std::exception&) {
    return nullptr;
  }
}

void TImageObj::SetHover(uint8_t state) {
  if (state == HoverState || !HoverAnimate || !Picture || !Picture->Gif()) return;
  TGIFImage* gif = Picture->Gif();
  TSectionList* root = Document;
  const int n = gif->FrameCount;
  if (state == 1 || state == 2) {
    if (n == 2) {
      gif->SetCurrentFrame(2);
    } else if (n == 3) {
      gif->SetCurrentFrame(state == 2 ? 3 : 2);
    } else {
      gif->SetAnimate(true);
      // Once only: pressing after hovering must not step it twice per tick.
      if (root && std::find(root->AnimatedGifs.begin(), root->AnimatedGifs.end(), gif) == root->AnimatedGifs.end())
        root->AnimatedGifs.push_back(gif);
    }
  } else {
    gif->SetAnimate(false);
    if (n <= 3) gif->SetCurrentFrame(1);
    if (root) std::erase(root->AnimatedGifs, gif);
  }
  HoverState = state;
  if (root && root->PaintPanel) root->PaintPanel->Invalidate();
}

TPictureState TImageObj::FetchImage() {
  if (!Picture && Document && Document->ImagesEnabled) {
    // As a background: no run, 100 wide, no height (nothing is measured).
    plat::TBitmap scratch(1, 1);
    SizeObject(Document, scratch.Canvas(), nullptr, 100, 0);
  }
  return PictureState();
}

TPictureState TImageObj::PictureState() const {
  if (!Picture) return TPictureState::NotFetched;
  if (Picture == LoadingImageObject()) return TPictureState::Loading;
  if (Picture == ErrorImageObject()) return TPictureState::Failed;
  return TPictureState::Ready;
}

TPictureSource TImageObj::Pixels() const {
  if (PictureState() != TPictureState::Ready) return {};
  if (const plat::TBitmap* b = Picture->Bitmap()) return {b, Mask, nullptr};
  if (const TGpImage* gp = Picture->Gp()) return {nullptr, nullptr, &gp->Picture()};
  if (TGIFImage* gif = Picture->Gif()) {
    try {
      const plat::TBitmap& first = gif->FirstFrameBitmap();
      return {&first, gif->FirstFrameMask(), nullptr};
    } catch (const std::exception&) {
    }
  }
  return {};
}

void TImageObj::SetPicture(std::unique_ptr<plat::TBitmap> bitmap, std::unique_ptr<plat::TBitmap> mask) {
  if (!bitmap) {
    SetFailed();
    return;
  }
  if (mask) {
    // Drawing and tiling read the mask a pixel per picture pixel.
    if (!mask->Monochrome()) mask->SetPixelFormat(plat::TPixelFormat::pf1bit);
    if (mask->Width() != bitmap->Width() || mask->Height() != bitmap->Height())
      mask->SetSize(bitmap->Width(), bitmap->Height());
  }
  auto picture = std::make_unique<TImageObject>(std::move(bitmap));
  DropPicture();
  ownPicture_ = std::move(picture);
  ownMask_ = std::move(mask);
  Picture = ownPicture_.get();
  Mask = ownMask_.get();
  Transparency = Mask ? TransMask : TransNone;
  PictureWidth = Picture->Width();
  PictureHeight = Picture->Height();
  OuterWidth = ClampToInt(int64_t{PictureWidth} + 2 * int64_t{std::max(BorderSize, 0)});
  OuterHeight = ClampToInt(int64_t{PictureHeight} + 2 * int64_t{std::max(BorderSize, 0)});
  SizeKnown = true;
}

void TImageObj::SetPicture(std::unique_ptr<plat::TArgbImage> image) {
  if (!image || image->Empty()) {
    SetFailed();
    return;
  }
  auto picture = std::make_unique<TImageObject>(std::make_unique<TGpImage>(std::move(*image)));
  DropPicture();
  ownPicture_ = std::move(picture);
  Picture = ownPicture_.get();
  Transparency = TransNone;
  PictureWidth = Picture->Width();
  PictureHeight = Picture->Height();
  OuterWidth = ClampToInt(int64_t{PictureWidth} + 2 * int64_t{std::max(BorderSize, 0)});
  OuterHeight = ClampToInt(int64_t{PictureHeight} + 2 * int64_t{std::max(BorderSize, 0)});
  SizeKnown = true;
}

void TImageObj::SetFailed() {
  DropPicture();
  Picture = ErrorImageObject();
  Mask = &ErrorMask();
  Transparency = TransCorner;
}

}  // namespace html
