#include "cli/help_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/key_table.h"
#include "engine/key_tokens.h"
#include "resources/strings.h"

namespace {

// The texts of the help, by their numbers in the string table.
namespace text {
constexpr int usage = textId(37600), introduction = textId(37630), keysPressed = textId(37631), tokens = textId(37632),
              numbers = textId(37633), numbersLabel = textId(37634), keysLabel = textId(37635), fLabel = textId(37636),
              gLabel = textId(37637), also = textId(37638), aliasFor = textId(37639), backspace = textId(37640),
              undoRedo = textId(37641), keyCode = textId(37642), options = textId(37643), fileName = textId(37653),
              output = textId(37660), exitStatus = textId(37661), exitStatusRest = textId(37662),
              examples = textId(37663);
}

// An option, whether it takes a file name (the word for it: text 37653) or another value, and
// what it does.
struct OptionHelp {
  const char* option;
  bool file;
  const char* value;
  int text;
  int more = 0;  // a second text that follows it (0: none)
};
constexpr OptionHelp kOptions[] = {
    {"--json", false, nullptr, textId(37644)},   {"--state", true, nullptr, textId(37645)},
    {"--program", true, nullptr, textId(37646)}, {"--save", true, nullptr, textId(37647)},
    {"--max-steps", false, "N", textId(37648)},  {"--schedule", false, "F", textId(37649), textId(34043)},
    {"--system", false, "S", textId(34042)},     {"--list", false, nullptr, textId(37650)},
    {"--tape", false, nullptr, textId(37651)},   {"--help", false, nullptr, textId(37652)},
};

// An example as it runs in a shell, what it prints and a remark on it (0: none).
struct Example {
  const char* command;
  const char* prints;
  int remark;
};
constexpr Example kExamples[] = {
    {"tarvik-cli 12 n 1 i 1000 PV 0 FV PMT", "-88.85", textId(37664)},
    {"tarvik-cli 5 ENTER 3 -", " 2.00", 0},
    {"tarvik-cli 1 ENTER 2 swap", " 1.00", 0},
    {"tarvik-cli 5 ENTER 3 ENTER + UNDO", " 3.00", textId(37665)},
    {"tarvik-cli --tape 12 n 1 i 1000 PV 0 FV PMT", nullptr, 0},
    {"echo '2 ENTER 3 y^x' | tarvik-cli --json", "{\"display\": \" 8.00\", ...}", 0},
    {"tarvik-cli --save loan.fin 12 n 1 i 1000 PV", " 1,000.00", textId(37666)},
    {"tarvik-cli --state loan.fin 0 FV PMT", "-88.85", 0},
    {"tarvik-cli --schedule csv 360 n 0.75 i 100000 PV 0 FV > loan.csv", nullptr, 0},
    {"tarvik-cli --schedule sheet --system sac 360 n 0.75 i 100000 PV 0 FV > sac.csv", nullptr, 0},
    {"tarvik-cli --list P/R RCL 1 2 x P/R > double.txt", nullptr, 0},
    {"tarvik-cli --program double.txt 21 STO 1 R/S", " 42.00", textId(37667)},
};

// Whether a shell would take the name for something else unless it is quoted.
bool needsQuoting(std::string_view name) { return name.find_first_of("<>*?[]|&;()$`\\\"'#~!{} ") != name.npos; }

std::string shellWord(std::string_view name) {
  if (!needsQuoting(name)) return std::string(name);
  return std::string("'").append(name).append("'");
}

// The first name of each key's tokens of one layer, in keypad order; FIXn as one range.
std::string layerNames(std::string_view KeyInfo::*layer, std::vector<std::string>& others) {
  std::string names;
  bool fix = false;
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 10; ++column) {
      const KeyInfo* k = keyInfo(keyCodeAt(row, column));
      if (!k || (k->*layer).empty()) continue;
      std::string_view list = k->*layer;
      const std::string_view first = list.substr(0, list.find(' '));
      if (first.size() == 4 && first.substr(0, 3) == "FIX") {
        fix = true;
        continue;
      }
      if (!names.empty()) names.push_back(' ');
      names.append(first);
      for (std::size_t at = list.find(' '); at != list.npos; at = list.find(' ', at + 1)) {
        const std::string_view other = list.substr(at + 1, list.find(' ', at + 1) - at - 1);
        others.push_back(formatText(text::aliasFor, {shellWord(other), std::string(first)}));
      }
    }
  if (fix) names += " FIX0 .. FIX9";
  return names;
}

// The columns a UTF-8 text takes: its characters (the bytes that start one).
std::size_t columns(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Words wrapped into lines of at most width columns, the first after a label (padded to the
// indent), the others as far in as the indent (indent 0: a paragraph).
std::string wrapped(const std::string& label, const std::string& words, std::size_t indent = 17,
                    std::size_t width = 92) {
  std::string out, line;
  if (indent) {
    line.append("  ").append(label);
    const std::size_t used = columns(line);
    line.append(used < indent ? indent - used : 1, ' ');
  }
  bool empty = true;  // no word on the line yet
  for (const std::string& w : splitTokens(words)) {
    if (!empty && columns(line) + 1 + columns(w) > width) {
      out.append(line).append("\n");
      line.assign(indent, ' ');
      empty = true;
    }
    if (!empty) line.push_back(' ');
    line.append(w);
    empty = false;
  }
  return out.append(line).append("\n");
}

std::string paragraph(const std::string& words) { return wrapped("", words, 0); }

}  // namespace

std::string usageText() { return loadText(text::usage); }

// The token lists come from the key table, so they name every key there is.
std::string helpText() {
  std::string out = usageText() + "\n\n";
  out += paragraph(loadText(text::introduction) + " " + loadText(text::keysPressed)) + "\n";
  out += loadText(text::tokens) + "\n";
  out += wrapped(loadText(text::numbersLabel), loadText(text::numbers));
  std::vector<std::string> others;
  out += wrapped(loadText(text::keysLabel), layerNames(&KeyInfo::tokens, others));
  out += wrapped(loadText(text::fLabel), layerNames(&KeyInfo::fTokens, others));
  out += wrapped(loadText(text::gLabel), layerNames(&KeyInfo::gTokens, others));
  std::string aliases = loadText(text::also);
  for (std::size_t k = 0; k < others.size(); ++k)
    aliases.append(" ").append(others[k]).append(k + 1 < others.size() ? "," : "");
  out += wrapped("", aliases);
  out += wrapped("BS", loadText(text::backspace));
  out += wrapped("UNDO REDO", loadText(text::undoRedo));
  out += wrapped("'#NN'", loadText(text::keyCode)) + "\n";
  out += loadText(text::options) + "\n";
  for (const OptionHelp& o : kOptions) {
    std::string label = o.option;
    if (o.file || o.value) label.append(" ").append(o.file ? loadText(text::fileName) : o.value);
    out += wrapped(label, loadText(o.text) + (o.more ? "; " + loadText(o.more) : std::string()));
  }
  out.append("\n").append(paragraph(loadText(text::output))).append("\n");
  out += paragraph(loadText(text::exitStatus) + " " + loadText(text::exitStatusRest)) + "\n";
  out += loadText(text::examples) + "\n";
  for (const Example& e : kExamples) {
    std::string line("  ");
    line += e.command;
    if (e.prints) {
      line.resize(std::max<std::size_t>(line.size() + 1, 48), ' ');
      line.append("# ").append(e.prints);
      if (e.remark) line.append(" ").append(loadText(e.remark));
    }
    out += line + "\n";
  }
  return out;
}
