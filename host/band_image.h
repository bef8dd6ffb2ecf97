#pragma once
// The display's image control (Image1): as high as the whole picture of
// the document, placed as the whole picture would be, but holding only the
// band of rows that can show. The band is drawn where those rows lie in
// the whole picture; rows the control does not hold show what is below it
// (the form's colour), as parts a picture does not cover always do.
#include "platform/bitmap.h"
#include "platform/controls.h"

namespace host {

class TBandImage : public plat::TControl {
 public:
  explicit TBandImage(plat::TControl* parent = nullptr);

  // The rows held, and the row of the whole picture the first one is.
  const plat::TBitmap& Picture() const { return picture_; }
  int PictureTop() const { return pictureTop_; }
  // Takes the rows over; the previous ones are freed.
  void SetPicture(plat::TBitmap rows, int top);

 protected:
  void EraseBackground(plat::TCanvas&) override {}
  void Paint(plat::TCanvas& canvas) override;

 private:
  plat::TBitmap picture_;
  int pictureTop_ = 0;
};

}  // namespace host
