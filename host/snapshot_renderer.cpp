#include "host/snapshot_renderer.h"

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/numeric.h"
#include "support/scope_guard.h"
#include "viewer/folio.h"

namespace host {

TSnapshotRenderer::TSnapshotRenderer() : form_(std::make_unique<plat::TForm>()), viewer_(std::make_unique<html::TFolio>()) {
  viewer_->SetScrollBars(html::TScrollStyle::ssNone);
  viewer_->SetParent(form_.get());
  // The provisional size is given once the viewer is busy with the next
  // document: a size change then only arranges its panels, so the document
  // it held is not laid out again only to be thrown away.
  viewer_->OnProcessing = [this](html::TFolio& v, bool on) {
    if (!on || !provisional_) return;
    const plat::TSize size = *provisional_;
    provisional_.reset();
    v.SetBounds(v.Left(), v.Top(), size.cx, size.cy);
  };
}

TSnapshotRenderer::~TSnapshotRenderer() {
  viewer_.reset();
  form_.reset();
}

int TSnapshotRenderer::LoadDocument(const std::string& html, int width) {
  html::TFolio& v = *viewer_;
  pictureRows_ = 0;
  width_ = std::max(width, 0);
  provisional_ = plat::TSize{width_, kProvisionalHeight};
  {
    html::TFinally disarm([this] { provisional_.reset(); });
    // Read and laid out with the viewer kProvisionalHeight high.
    v.LoadHtml(html, Reference);
  }
  // Laid out once more at the document's own height: the viewer is painted
  // at that height, whatever height this second layout comes to.
  const int height = v.DocumentHeight();
  v.SetHeight(height);
  // Only the border panel's style: no layout, the paint panel stays.
  v.SetBorderStyle(html::THTMLBorderStyle::htNone);
  pictureRows_ = std::max(v.Height() - 1, 0);
  return v.Height();
}

plat::TBitmap TSnapshotRenderer::PaintRows(int first, int count, int columns) {
  const int64_t top = std::clamp<int64_t>(first, 0, pictureRows_);
  const int64_t rows = std::clamp<int64_t>(int64_t{first} + std::max(count, 0), top, pictureRows_) - top;
  const int w = columns < 0 ? width_ : std::min(columns, width_);
  plat::TBitmap bitmap(w, static_cast<int>(rows));
  if (bitmap.Empty()) return bitmap;
  // Picture row y shows the viewer's row y + 1: the viewer's corner lies one
  // pixel left of and above the whole picture's origin, `top` rows above
  // this band's. Painting is clipped to kPaintRows rows at a time, and the
  // paint panel composes only the rows of the clip: its memory stays that
  // small, however tall the band.
  plat::TCanvas& canvas = bitmap.Canvas();
  for (int y = 0; y < bitmap.Height(); y += kPaintRows) {
    plat::TCanvasStateSaver saver(canvas);
    canvas.IntersectClipRect(0, y, w, static_cast<int>(std::min<int64_t>(int64_t{y} + kPaintRows, rows)));
    viewer_->PaintTo(canvas, -1, plat::ClampToInt(-1 - top));
  }
  return bitmap;
}

TRendering TSnapshotRenderer::RenderVisibleRows(const std::string& html, int width, int clientHeight) {
  TRendering r;
  r.Height = LoadDocument(html, width);
  const TRowBand band = VisibleRows(clientHeight, r.Height);
  r.FirstRow = band.First;
  r.Rows = PaintRows(band.First, band.Count);
  return r;
}

plat::TBitmap TSnapshotRenderer::RenderHtmlToBitmap(const std::string& html, int width, int& height) {
  height = LoadDocument(html, width);
  return PaintRows(0, pictureRows_);
}

}  // namespace host
