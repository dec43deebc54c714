// tarvik-cli: the calculator without a window. Keys in, the display (or the whole machine) out.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/json_output.h"
#include "engine/errors.h"
#include "engine/headless_window.h"
#include "engine/key_table.h"
#include "engine/key_tokens.h"
#include "engine/tape_recorder.h"
#include "finance/schedule_text.h"
#include "storage/program_file.h"
#include "storage/state_file.h"

namespace {

namespace status {
constexpr int ok = 0, output = 1, usage = 2, stateFile = 3, maxSteps = 4, schedule = 5, programFile = 6;
}

constexpr char usageLine[] =
    "usage: tarvik-cli [--json] [--state FILE] [--program FILE] [--save FILE] [--max-steps N] "
    "[--schedule text|csv|print] [--list] [--tape] [KEYS ...]";

constexpr char helpIntroduction[] =
    "\n"
    "Runs keys through the Tarvik financial calculator without a window and prints the display.\n"
    "The keys are whitespace-separated tokens, from the arguments or, when there are none, from\n"
    "standard input. They are pressed in order on a fresh calculator (END mode, M.DY dates, FIX 2)\n"
    "or on the machine that --state loads.\n"
    "\n"
    "Tokens:\n"
    "  numbers        1000  0.75  -804.62  1e-5   (keyed as digits, '.', EEX and CHS)\n";

constexpr char helpRest[] =
    "  BS             the Backspace key of the PC keyboard\n"
    "  UNDO REDO      the Edit menu's undo and redo: the state before the last change, and forward\n"
    "                 again (a change is a key, a prefix or STO/RCL/GTO sequence with its keys, or a\n"
    "                 program's run from R/S to its stop)\n"
    "  '#NN'          the key with code NN (10..49)\n"
    "\n"
    "Options:\n"
    "  --json         print the display and every register as one JSON object\n"
    "  --state FILE   load a state file (.FIN) before the keys\n"
    "  --program FILE load a program listing before the keys (after --state): program memory\n"
    "                 becomes the listing's program, out of program mode at line 00\n"
    "  --save FILE    write the state file after the keys\n"
    "  --max-steps N  stop a running program after N steps (default 100000)\n"
    "  --schedule F   instead of the display, the amortisation schedule of the financial\n"
    "                 registers as the schedule window copies it (text: tab-separated, CR LF;\n"
    "                 csv: comma-separated) or prints it (print: blanks between the columns)\n"
    "  --list         instead of the display, the program memory as a listing: one line a program\n"
    "                 line, its number, its key codes as the display shows them, '|' and its keys\n"
    "                 as tokens; '#' starts a comment (--program reads it back)\n"
    "  --tape         instead of the display, the paper tape of the run: each key or function as its\n"
    "                 caption reads with the number keyed before it, and after each operation the\n"
    "                 resulting X as the display shows it (or the error), one line each\n"
    "  --help         show this text\n"
    "\n"
    "Output: the display line; then the exponent field and the lit annunciators, each after two\n"
    "spaces. A program started with R/S runs to its stop.\n"
    "\n"
    "Exit status: 0 done (also when the display shows an error), 1 the output could not be written,\n"
    "2 usage error or unknown token, 3 a state file could not be loaded or saved, 4 a program was\n"
    "stopped by --max-steps, 5 the schedule could not be made (too many payments, or the loan's\n"
    "figures make none), 6 the program listing could not be read (its message names the line).\n"
    "\n"
    "Examples (each runs as it stands in a shell; what it prints after the #):\n"
    "  tarvik-cli 12 n 1 i 1000 PV 0 FV PMT          # -88.85 (the monthly payment of a loan)\n"
    "  tarvik-cli 5 ENTER 3 -                        #  2.00\n"
    "  tarvik-cli 1 ENTER 2 swap                     #  1.00\n"
    "  tarvik-cli 5 ENTER 3 ENTER + UNDO             #  3.00 (the state before +)\n"
    "  tarvik-cli --tape 12 n 1 i 1000 PV 0 FV PMT\n"
    "  echo '2 ENTER 3 y^x' | tarvik-cli --json      # {\"display\": \" 8.00\", ...}\n"
    "  tarvik-cli --save loan.fin 12 n 1 i 1000 PV   #  1,000.00 (and the machine in loan.fin)\n"
    "  tarvik-cli --state loan.fin 0 FV PMT          # -88.85\n"
    "  tarvik-cli --schedule csv 360 n 0.75 i 100000 PV 0 FV > loan.csv\n"
    "  tarvik-cli --list P/R RCL 1 2 x P/R > double.txt\n"
    "  tarvik-cli --program double.txt 21 STO 1 R/S  #  42.00 (the program keyed before, run)\n";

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
        others.push_back(shellWord(other).append(" for ").append(first));
      }
    }
  if (fix) names += " FIX0 .. FIX9";
  return names;
}

// Wraps words into lines of at most width characters after a first line's label.
std::string wrapped(const std::string& label, const std::string& words, std::size_t width = 92) {
  constexpr std::size_t indent = 17;
  std::string out, line = "  " + label;
  line.resize(indent, ' ');
  for (const std::string& w : splitTokens(words)) {
    if (line.size() > indent && line.size() + 1 + w.size() > width) {
      out.append(line).append("\n");
      line.assign(indent, ' ');
    }
    if (line.size() > indent) line.push_back(' ');
    line.append(w);
  }
  return out.append(line).append("\n");
}

// The help text: its token lists come from the key table, so they name every key there is.
std::string helpText() {
  std::vector<std::string> others;
  std::string text = std::string(usageLine) + "\n" + helpIntroduction;
  text += wrapped("keys", layerNames(&KeyInfo::tokens, others));
  text += wrapped("f functions", layerNames(&KeyInfo::fTokens, others));
  text += wrapped("g functions", layerNames(&KeyInfo::gTokens, others));
  std::string aliases = "also:";
  for (std::size_t k = 0; k < others.size(); ++k)
    aliases.append(" ").append(others[k]).append(k + 1 < others.size() ? "," : "");
  text += wrapped("", aliases);
  return text + helpRest;
}

struct Options {
  bool json = false;
  bool help = false;
  bool tape = false;
  bool list = false;
  std::string statePath;
  std::string programPath;
  std::string savePath;
  std::string schedule;  // empty: the display line
  long maxSteps = 100000;
  std::vector<std::string> tokens;
  bool keyArguments = false;  // keys were given as arguments (even blank ones): standard input is not read
};

void complain(const std::string& message) { std::fprintf(stderr, "tarvik-cli: %s\n", message.c_str()); }

// A token as it can be shown in a message: control bytes (a zero would end the message) as \xNN.
std::string visible(const std::string& token) {
  std::string out;
  for (unsigned char c : token) {
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
  }
  return out;
}

// Whether everything printed reached standard output: a schedule exported to a full disk must not
// pass for a finished one.
bool outputWritten() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  complain(std::string("cannot write the output: ") + std::strerror(errno));
  return false;
}

bool parseCount(const std::string& text, long& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

// Options may stand anywhere; "-" and "-5" are keys, so options begin with "--".
bool parseArguments(int argc, char** argv, Options& o) {
  for (int k = 1; k < argc; ++k) {
    std::string arg = argv[k];
    if (arg == "-h") arg = "--help";
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      // An argument may hold several tokens ("12 n 1 i"), as standard input does.
      for (std::string& token : splitTokens(arg)) o.tokens.push_back(std::move(token));
      o.keyArguments = true;
      continue;
    }
    std::string name = arg, value;
    bool hasValue = false;
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const bool takesValue =
        name == "--state" || name == "--save" || name == "--max-steps" || name == "--schedule" || name == "--program";
    if (!takesValue && name != "--json" && name != "--help" && name != "--tape" && name != "--list") {
      complain("unknown option '" + arg + "'");
      return false;
    }
    if (!takesValue) {
      if (hasValue) {
        complain("option '" + name + "' takes no value");
        return false;
      }
      (name == "--json" ? o.json : name == "--tape" ? o.tape : name == "--list" ? o.list : o.help) = true;
      continue;
    }
    if (!hasValue) {
      if (k + 1 >= argc) {
        complain("option '" + name + "' needs a value");
        return false;
      }
      value = argv[++k];
    }
    if (name == "--schedule") {
      if (value != "text" && value != "csv" && value != "print") {
        complain("--schedule takes text, csv or print, not '" + value + "'");
        return false;
      }
      o.schedule = value;
    } else if (name == "--max-steps") {
      if (!parseCount(value, o.maxSteps)) {
        complain("--max-steps needs a whole number of steps, not '" + value + "'");
        return false;
      }
    } else if (value.empty()) {
      complain("option '" + name + "' needs a file name");
      return false;
    } else {
      (name == "--state" ? o.statePath : name == "--program" ? o.programPath : o.savePath) = value;
    }
  }
  if ((o.tape || o.list) && int(o.tape) + int(o.list) + int(o.json) + int(!o.schedule.empty()) > 1) {
    complain("--list and --tape print instead of the display line, as --json and --schedule do: give one of them");
    return false;
  }
  return true;
}

// The schedule of the financial registers as the window would copy or print it; false with the
// window's message in out when it cannot be made.
bool scheduleOutput(const MachineState& s, const std::string& kind, std::string& out) {
  Schedule table;
  try {
    if (!computeSchedule(loanFromRegisters(s), table)) {
      out = scheduleRefusedText();
      return false;
    }
    const ScheduleFormat format = kind == "csv"     ? ScheduleFormat::csv
                                  : kind == "print" ? ScheduleFormat::print
                                                    : ScheduleFormat::text;
    out = renderSchedule(scheduleSummary(table, s.thousandsSep, s.decimalSep), table, format, s.thousandsSep,
                         s.decimalSep);
  } catch (const MathError& e) {
    out = scheduleFaultText(e.id);
    return false;
  }
  return true;
}

// All of standard input, read in blocks (a character at a time cost more than a key's work).
std::string standardInput() {
  std::string input;
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, stdin)) > 0) input.append(block, n);
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArguments(argc, argv, options)) {
    std::fprintf(stderr, "%s\n", usageLine);
    return status::usage;
  }
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return outputWritten() ? status::ok : status::output;
  }
  // Every token is checked before any key is pressed.
  std::string unknown;
  std::optional<std::vector<KeyCode>> keys;
  if (options.keyArguments) {
    keys = keysOfTokens(options.tokens, &unknown);
  } else {
    const std::string input = standardInput();
    std::string_view text = input;
    // A key list saved by an editor that marks its files as UTF-8 starts with the byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    keys = keysOfText(text, &unknown);
  }
  if (!keys) {
    complain("unknown token '" + visible(unknown) + "'");
    return status::usage;
  }

  HeadlessWindow window;
  if (!options.statePath.empty()) {
    const StateFileResult r = readStateFile(window.calculator(), options.statePath);
    if (!r.ok) {
      // The window says nothing about a file it could not open; here the caller must hear why.
      const int code = r.code, error = r.systemError ? r.systemError : EIO;
      const std::string message =
          code == 0 ? openFailureMessage(error, options.statePath) : loadFailureMessage(code, options.statePath);
      std::fprintf(stderr, "%s\n", message.c_str());
      return status::stateFile;
    }
    // The file comes first on the tape, as a file opened in the window does.
    const std::size_t slash = options.statePath.find_last_of('/');
    window.calculator().tapeRecorder().mark(window.state(), tape_mark::fileOpened,
                                            options.statePath.substr(slash == std::string::npos ? 0 : slash + 1));
  }

  if (!options.programPath.empty()) {
    const ListingResult r = readProgramFile(options.programPath);
    if (!r.ok()) {
      std::fprintf(stderr, "%s\n", programFileMessage(r, options.programPath).c_str());
      return status::programFile;
    }
    const std::size_t slash = options.programPath.find_last_of('/');
    loadProgram(window.calculator(), r.program, options.programPath.substr(slash == std::string::npos ? 0 : slash + 1));
  }

  window.calculator().showX();  // as the window shows X once its face is laid out

  const bool finished = window.pressKeys(*keys, options.maxSteps);
  if (!finished) complain("a program ran more than " + std::to_string(options.maxSteps) + " steps and was stopped");

  int status = finished ? status::ok : status::maxSteps;
  if (options.tape || options.list) {
    const std::string output =
        options.tape ? window.calculator().tape().text() : programListing(window.calculator().state().program);
    std::fwrite(output.data(), 1, output.size(), stdout);
  } else if (options.schedule.empty()) {
    const std::string output = options.json ? jsonOutput(window) : window.displayLine();
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fputc('\n', stdout);
  } else {
    std::string text;
    if (scheduleOutput(window.calculator().state(), options.schedule, text))
      std::fwrite(text.data(), 1, text.size(), stdout);
    else {
      std::fprintf(stderr, "%s\n", text.c_str());
      status = status::schedule;
    }
  }
  const bool written = outputWritten();

  if (!options.savePath.empty()) {
    const StateFileResult r = writeStateFile(window.calculator(), options.savePath);
    if (!r.ok) {
      std::fprintf(stderr, "%s\n", saveFailureMessage(r.code, options.savePath).c_str());
      return status::stateFile;
    }
  }
  return written ? status : status::output;
}
