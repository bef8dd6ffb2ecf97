#pragma once
// Fetching a picture by name: from the cache, from the application's image
// requests, or from a file; and decoding pictures held in memory, with the
// transparency masks that go with them.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "images/image_cache.h"
#include "images/image_object.h"
#include "platform/bitmap.h"
#include "platform/color.h"

namespace html {

// The application's part in a fetch. Each is unset unless the application
// assigned the matching event.
struct TImageRequests {
  // Asked first: may hand over a bitmap (then the cache owns it) and a
  // colour that is transparent in it (-1: none).
  std::function<void(const std::string& src, std::unique_ptr<plat::TBitmap>& bitmap, plat::TColor& color)>
      BitmapRequest;
  // May answer bytes of a picture, which stay the application's;
  // DelayStream() says the picture comes later; none: read the file.
  std::function<void(const std::string& src, const TMemoryStream*& stream)> ImageRequest;
  // Turns a name into a file name when the image request answers none.
  std::function<std::string(const std::string& name)> ExpandName;
};

// The fetch of one picture by name. The answer belongs to the cache (or,
// when it could not be added, to `uncached`, which the caller keeps as long
// as the picture is used). `mask` is the cache entry's mask or none.
// Undecodable pictures answer none: no decoder's error escapes.
TImageObject* FetchImage(TStringBitmapList& cache, const std::string& name, TransparencyKind& kind, bool& delayed,
                         bool& fromCache, plat::TBitmap*& mask, const TImageRequests& requests,
                         std::unique_ptr<TBitmapItem>& uncached);

// Loading, each answering none for anything that cannot be read or
// decoded (no decoder's error escapes); the mask (when one goes with the
// picture) and the kind are answered with it.
std::unique_ptr<TImageObject> LoadImageFile(const std::string& name, TransparencyKind& kind,
                                            std::unique_ptr<plat::TBitmap>& mask);
std::unique_ptr<TImageObject> LoadBitmapFile(const std::string& name, TransparencyKind& kind,
                                             std::unique_ptr<plat::TBitmap>& mask);
std::unique_ptr<TImageObject> LoadImageStream(std::span<const uint8_t> stream, TransparencyKind& kind,
                                              std::unique_ptr<plat::TBitmap>& mask);
std::unique_ptr<plat::TBitmap> DecodeBitmapStream(std::span<const uint8_t> stream, TransparencyKind& kind,
                                                  std::unique_ptr<plat::TBitmap>& mask);
// A decoded bitmap made ready for the screen: 32 bits per pixel (a
// monochrome one is converted, others are kept).
std::unique_ptr<plat::TBitmap> FitToDisplay(std::unique_ptr<plat::TBitmap> bitmap);

}  // namespace html
