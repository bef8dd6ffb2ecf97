#pragma once
// Text that many objects hold at once: a link's address and attributes,
// an element's title. Copies share one immutable buffer, so handing the
// text to every run, section or element below it costs a pointer, however
// long the text is.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace html {

class TSharedText {
 public:
  // Empty text holds no buffer: making, copying and clearing it allocate nothing.
  TSharedText() noexcept = default;
  TSharedText(std::string text)
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  TSharedText(const char* text) : TSharedText(std::string(text ? text : "")) {}
  explicit TSharedText(std::string_view text) : TSharedText(std::string(text)) {}

  const std::string& str() const noexcept { return text_ ? *text_ : EmptyText(); }
  operator const std::string&() const noexcept { return str(); }
  std::string_view view() const noexcept { return str(); }
  const char* data() const noexcept { return str().data(); }
  bool empty() const noexcept { return !text_; }
  size_t size() const noexcept { return text_ ? text_->size() : 0; }
  void clear() noexcept { text_.reset(); }
  // Both hold the one buffer (or both are empty).
  bool SharesBufferWith(const TSharedText& other) const noexcept { return text_ == other.text_; }

  // Shared buffers compare equal without reading them.
  friend bool operator==(const TSharedText& a, const TSharedText& b) noexcept {
    return a.text_ == b.text_ || a.str() == b.str();
  }
  friend bool operator==(const TSharedText& a, const std::string& b) noexcept { return a.str() == b; }
  friend bool operator==(const TSharedText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const TSharedText& a, const char* b) noexcept {
    return a.view() == std::string_view(b ? b : "");
  }

 private:
  static const std::string& EmptyText() noexcept {
    static const std::string empty;
    return empty;
  }

  std::shared_ptr<const std::string> text_;
};

std::ostream& operator<<(std::ostream& out, const TSharedText& text);

}  // namespace html
