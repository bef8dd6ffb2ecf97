#pragma once
// An image object as layout and painting see it: an inline or floating
// image in a text section, or the holder of a box's background image or a
// list item's marker image. What a fetch delivers is a picture: a bitmap
// (with a transparency mask or none), or an alpha image. Fetching from the
// cache and the viewer's events, sizing, placeholders and animation are
// added by the image loading code; until then an object shows whatever
// picture it was given, with its border and focus rectangle.
#include <cstdint>
#include <memory>
#include <string>

#include "layout/floating_obj.h"
#include "platform/argb_image.h"
#include "platform/bitmap.h"

namespace plat {
class TCanvas;
}

namespace html {

class TSectionList;
class TFontObj;
class TFormControlObj;

// Where a fetch stands.
enum class TPictureState : uint8_t {
  NotFetched,  // not asked for yet
  Loading,     // waiting for its data (the loading picture stands in)
  Failed,      // could not be had (the error picture stands in)
  Ready,       // a real picture
};

// The pixels of a picture: a bitmap with an optional 1-bit mask (white
// keeps what is below, black shows the picture), or an alpha image.
struct TPictureSource {
  const plat::TBitmap* Bitmap = nullptr;
  const plat::TBitmap* Mask = nullptr;
  const plat::TArgbImage* Argb = nullptr;

  bool Empty() const { return !Bitmap && !Argb; }
  int Width() const { return Argb ? Argb->Width() : Bitmap ? Bitmap->Width() : 0; }
  int Height() const { return Argb ? Argb->Height() : Bitmap ? Bitmap->Height() : 0; }
};

class TImageObj : public TFloatingObj {
 public:
  // For a URL alone: backgrounds and marker images.
  TImageObj(TSectionList* document, std::string source) : Document(document), Source(std::move(source)) {}

  TSectionList* Document;
  std::string Source;
  uint8_t HoverState = 0;
  bool InPositionedBlock = false;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  // The image button that shows this image, or none: its focus draws the
  // focus rectangle.
  TFormControlObj* FormControl = nullptr;

  // Fetches the picture when that has not been tried yet; answers where
  // the fetch stands. Until image loading exists, an object holds only a
  // picture handed to it with SetPicture.
  virtual TPictureState FetchImage() { return State; }
  TPictureState PictureState() const { return State; }
  // The picture's pixels (for an animated picture, its first frame); empty
  // unless Ready.
  virtual TPictureSource Picture() const;
  // Gives the object a picture of its own: it is then Ready, PictureWidth
  // and PictureHeight take the picture's natural size, and OuterWidth and
  // OuterHeight that size with the border. A mask is made 1-bit and the
  // picture's size (added pixels keep what is below). No bitmap: failed.
  void SetPicture(std::unique_ptr<plat::TBitmap> bitmap, std::unique_ptr<plat::TBitmap> mask = nullptr);
  void SetPicture(std::unique_ptr<plat::TArgbImage> image);
  // Forgets the picture: the fetch failed.
  void SetFailed();

  // Draws the picture at PictureWidth x PictureHeight with its top-left
  // corner at (x, y) (canvas coordinates): bitmaps through their mask,
  // alpha images with their alpha. Nothing without a picture. When the
  // document prints without backgrounds, an alpha image outside a
  // positioned block is flattened onto white (paper shows no background).
  virtual void DrawPicture(plat::TCanvas& canvas, int x, int y);
  // Paints an image of a line of text at canvas x (its left spacing
  // already added), on a line whose baseline and text top are in document
  // y; records DrawX and DrawY. The box's top follows ObjectAlign: top and
  // floating at the text top, middle centred on the run's text, baseline
  // and bottom (and sub and super, which the line's layout places) on the
  // baseline. Draws the picture, the border (BorderSize) in the run's
  // colour, and the focus rectangle of a focused link or image button.
  virtual void Draw(plat::TCanvas& canvas, int x, TFontObj* fontRun, int baseline, int textTop);

 protected:
  TPictureState State = TPictureState::NotFetched;

 private:
  std::unique_ptr<plat::TBitmap> bitmap_;
  std::unique_ptr<plat::TBitmap> mask_;
  std::unique_ptr<plat::TArgbImage> argb_;
};

}  // namespace html
