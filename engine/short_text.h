#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A short text in a buffer of its own (the digits being keyed, the currency sign): the machine
// state holds only such texts, so a copy of it (the undo history makes one at every key) is a
// copy of its bytes. Holds up to capacity bytes; a longer text is cut before the character that
// would not fit.
template <std::size_t capacity>
class ShortText {
  static_assert(capacity < 256);

 public:
  ShortText() = default;
  ShortText(std::string_view text) { assign(text.data(), text.size()); }     // NOLINT: stands where a string did
  ShortText(const char* text) : ShortText(std::string_view(text)) {}         // NOLINT
  ShortText(const std::string& text) : ShortText(std::string_view(text)) {}  // NOLINT

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t k) const { return chars_[k]; }
  operator std::string_view() const { return {chars_, size_}; }  // NOLINT: read as a string
  operator std::string() const { return str(); }                 // NOLINT
  std::string str() const { return std::string(chars_, size_); }

  void clear() { size_ = 0; }
  void assign(const char* text, std::size_t size) {
    if (size > capacity) {
      size = capacity;
      while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    }
    size_ = static_cast<unsigned char>(size);
    if (size > 0) std::memcpy(chars_, text, size);
  }
  void assign(std::size_t count, char c) {
    size_ = static_cast<unsigned char>(count < capacity ? count : capacity);
    std::memset(chars_, c, size_);
  }
  ShortText& operator+=(char c) {
    if (size_ < capacity) chars_[size_++] = c;
    return *this;
  }
  void pop_back() {
    if (size_ > 0) --size_;
  }

  bool operator==(const ShortText& other) const { return std::string_view(*this) == std::string_view(other); }

 private:
  char chars_[capacity] = {};
  unsigned char size_ = 0;
};
