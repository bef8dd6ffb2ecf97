#pragma once
// Scope guards of the viewer: the shared ones, and the screen cursor of a
// long operation.
#include <utility>

#include "platform/controls.h"
#include "support/scope_guard.h"

namespace html {

// Shows a screen cursor for the scope (the hourglass of a long operation).
class TScreenCursorScope {
 public:
  explicit TScreenCursorScope(plat::TCursor c) : old_(std::exchange(plat::Screen().Cursor, c)) {}
  ~TScreenCursorScope() { plat::Screen().Cursor = old_; }
  TScreenCursorScope(const TScreenCursorScope&) = delete;
  TScreenCursorScope& operator=(const TScreenCursorScope&) = delete;

 private:
  plat::TCursor old_;
};

}  // namespace html
