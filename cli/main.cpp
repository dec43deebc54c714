// tarvik-cli: the calculator without a window. Keys in, the display (or the whole machine) out.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cli/json_output.h"
#include "dialogs/state_file.h"
#include "engine/errors.h"
#include "engine/headless_window.h"
#include "engine/key_tokens.h"
#include "finance/schedule_text.h"

namespace {

namespace status {
constexpr int ok = 0, usage = 2, stateFile = 3, maxSteps = 4, schedule = 5;
}

constexpr char usageLine[] = "usage: tarvik-cli [--json] [--state FILE] [--save FILE] [--max-steps N] [--schedule text|csv|print] [KEYS ...]";

constexpr char helpText[] =
    "usage: tarvik-cli [--json] [--state FILE] [--save FILE] [--max-steps N] [--schedule text|csv|print] [KEYS ...]\n"
    "\n"
    "Runs keys through the Tarvik financial calculator without a window and prints the display.\n"
    "The keys are whitespace-separated tokens, from the arguments or, when there are none, from\n"
    "standard input. They are pressed in order on a fresh calculator (END mode, M.DY dates, FIX 2)\n"
    "or on the machine that --state loads.\n"
    "\n"
    "Tokens:\n"
    "  numbers        1000  0.75  -804.62  1e-5   (keyed as digits, '.', EEX and CHS)\n"
    "  keys           n i PV PMT FV CHS EEX ENTER + - * / x<>y RDN CLx STO RCL f g R/S SST\n"
    "                 y^x 1/x %T D% % S+ Off .      (x, \xC3\x97 and \xC3\xB7 also multiply and divide)\n"
    "  f functions    AMORT INT NPV RND IRR PRICE YTM SL SOYD DB P/R CLSTAT CLPRGM CLFIN CLREG\n"
    "                 PREFIX SCI FIX0 .. FIX9\n"
    "  g functions    12x 12/ CFo CFj Nj DATE BEG END D.MY M.DY xw sqrt e^x LN FRAC INTG DYS PSE\n"
    "                 BST GTO x<=y x=0 LSTx xr yr n! mean s S-\n"
    "  BS             the Backspace key of the PC keyboard\n"
    "  #NN            the key with code NN (10..49)\n"
    "\n"
    "Options:\n"
    "  --json         print the display and every register as one JSON object\n"
    "  --state FILE   load a state file (.FIN) before the keys\n"
    "  --save FILE    write the state file after the keys\n"
    "  --max-steps N  stop a running program after N steps (default 100000)\n"
    "  --schedule F   instead of the display, the amortisation schedule of the financial\n"
    "                 registers as the schedule window copies it (text: tab-separated, CR LF;\n"
    "                 csv: comma-separated) or prints it (print: blanks between the columns)\n"
    "  --help         show this text\n"
    "\n"
    "Output: the display line; then the exponent field and the lit annunciators, each after two\n"
    "spaces. A program started with R/S runs to its stop.\n"
    "\n"
    "Exit status: 0 done (also when the display shows an error), 2 usage error or unknown token,\n"
    "3 a state file could not be loaded or saved, 4 a program was stopped by --max-steps,\n"
    "5 the schedule could not be made (too many payments, or the loan's figures make none).\n"
    "\n"
    "Examples:\n"
    "  tarvik-cli 12 n 1 i 1000 PV 0 FV PMT       monthly payment of a loan:  -88.85\n"
    "  tarvik-cli 5 ENTER 3 -                     2.00\n"
    "  echo '2 ENTER 3 y^x' | tarvik-cli --json\n"
    "  tarvik-cli --save loan.fin 12 n 1 i 1000 PV\n"
    "  tarvik-cli --state loan.fin 0 FV PMT\n"
    "  tarvik-cli --schedule csv 360 n 0.75 i 100000 PV 0 FV > loan.csv\n";

struct Options {
  bool json = false;
  bool help = false;
  std::string statePath;
  std::string savePath;
  std::string schedule;  // empty: the display line
  long maxSteps = 100000;
  std::vector<std::string> tokens;
  bool keyArguments = false;  // keys were given as arguments (even blank ones): standard input is not read
};

void complain(const std::string& message) { std::fprintf(stderr, "tarvik-cli: %s\n", message.c_str()); }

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
    const bool takesValue = name == "--state" || name == "--save" || name == "--max-steps" || name == "--schedule";
    if (!takesValue && name != "--json" && name != "--help") {
      complain("unknown option '" + arg + "'");
      return false;
    }
    if (!takesValue) {
      if (hasValue) {
        complain("option '" + name + "' takes no value");
        return false;
      }
      (name == "--json" ? o.json : o.help) = true;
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
      (name == "--state" ? o.statePath : o.savePath) = value;
    }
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
    const ScheduleFormat format =
        kind == "csv" ? ScheduleFormat::csv : kind == "print" ? ScheduleFormat::print : ScheduleFormat::text;
    out = renderSchedule(scheduleSummary(table, s.thousandsSep, s.decimalSep), table, format, s.thousandsSep,
                         s.decimalSep);
  } catch (const MathError& e) {
    out = scheduleFaultText(e.id);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArguments(argc, argv, options)) {
    std::fprintf(stderr, "%s\n", usageLine);
    return status::usage;
  }
  if (options.help) {
    std::fputs(helpText, stdout);
    return status::ok;
  }
  if (!options.keyArguments) {
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    options.tokens = splitTokens(input);
  }

  // Every token is checked before any key is pressed.
  std::vector<KeyCode> keys;
  for (const std::string& token : options.tokens) {
    const auto k = keysOfToken(token);
    if (!k) {
      complain("unknown token '" + token + "'");
      return status::usage;
    }
    keys.insert(keys.end(), k->begin(), k->end());
  }

  HeadlessWindow window;
  if (!options.statePath.empty()) {
    const StateFileResult r = readStateFile(window.calculator(), options.statePath);
    if (!r.ok) {
      const std::string message = loadFailureMessage(r.code, options.statePath);
      if (!message.empty())
        std::fprintf(stderr, "%s\n", message.c_str());
      else
        complain("cannot read " + options.statePath + ": " + std::strerror(r.systemError ? r.systemError : EIO));
      return status::stateFile;
    }
  }

  window.calculator().showX();  // as the window shows X once its face is laid out

  const bool finished = window.pressKeys(keys, options.maxSteps);
  if (!finished) complain("a program ran more than " + std::to_string(options.maxSteps) + " steps and was stopped");

  int status = finished ? status::ok : status::maxSteps;
  if (options.schedule.empty()) {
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
  std::fflush(stdout);

  if (!options.savePath.empty()) {
    const StateFileResult r = writeStateFile(window.calculator(), options.savePath);
    if (!r.ok) {
      std::fprintf(stderr, "%s\n", saveFailureMessage(r.code, options.savePath).c_str());
      return status::stateFile;
    }
  }
  return status;
}
