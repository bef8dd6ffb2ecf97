// Painting of the document surface through a memory bitmap of the clip
// rectangle.
#include "viewer/paint_panel.h"

#include <new>

#include "platform/canvas.h"
#include "platform/errors.h"
#include "viewer/folio.h"

namespace html {

std::unique_ptr<plat::TBitmap> MakePaintBitmap(const plat::TRect& area) {
  const int w = area.Width(), h = area.Height();
  // A bitmap without pixels can always be made; any other that cannot is
  // the one failure a paint reports.
  if (!plat::IsPictureSizeAllowed(w, h)) throw plat::EOutOfResources("Out of Resources");
  std::unique_ptr<plat::TBitmap> bitmap;
  try {
    bitmap = std::make_unique<plat::TBitmap>(w, h);
  } catch (const std::bad_alloc&) {
    throw plat::EOutOfResources("Out of Resources");
  }
  bitmap->Canvas().SetWindowOrg(area.Left, area.Top);
  return bitmap;
}

TPaintPanel::TPaintPanel(TFolio* viewer, plat::TControl* parent) : plat::TPanel(parent), Viewer(viewer) {}

namespace {

// MemoryCanvas for the length of one paint, null again afterwards (also
// when an exception passes), so that the next paint runs.
class TMemoryCanvasScope {
 public:
  TMemoryCanvasScope(plat::TCanvas*& slot, plat::TCanvas& canvas) : slot_(slot) { slot_ = &canvas; }
  ~TMemoryCanvasScope() { slot_ = nullptr; }
  TMemoryCanvasScope(const TMemoryCanvasScope&) = delete;
  TMemoryCanvasScope& operator=(const TMemoryCanvasScope&) = delete;

 private:
  plat::TCanvas*& slot_;
};

}  // namespace

void TPaintPanel::Paint(plat::TCanvas& canvas) {
  // Nothing while the document is being built or laid out, nor inside a
  // paint of this panel (a callback that paints the panel again).
  if ((Viewer && Viewer->PaintSuspended()) || MemoryCanvas) return;
  if (Viewer) Viewer->UpdateFocusBorder();
  canvas.Brush().Color = Color();
  canvas.Brush().Style = plat::TBrushStyle::bsSolid;
  const plat::TRect r = canvas.ClipBox();
  if (r.IsEmpty()) return;  // no pixel of the panel is being painted

  // Declared before the scope: the bitmap outlives the pointer to its canvas.
  const std::unique_ptr<plat::TBitmap> bitmap = MakePaintBitmap(r);
  plat::TCanvas& memory = bitmap->Canvas();
  memory.Brush().Color = Color();
  TMemoryCanvasScope scope(MemoryCanvas, memory);
  if (Viewer)
    Viewer->PaintDocumentBackground(memory, r);
  else
    memory.FillRect(r, Color());
  if (PaintCallback) PaintCallback(*this);
  canvas.BitBlt(r.Left, r.Top, r.Width(), r.Height(), memory, r.Left, r.Top, plat::SRCCOPY);
}

}  // namespace html
