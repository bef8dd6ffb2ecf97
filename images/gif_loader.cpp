// Turning a decoded GIF into an animated picture.
#include "images/gif_loader.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "images/gif_decoder.h"

namespace html {

namespace {

std::unique_ptr<TGIFImage> MakeImage(const TGif& gif) {
  auto image = std::make_unique<TGIFImage>();
  image->FrameCount = gif.ImageCount();
  image->Animated = image->FrameCount > 1;
  image->Width = gif.ScreenWidth();
  image->Height = gif.ScreenHeight();
  image->Iterations = gif.LoopCount < 0 ? 1 : gif.LoopCount == 0 ? 0 : gif.LoopCount + 1;
  image->Transparent = gif.HasTransparency();
  std::unique_ptr<plat::TBitmap> mask;
  std::unique_ptr<plat::TBitmap> strip = gif.BuildStrip(mask);
  // Every frame must have its slot: a strip of another size would be
  // drawn past its end.
  if (!strip || int64_t{image->Width} * image->FrameCount != strip->Width() || image->Height != strip->Height() ||
      (mask && (mask->Width() != strip->Width() || mask->Height() != strip->Height())))
    return nullptr;
  image->Strip = std::make_shared<ThtBitmap>(std::move(*strip));
  image->Strip->HasMask = mask != nullptr;
  image->Strip->Mask = std::move(mask);
  image->Frames.reserve(size_t(image->FrameCount));
  for (int i = 0; i < image->FrameCount; ++i) {
    TgfFrame f;
    f.Disposal = uint8_t(gif.FrameDisposal(i));
    f.Left = gif.FrameLeft(i);
    f.Top = gif.FrameTop(i);
    f.Width = gif.FrameWidth(i);
    f.Height = gif.FrameHeight(i);
    f.Delay = std::max(30, gif.FrameDelay(i) * 10);
    image->Frames.push_back(f);
  }
  return image;
}

}  // namespace

std::unique_ptr<TGIFImage> LoadGifFromStream(std::span<const uint8_t> bytes, bool& singleFrame) {
  singleFrame = true;
  if (int64_t(bytes.size()) > TGif::kMaxInputSize) return nullptr;
  try {
    TGif gif;
    gif.ReadGif(bytes);
    auto image = MakeImage(gif);
    if (image) singleFrame = !image->Animated;
    return image;
  } catch (const std::exception&) {
    // Decoder messages, too little memory, a bitmap that cannot be made:
    // the picture is simply not loadable.
    return nullptr;
  }
}

std::unique_ptr<TGIFImage> LoadGifFromFile(const std::string& fileName, bool& singleFrame) {
  singleFrame = true;
  std::vector<uint8_t> bytes;
  try {
    std::ifstream file(fileName, std::ios::binary | std::ios::ate);
    if (!file) return nullptr;
    // The size is known before anything is allocated: a file above the
    // input cap is refused unread, the rest read in one call.
    const std::streamoff size = file.tellg();
    if (size < 0 || size > TGif::kMaxInputSize) return nullptr;
    bytes.resize(size_t(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    if (file.bad()) return nullptr;
    bytes.resize(size_t(file.gcount()));  // the file may have shrunk meanwhile
  } catch (const std::exception&) {
    return nullptr;
  }
  return LoadGifFromStream(bytes, singleFrame);
}

}  // namespace html
