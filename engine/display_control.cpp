/*
 * Holds what the display shows as plain state (a text, an exponent field, annunciator bits) and
 * derives strings and column positions from it. setText and message change that state;
 * exponentField, annunciatorText and spokenText build their result afresh from it on each call.
 * Bits given to setPending wait apart until create moves them into the live flags. One bit index,
 * 0 to 5, selects a flag, its label and its column alike.
 */
#include "engine/display_control.h"

#include <cstdio>

#include "resources/strings.h"

std::size_t utf8Length(const std::string& text) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string utf8Prefix(const std::string& text, std::size_t characters) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Stops at the first byte of the next character, so the continuation bytes of the last one
    // kept stay in: one character of "é1" gives two bytes.
    if (n == characters) break;
    ++n;
  }
  return text.substr(0, i);
}

const std::string& DisplayControl::setText(const std::string& text) {
  // A text of fewer bytes than the limit has fewer characters too: only a long one is counted.
  if (text.size() < maxTextLength || utf8Length(text) < maxTextLength)
    displayText_ = text;
  else
    displayText_.clear();
  return displayText_;
}

long DisplayControl::message(unsigned msg, long wParam, long lParam) {
  switch (msg) {
    case DM_SETEXPONENT:
      exponentValue_ = static_cast<int16_t>(wParam);
      exponentSign_ = lParam != 0 ? '-' : ' ';
      exponentShown_ = true;
      return 0;
    case DM_CLEAREXPONENT:
      exponentValue_ = static_cast<int16_t>(wParam);
      exponentShown_ = false;
      exponentSign_ = ' ';
      return 0;
    case DM_SETANNUNCIATORS: annunciatorFlags_ = static_cast<int16_t>(wParam); return 0;
    // The mask keeps bits 2 to 5; the f and g bits are left out of the answer.
    case DM_GETMODES: return annunciatorFlags_ & 0x3C;
    default: return 0;
  }
}

void DisplayControl::create() {
  // With nothing pending, flags already set stay as they are.
  if (pendingAnnunciators_ != 0) {
    annunciatorFlags_ = pendingAnnunciators_;
    pendingAnnunciators_ = 0;
  }
}

std::string DisplayControl::exponentField() const {
  if (!exponentShown_) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, " %c%.3d ", exponentSign_, static_cast<int>(exponentValue_));
  return buf;
}

const char* DisplayControl::annunciatorLabel(int bitIndex) {
  static const char* const labels[6] = {"f", "g", nullptr, "D.MY", "C", "PRGM"};
  if (bitIndex == 2) {
    // Loaded at the first call and kept from then on; being static, it also keeps the returned
    // pointer valid.
    static const std::string begin = [] {
      std::string t = loadText(7006);
      return t.empty() ? std::string("BEGIN") : t;
    }();
    return begin.c_str();
  }
  return bitIndex >= 0 && bitIndex < 6 ? labels[bitIndex] : "";
}

void DisplayControl::annunciatorColumn(int bitIndex, int r, int& left, int& right) {
  // The sixth column stays empty: PRGM stands in the seventh.
  const int column = bitIndex == 5 ? 6 : bitIndex;
  // Division rounds down: for r = 100, bit 1 gets [14, 28), bit 2 [28, 42) and bit 5 [85, 100).
  left = column == 0 ? 0 : (column == 1 ? r / 7 : column * r / 7);
  right = column == 1 ? 2 * (r / 7) : (column + 1) * r / 7;
  if (column == 0) right = r / 7;
  if (column == 6) right = r;
}

std::string DisplayControl::annunciatorText() const {
  std::string out;
  for (int b = 0; b < 6; ++b) {
    if (!(annunciatorFlags_ & (1 << b))) continue;
    if (!out.empty()) out += ' ';
    out += annunciatorLabel(b);
  }
  return out;
}

std::string DisplayControl::spokenText() const {
  const std::size_t first = displayText_.find_first_not_of(' ');
  const std::size_t last = displayText_.find_last_not_of(' ');
  std::string out = first == std::string::npos ? std::string() : displayText_.substr(first, last - first + 1);
  if (exponentShown_) {
    // As drawn, without the leading zeros: the field's sign, then the value with its own.
    const std::string power = (exponentSign_ == '-' ? "-" : "") + std::to_string(exponentValue_);
    out = formatText(textId(33000), {out, power});
  }
  // A number being keyed may end in its decimal comma ("1,"), which the comma after it would double.
  if (annunciatorFlags_ & 0x3F && !out.empty() && out.back() == ',') out.pop_back();
  for (int b = 0; b < 6; ++b) {
    if (!(annunciatorFlags_ & (1 << b))) continue;
    // With a blank display the first label stands alone, without a separator before it.
    out = out.empty() ? std::string(annunciatorLabel(b)) : formatText(textId(33001), {out, annunciatorLabel(b)});
  }
  return out;
}
