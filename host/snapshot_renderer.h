#pragma once
// Turns one HTML text into the picture of the document laid out at a given
// width, with a viewer that lives on a hidden form for the life of the
// process and is reused for every document. The picture is painted by
// bands of rows: the display asks only for the rows its window shows, so
// its memory follows the window, never the document.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/visible_rows.h"
#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace plat {
class TForm;
}
namespace html {
class TFolio;
}

namespace host {

// The viewer's height while a document is read and first laid out.
constexpr int kProvisionalHeight = 100;

// The rows of a picture painted at a time.
constexpr int kPaintRows = 1024;

// The most rows a picture `width` columns wide may have.
inline int LargestPictureRows(int width) {
  if (width <= 0) return plat::kMaxBitmapSide;
  return static_cast<int>(std::min<int64_t>(plat::kMaxBitmapSide, plat::kMaxBitmapPixels / width));
}

class TSnapshotRenderer {
 public:
  TSnapshotRenderer();
  ~TSnapshotRenderer();
  TSnapshotRenderer(const TSnapshotRenderer&) = delete;
  TSnapshotRenderer& operator=(const TSnapshotRenderer&) = delete;

  // Loads the document into the viewer, replacing the one it held, and lays
  // it out as its picture is painted: at `width`, first with the viewer
  // kProvisionalHeight high, then once more at the document's height H,
  // which it answers. Two layouts at most (one when H is the provisional
  // height); the previous document is never laid out again. The picture
  // then has `width` columns and H - 1 rows. Raises what loading raises.
  int LoadDocument(const std::string& html, int width);
  // Rows [first, first + count) of the picture of the document last loaded,
  // the pixels the whole picture has there: the viewer painted at
  // (-1, -1 - first) into a bitmap `count` rows high and at most `columns`
  // wide (all of them when negative), kPaintRows rows at a time. Rows
  // beyond the picture are left out. Raises EOutOfResources when the bitmap
  // cannot be made.
  plat::TBitmap PaintRows(int first, int count, int columns = -1);
  // Loads the document and paints the rows a window `clientHeight` high
  // shows of it (VisibleRows).
  TRendering RenderVisibleRows(const std::string& html, int width, int clientHeight);
  // Loads the document and paints its whole picture; `height` receives H.
  // Raises EOutOfResources for a picture larger than a bitmap may be.
  plat::TBitmap RenderHtmlToBitmap(const std::string& html, int width, int& height);

  // The file the documents are read from, if any: names of pictures and
  // style sheets in them are taken relative to its folder (otherwise
  // relative to the working directory, as the display takes them).
  std::string Reference;

  // Rows of the picture of the document last loaded (H - 1, or 0).
  int PictureRows() const { return pictureRows_; }
  html::TFolio& Viewer() { return *viewer_; }

 private:
  std::unique_ptr<plat::TForm> form_;
  std::unique_ptr<html::TFolio> viewer_;
  // The size the viewer takes once it is busy with the next document.
  std::optional<plat::TSize> provisional_;
  int width_ = 0;
  int pictureRows_ = 0;
};

}  // namespace host
