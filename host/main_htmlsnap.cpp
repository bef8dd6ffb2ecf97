// htmlsnap: renders a document to PNG the way the display shows it,
// without a display.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "host/command_line.h"
#include "host/html_form.h"
#include "host/snapshot_renderer.h"
#include "platform/canvas.h"
#include "platform/png.h"

namespace {

// Prints to standard error. It is shown both for -h/--help, which exits 0, and for bad arguments,
// which exit 2.
void Usage() {
  std::fprintf(stderr,
               "usage: htmlsnap [--width W | --window WxH] [--background COLOR] [--first] [-o OUT.png] FILE|-\n"
               "  --width W       the whole document as a W-wide window shows it (default 800)\n"
               "  --window WxH    exactly the window's picture, background and bottom alignment included\n"
               "  --background C  the window's colour, as the display's fifth parameter (default $00FFFFFF)\n"
               "  --first         as the first document after start-up (inside the focus border)\n"
               "  -o OUT.png      the output file (default: FILE with .png, or snap.png for -)\n");
}

// Reading "-" takes standard input to its end and always succeeds. Any other name is read whole in
// binary mode, and the answer is false only when the file cannot be opened.
bool ReadInput(const std::string& name, std::string& text) {
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 800, windowW = 0, windowH = 0;
  bool windowMode = false, first = false;
  std::string background = "$00FFFFFF", out, input;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as this option's value by advancing i, so the loop skips it. A
    // trailing option with no value ends the program with status 2.
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "htmlsnap: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    try {
      if (a == "--width") {
        width = host::StrToInt(value("--width"));
      } else if (a == "--window") {
        std::string v = value("--window");
        // The value is split at the first 'x', so "640x480" gives 640 and 480. A piece that fails
        // conversion throws EHostError, which is caught below and exits with 2.
        size_t x = v.find('x');
        if (x == std::string::npos) throw host::EHostError("EConvertError", "'" + v + "' is not WIDTHxHEIGHT");
        windowW = host::StrToInt(v.substr(0, x));
        windowH = host::StrToInt(v.substr(x + 1));
        windowMode = true;
      } else if (a == "--background") {
        background = value("--background");
        // The converted number is discarded. This only checks the text early, and the string
        // itself goes to FormCreate as the fifth parameter.
        host::StrToInt(background);
      } else if (a == "--first") {
        first = true;
      } else if (a == "-o") {
        out = value("-o");
      } else if (a == "-h" || a == "--help") {
        Usage();
        return 0;
      } else if (a.size() > 1 && a[0] == '-') {
        std::fprintf(stderr, "htmlsnap: unknown option %s\n", a.c_str());
        Usage();
        return 2;
      } else if (input.empty()) {
        input = a;
      } else {
        Usage();
        return 2;
      }
    } catch (const host::EHostError& e) {
      std::fprintf(stderr, "htmlsnap: %s\n", e.what());
      return 2;
    }
  }
  if (input.empty()) {
    Usage();
    return 2;
  }
  if (width < 1 || width > 30000 || (windowMode && (windowW < 1 || windowH < 1 || windowW > 30000 || windowH > 30000))) {
    std::fprintf(stderr, "htmlsnap: sizes must be between 1 and 30000\n");
    return 2;
  }
  // Sides within 1..30000 can still exceed the pixel limit, for example 30000 x 30000, so the area
  // is checked on its own.
  if (windowMode && !plat::IsPictureSizeAllowed(windowW, windowH)) {
    std::fprintf(stderr, "htmlsnap: a window of %d x %d pixels is larger than the largest picture (%lld pixels)\n",
                 windowW, windowH, static_cast<long long>(plat::kMaxBitmapPixels));
    return 2;
  }
  std::string html;
  if (!ReadInput(input, html)) {
    std::fprintf(stderr, "htmlsnap: cannot read %s\n", input.c_str());
    return 1;
  }
  if (out.empty()) {
    if (input == "-") {
      out = "snap.png";
    } else {
      // The extension is stripped only when the last dot follows the last slash. So "docs/a.html"
      // becomes "docs/a.png", but "v1.2/page" becomes "v1.2/page.png".
      size_t dot = input.find_last_of('.');
      size_t slash = input.find_last_of('/');
      out = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? input.substr(0, dot) : input) + ".png";
    }
  }

  try {
    host::TSnapshotRenderer renderer;
    // The document's pictures are found next to it.
    if (input != "-") renderer.Reference = std::filesystem::absolute(input).string();
    plat::TBitmap picture;
    if (windowMode) {
      // The display itself, fed the document (twice, unless the first
      // document's picture is asked for), its window painted headless.
      host::THtmlForm form(
          [&](const std::string& text, int w, int clientHeight) {
            return renderer.RenderVisibleRows(text, w, clientHeight);
          },
          "/dev/null");
      std::string failure;
      // A failed WMCopyData answers 0 after calling OnError. The message kept here becomes the
      // runtime_error thrown below.
      form.OnError = [&](const std::string&, const std::string& message) { failure = message; };
      // This builds the same five parameters the display receives, with the window placed at 0,0.
      form.FormCreate(host::TCommandLine({"htmlscrn", "0", "0", std::to_string(windowW), std::to_string(windowH), background}));
      for (int round = 0; round < (first ? 1 : 2); ++round)
        if (!form.WMCopyData(host::HtmlCopyDataId, html)) throw std::runtime_error(failure);
      picture = form.WindowPicture();
    } else {
      // Laid out as the display lays it out (from the second document on,
      // unless --first), then painted whole, without the column the
      // window's picture has beyond the image control.
      int h = 0;
      // The width passed is width + 1, matching the form, which passes Image1's width + 1. h keeps
      // the height from the last round, which is used only in the error message.
      for (int round = 0; round < (first ? 1 : 2); ++round) h = renderer.LoadDocument(html, width + 1);
      const int largest = host::LargestPictureRows(width);
      // The whole document is painted as one picture, so its rows must fit within the largest
      // picture this width allows.
      if (renderer.PictureRows() > largest) {
        std::fprintf(stderr, "htmlsnap: the document is %d pixels tall; the largest picture is %d pixels\n", h,
                     largest);
        return 1;
      }
      picture = renderer.PaintRows(0, renderer.PictureRows(), width);
    }
    // An empty picture is replaced by one row at least one pixel wide, so WritePng always gets a
    // bitmap with pixels.
    if (picture.Empty()) picture = plat::TBitmap(std::max(1, picture.Width()), 1);
    plat::WritePng(picture, out);
    std::printf("%s: %d x %d\n", out.c_str(), picture.Width(), picture.Height());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "htmlsnap: %s\n", e.what());
    return 1;
  }
  return 0;
}
