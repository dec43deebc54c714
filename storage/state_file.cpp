#include "storage/state_file.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/calculator.h"
#include "resources/strings.h"
#include "storage/safe_file.h"

namespace {

constexpr char headerText[] = "Arquivo de Dados para: ";
constexpr int cannotSave = textId(10100), cannotSaveBecause = textId(10101);
constexpr int cannotOpen = textId(10102), cannotOpenBecause = textId(10103);
constexpr int realPrecision = 15;
// Only this much of the first line is searched for the program's name.
constexpr std::size_t headerLimit = 99;
// A longer line cannot come from a state file: the file is damaged.
constexpr std::size_t lineLimit = 4096;
constexpr int savedModes = ann::begin | ann::dmy | ann::compound;

// The number texts must not follow the user's locale (the window sets it): "." is the point.
class CLocaleScope {
 public:
  CLocaleScope() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (cLocale != static_cast<locale_t>(0)) previous_ = uselocale(cLocale);
  }
  ~CLocaleScope() {
    if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

// ---- writing ----

void appendReal(std::string& out, Real value) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*LG\n", realPrecision, value);
  if (n > 0) out.append(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n) : sizeof buf - 1);
}

void appendInt(std::string& out, long value) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%li\n", value);
  if (n > 0) out.append(buf, static_cast<std::size_t>(n));
}

std::string stateFileText(const MachineState& s, int modes) {
  CLocaleScope cLocale;
  std::string out;
  out.reserve(4096);
  out += headerText;
  out += programFileName;
  out += " \n";
  appendInt(out, registerCount);
  for (Real r : s.reg) appendReal(out, r);
  appendInt(out, cashFlowGroups);
  for (int16_t n : s.nj) appendInt(out, n);
  appendInt(out, programLines);
  for (uint32_t word : s.program) appendInt(out, static_cast<int32_t>(word));
  for (Real r : {s.lastX, s.stackX, s.stackY, s.stackZ, s.stackT, s.finN, s.finI, s.finPV, s.finPMT, s.finFV})
    appendReal(out, r);
  appendInt(out, s.fixDigits);
  appendInt(out, modes);
  return out;
}

StateFileResult failure(int code, int error) { return {false, code, error}; }

StateFileResult systemFailure(int error) { return failure(dosErrorCode(error), error); }

// ---- reading ----

// Reads lines of any length without holding more than lineLimit characters of one.
class LineReader {
 public:
  enum Status { Line, EndOfFile, TooLong, ReadError };

  explicit LineReader(int fd) : fd_(fd) {}

  // A line ended by a line feed (Line, without the CR of a CR LF), or what stood before the end
  // of the file (EndOfFile).
  Status next(std::string& line) {
    line.clear();
    for (;;) {
      if (pos_ == len_) {
        const ssize_t n = ::read(fd_, buf_, sizeof buf_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          error_ = errno;
          return ReadError;
        }
        if (n == 0) return EndOfFile;
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
      }
      const char* start = buf_ + pos_;
      const void* lf = std::memchr(start, '\n', len_ - pos_);
      const std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : len_ - pos_;
      if (line.size() + take > lineLimit) {
        line.append(start, lineLimit - line.size());
        return TooLong;
      }
      line.append(start, take);
      pos_ += take;
      if (lf) {
        ++pos_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return Line;
      }
    }
  }

  int error() const { return error_; }

 private:
  int fd_;
  char buf_[16384];
  std::size_t pos_ = 0, len_ = 0;
  int error_ = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading blanks, an optional sign and digits; parsing stops at the first other character, and a
// line without a number is 0. Saturates at the 32-bit limits.
long parseInteger(const std::string& line) {
  std::size_t k = 0;
  while (k < line.size() && isBlank(line[k])) ++k;
  bool negative = false;
  if (k < line.size() && (line[k] == '+' || line[k] == '-')) negative = line[k++] == '-';
  long long value = 0;
  for (; k < line.size() && isDigit(line[k]); ++k)
    if (value <= INT32_MAX) value = value * 10 + (line[k] - '0');
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<long>(value);
}

// A decimal number as the writer emits it; as above, trailing text is ignored and no number is 0.
// A number beyond the range of a Real is held as the largest one (the writer's rounding to 15
// digits can push a value just past it).
Real parseReal(const std::string& line) {
  std::size_t k = 0;
  while (k < line.size() && isBlank(line[k])) ++k;
  const std::size_t start = k;
  if (k < line.size() && (line[k] == '+' || line[k] == '-')) ++k;
  std::size_t digits = 0;
  for (; k < line.size() && isDigit(line[k]); ++k) ++digits;
  if (k < line.size() && line[k] == '.')
    for (++k; k < line.size() && isDigit(line[k]); ++k) ++digits;
  if (digits == 0) return 0;
  std::size_t end = k;
  if (k < line.size() && (line[k] == 'e' || line[k] == 'E')) {
    std::size_t e = k + 1;
    if (e < line.size() && (line[e] == '+' || line[e] == '-')) ++e;
    if (e < line.size() && isDigit(line[e])) {
      while (e < line.size() && isDigit(line[e])) ++e;
      end = e;
    }
  }
  const std::string number = line.substr(start, end - start);
  CLocaleScope cLocale;
  const Real value = std::strtold(number.c_str(), nullptr);
  if (std::isinf(value)) return value < 0 ? -LDBL_MAX : LDBL_MAX;
  return value;
}

}  // namespace

int dosErrorCode(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 1;  // disk full
    case ENOENT:           // a create only misses a folder of the path
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;  // path not found
    case EMFILE:
    case ENFILE: return 4;  // too many open files
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case EBUSY: return 5;   // access denied
    case ENOMEM: return 8;  // insufficient memory
    case ENODEV:
    case EXDEV: return 15;  // invalid drive
    case EROFS: return 19;  // write-protected
    case ENXIO:
    case ENOMEDIUM: return 21;    // drive not ready
    case EMEDIUMTYPE: return 26;  // unknown media type
    default: return 31;           // general failure
  }
}

StateFileResult writeStateFile(Calculator& calc, const std::string& path, NewFileMode mode) {
  const int modes = calc.window().readModes() & savedModes;
  const ReplaceResult r = replaceFile(path, stateFileText(calc.state(), modes), mode);
  if (r.ok) return {true, 0, 0};
  return r.shortWrite ? failure(stateFileError::diskFull, r.error) : systemFailure(r.error);
}

StateFileResult readStateFile(Calculator& calc, const std::string& path) {
  FileDescriptor fd(openRegularFile(path));
  if (fd.get() < 0) return failure(0, errno);

  LineReader in(fd.get());
  std::string line;
  LineReader::Status status = in.next(line);
  if (status == LineReader::ReadError) return failure(0, in.error());
  if (line.substr(0, headerLimit).find(programFileName) == std::string::npos)
    return failure(stateFileError::wrongHeader, 0);
  if (status != LineReader::Line) return failure(stateFileError::damaged, 0);

  // Everything goes into a copy first: a damaged file changes nothing.
  MachineState next = calc.state();
  bool readFailed = false;
  auto nextLine = [&]() {
    status = in.next(line);
    if (status == LineReader::ReadError) readFailed = true;
    return status == LineReader::Line;
  };
  auto count = [&](int maximum, long& n) {
    if (!nextLine()) return false;
    n = parseInteger(line);
    return n >= 0 && n <= maximum;
  };
  auto real = [&](Real& value) { return nextLine() && (value = parseReal(line), true); };
  auto integer = [&](long& value) { return nextLine() && (value = parseInteger(line), true); };

  bool good = true;
  long n = 0, value = 0;
  good = count(registerCount, n);
  for (long k = 0; good && k < n; ++k) good = real(next.reg[static_cast<std::size_t>(k)]);
  good = good && count(cashFlowGroups, n);
  for (long k = 0; good && k < n; ++k) {
    good = integer(value);
    next.nj[static_cast<std::size_t>(k)] = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
  }
  good = good && count(programLines, n);
  for (long k = 0; good && k < n; ++k) {
    good = integer(value);
    next.program[static_cast<std::size_t>(k)] = static_cast<uint32_t>(static_cast<int32_t>(value));
  }
  for (Real* r : {&next.lastX, &next.stackX, &next.stackY, &next.stackZ, &next.stackT, &next.finN, &next.finI,
                  &next.finPV, &next.finPMT, &next.finFV})
    good = good && real(*r);
  // The formatter only knows 0 to 9 decimals; any other count is not the writer's.
  good = good && integer(value) && value >= 0 && value <= 9;
  next.fixDigits = static_cast<int16_t>(value);
  long modes = 0;
  good = good && integer(modes);
  if (readFailed) return failure(0, in.error());
  if (!good) return failure(stateFileError::damaged, 0);

  MachineState& s = calc.state();
  s = next;
  // Only the saved modes come from the file: a pending prefix and program mode stay as they are.
  calc.setAnnunciators((static_cast<int>(modes) & savedModes) | (s.annunciators & (ann::f | ann::g | ann::prgm)));
  calc.showX();
  return {true, 0, 0};
}

std::string loadFailureMessage(int code, const std::string& path) {
  switch (code) {
    case stateFileError::damaged: return formatText(stateFileError::damaged, {path});
    case stateFileError::wrongHeader: return formatText(stateFileError::wrongHeader, {path, programFileName});
    default: return {};
  }
}

bool loadStateFile(Calculator& calc, const std::string& path, std::string& message) {
  const StateFileResult r = readStateFile(calc, path);
  message = r.ok ? std::string() : loadFailureMessage(r.code, path);
  return r.ok;
}

std::string keepDamagedAside(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) return {};
  const std::string aside = path + ".damaged";
  if (::rename(path.c_str(), aside.c_str()) != 0) return {};
  const std::size_t slash = aside.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : aside.substr(0, slash);
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) (void)::fsync(dir.get());
  return aside;
}

bool loadAutosaveFile(Calculator& calc, const std::string& path, std::string& message) {
  const StateFileResult r = readStateFile(calc, path);
  message = r.ok ? std::string() : loadFailureMessage(r.code, path);
  if (!message.empty()) {
    const std::string aside = keepDamagedAside(path);
    if (!aside.empty()) message += "\n" + formatText(textId(35000), {aside});
  }
  return r.ok;
}

std::string saveFailureReason(int code) {
  // 10009 and 10010 hold the load messages, not reasons.
  if (code <= 0 || code >= 10000 || code == stateFileError::damaged - 10000 ||
      code == stateFileError::wrongHeader - 10000)
    return {};
  return loadText(10000 + code);
}

std::string saveFailureMessage(int code, const std::string& name) {
  const std::string reason = saveFailureReason(code);
  if (reason.empty()) return formatText(cannotSave, {name});
  return formatText(cannotSaveBecause, {name, reason});
}

std::string openFailureMessage(int systemError, const std::string& path) {
  // A missing file is the file not found; dosErrorCode speaks of a create, which misses a folder.
  const std::string reason = saveFailureReason(systemError == ENOENT ? 2 : dosErrorCode(systemError));
  if (reason.empty()) return formatText(cannotOpen, {path});
  return formatText(cannotOpenBecause, {path, reason});
}
