// The in-memory printer page: what its device answers, its scale ratio,
// drawing in colour and in one bit, and starting a new page.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/printer_canvas.h"

using namespace plat;

// A colour page answers 24 bits per pixel and -1 colours, a monochrome page 1 bit and 2 colours.
// Both answer one plane and the constructor's resolution on both axes.
TEST(PrinterCanvas, DeviceAnswersAsAPrinterOfItsColours) {
  struct Case {
    const char* name;
    TPrinterColors colors;
    int bitsPixel, planes, numColors;
  };
  const Case cases[] = {
      {"colour", TPrinterColors::Color, 24, 1, -1},
      {"monochrome", TPrinterColors::Monochrome, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments are page width and height in pixels, dots per inch, then the colour mode.
    TPrinterCanvas printer(50, 60, 600, c.colors);
    TCanvas& canvas = printer.Canvas();
    EXPECT_EQ(canvas.GetDeviceCaps(BITSPIXEL), c.bitsPixel);
    EXPECT_EQ(canvas.GetDeviceCaps(PLANES), c.planes);
    EXPECT_EQ(canvas.GetDeviceCaps(NUMCOLORS), c.numColors);
    EXPECT_EQ(canvas.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(canvas.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_TRUE(canvas.DeviceCaps().IsPrinter);
    EXPECT_EQ(printer.PageWidth(), 50);
    EXPECT_EQ(printer.PageHeight(), 60);
    EXPECT_EQ(printer.Page().Monochrome(), c.colors == TPrinterColors::Monochrome);
  }
}

TEST(PrinterCanvas, ScaleIsPrinterPixelsPerScreenPixel) {
  struct Case {
    int dpi;
    double scale;
  };
  // 96 screen pixels an inch; resolutions outside 72..4800 are clamped.
  const Case cases[] = {{600, 600.0 / 96}, {300, 300.0 / 96}, {96, 1.0}, {10, 72.0 / 96}, {100000, 4800.0 / 96}};
  // The scale is the clamped dpi over 96. A request of 10 becomes 72, giving 0.75; 100000 becomes
  // 4800, giving 50.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    TPrinterCanvas printer(10, 10, c.dpi);
    EXPECT_DOUBLE_EQ(printer.ScaleX(), c.scale);
    EXPECT_DOUBLE_EQ(printer.ScaleY(), c.scale);
    // LOGPIXELSX reports Dpi(), which is the clamped value and not the one requested.
    EXPECT_EQ(printer.Canvas().GetDeviceCaps(LOGPIXELSX), printer.Dpi());
  }
}

TEST(PrinterCanvas, ColourPageKeepsColoursAndMonochromePageInksThemBlack) {
  TPrinterCanvas colour(8, 8, 600);
  colour.Canvas().FillRect({1, 1, 3, 3}, clRed);
  // FillRect covers the half-open {1, 1, 3, 3}, so (2, 2) is red while (4, 4) keeps the blank
  // page's white 0xFFFFFF.
  EXPECT_EQ(colour.Page().GetPixel(2, 2), uint32_t(clRed));
  EXPECT_EQ(colour.Page().GetPixel(4, 4), 0xFFFFFFu);

  TPrinterCanvas mono(8, 8, 600, TPrinterColors::Monochrome);
  mono.Canvas().FillRect({1, 1, 3, 3}, clRed);
  // On the monochrome page red turns to black ink (0), while silver stays white paper.
  mono.Canvas().FillRect({5, 5, 7, 7}, clSilver);  // light enough to stay paper
  EXPECT_EQ(mono.Page().GetPixel(2, 2), 0u);
  EXPECT_EQ(mono.Page().GetPixel(6, 6), 0xFFFFFFu);
}

TEST(PrinterCanvas, NewPageIsBlankWithTheInitialStateAndThePrinterCaps) {
  TPrinterCanvas printer(20, 20, 300);
  TCanvas& c = printer.Canvas();
  EXPECT_EQ(printer.PageNumber(), 1);
  c.FillRect({0, 0, 20, 20}, clBlue);
  c.SaveDC();
  c.SetWindowOrg(5, 5);
  c.IntersectClipRect(0, 0, 2, 2);
  c.Pen().Color = clRed;
  // The caps are replaced with a default TDeviceCaps here, so the checks after NewPage show that
  // it puts the printer's answers back.
  c.SetDeviceCaps(TDeviceCaps{});  // someone changed the answers meanwhile
  // NewPage returns the new number and keeps the same canvas object. It whites the page and resets
  // the clip, window origin, pen and saved-state stack.
  EXPECT_EQ(printer.NewPage(), 2);
  EXPECT_EQ(printer.PageNumber(), 2);
  EXPECT_EQ(&printer.Canvas(), &c);
  for (int p : {0, 10, 19}) EXPECT_EQ(printer.Page().GetPixel(p, p), 0xFFFFFFu) << p;
  EXPECT_FALSE(c.HasClipRgn());
  EXPECT_EQ(c.WindowOrg().x, 0);
  EXPECT_EQ(c.Pen().Color, clBlack);
  EXPECT_FALSE(c.RestoreDC(-1));  // nothing saved survives the page
  EXPECT_TRUE(c.DeviceCaps().IsPrinter);
  EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 300);
  EXPECT_EQ(c.GetDeviceCaps(NUMCOLORS), -1);
  // The whole new page can be drawn on.
  c.FillRect({18, 18, 20, 20}, clBlack);
  EXPECT_EQ(printer.Page().GetPixel(19, 19), 0u);
}

TEST(PrinterCanvas, ImpossiblePagesAreRefused) {
  EXPECT_THROW(TPrinterCanvas(-1, 10, 600), EOutOfResources);
  // A negative width, and a 2^19 by 2^19 page of 2^38 pixels, both throw EOutOfResources. A 0x0
  // page is allowed.
  EXPECT_THROW(TPrinterCanvas(1 << 19, 1 << 19, 600), EOutOfResources);
  TPrinterCanvas empty(0, 0, 600);
  EXPECT_EQ(empty.NewPage(), 2);  // nothing to clear, no crash
}
