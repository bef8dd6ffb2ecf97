// The addresses of a linked sheet's "url(...)" values, made absolute
// against the place the sheet came from: a URL or a local folder.
#include <string>
#include <string_view>

#include "styles/css_parser.h"
#include "styles/properties.h"
#include "support/text_util.h"
#include "support/url_subs.h"

namespace html {

namespace {

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// One left-to-right pass of percent escapes; "%00" and broken escapes stay.
std::string PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexDigitValue(s[i + 1]), lo = HexDigitValue(s[i + 2]);
      if (hi >= 0 && lo >= 0 && (hi | lo) != 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// A local path from a path or file URL: escapes decoded, the "file:" scheme
// and its empty authority dropped, a drive's "|" made ":".
std::string LocalPathOf(std::string_view address) {
  std::string p = PercentDecode(address);
  if (StartsWithIgnoringCase(p, "file:")) {
    p.erase(0, 5);
    if (p.rfind("//", 0) == 0) p.erase(0, 2);
    // "/c|/x" and "/c:/x": a drive after the root slash.
    if (p.size() > 2 && p[0] == '/' && IsAsciiLetter(p[1]) && (p[2] == '|' || p[2] == ':')) p.erase(0, 1);
  }
  if (p.size() > 1 && IsAsciiLetter(p[0]) && p[1] == '|') p[1] = ':';
  return p;
}

bool IsRootedPath(std::string_view p) {
  return (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() > 1 && p[1] == ':');
}

}  // namespace

std::string AbsoluteUrl(std::string_view value, const std::string& baseLocation) {
  std::string u = Trim(UrlOf(PropValue(value)));
  if (!u.empty()) {
    if (Contains(baseLocation, "://")) {
      if (!IsFullUrl(u)) u = CombineUrl(baseLocation, u);
    } else {
      // A folder of this machine: relative paths go under it; rooted ones
      // ("/x", "\x" and, from documents written elsewhere, "c:\x" and
      // "\\server\x") stay as they are and meet the file rules when opened.
      u = LocalPathOf(u);
      if (!IsRootedPath(u)) u = baseLocation + u;
    }
  }
  return "url(" + u + ")";
}

}  // namespace html
