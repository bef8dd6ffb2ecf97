#pragma once
// The surface the viewer paints its document on. It erases nothing by
// itself: each paint is composed in a memory bitmap of the area being
// painted (the document background, then the viewer's drawing) and copied
// to the panel in one transfer, so nothing flickers and the memory a paint
// takes follows the area painted, never the document.
#include <functional>
#include <memory>

#include "platform/bitmap.h"
#include "platform/controls.h"

namespace html {

class TFolio;

class TPaintPanel : public plat::TPanel {
 public:
  TPaintPanel(TFolio* viewer, plat::TControl* parent);

  TFolio* Viewer;
  // Called after the background is painted (the viewer draws the document).
  std::function<void(TPaintPanel&)> PaintCallback;
  // The canvas of the paint under way (the memory bitmap's, in the panel's
  // coordinates); null between paints.
  plat::TCanvas* MemoryCanvas = nullptr;

 protected:
  void EraseBackground(plat::TCanvas&) override {}
  void Paint(plat::TCanvas& canvas) override;
};

// The memory bitmap a paint of `area` is composed in: area's size, its
// canvas's window origin at area's top-left corner, so that it takes the
// coordinates of the canvas the area lies in. Raises EOutOfResources "Out
// of Resources" when such a bitmap cannot be made.
std::unique_ptr<plat::TBitmap> MakePaintBitmap(const plat::TRect& area);

}  // namespace html
