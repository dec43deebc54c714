// Arbitrary bytes as TARVIK.INI: the settings read from it, written back and read again, are the
// ones written; a second save changes nothing more.
// Input: the file's text, then optionally a zero byte and the face in use, a zero byte and the
// program's folder (both come from outside: the font system and the file system).
#include <cstdint>
#include <string>

#include "storage/ini_file.h"
#include "storage/settings.h"

namespace {

std::size_t characters(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// A value as it is written: a line break in it (a lone CR can be read from a file) is a blank.
std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

std::string part(const std::string& all, std::size_t& at) {
  if (at > all.size()) return {};
  const std::size_t end = std::min(all.find('\0', at), all.size());
  std::string p = all.substr(at, end - at);
  at = end + 1;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  const std::string text = part(all, at), faceInUse = part(all, at), folder = part(all, at);

  IniFile ini;
  ini.parse(text);
  Settings s = readSettings(ini);
  if (characters(s.faces.faceRequested) > maxFaceName || characters(s.faces.symbolFace) > maxFaceName) __builtin_trap();
  s.faces.faceInUse = faceInUse;
  const Placement current{s.windowPlacement.x, s.windowPlacement.y, s.windowPlacement.width ^ 1, 77};
  writeSettings(ini, s, &current, folder);

  IniFile again;
  again.parse(ini.text());
  const Settings back = readSettings(again);
  if (!(back.windowPlacement == current) || !(back.options == s.options) ||
      back.faces.faceRequested != oneLine(s.faces.faceRequested) ||
      back.faces.symbolFace != oneLine(s.faces.symbolFace))
    __builtin_trap();
  writeSettings(again, back, &current, folder);
  IniFile third;
  third.parse(again.text());
  if (!(readSettings(third).windowPlacement == current)) __builtin_trap();
  return 0;
}
