#include "engine/paper_tape.h"

#include <algorithm>
#include <cstring>

namespace {

// Characters (not bytes) of a UTF-8 text, for the column of numbers.
int characters(std::string_view text) {
  int n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string_view PaperTape::line(std::size_t k) const {
  if (k >= lines_.size()) return {};
  const Line& l = lines_[(first_ + k) % lines_.size()];
  return {l.text, l.size};
}

std::string PaperTape::text() const {
  std::string out;
  out.reserve(lines_.size() * 32);
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    out += line(k);
    out += '\n';
  }
  return out;
}

void PaperTape::clear() {
  lines_.clear();
  lines_.shrink_to_fit();
  first_ = 0;
}

void PaperTape::append(std::string_view number, std::string_view name) {
  Line* l;
  if (lines_.size() < maxLines) {
    l = &lines_.emplace_back();
  } else {
    l = &lines_[first_];
    first_ = (first_ + 1) % maxLines;
  }
  std::size_t n = 0;
  auto put = [&](std::string_view part) {
    const std::size_t take = std::min(part.size(), lineBytes - n);
    if (take == 0) return;  // an empty view may have no data at all
    std::memcpy(l->text + n, part.data(), take);
    n += take;
  };
  if (const int pad = numberColumn - characters(number); pad > 0) {
    std::memset(l->text, ' ', static_cast<std::size_t>(pad));  // numberColumn is within a line
    n = static_cast<std::size_t>(pad);
  }
  put(number);
  if (!name.empty()) {
    put("  ");
    put(name);
  }
  // A cut never leaves half a character: the last one goes when its bytes did not all fit.
  std::size_t lead = n;
  while (lead > 0 && (static_cast<unsigned char>(l->text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0) {
    const unsigned char c = static_cast<unsigned char>(l->text[lead - 1]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (lead - 1 + length > n) n = lead - 1;
  }
  l->size = static_cast<unsigned char>(n);
  ++appended_;
}
