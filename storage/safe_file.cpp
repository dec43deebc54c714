#include "storage/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <deque>

namespace {

// More links than this on one path is a loop, as for the kernel.
constexpr int maxLinks = 40;

std::deque<std::string> components(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t k = 0;
  while (k < path.size()) {
    const std::size_t slash = path.find('/', k);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > k) parts.push_back(path.substr(k, end - k));
    k = end + 1;
  }
  return parts;
}

std::string folderOf(const std::string& resolved) { return resolved.empty() ? "/" : resolved; }

// A link that lives in a sticky, world-writable folder is followed only when it belongs to us
// or to the folder's owner: otherwise another user could point our save at any of our files.
bool mayFollow(const std::string& folder, const struct stat& link) {
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// The path with every symbolic link replaced by what it names, checked link by link. A last
// component that does not exist is allowed (a new file, or the target of a dangling link);
// exists tells which, and info holds the file's status when it exists.
int resolve(const std::string& path, std::string& resolved, bool& exists, struct stat& info) {
  if (path.empty()) return ENOENT;
  // "name/" names a folder: never a file to be read or created under that name.
  const bool folderOnly = path.back() == '/';
  std::deque<std::string> rest = components(path);
  std::string done = path[0] == '/' ? "" : ".";
  int links = 0;
  exists = true;
  while (!rest.empty()) {
    const std::string part = rest.front();
    rest.pop_front();
    if (part == ".") continue;
    const std::string next = done + "/" + part;
    if (::lstat(next.c_str(), &info) != 0) {
      if (errno == ENOENT && rest.empty()) {
        if (folderOnly) return ENOENT;
        resolved = next;
        exists = false;
        return 0;
      }
      return errno;
    }
    if (!S_ISLNK(info.st_mode)) {
      if (!rest.empty() && !S_ISDIR(info.st_mode)) return ENOTDIR;
      done = next;
      continue;
    }
    if (++links > maxLinks) return ELOOP;
    if (!mayFollow(folderOf(done), info)) return EACCES;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
    if (n <= 0) return n < 0 ? errno : ENOENT;
    if (static_cast<std::size_t>(n) >= target.size()) return ENAMETOOLONG;  // changed while being read
    target.resize(static_cast<std::size_t>(n));
    std::deque<std::string> linked = components(target);
    rest.insert(rest.begin(), linked.begin(), linked.end());
    if (target[0] == '/') done = "";
  }
  resolved = folderOf(done);
  if (::lstat(resolved.c_str(), &info) != 0) return errno;
  return folderOnly && !S_ISDIR(info.st_mode) ? ENOTDIR : 0;
}

// Only a regular file holds a state or settings file; a pipe or a device would block or swallow it.
int nonRegularError(const struct stat& info) { return S_ISDIR(info.st_mode) ? EISDIR : EACCES; }

bool writeAll(int fd, const std::string& text, int& error) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : 0;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

mode_t createMode(NewFileMode mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return (mode == NewFileMode::ownerOnly ? 0600 : 0666) & ~mask;
}

ReplaceResult failed(int error) { return {false, false, error}; }

}  // namespace

int openRegularFile(const std::string& path) {
  std::string target;
  bool exists = false;
  struct stat info {};
  if (const int e = resolve(path, target, exists, info)) {
    errno = e;
    return -1;
  }
  if (!exists) {
    errno = ENOENT;
    return -1;
  }
  // Not blocking: a pipe with no writer would wait here for ever.
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {};
  const int e = ::fstat(fd, &opened) != 0 ? errno : (S_ISREG(opened.st_mode) ? 0 : nonRegularError(opened));
  if (e != 0) {
    ::close(fd);
    errno = e;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int readRegularFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  FileDescriptor fd(openRegularFile(path));
  if (fd.get() < 0) return errno;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      bytes.clear();
      return EFBIG;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

int removeStaleTemporaries(const std::string& folder, long minAge) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const std::time_t now = std::time(nullptr);
  const std::string prefix = ".tarvik-";
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid() || now - info.st_mtime <= minAge)
      continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

ReplaceResult replaceFile(const std::string& path, const std::string& text, NewFileMode mode) {
  std::string target;
  bool exists = false;
  struct stat old {};
  if (const int e = resolve(path, target, exists, old)) return failed(e);
  if (exists && !S_ISREG(old.st_mode)) return failed(nonRegularError(old));
  // A file the user may not write stays as it is, even in a folder the user may write.
  if (exists && ::access(target.c_str(), W_OK) != 0) return failed(errno);

  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == 0 ? "/" : target.substr(0, slash);
  // mkostemp creates the file 0600 with O_EXCL: nobody else can open it while it is written.
  std::string temporary = (folder == "/" ? "" : folder) + "/.tarvik-XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return failed(errno);

  auto abandon = [&](ReplaceResult r) {
    ::unlink(temporary.c_str());
    return r;
  };
  int error = 0;
  if (!writeAll(fd.get(), text, error)) return abandon({false, true, error});
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)::fchown(fd.get(), old.st_uid, old.st_gid);  // keeps the owner where we may (root)
  if (::fchmod(fd.get(), exists ? (old.st_mode & 0777) : createMode(mode)) != 0) return abandon(failed(errno));
  if (::fsync(fd.get()) != 0) return abandon(failed(errno));
  if (fd.close() != 0) return abandon(failed(errno));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(failed(errno));

  // Make the new directory entry durable too.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return {true, false, 0};
}
