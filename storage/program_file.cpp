/*
 * Loads a program listing whole before handing its text to readProgramListing, and writes one back
 * through replaceFile. A failed open or read travels as a ListingResult whose systemError holds
 * the errno, which programFileMessage later turns into words.
 */
#include "storage/program_file.h"

#include <unistd.h>

#include <cerrno>

#include "storage/state_file.h"

namespace {

// A full listing is about 3 KB; a file a thousand times larger is no listing.
constexpr std::size_t maxListingSize = 4 * 1024 * 1024;

ListingResult unreadable(int error) {
  ListingResult r;
  r.fault = ListingFault::unreadable;
  r.systemError = error;
  return r;
}

}  // namespace

ListingResult readProgramFile(const std::string& path) {
  FileDescriptor fd(openRegularFile(path));
  if (fd.get() < 0) return unreadable(errno);
  std::string text;
  char block[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unreadable(errno);
    if (n == 0) break;
    text.append(block, static_cast<std::size_t>(n));
    // Checked after each block, so text holds at most the limit plus one 16384-byte block; a
    // listing of exactly 4194304 bytes still passes.
    if (text.size() > maxListingSize) {
      ListingResult r;
      r.fault = ListingFault::tooLarge;
      return r;
    }
  }
  return readProgramListing(text);
}

std::string programFileMessage(const ListingResult& result, const std::string& path) {
  if (result.fault == ListingFault::unreadable) return openFailureMessage(result.systemError, path);
  return listingFaultMessage(result, path);
}

ReplaceResult writeProgramFile(const std::string& path, const ProgramMemory& program) {
  return replaceFile(path, programListing(program));
}
