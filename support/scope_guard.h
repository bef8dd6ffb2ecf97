#pragma once
// Scope guards for state flags and clean-up steps: they run when the scope
// ends, also when an exception passes.
#include <exception>
#include <utility>

namespace html {

// Runs an action at the end of the scope. While an exception is already
// passing, an exception from the action is dropped so that the first one
// goes on; otherwise the action's exception leaves the scope.
template <typename F>
class TFinally {
 public:
  explicit TFinally(F f) : f_(std::move(f)), exceptions_(std::uncaught_exceptions()) {}
  ~TFinally() noexcept(false) {
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        f_();
      } catch (...) {
      }
    } else {
      f_();
    }
  }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

 private:
  F f_;
  int exceptions_;
};

// Sets a value for the scope and gives it back its old value at the end.
template <typename T>
class TValueScope {
 public:
  TValueScope(T& value, T scoped) : value_(value), old_(std::exchange(value, std::move(scoped))) {}
  ~TValueScope() { value_ = std::move(old_); }
  TValueScope(const TValueScope&) = delete;
  TValueScope& operator=(const TValueScope&) = delete;
  const T& Old() const { return old_; }

 private:
  T& value_;
  T old_;
};

using TFlagScope = TValueScope<bool>;

}  // namespace html
