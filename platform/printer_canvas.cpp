// The in-memory printer page.
#include "platform/printer_canvas.h"

#include <algorithm>

namespace plat {

TDeviceCaps TPrinterCanvas::PrinterCaps(int dpi, TPrinterColors colors) {
  TDeviceCaps caps;
  caps.IsPrinter = true;
  caps.LogPixelsX = caps.LogPixelsY = std::clamp(dpi, kMinPrinterDpi, kMaxPrinterDpi);
  caps.Planes = 1;
  if (colors == TPrinterColors::Monochrome) {
    caps.BitsPixel = 1;
    caps.NumColors = 2;
  } else {
    // A true-colour device has more colours than a palette holds.
    caps.BitsPixel = 24;
    caps.NumColors = -1;
  }
  return caps;
}

TPrinterCanvas::TPrinterCanvas(int pageWidth, int pageHeight, int dpi, TPrinterColors colors)
    : page_(pageWidth, pageHeight,
            colors == TPrinterColors::Monochrome ? TPixelFormat::pf1bit : TPixelFormat::pf32bit),
      dpi_(std::clamp(dpi, kMinPrinterDpi, kMaxPrinterDpi)),
      colors_(colors) {
  page_.Canvas().SetDeviceCaps(PrinterCaps(dpi_, colors_));
}

int TPrinterCanvas::NewPage() {
  TCanvas& c = page_.Canvas();
  c.AbortPath();
  c.RestoreDC(1);  // drops every saved state; a canvas never saved answers false
  c.State() = TCanvasState{};
  c.FillRect({0, 0, page_.Width(), page_.Height()}, clWhite);
  c.SetDeviceCaps(PrinterCaps(dpi_, colors_));
  return ++pageNumber_;
}

}  // namespace plat
