#pragma once
// An image object: an inline or floating image of a text section (IMG), or
// the holder of a box's background picture or a list item's marker. It
// fetches its picture through the document root, works out its size from
// the picture and the given width and height, and paints the picture, a
// placeholder with the alternative text, its border and focus rectangle;
// an ACTIVE animated GIF switches frames under the mouse.
#include <cstdint>
#include <memory>
#include <string>

#include "images/image_object.h"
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
class TAttributeList;
class TProperties;
class TMapItem;

// Where a fetch stands.
enum class TPictureState : uint8_t {
  NotFetched,  // not asked for yet
  Loading,     // waiting for its data (the loading picture stands in)
  Failed,      // could not be had (the error picture stands in)
  Ready,       // a real picture
};

// The pixels of a picture, for tiling and copying: a bitmap with an
// optional 1-bit mask (white keeps what is below, black shows the
// picture), or an alpha image.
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
  // IMG, from its attributes; the image sits at `charPos` of its section.
  TImageObj(TSectionList* document, const TAttributeList& attributes, int charPos);
  // For a URL alone: backgrounds and marker images (no border).
  TImageObj(TSectionList* document, std::string url);
  // Unless the root is a printing copy: gives back the cache use, frees a
  // GIF copy of its own, and leaves the root's animation and pending lists.
  ~TImageObj() override;

  // The copy for a printing copy of the document: shares Picture and Mask.
  static std::unique_ptr<TImageObj> CreateClone(TSectionList* document, const TImageObj& source);
  // CreateClone, as the section list's copy asks every object.
  std::unique_ptr<TFloatingObj> CloneFor(TSectionList* document) const override;

  // Takes the element's computed style (alignment, float, spacings,
  // borders, width and height).
  void ApplyProperties(TProperties& props);

  // Fetches the picture the first time (when images are shown) and works
  // out PictureWidth/PictureHeight and OuterWidth/OuterHeight.
  void SizeObject(TSectionList* document, plat::TCanvas& canvas, TFontObj* fontRun, int availWidth,
                  int availHeight) override;
  // Paints at canvas x (left spacing added by the caller) on a line whose
  // baseline and text top are in document y; records DrawX and DrawY.
  virtual void Draw(plat::TCanvas& canvas, int x, TFontObj* fontRun, int baseline, int textTop);
  // Draws `picture` with `mask` at PictureWidth x PictureHeight, corner at (x, y).
  void DrawPicture(plat::TCanvas& canvas, int x, int y, const plat::TBitmap* mask, TImageObject* picture);
  // Draws the object's own picture and mask.
  void DrawPicture(plat::TCanvas& canvas, int x, int y) { DrawPicture(canvas, x, y, Mask, Picture); }
  // The picture as a bitmap for tiling: none for the error picture and for
  // alpha images that are not bitmaps; a GIF's first frame; a copy kept in
  // BitmapCopy.
  const plat::TBitmap* PictureBitmap();
  // 0 away, 1 under the mouse, 2 pressed: switches an ACTIVE GIF's frames.
  void SetHover(uint8_t state);

  // ---- for backgrounds, markers and hit tests
  // Fetches (as a background: no run, width 100, height 0) when not tried
  // yet; answers where the fetch stands.
  TPictureState FetchImage();
  TPictureState PictureState() const;
  // The pixels of the picture (a GIF's first frame); empty unless Ready.
  TPictureSource Pixels() const;
  // Gives the object a picture of its own (tests, generated pictures):
  // it is then Ready at the picture's natural size. No picture: failed.
  void SetPicture(std::unique_ptr<plat::TBitmap> bitmap, std::unique_ptr<plat::TBitmap> mask = nullptr);
  void SetPicture(std::unique_ptr<plat::TArgbImage> image);
  void SetFailed();

  bool IsServerMap() const override { return IsMap; }
  bool IsClientMap() const override { return UseMap; }
  bool AreaLinkAt(int relX, int relY, TUrlTarget& link, std::string& title) const override;
  // The document's map named MapName, or none.
  const TMapItem* FindMap() const;

  std::unique_ptr<plat::TBitmap> BitmapCopy;
  uint8_t HoverState = 0;
  bool HoverAnimate = false;
  int32_t ClientHeight = 0;
  int32_t ClientWidth = 0;
  bool InPositionedBlock = false;
  int32_t PictureHeight = 0;
  int32_t PictureWidth = 0;
  std::string Source;
  // What is drawn: a fetched picture, or one of the placeholders.
  TImageObject* Picture = nullptr;
  // The picture as fetched; none for the placeholders.
  TImageObject* OrigPicture = nullptr;
  const plat::TBitmap* Mask = nullptr;  // not owned
  TSectionList* Document;
  TransparencyKind Transparency = TransNone;
  bool IsMap = false;
  bool UseMap = false;
  std::string MapName;
  // The image button that shows this image, or none.
  TFormControlObj* FormControl = nullptr;
  bool Pending = false;

 private:
  // The first fetch through the root (images shown, no picture yet).
  void Fetch(TSectionList& root);
  // Lets go of the picture: leaves the root's animation and pending lists,
  // gives back the cache use (unless the root is a printing copy) and frees
  // what the object owns.
  void DropPicture();

  // Pictures the object owns: a GIF copy, or one given with SetPicture.
  std::unique_ptr<TImageObject> ownPicture_;
  std::unique_ptr<plat::TBitmap> ownMask_;
};

}  // namespace html
