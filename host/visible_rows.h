#pragma once
// What the display's window can show of a document. The picture of a
// document H pixels tall has H - 1 rows; the image control that shows it
// is H high and placed by ImageTopFor, so a window only ever shows a band
// of the picture's rows as high as the window: the end of the document, or
// its start when it is shorter. The display paints and keeps only that band.
#include <algorithm>
#include <cstdint>

#include "host/screen_file.h"
#include "platform/bitmap.h"

namespace host {

// Rows [First, First + Count) of a document's picture.
struct TRowBand {
  int First = 0;
  int Count = 0;
  friend bool operator==(const TRowBand&, const TRowBand&) = default;
};

// The picture rows a window `clientHeight` high shows of a document
// `height` pixels tall.
inline TRowBand VisibleRows(int clientHeight, int height) {
  const int64_t rows = std::max<int64_t>(int64_t{height} - 1, 0);
  const int64_t first = std::min<int64_t>(-int64_t{ImageTopFor(clientHeight, height)}, rows);
  const int64_t end = std::min<int64_t>(rows, first + std::max(clientHeight, 0));
  return {static_cast<int>(first), static_cast<int>(end - first)};
}

// A document rendered for the window: its height, and the rows of its
// picture the window shows (as the full picture has them there) with the
// place of their first row in the picture.
struct TRendering {
  int Height = 0;
  int FirstRow = 0;
  plat::TBitmap Rows;
};

}  // namespace host
