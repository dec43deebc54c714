#include "storage/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "resources/strings.h"
#include "storage/safe_file.h"

namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The name of a "[name]" line, or nothing when the line is not a header.
std::optional<std::string> headerName(const std::string& line) {
  const std::string t = trimmed(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return trimmed(t.substr(1, close - 1));
}

// Splits "key=value"; false for comments and lines without "=".
bool splitEntry(const std::string& line, std::string& key, std::string& value) {
  const std::string t = trimmed(line);
  if (t.empty() || t.front() == ';') return false;
  const auto eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = trimmed(t.substr(0, eq));
  value = trimmed(t.substr(eq + 1));
  // A value in double quotes keeps the blanks inside them.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return true;
}

// The line of key=value as the reader takes it back: a line break in the value would start lines
// of its own (a folder named "x\n[Options]" would set options), so it becomes a blank; a value
// too long for a line is cut, since a file with a longer line is not read at all; blanks at
// its ends, or quotes around it, are kept by quotes of their own.
std::string entryLine(const std::string& key, std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  const std::size_t room = IniFile::maxLineLength > key.size() + 3 ? IniFile::maxLineLength - key.size() - 3 : 0;
  if (value.size() > room) value.resize(room);
  const bool quoted = !value.empty() && (std::isspace(static_cast<unsigned char>(value.front())) ||
                                         std::isspace(static_cast<unsigned char>(value.back())) ||
                                         (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
  return key + "=" + (quoted ? "\"" + value + "\"" : value);
}

}  // namespace

bool IniFile::load() {
  lines_.clear();
  refused_ = false;
  // Never more than the limit in memory, whatever size the file claims.
  std::string all;
  if (const int error = readRegularFile(path_, static_cast<std::size_t>(maxFileSize), all))
    return error == ENOENT ? false
                           : refuse(path_, error == EFBIG ? loadText(textId(11041)).c_str() : std::strerror(error));
  // Windows editors write UTF-16; read as bytes it would be a file of NULs and no keys, and
  // written back a mixture of both.
  if (all.find('\0') != std::string::npos) return refuse(path_, loadText(textId(35001)).c_str());
  parse(all);
  for (const std::string& line : lines_)
    if (line.size() > maxLineLength) return refuse(path_, loadText(textId(11042)).c_str());
  return true;
}

bool IniFile::refuse(const std::string& path, const char* why) {
  lines_.clear();
  refused_ = true;
  static std::mutex toldLock;
  static std::set<std::string> told;
  const std::lock_guard<std::mutex> hold(toldLock);
  if (told.insert(path).second) std::fprintf(stderr, "%s\n", formatText(textId(11040), {path, why}).c_str());
  return false;
}

void IniFile::parse(const std::string& text) {
  lines_.clear();
  // A byte-order mark before the first section would hide it.
  const std::size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Lines end in LF, CR LF or a lone CR alike.
  for (std::size_t start = bom; start < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines_.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

std::string IniFile::text() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool IniFile::save() const {
  if (refused_) return false;
  // The settings are the user's alone.
  return replaceFile(path_, text(), NewFileMode::ownerOnly).ok;
}

long IniFile::sectionLine(const std::string& section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = headerName(lines_[i]);
    if (name && sameName(*name, section)) return static_cast<long>(i);
  }
  return -1;
}

long IniFile::sectionEnd(long header) const {
  long i = header + 1;
  while (i < static_cast<long>(lines_.size()) && !headerName(lines_[i])) ++i;
  return i;
}

long IniFile::keyLine(long header, const std::string& key) const {
  const long end = sectionEnd(header);
  std::string k, v;
  for (long i = header + 1; i < end; ++i)
    if (splitEntry(lines_[i], k, v) && sameName(k, key)) return i;
  return -1;
}

std::optional<std::string> IniFile::find(const std::string& section, const std::string& key) const {
  const long header = sectionLine(section);
  if (header < 0) return std::nullopt;
  const long at = keyLine(header, key);
  if (at < 0) return std::nullopt;
  std::string k, v;
  splitEntry(lines_[at], k, v);
  return v;
}

std::string IniFile::getString(const std::string& section, const std::string& key, const std::string& fallback) const {
  auto v = find(section, key);
  return v ? *v : fallback;
}

bool IniFile::hasSection(const std::string& section) const { return sectionLine(section) >= 0; }

void IniFile::setString(const std::string& section, const std::string& key, const std::string& value) {
  long header = sectionLine(section);
  if (header < 0) {
    if (!lines_.empty() && !trimmed(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + section + "]");
    header = static_cast<long>(lines_.size()) - 1;
  }
  const long at = keyLine(header, key);
  const std::string entry = entryLine(key, value);
  if (at >= 0) {
    lines_[at] = entry;
    return;
  }
  // After the section's last non-blank line, so a blank line before the next section stays.
  long end = sectionEnd(header);
  while (end > header + 1 && trimmed(lines_[end - 1]).empty()) --end;
  lines_.insert(lines_.begin() + end, entry);
}

void IniFile::removeKey(const std::string& section, const std::string& key) {
  const long header = sectionLine(section);
  if (header < 0) return;
  const long at = keyLine(header, key);
  if (at >= 0) lines_.erase(lines_.begin() + at);
}

void IniFile::removeSection(const std::string& section) {
  const long header = sectionLine(section);
  if (header < 0) return;
  lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
}
