#pragma once
// Every pixel of a bitmap against the colour a test works out for it.
#include <cstdio>
#include <functional>
#include <string>

#include "platform/bitmap.h"
#include "platform/color.h"

namespace html::testing {

// The first pixel that differs from expected(x, y), described; empty when all agree.
inline std::string ComparePixels(const plat::TBitmap& bitmap, const std::function<plat::TColor(int, int)>& expected) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const auto at = static_cast<plat::TColor>(bitmap.GetPixel(x, y));
      if (at != expected(x, y)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%d,%d) is %06X, expected %06X", x, y, unsigned(at),
                      unsigned(expected(x, y)));
        return buf;
      }
    }
  return "";
}

}  // namespace html::testing
