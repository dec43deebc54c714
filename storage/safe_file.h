#pragma once

#include <unistd.h>

#include <string>

// Reading and replacing the user's files so that another user of the machine can neither
// redirect them through a planted link nor make the program wait on a pipe or a device.
//
// A path is followed through symbolic links as the kernel's protected_symlinks rule does: in a
// sticky folder that everybody may write (such as /tmp), a link is followed only when it
// belongs to the user or to the folder's owner; otherwise the open fails with EACCES.

// Opens a regular file for reading without blocking on the open; -1 with errno set for anything
// else (EISDIR for a folder, EACCES for a pipe, a device or a socket, or a link refused as above).
int openRegularFile(const std::string& path);

// Reads the regular file at path (as openRegularFile opens it) whole into bytes, never holding
// more than limit bytes of it, whatever size it claims: 0, or the errno of the failure (EFBIG
// when it holds more than limit).
int readRegularFile(const std::string& path, std::size_t limit, std::string& bytes);

// Who may read a file that replaceFile creates: the user's umask decides, or the user alone (the
// program's own settings and state). A file that exists keeps its mode either way.
enum class NewFileMode { usual, ownerOnly };

struct ReplaceResult {
  bool ok = false;
  bool shortWrite = false;  // a write took fewer bytes than asked (a full disk)
  int error = 0;            // the errno of the failure, 0 when there is none
};

// Replaces the file at path (or the file its links name, created when a link dangles) by text:
// a fresh temporary beside it, created 0600, written, given the old file's mode (or the mode a
// plain create gives, 0600 at most for ownerOnly), synced and renamed over it. Either the old file or the whole new one
// stays; a folder, a pipe or a device is refused and left alone.
ReplaceResult replaceFile(const std::string& path, const std::string& text, NewFileMode mode = NewFileMode::usual);

// Removes the temporaries that replaceFile left in folder when a save was cut off (a crash, a
// kill): the user's own regular files named ".tarvik-" and six characters, last changed more
// than minAge seconds before now (a save running elsewhere just then keeps its file). Returns
// how many went.
int removeStaleTemporaries(const std::string& folder, long minAge = 60);

// A file descriptor closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the close's own failure (a delayed write error shows up here).
  int close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};
