/*
 * Out-of-line parts of PropValue: the shared empty text, rounding of reals, the plain decimal text
 * form and value equality.
 */
#include "styles/prop_value.h"

#include <charconv>
#include <cmath>

#include "platform/numeric.h"

namespace html {

const std::string& PropValue::NoText() {
  static const std::string kNone;
  return kNone;
}

int32_t PropValue::RoundedReal() const { return plat::Round(p_.r); }

std::string PropValue::TextForm() const {
  if (IsText()) return Text();
  if (IsInteger()) return std::to_string(AsInteger());
  if (IsReal()) {
    // NaN and infinities print as "0"; other reals print in shortest fixed form, so 1.5 gives
    // "1.5".
    if (!std::isfinite(p_.r)) return "0";
    char buf[400];  // room for any double in fixed notation
    auto res = std::to_chars(buf, buf + sizeof buf, p_.r, std::chars_format::fixed);
    return std::string(buf, res.ptr);
  }
  return {};
}

bool operator==(const PropValue& a, const PropValue& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
  if (a.IsText() || b.IsText()) return a.IsText() && b.IsText() && a.Text() == b.Text();
  if (a.IsInteger() && b.IsInteger()) return a.AsInteger() == b.AsInteger();
  // Mixed widths and kinds compare as doubles: Int 2 equals Real 2.0.
  return a.AsReal() == b.AsReal();
}

}  // namespace html
