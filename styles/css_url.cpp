// The addresses of a linked sheet's "url(...)" values, made absolute
// against the place the sheet came from: a URL or a local folder.
#include <string>
#include <string_view>
#include <vector>

#include "styles/css_parser.h"
#include "styles/properties.h"
#include "support/text_util.h"

namespace html {

namespace {

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// An address with its own scheme ("http://...", "mailto:...").
bool IsFullUrl(std::string_view url) {
  url = url.substr(0, url.find('?'));
  const size_t scheme = url.find("://");
  if (scheme != std::string_view::npos && scheme < url.find('/')) return true;
  return Contains(LowerCase(url), "mailto:");
}

// "." and ".." segments of the path after `root` characters resolved; a
// ".." never climbs above the root.
std::string RemoveDotSegments(std::string_view a, size_t root) {
  std::vector<std::string_view> segments;
  std::string_view path = a.substr(root);
  while (true) {
    const size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    if (seg == "..") {
      if (!segments.empty()) segments.pop_back();
      if (last) segments.emplace_back();
    } else if (seg == ".") {
      if (last) segments.emplace_back();
    } else {
      segments.push_back(seg);
    }
    if (last) break;
    path.remove_prefix(slash + 1);
  }
  std::string out(a.substr(0, root));
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i) out += '/';
    out += segments[i];
  }
  return out;
}

// `relative` taken against the folder URL `base`.
std::string CombineUrl(std::string_view base, std::string_view relative) {
  std::string b(TrimView(base));
  const std::string_view r = TrimView(relative);
  const size_t scheme = b.find("://");
  // The root: "scheme://host/".
  size_t root = b.find('/', scheme + 3);
  if (root == std::string::npos) {
    b += '/';
    root = b.size();
  } else {
    ++root;
  }
  if (b.back() != '/') b += '/';
  if (r.substr(0, 2) == "//") return b.substr(0, scheme + 1) + std::string(r);
  std::string a = r.substr(0, 1) == "/" ? b.substr(0, root) + std::string(r.substr(1)) : b + std::string(r);
  return RemoveDotSegments(a, root);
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
