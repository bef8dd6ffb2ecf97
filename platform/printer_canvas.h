#pragma once
// A printer page drawn into memory: a page-sized bitmap whose canvas
// answers the device questions as a printer does (colour count, bits per
// pixel, planes, resolution) and the ratio of printer pixels to screen
// pixels. No print driver stands behind it: the pages stay bitmaps.
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace plat {

enum class TPrinterColors {
  Color,       // true colour
  Monochrome,  // one bit a pixel: black ink or white paper
};

// Resolutions a page may have, in pixels per inch.
constexpr int kMinPrinterDpi = 72;
constexpr int kMaxPrinterDpi = 4800;

class TPrinterCanvas {
 public:
  // A blank page of the given size in printer pixels at `dpi` pixels per
  // inch (clamped to kMinPrinterDpi..kMaxPrinterDpi). Throws
  // EOutOfResources when the page cannot be made (negative or too large).
  TPrinterCanvas(int pageWidth, int pageHeight, int dpi, TPrinterColors colors = TPrinterColors::Color);
  TPrinterCanvas(const TPrinterCanvas&) = delete;
  TPrinterCanvas& operator=(const TPrinterCanvas&) = delete;

  TCanvas& Canvas() { return page_.Canvas(); }
  const TBitmap& Page() const { return page_; }
  int PageWidth() const { return page_.Width(); }
  int PageHeight() const { return page_.Height(); }
  int Dpi() const { return dpi_; }
  bool IsMonochrome() const { return colors_ == TPrinterColors::Monochrome; }

  // Printer pixels per screen pixel across and down (dpi / 96).
  double ScaleX() const { return static_cast<double>(dpi_) / kScreenPixelsPerInch; }
  double ScaleY() const { return static_cast<double>(dpi_) / kScreenPixelsPerInch; }

  // Starts the next page: the paper is white again and the canvas has its
  // initial state (no clip, no origin, default pen, brush and font) and
  // the printer's device answers. Answers the number of the new page (the
  // first page is 1).
  int NewPage();
  int PageNumber() const { return pageNumber_; }

  // What a printer of these colours answers to GetDeviceCaps.
  static TDeviceCaps PrinterCaps(int dpi, TPrinterColors colors);

 private:
  TBitmap page_;
  int dpi_;
  TPrinterColors colors_;
  int pageNumber_ = 1;
};

}  // namespace plat
