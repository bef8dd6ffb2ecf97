#include "images/gdiplus.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/numeric.h"
#include "platform/png_reader.h"

namespace html {

namespace {

// Process-wide state of the layer (user-interface thread only).
int gUsers = 0;
bool gReady = false;

std::string WithName(const char* format, const std::string& name) {
  std::string text = format;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

// The decoded picture as an alpha image: one without alpha becomes opaque.
// Nothing when the bytes are not a picture we can decode.
std::optional<plat::TArgbImage> DecodePicture(std::span<const uint8_t> bytes) {
  plat::TDecodedPng png = plat::DecodePng(bytes);
  if (png.Argb && !png.Argb->Empty()) return std::move(*png.Argb);
  if (png.Bitmap && !png.Bitmap->Empty()) return plat::TArgbImage(*png.Bitmap);
  return std::nullopt;
}

plat::TArgbImage LoadFile(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) throw EGDIPlus(WithName("Image file %s not found.", fileName));
  const std::string cantLoad = WithName("Can't load image file %s.", fileName);
  // The size is checked before anything is allocated.
  const uintmax_t size = std::filesystem::file_size(fileName, ec);
  if (ec || size > kMaxImageFileBytes) throw EGDIPlus(cantLoad);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EGDIPlus(cantLoad);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (static_cast<uintmax_t>(in.gcount()) != size) throw EGDIPlus(cantLoad);
  std::optional<plat::TArgbImage> picture = DecodePicture(bytes);
  if (!picture) throw EGDIPlus(cantLoad);
  return std::move(*picture);
}

plat::TArgbImage LoadBytes(std::span<const uint8_t> bytes, const std::string& name) {
  std::optional<plat::TArgbImage> picture = DecodePicture(bytes);
  if (!picture) throw EGDIPlus(WithName("Can't load image file %s.", name));
  return std::move(*picture);
}

plat::TArgbImage NewPicture(int width, int height) {
  if (width <= 0 || height <= 0 || !plat::IsPictureSizeAllowed(width, height)) throw EGDIPlus("Can't create bitmap");
  return plat::TArgbImage(width, height);
}

int64_t Scaled(int64_t v, double scale) { return scale == 1 ? v : plat::Round(double(v) * scale); }

}  // namespace

// ---- start and stop

void GdiPlusAcquire() {
  if (gUsers == 0) gReady = true;
  ++gUsers;
}

void GdiPlusRelease() {
  if (gUsers <= 0) return;
  if (--gUsers == 0) gReady = false;
}

bool GdiPlusReady() { return gReady; }
int GdiPlusUsers() { return gUsers; }

// ---- images

TGpImage::TGpImage(const std::string& fileName) : picture_(LoadFile(fileName)) {}

TGpImage::TGpImage(std::span<const uint8_t> bytes, const std::string& name) : picture_(LoadBytes(bytes, name)) {}

TGpImage::TGpImage(plat::TArgbImage picture) : picture_(std::move(picture)) {
  if (picture_.Empty()) throw EGDIPlus("Can't create bitmap");
}

std::unique_ptr<plat::TBitmap> TGpImage::ToBitmap() const {
  auto bitmap = std::make_unique<plat::TBitmap>(Width(), Height());  // white
  TGpGraphics(bitmap->Canvas()).DrawScaled(*this, 0, 0, Width(), Height());
  return bitmap;
}

TGpBitmap::TGpBitmap(int width, int height) : TGpImage(NewPicture(width, height)) {}

// ---- drawing

void TGpGraphics::Draw(const TGpImage& image, int64_t x, int64_t y, int64_t w, int64_t h, const plat::TRect& src,
                       bool bilinear) {
  const int64_t left = Scaled(x, scaleX_), top = Scaled(y, scaleY_);
  const int64_t right = Scaled(x + w, scaleX_), bottom = Scaled(y + h, scaleY_);
  if (right <= left || bottom <= top) return;
  if (right - left > plat::kMaxBitmapSide || bottom - top > plat::kMaxBitmapSide) {
    DrawVisiblePart(image, left, top, right, bottom, src, bilinear);
    return;
  }
  const plat::TRect dst{plat::ClampToInt(left), plat::ClampToInt(top), plat::ClampToInt(right),
                        plat::ClampToInt(bottom)};
  if (canvas_)
    canvas_->DrawArgb(image.Picture(), dst, src, bilinear);
  else if (image_)
    image_->Draw(image.Picture(), dst, src, bilinear);
}

namespace {

// Where destination pixel k of n along one axis reads the source span
// [s0, s0 + sn) (inside part [i0, i1)): source pixels a and b mixed with
// b's weight w of 256. `in` is false when the pixel's centre falls outside
// the inside part (the pixel is left alone).
struct TTap {
  int a = 0, b = 0;
  uint32_t w = 0;
  bool in = false;
};

TTap TapOf(int64_t k, int64_t n, int64_t s0, int64_t sn, int i0, int i1, bool bilinear) {
  TTap tap;
  if (!bilinear) {
    // The source pixel under the centre; k < 2^32 and sn <= 2^20 keep the
    // product below 2^54.
    const int64_t s = s0 + (2 * k + 1) * sn / (2 * n);
    tap.in = s >= i0 && s < i1;
    tap.a = tap.b = int(std::clamp<int64_t>(s, i0, i1 - 1));
    return tap;
  }
  const double centre = double(s0) + (double(k) + 0.5) * double(sn) / double(n);
  tap.in = centre >= i0 && centre < i1;
  const double u = centre - 0.5;
  const double first = std::floor(u);
  tap.w = uint32_t(std::lround((u - first) * 256));
  tap.a = int(std::clamp<double>(first, i0, i1 - 1));
  tap.b = int(std::clamp<double>(first + 1, i0, i1 - 1));
  return tap;
}

// Mixes two premultiplied pixels, b weighted w of 256 (channels kept in
// 16 bits: 8 bits of colour times the weight).
inline uint64_t Mix16(uint32_t a, uint32_t b, uint32_t w) {
  uint64_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint64_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= (ca * (256 - w) + cb * w) << (2 * shift);
  }
  return out;
}

inline uint32_t MixRows(uint64_t top, uint64_t bottom, uint32_t w) {
  uint32_t out = 0;
  for (int shift = 0; shift < 64; shift += 16) {
    const uint64_t ct = (top >> shift) & 0xFFFF, cb = (bottom >> shift) & 0xFFFF;
    out |= uint32_t((ct * (256 - w) + cb * w + 32768) >> 16) << (shift / 2);
  }
  return out;
}

// Pixels sampled per band at most (16 MB of pixels).
constexpr int64_t kBandPixels = int64_t{1} << 22;

}  // namespace

void TGpGraphics::DrawVisiblePart(const TGpImage& image, int64_t left, int64_t top, int64_t right, int64_t bottom,
                                  const plat::TRect& src, bool bilinear) {
  const plat::TArgbImage& picture = image.Picture();
  const int64_t sw = int64_t{src.Right} - src.Left, sh = int64_t{src.Bottom} - src.Top;
  if (sw <= 0 || sh <= 0 || sw > plat::kMaxBitmapSide || sh > plat::kMaxBitmapSide) return;
  const plat::TRect inner = plat::IntersectRect(src, {0, 0, picture.Width(), picture.Height()});
  if (inner.IsEmpty()) return;
  // The drawable area is at most the target's size, so the visible part
  // is a picture we may make.
  plat::TRect area;
  if (canvas_)
    area = canvas_->ClipBox();
  else if (image_)
    area = {0, 0, image_->Width(), image_->Height()};
  const int64_t vl = std::max<int64_t>(left, area.Left), vr = std::min<int64_t>(right, area.Right);
  const int64_t vt = std::max<int64_t>(top, area.Top), vb = std::min<int64_t>(bottom, area.Bottom);
  if (vr <= vl || vb <= vt || !plat::IsPictureSizeAllowed(vr - vl, vb - vt)) return;
  const int vw = int(vr - vl);
  const int64_t dw = right - left, dh = bottom - top;
  std::vector<TTap> cols(static_cast<size_t>(vw));
  for (int i = 0; i < vw; ++i) cols[size_t(i)] = TapOf(vl + i - left, dw, src.Left, sw, inner.Left, inner.Right, bilinear);
  const int bandRows = int(std::clamp<int64_t>(kBandPixels / vw, 1, vb - vt));
  plat::TArgbImage band(vw, bandRows);
  for (int64_t y0 = vt; y0 < vb; y0 += bandRows) {
    const int rows = int(std::min<int64_t>(bandRows, vb - y0));
    band.Clear();
    for (int j = 0; j < rows; ++j) {
      const TTap row = TapOf(y0 + j - top, dh, src.Top, sh, inner.Top, inner.Bottom, bilinear);
      if (!row.in) continue;
      const uint32_t* ra = picture.Row(row.a);
      const uint32_t* rb = picture.Row(row.b);
      uint32_t* out = band.Row(j);
      for (int i = 0; i < vw; ++i) {
        const TTap& c = cols[size_t(i)];
        if (!c.in) continue;
        out[i] = bilinear ? MixRows(Mix16(ra[c.a], ra[c.b], c.w), Mix16(rb[c.a], rb[c.b], c.w), row.w) : ra[c.a];
      }
    }
    // One to one: the platform only copies the band onto the target.
    const plat::TRect dst{int(vl), int(y0), int(vr), int(y0 + rows)};
    if (canvas_)
      canvas_->DrawArgb(band, dst, {0, 0, vw, rows}, false);
    else if (image_)
      image_->Draw(band, dst, {0, 0, vw, rows}, false);
  }
}

void TGpGraphics::DrawAt(const TGpImage& image, int x, int y) {
  Draw(image, x, y, image.Width(), image.Height(), {0, 0, image.Width(), image.Height()}, true);
}

void TGpGraphics::DrawScaled(const TGpImage& image, int x, int y, int w, int h) {
  const int iw = image.Width(), ih = image.Height();
  // Enlarging a tiny picture: every output pixel takes one picture pixel,
  // edges included, instead of a blur that fades at the borders.
  const bool small = (iw <= kSmallImageSide && iw < w) || (ih <= kSmallImageSide && ih < h);
  Draw(image, x, y, w, h, {0, 0, iw, ih}, !small);
}

void TGpGraphics::DrawPart(const TGpImage& image, int x, int y, int srcX, int srcY, int srcW, int srcH) {
  const plat::TRect src{srcX, srcY, plat::ClampToInt(int64_t{srcX} + srcW), plat::ClampToInt(int64_t{srcY} + srcH)};
  Draw(image, x, y, srcW, srcH, src, true);
}

void TGpGraphics::DrawRectRect(const TGpImage& image, int dstX, int dstY, int dstW, int dstH, int srcX, int srcY,
                               int srcW, int srcH) {
  const plat::TRect src{srcX, srcY, plat::ClampToInt(int64_t{srcX} + srcW), plat::ClampToInt(int64_t{srcY} + srcH)};
  Draw(image, dstX, dstY, dstW, dstH, src, true);
}

void TGpGraphics::Clear(plat::TArgb color) {
  if (canvas_) {
    // The canvas has no alpha: the colour is laid down as it is.
    canvas_->FillRect(canvas_->ClipBox(), plat::RGB(color.r, color.g, color.b));
    return;
  }
  if (!image_ || image_->Empty()) return;
  image_->SetPixel(0, 0, color.a, color.r, color.g, color.b);
  const uint32_t pixel = image_->Row(0)[0];
  for (int y = 0; y < image_->Height(); ++y) std::fill_n(image_->Row(y), image_->Width(), pixel);
}

void TGpGraphics::ScaleBy(double sx, double sy) {
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  scaleX_ *= sx;
  scaleY_ *= sy;
}

}  // namespace html
