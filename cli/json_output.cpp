/*
 * Writes the calculator's display, stack, registers, program and modes as one JSON object on a
 * single line. The text is built by hand in one string: small helpers append a value each, and
 * jsonOutput puts the names and commas between them in a fixed order. It reads the machine as it
 * stands, so keys must have been run before the call.
 */
#include "cli/json_output.h"

#include <cmath>
#include <cstdio>

#include "engine/headless_window.h"

namespace {

void appendString(std::string& out, const std::string& text) {
  out += '"';
  // Unsigned, because a signed char would make the bytes of a UTF-8 character negative, and they
  // would pass the test for control characters below. As it is they are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// JSON has no number for NaN or infinity, so these go out as strings, and a reader must accept
// either type for any real value.
void appendReal(std::string& out, Real value) {
  if (std::isnan(value)) {
    out += "\"nan\"";
  } else if (std::isinf(value)) {
    out += value < 0 ? "\"-inf\"" : "\"inf\"";
  } else {
    char buf[64];
    // Up to 18 significant digits, without trailing zeros: 1000 prints as 1000. The L needs Real
    // to be long double.
    std::snprintf(buf, sizeof buf, "%.18Lg", value);
    out += buf;
  }
}

void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

template <typename Range>
void appendIntArray(std::string& out, const Range& values) {
  out += '[';
  bool first = true;
  for (auto v : values) {
    if (!first) out += ", ";
    first = false;
    out += std::to_string(v);
  }
  out += ']';
}

}  // namespace

const char* entryStateName(int state) {
  switch (state) {
    case Idle: return "Idle";
    case DigitEntry: return "DigitEntry";
    case PowerOn: return "PowerOn";
    case ErrorShown: return "ErrorShown";
    case StoPending: return "StoPending";
    case RclPending: return "RclPending";
    case DateShown: return "DateShown";
    case ProgramMode: return "ProgramMode";
    case GotoPending: return "GotoPending";
    default: return "Unknown";
  }
}

std::string jsonOutput(HeadlessWindow& window) {
  const MachineState& s = window.state();
  const DisplayControl& d = window.display();
  std::string out;
  out.reserve(4096);
  out += "{\"display\": ";
  appendString(out, d.text());
  out += ", \"exponent\": ";
  // The sign is held apart from the value, so '-' with 12 gives -12. null tells a dark exponent
  // field from an exponent of 0.
  if (d.exponentShown())
    out += std::to_string(d.exponentSign() == '-' ? -d.exponentValue() : d.exponentValue());
  else
    out += "null";
  out += ", \"annunciators\": [";
  bool first = true;
  // Bit b stands for label b: a mask of 5 lists labels 0 and 2.
  for (int b = 0; b < 6; ++b) {
    if (!(d.annunciators() & (1 << b))) continue;
    if (!first) out += ", ";
    first = false;
    appendString(out, DisplayControl::annunciatorLabel(b));
  }
  out += "], \"error\": ";
  appendBool(out, s.entryState == ErrorShown);
  out += ", \"entryState\": ";
  appendString(out, entryStateName(s.entryState));

  // Starts with a comma, so it can only follow an earlier member of the object.
  const auto field = [&out](const char* name, Real value) {
    out += ", \"";
    out += name;
    out += "\": ";
    appendReal(out, value);
  };
  field("x", s.stackX);
  field("y", s.stackY);
  field("z", s.stackZ);
  field("t", s.stackT);
  field("lastX", s.lastX);
  out += ", \"reg\": [";
  for (std::size_t k = 0; k < s.reg.size(); ++k) {
    if (k) out += ", ";
    appendReal(out, s.reg[k]);
  }
  out += ']';
  field("n", s.finN);
  field("i", s.finI);  // as held: a fraction per period
  field("pv", s.finPV);
  field("pmt", s.finPMT);
  field("fv", s.finFV);
  out += ", \"nj\": ";
  appendIntArray(out, s.nj);
  out += ", \"program\": ";
  appendIntArray(out, s.program);
  out += ", \"programLine\": " + std::to_string(s.programLine);
  out += ", \"fixDigits\": " + std::to_string(s.fixDigits);
  out += ", \"sciMode\": ";
  // The modes are held as numbers; any value but 0 becomes true.
  appendBool(out, s.sciMode != 0);
  out += ", \"beginMode\": ";
  appendBool(out, s.beginMode != 0);
  out += ", \"mdyMode\": ";
  appendBool(out, s.mdyMode != 0);
  out += ", \"compoundC\": ";
  appendBool(out, s.compoundC != 0);
  out += '}';
  return out;
}
