/*
 * Turns a CSS font-family list into the first installed face, keeping the last list and its answer
 * per thread, and selects a TMyFont into a canvas with its letter spacing as character extra.
 */
#include "styles/font_info.h"

#include "styles/font_metrics.h"
#include "support/text_util.h"

namespace html {

void TMyFont::ApplyToCanvas(plat::TCanvas& canvas) const { SelectFontInto(canvas, *this, LetterSpacingPx); }

namespace {

std::optional<std::string> FindFirstInstalledFamily(std::string_view list) {
  static constexpr std::pair<const char*, const char*> kGeneric[] = {
      {"serif", "Times New Roman"},      {"monospace", "Courier New"}, {"sans-serif", "Arial"},
      {"cursive", "Lucida Handwriting"}, {"Helvetica", "Arial"},
  };
  std::string_view rest = list;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string item = Trim(rest.substr(0, comma));
    // After the last item, rest becomes empty and the loop ends; in "a,,b" the empty middle item
    // stops the search below when "a" is not installed.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    // Generic names are mapped before quotes are stripped, so a quoted generic name is not mapped.
    for (const auto& [generic, face] : kGeneric)
      if (SameText(item, generic)) item = face;
    auto isQuote = [](char c) { return c == '"' || c == '\''; };
    if (!item.empty() && isQuote(item.back())) item.pop_back();
    if (!item.empty() && isQuote(item.front())) item.erase(0, 1);
    if (item.empty()) return std::nullopt;
    if (IsFontInstalled(item)) return item;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FirstInstalledFamily(std::string_view list) {
  // Every element of a document asks with the same few lists (one per
  // table cell, say): the last answer is kept.
  struct TLast {
    bool known = false;
    std::string list;
    std::optional<std::string> face;
  };
  thread_local TLast last;
  if (!last.known || last.list != list) {
    // Cleared before the search so that, if the search or the assignment throws, the cache never
    // pairs the new list with a stale answer.
    last.known = false;
    last.face = FindFirstInstalledFamily(list);
    last.list.assign(list);
    last.known = true;
  }
  return last.face;
}

}  // namespace html
