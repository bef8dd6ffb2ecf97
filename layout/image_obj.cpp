// An image object's picture, and painting it in a line of text: the box's
// place by its alignment, the picture through its mask or with its alpha,
// the border and the focus rectangle.
#include "layout/image_obj.h"

#include <exception>

#include "layout/font_obj.h"
#include "layout/form_control_obj.h"
#include "layout/section_list.h"
#include "platform/canvas.h"
#include "platform/numeric.h"

namespace html {

using plat::ClampToInt;

TPictureSource TImageObj::Picture() const {
  if (State != TPictureState::Ready) return {};
  return {bitmap_.get(), mask_.get(), argb_.get()};
}

void TImageObj::SetPicture(std::unique_ptr<plat::TBitmap> bitmap, std::unique_ptr<plat::TBitmap> mask) {
  if (!bitmap) {
    SetFailed();
    return;
  }
  argb_.reset();
  if (mask) {
    // Drawing and tiling read the mask a pixel per picture pixel.
    if (!mask->Monochrome()) mask->SetPixelFormat(plat::TPixelFormat::pf1bit);
    if (mask->Width() != bitmap->Width() || mask->Height() != bitmap->Height())
      mask->SetSize(bitmap->Width(), bitmap->Height());
  }
  bitmap_ = std::move(bitmap);
  mask_ = std::move(mask);
  State = TPictureState::Ready;
  PictureWidth = bitmap_->Width();
  PictureHeight = bitmap_->Height();
  OuterWidth = ClampToInt(int64_t{PictureWidth} + 2 * int64_t{BorderSize});
  OuterHeight = ClampToInt(int64_t{PictureHeight} + 2 * int64_t{BorderSize});
}

void TImageObj::SetPicture(std::unique_ptr<plat::TArgbImage> image) {
  if (!image) {
    SetFailed();
    return;
  }
  bitmap_.reset();
  mask_.reset();
  argb_ = std::move(image);
  State = TPictureState::Ready;
  PictureWidth = argb_->Width();
  PictureHeight = argb_->Height();
  OuterWidth = ClampToInt(int64_t{PictureWidth} + 2 * int64_t{BorderSize});
  OuterHeight = ClampToInt(int64_t{PictureHeight} + 2 * int64_t{BorderSize});
}

void TImageObj::SetFailed() {
  bitmap_.reset();
  mask_.reset();
  argb_.reset();
  State = TPictureState::Failed;
}

namespace {

// Draws an alpha picture flattened onto white: composed in a white scratch
// bitmap the size of the part that can show (so that a huge picture box
// costs what the canvas holds), then copied over the canvas.
void DrawArgbOnWhite(plat::TCanvas& canvas, const plat::TArgbImage& image, const plat::TRect& dst,
                     const plat::TRect& src, bool scaled) {
  // A box too large to draw a picture in stays empty, as on screen.
  if (int64_t{dst.Right} - dst.Left > plat::kMaxBitmapSide || int64_t{dst.Bottom} - dst.Top > plat::kMaxBitmapSide)
    return;
  const plat::TRect vis = plat::IntersectRect(dst, canvas.ClipBox());
  if (vis.IsEmpty()) return;
  plat::TBitmap scratch(vis.Width(), vis.Height());  // white
  plat::TCanvas& sc = scratch.Canvas();
  sc.SetWindowOrg(vis.Left, vis.Top);
  sc.DrawArgb(image, dst, src, scaled);
  canvas.BitBlt(vis.Left, vis.Top, vis.Width(), vis.Height(), sc, vis.Left, vis.Top, plat::SRCCOPY);
}

}  // namespace

void TImageObj::DrawPicture(plat::TCanvas& canvas, int x, int y) {
  const TPictureSource pic = Picture();
  if (pic.Empty() || PictureWidth <= 0 || PictureHeight <= 0 || pic.Width() <= 0 || pic.Height() <= 0) return;
  const int right = ClampToInt(int64_t{x} + PictureWidth), bottom = ClampToInt(int64_t{y} + PictureHeight);
  const int iw = pic.Width(), ih = pic.Height();
  // A picture that cannot be drawn leaves the area as it was.
  try {
    if (argb_) {
      const bool scaled = PictureWidth != iw || PictureHeight != ih;
      const plat::TRect dst{x, y, right, bottom}, src{0, 0, iw, ih};
      // On paper the transparent parts show white rather than whatever lies
      // below, unless backgrounds are printed or the image lies in a
      // positioned block.
      if (Document && Document->IsPrinting && !Document->PrintBackground && !InPositionedBlock)
        DrawArgbOnWhite(canvas, *argb_, dst, src, scaled);
      else
        canvas.DrawArgb(*argb_, dst, src, scaled);
      return;
    }
    plat::TCanvasStateSaver saver(canvas);
    canvas.SetStretchBltMode(plat::COLORONCOLOR);
    // A 1-bit picture or mask: 0 bits black, 1 bits white.
    canvas.SetTextColor(plat::clBlack);
    canvas.SetBkColor(plat::clWhite);
    const plat::TCanvas& src = bitmap_->Canvas();
    const int w = right - x, h = bottom - y;
    if (!mask_) {
      canvas.StretchBlt(x, y, w, h, src, 0, 0, iw, ih, plat::SRCCOPY);
      return;
    }
    // Where the mask is black the picture shows, where white the canvas stays.
    const plat::TCanvas& mask = mask_->Canvas();
    canvas.StretchBlt(x, y, w, h, src, 0, 0, iw, ih, plat::SRCINVERT);
    canvas.StretchBlt(x, y, w, h, mask, 0, 0, iw, ih, plat::SRCAND);
    canvas.StretchBlt(x, y, w, h, src, 0, 0, iw, ih, plat::SRCINVERT);
  } catch (const std::exception&) {
  }
}

void TImageObj::Draw(plat::TCanvas& canvas, int x, TFontObj* fontRun, int baseline, int textTop) {
  const int64_t scrollTop = Document ? Document->ScrollTop : 0;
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
    default: top = bl - OuterHeight - VSpaceBottom; break;
  }
  const int T = ClampToInt(top);
  const int border = BorderSize > 0 ? BorderSize : 0;
  DrawX = ClampToInt(int64_t{x} + border);
  const int pictureTop = ClampToInt(int64_t{T} + border);

  plat::TCanvasStateSaver saver(canvas);
  canvas.Brush().Style = plat::TBrushStyle::bsClear;
  if (!Document || Document->ImagesEnabled) DrawPicture(canvas, DrawX, pictureTop);
  // Kept in document coordinates, for hit tests and scrolling to the image.
  DrawY = ClampToInt(int64_t{pictureTop} + scrollTop);
  canvas.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);

  const int right = ClampToInt(int64_t{x} + OuterWidth), bottom = ClampToInt(int64_t{T} + OuterHeight);
  if (border > 0) {
    const plat::TColor color =
        fontRun && fontRun->RunFont ? fontRun->RunFont->Color : canvas.Font().Color;
    canvas.Pen() = plat::TPen{};
    canvas.Pen().Color = color;
    canvas.Pen().Width = border;
    canvas.Pen().Style = plat::TPenStyle::psInsideFrame;
    canvas.Font().Color = color;
    canvas.Rectangle(x, T, right, bottom);
  }
  const bool focused = (FormControl && FormControl->Focused) || (fontRun && fontRun->Focused);
  if (focused && !(Document && Document->IsPrintCopy)) {
    canvas.SetTextColor(plat::clBlack);
    canvas.Brush().Color = plat::clWhite;
    canvas.DrawFocusRect({x, T, right, bottom});
  }
}

}  // namespace html
