#include "engine/formatter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/calc_window.h"
#include "engine/calculator.h"
#include "engine/decimal_digits.h"
#include "resources/strings.h"

namespace {

constexpr int maxPrecision = 15;  // significant digits of a number shown with integer digits
constexpr int maxDigits = 18;     // significant digits any number is rounded to; beyond them zeros
constexpr int maxDecimals = 29;
constexpr int displayExponentLimit = 999;
constexpr int textLimitLarge = 11012;  // the mantissa shown at the limit
constexpr int textLimitExponent = 11013;

// Appends to a fixed buffer, keeping it NUL-terminated and never writing past its end.
class Appender {
 public:
  Appender(char* buffer, std::size_t capacity) : buf_(buffer), cap_(capacity) { buf_[0] = '\0'; }
  void put(char c) {
    if (len_ + 1 < cap_) buf_[len_++] = c;
    buf_[len_] = '\0';
  }
  void put(std::string_view s) {
    const std::size_t n = std::min(s.size(), cap_ - 1 - len_);
    std::memcpy(buf_ + len_, s.data(), n);
    len_ += n;
    buf_[len_] = '\0';
  }
  void repeat(char c, int count) {
    for (int k = 0; k < count; ++k) put(c);
  }
  std::size_t size() const { return len_; }

 private:
  char* buf_;
  std::size_t cap_;
  std::size_t len_ = 0;
};

constexpr std::array<uint64_t, maxDigits + 1> pow10 = [] {
  std::array<uint64_t, maxDigits + 1> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}();

// Rounds v to n (at least 1) significant digits, to nearest with ties to even: the digits as
// an integer (below 10^min(n, 18)), and the number of digits before the point as the result.
// The rounding works on the value's 18-digit decimal form, so a typed 2.675 (held as
// 2.67499999...) is the tie it looks like, not a number just below it.
int roundSignificant(const Decimal18& v, int n, uint64_t& q) {
  const int kept = std::min(n, maxDigits);
  q = v.digits;
  int point = v.point;
  if (kept < maxDigits) {
    const uint64_t unit = pow10[static_cast<std::size_t>(maxDigits - kept)];
    const uint64_t rest = q % unit, half = unit / 2;
    q /= unit;
    if (rest > half || (rest == half && (q & 1) != 0)) {
      if (++q == pow10[static_cast<std::size_t>(kept)]) {  // carried into a new leading digit
        q = pow10[static_cast<std::size_t>(kept - 1)];
        ++point;
      }
    }
  }
  return point;
}

// The n digits of q rounded to n significant digits (zeros beyond the 18th), two at a time.
void writeDigits(uint64_t q, int n, char* digits) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const int kept = std::min(n, maxDigits);
  int k = kept;
  for (; k >= 2; k -= 2, q /= 100) std::memcpy(digits + k - 2, pairs + 2 * (q % 100), 2);
  if (k == 1) digits[0] = static_cast<char>('0' + q);
  std::memset(digits + kept, '0', static_cast<std::size_t>(n - kept));
}

void writeExponent(char* out, std::size_t capacity, int exponent) {
  const auto [end, ec] =
      exponent == 0 ? std::to_chars_result{out, std::errc()} : std::to_chars(out, out + capacity - 1, exponent);
  *(ec == std::errc() ? end : out) = '\0';
}

// The limit value of the display, with the sign of x: large for values beyond 10^999
// (and for infinities), small for values below 10^-999.
Real limitValue(Real x, bool large) { return std::copysign(large ? 9.999999999e999L : 9.999999999e-999L, x); }

// How many significant digits a number with d digits before the point shows with at most a
// integer digits and b decimals.
int significantDigits(int d, int a, int b) {
  if (d >= 1 && d <= a) return d + (d + b <= maxPrecision ? b : maxPrecision - d);
  if (d < 0 && -d < a) return std::max(b + d, 1);
  return d != 0 ? b + 1 : std::max(b, 1);
}

}  // namespace

std::size_t groupThousandsInto(std::string_view digits, char separator, char* out, std::size_t capacity) {
  Appender o(out, capacity);
  const std::size_t n = digits.size();
  if (separator == '\0' || n <= 3 || n >= 20) {
    o.put(digits);
    return o.size();
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (k != 0 && (n - k) % 3 == 0) o.put(separator);
    o.put(digits[k]);
  }
  return o.size();
}

std::string groupThousands(std::string_view digits, char separator) {
  char buf[32];
  if (digits.size() >= 20) return std::string(digits);
  return std::string(buf, groupThousandsInto(digits, separator, buf, sizeof buf));
}

FormattedNumber formatNumber(Real x, int a, int b, Separators separators) {
  FormattedNumber r;
  if (b < 0 || a < 0 || b >= 30 || 2 * a / 3 >= 30 || !std::isfinite(x)) return r;

  const Real ax = std::fabs(x);
  char digits[maxDecimals + 2];  // n is at most b + 1 <= 30
  const Decimal18 exact = ax == 0 ? Decimal18{0, 1} : toDecimal18(ax);
  uint64_t rounded = 0;
  const int d0 = ax == 0 ? 1 : roundSignificant(exact, maxPrecision, rounded);

  int n = significantDigits(d0, a, b);

  int d;
  if (ax == 0) {
    std::fill(digits, digits + n, '0');
    d = 1;
  } else {
    d = roundSignificant(exact, n, rounded);
    writeDigits(rounded, n, digits);
    // A carry into a new leading digit can move the number into the other form (999,999,999.999
    // at two decimals becomes 1.00 with exponent 9): it then shows the digits of that form. The
    // digits are 1 and zeros, so cutting them is exact.
    if (d > d0) n = std::min(n, significantDigits(d, a, b));
  }
  const std::string_view D(digits, static_cast<std::size_t>(n));

  char ungrouped[FormattedNumber::integerSize];
  Appender integer(ungrouped, sizeof ungrouped);
  Appender fraction(r.fraction, sizeof r.fraction);
  if (d == 0) {
    integer.put('0');
    fraction.put(D);
  } else if (d <= -a || d > a) {
    integer.put(D[0]);
    fraction.put(D.substr(1));
    writeExponent(r.exponent, sizeof r.exponent, d - 1);
  } else if (d < 0) {
    integer.put('0');
    fraction.repeat('0', -d);
    fraction.put(D);
  } else {
    const int whole = std::min(d, n);
    integer.put(D.substr(0, static_cast<std::size_t>(whole)));
    integer.repeat('0', d - whole);
    fraction.put(D.substr(static_cast<std::size_t>(whole)));
  }
  fraction.repeat('0', b - static_cast<int>(fraction.size()));

  groupThousandsInto(std::string_view(ungrouped, integer.size()), separators.group, r.integerPart,
                     sizeof r.integerPart);

  Appender text(r.text, sizeof r.text);
  text.put(std::signbit(x) ? '-' : ' ');
  text.put(r.integerPart);
  if (separators.point != '\0') text.put(separators.point);
  text.put(r.fraction);
  return r;
}

DisplayFormat displayFormatOf(const MachineState& s) { return DisplayFormat{s.fixDigits, s.sciMode, s.separators()}; }

FormattedNumber formatForDisplay(const DisplayFormat& format, Real value) {
  if (format.sciMode == 0) return formatNumber(value, MachineState::maxIntDigits, format.fixDigits, format.separators);
  FormattedNumber r = formatNumber(value, 1, format.fixDigits, {'\0', format.separators.point});
  if (r.text[0] != '\0' && !r.hasExponent()) std::memcpy(r.exponent, "000", 4);
  return r;
}

FormattedNumber formatForDisplay(const MachineState& s, Real value) {
  return formatForDisplay(displayFormatOf(s), value);
}

void drawX(CalcWindow& window, const FormattedNumber& f) {
  window.clearExponent();
  window.showText(f.text);
  if (f.hasExponent())
    window.showExponent(std::atoi(f.exponent), false);
  else
    window.clearExponent();
}

void showX(Calculator& calc, FormattedNumber* parts) {
  MachineState& s = calc.state();
  // Rounding never takes a number at or above 1e-999 and below 9e999 beyond the exponent
  // limit, so X stays as it is whatever the format, and its text can wait.
  const Real magnitude = std::fabs(s.stackX);
  if (parts == nullptr && magnitude < 9e999L && (magnitude >= 1e-999L || magnitude == 0)) {
    calc.oweX();
    return;
  }
  FormattedNumber f = formatForDisplay(s, s.stackX);
  const int e = f.hasExponent() ? std::atoi(f.exponent) : 0;

  const bool large = !std::isfinite(s.stackX) || e > displayExponentLimit;
  const bool small = !large && e < -displayExponentLimit;
  if (large || small) {
    s.stackX = limitValue(s.stackX, large);
    const std::string mantissa = loadText(textLimitLarge);
    const std::string exponent = loadText(textLimitExponent);
    Appender text(f.text, sizeof f.text);
    text.put(std::signbit(s.stackX) ? '-' : ' ');
    text.put(mantissa);
    const std::size_t point = mantissa.find_first_not_of("0123456789");
    Appender integer(f.integerPart, sizeof f.integerPart);
    Appender fraction(f.fraction, sizeof f.fraction);
    integer.put(std::string_view(mantissa).substr(0, point));
    if (point != std::string::npos) fraction.put(std::string_view(mantissa).substr(point + 1));
    Appender exp(f.exponent, sizeof f.exponent);
    if (small) exp.put('-');
    exp.put(exponent);
  }

  calc.showText(f.text);
  if (f.hasExponent())
    calc.showExponent(std::atoi(f.exponent), false);
  else
    calc.clearExponent();
  if (parts != nullptr) *parts = f;
}

void showAllDigits(Calculator& calc) {
  MachineState& s = calc.state();
  if (!std::isfinite(s.stackX)) s.stackX = limitValue(s.stackX, true);
  const FormattedNumber f = formatNumber(s.stackX, 9, 9, {'\0', s.decimalSep});
  char buf[FormattedNumber::textSize];
  Appender text(buf, sizeof buf);
  text.put(f.integerPart);
  text.put(f.fraction);
  text.repeat('0', 12 - static_cast<int>(std::strlen(f.fraction)));
  calc.showText(buf);
  calc.repaintDisplay();
  calc.pause(1000, true);
  s.entryState = Idle;
  s.stackLift = 1;
}

void setFix(Calculator& calc, int digit) {
  MachineState& s = calc.state();
  s.sciMode = 0;
  if (digit >= 0 && digit <= 9) s.fixDigits = static_cast<int16_t>(digit);
  calc.clearPrefix();
  s.entryState = Idle;
}

void setSci(Calculator& calc) {
  MachineState& s = calc.state();
  calc.clearPrefix();
  s.sciMode = 1;
  s.entryState = Idle;
  s.stackLift = 1;
}
