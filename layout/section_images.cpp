// The document root's pictures: fetching by name through the cache and the
// application's events, and the document's background picture.
#include <algorithm>

#include "images/image_loading.h"
#include "layout/section_list.h"

namespace html {

// Clears the three flags and the mask first, so an empty name answers nullptr with delayed false.
// When no cache was supplied, the document makes and owns one on first use. The owner's bitmap and
// image events are wrapped so that each is called with Owner as its first argument. An item that
// FetchImage hands back outside the cache is kept in uncached_ until Reset frees it, after the
// image objects that use it.
TImageObject* TSectionList::GetImage(const std::string& name, TransparencyKind& transparency, bool& delayed,
                                     bool& fromCache, plat::TBitmap*& mask) {
  delayed = fromCache = false;
  mask = nullptr;
  if (name.empty()) return nullptr;
  if (!ImageCache) {
    ownCache_ = std::make_unique<TStringBitmapList>();
    ImageCache = ownCache_.get();
  }
  TImageRequests requests;
  if (OnBitmapRequest)
    requests.BitmapRequest = [this](const std::string& src, std::unique_ptr<plat::TBitmap>& bitmap,
                                    plat::TColor& color) { OnBitmapRequest(Owner, src, bitmap, color); };
  if (OnImageRequest)
    requests.ImageRequest = [this](const std::string& src, const TMemoryStream*& stream) {
      OnImageRequest(Owner, src, stream);
    };
  requests.ExpandName = ExpandName;
  std::unique_ptr<TBitmapItem> uncached;
  TImageObject* picture =
      FetchImage(*ImageCache, name, transparency, delayed, fromCache, mask, requests, uncached);
  if (uncached) uncached_.push_back(std::move(uncached));
  return picture;
}

void TSectionList::LoadBackgroundImage() {
  // BackgroundLoaded is set before the fetch, so a failed or delayed fetch is not retried on every
  // call. A delayed fetch is instead left to the pending-image list.
  if (!ImagesEnabled || BackgroundLoaded || BackgroundName.empty() || BackgroundImage) return;
  BackgroundLoaded = true;
  std::string name = BackgroundName;
  // Without request events the name goes through ExpandName. With either event, OnExpandImageName
  // may replace it, starting from an unchanged copy.
  if (!OnBitmapRequest && !OnImageRequest) {
    if (ExpandName) name = ExpandName(name);
  } else if (OnExpandImageName) {
    std::string expanded = name;
    OnExpandImageName(Owner, name, expanded);
    name = std::move(expanded);
  }
  TransparencyKind kind = TransNone;
  bool delayed = false, fromCache = false;
  plat::TBitmap* mask = nullptr;
  TImageObject* picture = GetImage(name, kind, delayed, fromCache, mask);
  if (!picture) {
    if (delayed) PendingImages.push_back({name, this});
    return;
  }
  BackgroundImage = picture;
  // Kept so that ReleaseBackgroundImage gives back the cache use under the same name that was
  // fetched.
  backgroundKey_ = name;
  if (TGIFImage* gif = picture->Gif()) {
    BackgroundMask = gif->FirstFrameMask();
    // An animated GIF is copied so that its animation runs on the document's own object. A print
    // copy never animates its background.
    if (gif->Animated && !IsPrintCopy) {
      backgroundGif_ = TGIFImage::CreateCopy(*gif);
      BackgroundGif = backgroundGif_.get();
      AnimatedGifs.push_back(BackgroundGif);
      BackgroundGif->SetAnimate(true);
    }
  } else {
    BackgroundMask = mask;
  }
}

// The GIF copy leaves AnimatedGifs before it is freed, so the animation timer never steps a freed
// image.
void TSectionList::ReleaseBackgroundImage() {
  if (BackgroundGif) std::erase(AnimatedGifs, BackgroundGif);
  if (BackgroundImage && ImageCache) ImageCache->ReleaseUse(backgroundKey_);
  BackgroundImage = nullptr;
  BackgroundMask = nullptr;
  BackgroundGif = nullptr;
  backgroundGif_.reset();
  backgroundKey_.clear();
}

}  // namespace html
