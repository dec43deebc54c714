#include "engine/program_listing.h"

#include <cctype>
#include <vector>

#include "engine/calculator.h"
#include "engine/headless_window.h"
#include "engine/key_names.h"
#include "engine/key_table.h"
#include "engine/key_tokens.h"
#include "resources/strings.h"

namespace {

constexpr int lastLine = programLines - 1;
constexpr int header = textId(36011), programOpened = textId(36010), tooLargeText = textId(36008);
constexpr char separator = '|';
// The number and codes stand in a column this wide, so that the keys line up.
constexpr std::size_t codesColumn = 18;

// The name a listing writes for a key of a layer (0, f or g): the key table's first token, which
// a shell takes unquoted too; digits are themselves.
std::string tokenOf(KeyCode code, int layer) {
  if (layer == 0 && isDigitKey(code)) return std::string(1, static_cast<char>('0' + digitOfKey(code)));
  const KeyInfo* info = keyInfo(code);
  if (!info) return {};
  const std::string_view names = layer == key::f ? info->fTokens : layer == key::g ? info->gTokens : info->tokens;
  if (names.empty()) {
    // A layer without a name of its own: the prefix, then the key.
    if (layer != 0) return tokenOf(layer, 0) + ' ' + tokenOf(code, 0);
    return {};
  }
  return std::string(names.substr(0, names.find(' ')));
}

std::string twoDigits(int n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

std::string trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r\v\f");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r\v\f");
  return std::string(s.substr(first, last - first + 1));
}

// The whole numbers of a text, in order ("01 - 44, 40    1" gives 1, 44, 40, 1); false when
// anything else than digits, blanks, commas and dashes stands there.
bool numbersOf(std::string_view text, std::vector<int>& out) {
  out.clear();
  for (std::size_t k = 0; k < text.size();) {
    const char c = text[k];
    if (c >= '0' && c <= '9') {
      int n = 0;
      while (k < text.size() && text[k] >= '0' && text[k] <= '9' && n < 1000) n = n * 10 + (text[k++] - '0');
      out.push_back(n);
    } else if (c == ' ' || c == '\t' || c == ',' || c == '-') {
      ++k;
    } else {
      return false;
    }
  }
  return true;
}

// The line number and codes written before the separator: the number first, then the codes.
std::string numberAndCodes(uint32_t word, int line) {
  if (word == 0) return twoDigits(line) + " -";
  return trimmed(stepText(word, line));
}

// A token as it may stand in a message: control bytes would garble it.
std::string shown(std::string_view token) {
  std::string out(token);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

ListingResult fault(ListingFault why, int line, std::string_view token = {}, int place = 0) {
  ListingResult r;
  r.fault = why;
  r.line = line;
  r.programLine = place;
  r.token = shown(token);
  return r;
}

// Keys one line's tokens into the program-mode calculator w, whose next step goes to place.
ListingResult keyLine(HeadlessWindow& w, const std::vector<std::string>& tokens, int place, int fileLine) {
  MachineState& s = w.state();
  const std::string* began = nullptr;  // the token that began a sequence still waiting for its keys
  for (const std::string& token : tokens) {
    if (!sequencePending(s)) began = &token;
    const auto keys = keysOfToken(token);
    if (!keys) return fault(ListingFault::unknownToken, fileLine, token);
    if (s.programLine == place) return fault(ListingFault::secondStep, fileLine, token);
    for (KeyCode k : *keys) {
      if (!isKeyCode(k)) return fault(ListingFault::notRecordable, fileLine, token);
      // A number of several digits records a step for each.
      if (s.programLine == place) return fault(ListingFault::secondStep, fileLine, token);
      w.pressKey(k);
      // Keys that leave program mode, clear it or move its line record nothing here.
      if (s.entryState != ProgramMode || (s.programLine != place - 1 && s.programLine != place))
        return fault(ListingFault::notRecordable, fileLine, token);
    }
  }
  if (s.programLine != place) return fault(ListingFault::noStep, fileLine, tokens.back());
  // A STO left waiting past the step recorded (STO EEX records EEX) would take the next line's key.
  if (sequencePending(s)) return fault(ListingFault::leftWaiting, fileLine, *began);
  return {};
}

}  // namespace

std::string stepTokens(uint32_t word) {
  if (word == 0) return {};
  const StepKeys k = stepKeys(word);
  if (k.isGoto()) return tokenOf(key::rollDown, key::g) + ' ' + twoDigits(k.key3);
  if (k.key1 != 0) {
    // STO and RCL with an operator, "." or g: each key by itself.
    return tokenOf(k.key1, 0) + ' ' + tokenOf(k.key2, 0) + ' ' + tokenOf(k.key3, 0);
  }
  if (k.key2 == key::f || k.key2 == key::g) return tokenOf(k.key3, k.key2);
  if (k.key2 != 0) return tokenOf(k.key2, 0) + ' ' + tokenOf(k.key3, 0);
  return tokenOf(k.key3, 0);
}

std::string stepNames(uint32_t word) {
  if (word == 0) return {};
  const StepKeys k = stepKeys(word);
  // A shifted key with a caption of its own reads with its prefix; one without reads so already.
  auto shifted = [](int prefix, KeyCode code) {
    const KeyInfo* info = keyInfo(code);
    const bool captioned = info && (prefix == key::f ? info->fCaption : info->gCaption) != 0;
    return captioned ? tapeName(prefix, 0) + ' ' + tapeName(code, prefix) : tapeName(code, prefix);
  };
  if (k.isGoto()) return shifted(key::g, key::rollDown) + ' ' + twoDigits(k.key3);
  std::string out;
  if (k.key1 != 0) out = tapeName(k.key1, 0) + ' ';
  if (k.key2 == key::f || k.key2 == key::g) return out + shifted(k.key2, k.key3);
  if (k.key2 != 0) out += tapeName(k.key2, 0) + ' ';
  return out + tapeName(k.key3, 0);
}

std::string stepCodes(uint32_t word) {
  if (word == 0) return {};
  const std::string text = stepText(word, 0);
  return trimmed(std::string_view(text).substr(text.find('-') + 1));
}

std::string programListing(const ProgramMemory& program) {
  std::string out = loadText(header) + '\n';
  const int last = lastUsedLine(program);
  for (int line = 1; line <= last; ++line) {
    const uint32_t word = program[static_cast<std::size_t>(line)];
    std::string left = numberAndCodes(word, line);
    if (left.size() < codesColumn) left.resize(codesColumn, ' ');
    out += left + ' ' + separator;
    if (word != 0) out += ' ' + stepTokens(word);
    out += '\n';
  }
  return out;
}

ListingResult readProgramListing(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // an editor's mark of UTF-8
  // Keyed on a calculator of its own: what it records is what the machine records.
  HeadlessWindow w;
  w.pressKey(key::f);
  w.pressKey(key::runStop);
  MachineState& s = w.state();
  int place = 0, fileLine = 0;
  std::vector<int> written;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++fileLine;
    line = line.substr(0, line.find('#'));
    const std::size_t bar = line.find(separator);
    const std::string left = bar == std::string_view::npos ? std::string() : trimmed(line.substr(0, bar));
    const std::string right = trimmed(bar == std::string_view::npos ? line : line.substr(bar + 1));
    if (left.empty() && right.empty()) continue;
    ++place;
    if (place > lastLine) return fault(ListingFault::tooLong, fileLine);
    if (!numbersOf(left, written)) return fault(ListingFault::wrongNumber, fileLine, left, place);
    if (!written.empty() && written.front() != place)
      return fault(ListingFault::wrongNumber, fileLine, left.substr(0, left.find_first_of(" -")), place);
    const std::vector<std::string> tokens = splitTokens(right);
    if (tokens.empty()) {
      // Only its number: an empty program line, which no key records.
      if (written.size() > 1) return fault(ListingFault::wrongCodes, fileLine, right);
      s.program[static_cast<std::size_t>(place)] = 0;
      s.programLine = static_cast<int16_t>(place);
      continue;
    }
    if (ListingResult r = keyLine(w, tokens, place, fileLine); !r.ok()) return r;
    if (written.size() > 1) {
      std::vector<int> codes;
      numbersOf(numberAndCodes(s.program[static_cast<std::size_t>(place)], place), codes);
      if (codes != written) return fault(ListingFault::wrongCodes, fileLine, right);
    }
  }
  ListingResult r;
  r.program = s.program;
  return r;
}

std::string listingFaultMessage(const ListingResult& r, const std::string& name) {
  switch (r.fault) {
    case ListingFault::none: return {};
    case ListingFault::unknownToken: return formatText(textId(36000), {name, r.line, r.token});
    case ListingFault::notRecordable: return formatText(textId(36001), {name, r.line, r.token});
    case ListingFault::secondStep: return formatText(textId(36002), {name, r.line, r.token});
    case ListingFault::noStep: return formatText(textId(36003), {name, r.line, r.token});
    case ListingFault::leftWaiting: return formatText(textId(36007), {name, r.line, r.token});
    case ListingFault::wrongNumber: return formatText(textId(36004), {name, r.line, r.programLine, r.token});
    case ListingFault::wrongCodes: return formatText(textId(36005), {name, r.line, r.token});
    case ListingFault::tooLong: return formatText(textId(36006), {name, r.line});
    case ListingFault::tooLarge: return formatText(tooLargeText, {name});
    case ListingFault::unreadable: break;
  }
  return {};
}

void loadProgram(Calculator& calc, const ProgramMemory& program, std::string_view name) {
  const MachineState before = calc.state();
  MachineState& s = calc.state();
  if (s.entryState == ProgramMode) leaveProgramMode(calc);
  s.program = program;
  s.program[0] = 0;
  s.programLine = 0;
  calc.recordChange(before, programOpened, name, false);
}
