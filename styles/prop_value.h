#pragma once
// One style property value: empty, text, a 32-bit or 8-bit integer, or a
// real. Numbers compare by value whatever their width; a text never equals
// a number; an empty value equals only another empty value.
//
// A value is 16 bytes: every element's property set holds one per
// property, and sets are derived from their parents for every element, so
// copies must be cheap. Texts are immutable and shared between copies.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/color.h"

namespace html {

// Marker integers stored in box properties (chosen so no real length is near them).
constexpr int32_t LengthUnset = -12345678;      // a box length nobody gave
constexpr int32_t LengthAuto = -12348765;       // "auto"
constexpr int32_t LengthParaSpace = -12348766;  // default paragraph space, 14 pixels once resolved
constexpr plat::TColor NoColor = plat::NoColor;

class PropValue {
 public:
  PropValue() noexcept { p_.r = 0; }
  PropValue(std::string text) : kind_(Kind::Text) { p_.t = new TText(std::move(text)); }
  PropValue(std::string_view text) : PropValue(std::string(text)) {}
  PropValue(const char* text) : PropValue(std::string(text)) {}
  PropValue(int32_t n) noexcept : kind_(Kind::Int) {
    p_.r = 0;
    p_.i = n;
  }
  PropValue(uint8_t n) noexcept : kind_(Kind::Byte) {
    p_.r = 0;
    p_.b = n;
  }
  PropValue(double r) noexcept : kind_(Kind::Real) { p_.r = r; }

  PropValue(const PropValue& other) noexcept : p_(other.p_), kind_(other.kind_) {
    if (kind_ == Kind::Text) p_.t->refs.fetch_add(1, std::memory_order_relaxed);
  }
  PropValue(PropValue&& other) noexcept : p_(other.p_), kind_(std::exchange(other.kind_, Kind::Empty)) {}
  PropValue& operator=(const PropValue& other) noexcept {
    if (this != &other) {
      if (other.kind_ == Kind::Text) other.p_.t->refs.fetch_add(1, std::memory_order_relaxed);
      Release();
      p_ = other.p_;
      kind_ = other.kind_;
    }
    return *this;
  }
  PropValue& operator=(PropValue&& other) noexcept {
    if (this != &other) {
      Release();
      p_ = other.p_;
      kind_ = std::exchange(other.kind_, Kind::Empty);
    }
    return *this;
  }
  ~PropValue() { Release(); }

  bool IsEmpty() const { return kind_ == Kind::Empty; }
  bool IsText() const { return kind_ == Kind::Text; }
  // An integer of either width.
  bool IsInteger() const { return kind_ == Kind::Int || kind_ == Kind::Byte; }
  bool IsByte() const { return kind_ == Kind::Byte; }
  bool IsReal() const { return kind_ == Kind::Real; }
  bool IsNumber() const { return IsInteger() || IsReal(); }
  // An integer equal to `n` (of either width).
  bool IsInteger(int32_t n) const { return IsInteger() && AsInteger() == n; }
  bool IsText(std::string_view t) const { return IsText() && p_.t->text == t; }

  // The text, or an empty string for other kinds.
  const std::string& Text() const { return kind_ == Kind::Text ? p_.t->text : NoText(); }
  // The integer; a real rounded half to even; `otherwise` for other kinds.
  int32_t AsInteger(int32_t otherwise = 0) const {
    if (kind_ == Kind::Int) return p_.i;
    if (kind_ == Kind::Byte) return p_.b;
    return kind_ == Kind::Real ? RoundedReal() : otherwise;
  }
  // The number as a real; `otherwise` for other kinds.
  double AsReal(double otherwise = 0.0) const {
    switch (kind_) {
      case Kind::Int: return p_.i;
      case Kind::Byte: return p_.b;
      case Kind::Real: return p_.r;
      default: return otherwise;
    }
  }
  // The value written as text: itself, or a number in plain decimal.
  std::string TextForm() const;

  void Clear() noexcept {
    Release();
    kind_ = Kind::Empty;
  }

  friend bool operator==(const PropValue& a, const PropValue& b);

 private:
  enum class Kind : uint8_t { Empty, Text, Int, Byte, Real };
  struct TText {
    explicit TText(std::string t) : text(std::move(t)) {}
    std::atomic<uint32_t> refs{1};
    const std::string text;
  };

  void Release() noexcept {
    if (kind_ == Kind::Text && p_.t->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete p_.t;
  }
  int32_t RoundedReal() const;
  static const std::string& NoText();

  // Copied whole, so that a copy needs no look at the kind.
  union Payload {
    int32_t i;
    uint8_t b;
    double r;
    TText* t;
  };
  Payload p_;
  Kind kind_ = Kind::Empty;
};

}  // namespace html
