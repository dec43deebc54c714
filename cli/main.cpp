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

#include "cli/help_text.h"
#include "cli/json_output.h"
#include "engine/errors.h"
#include "engine/headless_window.h"
#include "engine/key_table.h"
#include "engine/key_tokens.h"
#include "engine/tape_recorder.h"
#include "finance/schedule_sheet.h"
#include "finance/schedule_text.h"
#include "resources/language.h"
#include "resources/strings.h"
#include "storage/program_file.h"
#include "storage/state_file.h"

namespace {

namespace status {
constexpr int ok = 0, output = 1, usage = 2, stateFile = 3, maxSteps = 4, schedule = 5, programFile = 6;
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
  std::optional<AmortisationSystem> system;
  long maxSteps = 100000;
  std::vector<std::string> tokens;
  bool keyArguments = false;  // keys were given as arguments (even blank ones): standard input is not read
};

// The user's language (resources/language.h) for tarvik-cli's messages. The calculator keeps its
// own texts, so that what tarvik-cli prints (the display line, --json, the schedules, the tape and
// the listing) is the same in every language.
std::string userLanguage;

// A message made in the user's language.
template <class Make>
std::string inUserLanguage(Make make) {
  const TextLanguageScope scope(userLanguage);
  return make();
}

void tell(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

void complain(int text, std::initializer_list<TextArg> args = {}) {
  tell("tarvik-cli: " + inUserLanguage([&] { return formatText(text, args); }));
}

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
  const int error = errno;
  complain(textId(37618), {inUserLanguage([&] { return saveFailureReason(dosErrorCode(error)); })});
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
    const bool takesValue = name == "--state" || name == "--save" || name == "--max-steps" || name == "--schedule" ||
                            name == "--program" || name == "--system";
    if (!takesValue && name != "--json" && name != "--help" && name != "--tape" && name != "--list") {
      complain(textId(37610), {arg});
      return false;
    }
    if (!takesValue) {
      if (hasValue) {
        complain(textId(37611), {name});
        return false;
      }
      (name == "--json" ? o.json : name == "--tape" ? o.tape : name == "--list" ? o.list : o.help) = true;
      continue;
    }
    if (!hasValue) {
      if (k + 1 >= argc) {
        complain(textId(37612), {name});
        return false;
      }
      value = argv[++k];
    }
    if (name == "--schedule") {
      if (value != "text" && value != "csv" && value != "print" && value != "sheet") {
        complain(textId(37613), {value});
        return false;
      }
      o.schedule = value;
    } else if (name == "--system") {
      o.system = systemOfWord(value);
      if (!o.system) {
        complain(textId(34040), {value});
        return false;
      }
    } else if (name == "--max-steps") {
      if (!parseCount(value, o.maxSteps)) {
        complain(textId(37614), {value});
        return false;
      }
    } else if (value.empty()) {
      complain(textId(37615), {name});
      return false;
    } else {
      (name == "--state" ? o.statePath : name == "--program" ? o.programPath : o.savePath) = value;
    }
  }
  if (o.system && o.schedule.empty()) {
    complain(textId(34041));
    return false;
  }
  if ((o.tape || o.list) && int(o.tape) + int(o.list) + int(o.json) + int(!o.schedule.empty()) > 1) {
    complain(textId(37616));
    return false;
  }
  return true;
}

// The schedule of the financial registers as the window would copy or print it; false with the
// window's message in out when it cannot be made.
bool scheduleOutput(const MachineState& s, const std::string& kind, AmortisationSystem system, std::string& out) {
  Schedule table;
  try {
    if (!computeSchedule(loanFromRegisters(s), table, system)) {
      out = inUserLanguage(scheduleRefusedText);
      return false;
    }
    if (kind == "sheet") {
      out = renderScheduleSheet(table, SheetConventions{});
      return true;
    }
    const ScheduleFormat format = kind == "csv"     ? ScheduleFormat::csv
                                  : kind == "print" ? ScheduleFormat::print
                                                    : ScheduleFormat::text;
    out = renderSchedule(scheduleSummary(table, s.separators()), table, format, s.separators());
  } catch (const MathError& e) {
    out = inUserLanguage([&] { return scheduleFaultText(e.id); });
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
  userLanguage = languageOfEnvironment();
  Options options;
  if (!parseArguments(argc, argv, options)) {
    tell(inUserLanguage(usageText));
    return status::usage;
  }
  if (options.help) {
    std::fputs(inUserLanguage(helpText).c_str(), stdout);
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
    complain(textId(37617), {visible(unknown)});
    return status::usage;
  }

  HeadlessWindow window;
  if (!options.statePath.empty()) {
    const StateFileResult r = readStateFile(window.calculator(), options.statePath);
    if (!r.ok) {
      // The window says nothing about a file it could not open; here the caller must hear why.
      const int code = r.code, error = r.systemError ? r.systemError : EIO;
      tell(inUserLanguage([&] {
        return code == 0 ? openFailureMessage(error, options.statePath) : loadFailureMessage(code, options.statePath);
      }));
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
      tell(inUserLanguage([&] { return programFileMessage(r, options.programPath); }));
      return status::programFile;
    }
    const std::size_t slash = options.programPath.find_last_of('/');
    loadProgram(window.calculator(), r.program, options.programPath.substr(slash == std::string::npos ? 0 : slash + 1));
  }

  window.calculator().showX();  // as the window shows X once its face is laid out

  const bool finished = window.pressKeys(*keys, options.maxSteps);
  if (!finished) complain(textId(37619), {options.maxSteps});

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
    if (scheduleOutput(window.calculator().state(), options.schedule,
                       options.system.value_or(AmortisationSystem::price), text))
      std::fwrite(text.data(), 1, text.size(), stdout);
    else {
      tell(text);
      status = status::schedule;
    }
  }
  const bool written = outputWritten();

  if (!options.savePath.empty()) {
    const StateFileResult r = writeStateFile(window.calculator(), options.savePath);
    if (!r.ok) {
      tell(inUserLanguage([&] { return saveFailureMessage(r.code, options.savePath); }));
      return status::stateFile;
    }
  }
  return written ? status : status::output;
}
