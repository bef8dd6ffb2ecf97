// Fetching pictures by name (cache, the application's requests, files) and
// decoding pictures held in memory into bitmaps with their masks.
#include "images/image_loading.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <vector>

#include "images/engine_pictures.h"
#include "images/gif_loader.h"
#include "images/image_formats.h"
#include "platform/bmp_reader.h"
#include "platform/jpeg_reader.h"
#include "platform/png_reader.h"

namespace html {

namespace {

// Streams of fewer bytes hold no picture worth decoding.
constexpr size_t kMinPictureBytes = 20;

bool IsGif(ImageFormat f) { return f == FormatGif87 || f == FormatGif89; }

// The whole file, or nothing when it cannot be read or is above the size
// cap (checked before anything is allocated).
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return false;
  const uintmax_t size = std::filesystem::file_size(name, ec);
  if (ec || size > kMaxImageFileBytes) return false;
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  return static_cast<uintmax_t>(in.gcount()) == size;
}

// A GIF of one frame becomes a bitmap of that frame, with the GIF's own
// mask when it is transparent, else a corner mask when one was asked for;
// a GIF of several frames is answered as it is.
std::unique_ptr<TImageObject> FromGif(std::unique_ptr<TGIFImage> gif, bool singleFrame, TransparencyKind& kind,
                                      std::unique_ptr<plat::TBitmap>& mask) {
  if (!gif) return nullptr;
  if (!singleFrame) return std::make_unique<TImageObject>(std::move(gif));
  auto bitmap = std::make_unique<plat::TBitmap>(gif->FirstFrameBitmap());
  const plat::TBitmap* gifMask = gif->Transparent ? gif->FirstFrameMask() : nullptr;
  if (gifMask) {
    mask = std::make_unique<plat::TBitmap>(*gifMask);
    kind = TransMask;
  } else if (kind == TransCorner) {
    mask = MakeMask(*bitmap, false, 0);
  }
  return std::make_unique<TImageObject>(std::move(bitmap));
}

// A decoded PNG as a bitmap: an alpha picture is laid over black, so that
// fully transparent pixels are black, as a picture drawn through its mask
// expects. With a transparent key colour the mask marks those pixels.
std::unique_ptr<plat::TBitmap> PngToBitmap(plat::TDecodedPng png, bool keyColour,
                                           std::unique_ptr<plat::TBitmap>& mask) {
  if (png.Bitmap) return std::move(png.Bitmap);
  if (!png.Argb || png.Argb->Empty()) return nullptr;
  const plat::TArgbImage& argb = *png.Argb;
  const int w = argb.Width(), h = argb.Height();
  auto bitmap = std::make_unique<plat::TBitmap>(w, h);
  std::unique_ptr<plat::TBitmap> m;
  if (keyColour) m = std::make_unique<plat::TBitmap>(w, h, plat::TPixelFormat::pf1bit);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = argb.Row(y);
    uint32_t* dst = bitmap->Row32(y);
    for (int x = 0; x < w; ++x) {
      dst[x] = src[x] & 0x00FFFFFFu;  // premultiplied: over black
      if (m) m->SetPixel(x, y, (src[x] >> 24) == 0 ? plat::clWhite : plat::clBlack);
    }
  }
  if (m) mask = std::move(m);
  return bitmap;
}

// Black wherever the mask is white (transparent).
void BlackUnderMask(plat::TBitmap& bitmap, const plat::TBitmap& mask) {
  const int w = std::min(bitmap.Width(), mask.Width()), h = std::min(bitmap.Height(), mask.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (mask.Row1(y)[x]) bitmap.SetPixel(x, y, plat::clBlack);
}

}  // namespace

std::unique_ptr<plat::TBitmap> FitToDisplay(std::unique_ptr<plat::TBitmap> bitmap) {
  // The screen is 32 bits per pixel. A monochrome picture (a 1-bit BMP
  // of black and white) is made a colour one: copied onto a colour canvas
  // a monochrome bitmap takes the canvas's text and background colours,
  // which a picture must not.
  if (bitmap && bitmap->Monochrome()) bitmap->SetPixelFormat(plat::TPixelFormat::pf32bit);
  return bitmap;
}

std::unique_ptr<plat::TBitmap> DecodeBitmapStream(std::span<const uint8_t> stream, TransparencyKind& kind,
                                                  std::unique_ptr<plat::TBitmap>& mask) {
  mask.reset();
  if (stream.size() < kMinPictureBytes) return nullptr;
  std::unique_ptr<plat::TBitmap> bitmap;
  try {
    switch (DetectImageFormat(stream)) {
      case FormatJpeg:
        kind = TransNone;
        bitmap = plat::DecodeJpeg(stream);
        break;
      case FormatPng: {
        plat::TColor key = 0;
        const bool keyed = FindPngKeyColor(stream, key);
        if (keyed) kind = TransKeyColor;
        bitmap = PngToBitmap(plat::DecodePng(stream), keyed, mask);
        // A key colour the decoder did not honour: the mask comes from the
        // colour, and the picture is made black under it as above.
        if (keyed && !mask && bitmap && (mask = MakeMask(*bitmap, true, key))) BlackUnderMask(*bitmap, *mask);
        break;
      }
      case FormatBmp: bitmap = plat::ReadBmp(stream); break;
      default: return nullptr;
    }
    if (!bitmap) {
      mask.reset();
      return nullptr;
    }
    if (kind == TransCorner) mask = MakeMask(*bitmap, false, 0);
    return FitToDisplay(std::move(bitmap));
  } catch (const std::exception&) {
    mask.reset();
    return nullptr;
  }
}

std::unique_ptr<TImageObject> LoadImageStream(std::span<const uint8_t> stream, TransparencyKind& kind,
                                              std::unique_ptr<plat::TBitmap>& mask) {
  mask.reset();
  if (stream.size() < kMinPictureBytes) return nullptr;
  if (DetectImageFormat(stream) == FormatPng && GdiPlusReady()) {
    // Decoded from memory: no file is written.
    try {
      auto image = std::make_unique<TImageObject>(std::make_unique<TGpImage>(stream, "stream"));
      kind = TransNone;
      return image;
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  auto bitmap = DecodeBitmapStream(stream, kind, mask);
  return bitmap ? std::make_unique<TImageObject>(std::move(bitmap)) : nullptr;
}

std::unique_ptr<TImageObject> LoadBitmapFile(const std::string& name, TransparencyKind& kind,
                                             std::unique_ptr<plat::TBitmap>& mask) {
  mask.reset();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return nullptr;
  // A PNG the alpha layer cannot load (corrupt, truncated, too large) is
  // no picture, like any other undecodable file: its error goes no further.
  if (GdiPlusReady() && DetectFileFormat(name) == FormatPng) {
    try {
      return std::make_unique<TImageObject>(std::make_unique<TGpBitmap>(name));
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(name, bytes)) return nullptr;
  return LoadImageStream(bytes, kind, mask);
}

std::unique_ptr<TImageObject> LoadImageFile(const std::string& name, TransparencyKind& kind,
                                            std::unique_ptr<plat::TBitmap>& mask) {
  mask.reset();
  if (!IsGif(DetectFileFormat(name))) return LoadBitmapFile(name, kind, mask);
  // Loaded before FromGif is called: its arguments are evaluated in no set
  // order, and singleFrame must be read after the load.
  bool singleFrame = false;
  auto gif = LoadGifFromFile(name, singleFrame);
  try {
    return FromGif(std::move(gif), singleFrame, kind, mask);
  } catch (const std::exception&) {
    // The first frame's copy could not be made: no picture.
    mask.reset();
    return nullptr;
  }
}

TImageObject* FetchImage(TStringBitmapList& cache, const std::string& name, TransparencyKind& kind, bool& delayed,
                         bool& fromCache, plat::TBitmap*& mask, const TImageRequests& requests,
                         std::unique_ptr<TBitmapItem>& uncached) {
  delayed = fromCache = false;
  mask = nullptr;
  if (name.empty()) return nullptr;
  const std::string key = TStringBitmapList::KeyOf(name);
  if (TBitmapItem* item = cache.Find(key)) {
    TImageObject* image = cache.TakeImage(*item);
    fromCache = true;
    if (image && image->Bitmap()) {
      if (item->TransKind == TransMask || item->TransKind == TransKeyColor) {
        kind = item->TransKind;
      } else if (kind == TransCorner && !item->MaskBitmap) {
        item->MaskBitmap = MakeMask(*image->Bitmap(), false, 0);
        if (item->MaskBitmap) item->TransKind = TransCorner;
      }
      // A corner mask made for another user goes only to those who ask.
      if (kind != TransNone) mask = item->MaskBitmap.get();
    }
    return image;
  }

  std::unique_ptr<TImageObject> image;
  std::unique_ptr<plat::TBitmap> ownMask;
  try {
    if (requests.BitmapRequest || requests.ImageRequest) {
      if (requests.BitmapRequest) {
        std::unique_ptr<plat::TBitmap> bitmap;
        plat::TColor color = -1;
        requests.BitmapRequest(name, bitmap, color);
        if (bitmap) {
          if (color != -1) {
            ownMask = MakeMask(*bitmap, true, color);
            kind = TransMask;
          } else if (kind == TransCorner) {
            ownMask = MakeMask(*bitmap, false, 0);
          }
          image = std::make_unique<TImageObject>(std::move(bitmap));
        }
      }
      // Asked only when the bitmap request gave nothing, so that no
      // picture is dropped.
      if (requests.ImageRequest && !image) {
        const TMemoryStream* stream = nullptr;
        requests.ImageRequest(name, stream);
        if (stream == &DelayStream()) {
          delayed = true;
        } else if (!stream) {
          image = LoadImageFile(requests.ExpandName ? requests.ExpandName(name) : name, kind, ownMask);
        } else if (!stream->empty()) {
          if (IsGif(DetectImageFormat(*stream))) {
            bool singleFrame = false;
            auto gif = LoadGifFromStream(*stream, singleFrame);
            image = FromGif(std::move(gif), singleFrame, kind, ownMask);
          }
          if (!image) image = LoadImageStream(*stream, kind, ownMask);
        }
      }
    } else {
      image = LoadImageFile(name, kind, ownMask);
    }
  } catch (const std::exception&) {
    // An undecodable picture (or one too large to hold) is no picture.
    image.reset();
    ownMask.reset();
  }
  if (!image) return nullptr;

  auto item = std::make_unique<TBitmapItem>(std::move(image), ownMask ? kind : TransNone, std::move(ownMask));
  TImageObject* answer = item->Picture.get();
  mask = item->MaskBitmap.get();
  // Not cached (the add failed, or the key was taken while the
  // application's handlers ran): the caller keeps the picture while it is used.
  try {
    if (!cache.AddObject(key, std::move(item))) uncached = std::move(item);
  } catch (const std::exception&) {
    uncached = std::move(item);
  }
  return answer;
}

}  // namespace html
