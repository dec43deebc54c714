// Runs a fuzz target over the input files named on the command line (a folder stands for every
// file in it), without libFuzzer: to replay a finding with any compiler, and to test the harness.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool replay(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    std::error_code e;
    if (!std::filesystem::is_directory(argv[k], e)) {
      if (!replay(argv[k])) return 2;
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(argv[k]))
      if (entry.is_regular_file() && !replay(entry.path())) return 2;
  }
  return 0;
}
