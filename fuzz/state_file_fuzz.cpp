// Arbitrary bytes as a state file: the load either takes the whole file or changes nothing,
// and a loaded machine saves and loads again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/headless_window.h"
#include "storage/state_file.h"

namespace {

bool untouched(const MachineState& s) {
  const MachineState fresh;
  for (Real r : s.reg)
    if (r != 0) return false;
  return s.nj == fresh.nj && s.program == fresh.program && s.stackX == 0 && s.stackY == 0 && s.stackZ == 0 &&
         s.stackT == 0 && s.lastX == 0 && s.finN == 0 && s.finI == 0 && s.finPV == 0 && s.finPMT == 0 && s.finFV == 0 &&
         s.fixDigits == fresh.fixDigits && s.annunciators == 0 && s.beginMode == fresh.beginMode &&
         s.mdyMode == fresh.mdyMode && s.compoundC == fresh.compoundC;
}

// The scratch files live in a folder of our own (mkdtemp, 0700) that nobody else can enter or
// plant links in, and go when the fuzzer ends.
struct Scratch {
  std::string folder, input, copy;
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvik-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    folder = pattern;
    input = folder + "/in.fin";
    copy = folder + "/copy.fin";
  }
  ~Scratch() {
    if (folder.empty()) return;
    ::unlink(input.c_str());
    ::unlink(copy.c_str());
    ::rmdir(folder.c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Scratch scratch;
  if (scratch.folder.empty()) return 0;
  const std::string& input = scratch.input;
  const std::string& copy = scratch.copy;
  FILE* f = std::fopen(input.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  HeadlessWindow w;
  const StateFileResult r = readStateFile(w.calculator(), input);
  if (!r.ok) {
    if (!untouched(w.state())) __builtin_trap();
    return 0;
  }
  // Whatever was loaded must run and save: a program of any words, a display of any value.
  w.pressKeys({key::runStop, key::enter, key::add}, 500);
  (void)w.displayLine();
  if (!writeStateFile(w.calculator(), copy).ok) __builtin_trap();
  HeadlessWindow again;
  if (!readStateFile(again.calculator(), copy).ok) __builtin_trap();
  return 0;
}
