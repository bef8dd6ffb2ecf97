#include "support/char_buffers.h"

#include "platform/codepage.h"

namespace html {

void TCharCollection::Reserve(size_t capacity) {
  chars_.resize(capacity);
  indices_.resize(capacity);
}


void TCharCollection::AppendRun(const char* bytes, size_t count, int32_t firstIndex) {
  if (size_ + count > chars_.size()) {
    size_t capacity = chars_.size();
    while (capacity < size_ + count) capacity += kGrowth;
    Reserve(capacity);
  }
  for (size_t i = 0; i < count; ++i) {
    chars_[size_ + i] = bytes[i];
    indices_[size_ + i] = firstIndex + static_cast<int32_t>(i);
  }
  size_ += count;
}

void TCharCollection::AddCollection(const TCharCollection& other) {
  size_t total = size_ + other.size_;
  if (total >= chars_.size()) Reserve(total + kGrowth);
  for (size_t i = 0; i < other.size_; ++i) {
    chars_[size_ + i] = other.chars_[i];
    indices_[size_ + i] = other.indices_[i];
  }
  size_ = total;
}

void TCharCollection::Clear() {
  size_ = 0;
  chars_.clear();
  indices_.clear();
}

void TokenObj::Reserve(size_t capacity) {
  chars_.resize(capacity);
  indices_.resize(capacity);
}

void TokenObj::EnsureRoom(size_t extra) {
  if (size_ + extra <= chars_.size()) return;
  size_t capacity = chars_.size();
  while (capacity < size_ + extra) capacity += kGrowth;
  Reserve(capacity);
}


void TokenObj::AddString(const TCharCollection& collection, int32_t codePage) {
  size_t n = collection.Size();
  if (n == 0) return;
  // Unknown pages read as the system page, as in MultiByteToWide.
  const unsigned page = plat::ResolveCodePage(static_cast<unsigned>(codePage));
  std::string_view bytes = collection.View();
  wide_.clear();
  plat::MultiByteToWideChar(page, bytes, wide_);
  EnsureRoom(wide_.size());
  textValid_ = false;
  if (wide_.size() == n) {
    for (size_t i = 0; i < n; ++i) {
      chars_[size_ + i] = wide_[i];
      indices_[size_ + i] = collection.Index(i);
    }
    size_ += n;
    return;
  }
  // Walk the byte sequences as the decoder took them: each step gives one
  // character (a supplementary character two units, both with its lead
  // byte's index), so a malformed sequence takes only its own bytes and
  // the characters after it keep their positions. Past the last byte,
  // characters take the last byte's index.
  size_t pos = 0;
  for (size_t k = 0; k < wide_.size(); ++k) {
    int32_t index = collection.Index(pos < n ? pos : n - 1);
    chars_[size_] = wide_[k];
    indices_[size_] = index;
    ++size_;
    bool highSurrogate = wide_[k] >= 0xD800 && wide_[k] <= 0xDBFF && k + 1 < wide_.size() &&
                         wide_[k + 1] >= 0xDC00 && wide_[k + 1] <= 0xDFFF;
    if (highSurrogate) {
      ++k;
      chars_[size_] = wide_[k];
      indices_[size_] = index;
      ++size_;
    }
    if (pos >= n) continue;
    if (bytes[pos] == '\0') break;  // nothing after a NUL byte belongs to the text
    pos = plat::CharNextExA(page, bytes, pos);
  }
}

const std::u16string& TokenObj::Text() const {
  if (!textValid_) {
    text_.assign(chars_.data(), size_);
    textValid_ = true;
  }
  return text_;
}

void TokenObj::Clear() {
  size_ = 0;
  text_.clear();
  textValid_ = true;
}

}  // namespace html
