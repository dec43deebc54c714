/*
 * Takes a fresh snapshot at each call of readMachineFacts from /proc, system calls and Qt's volume
 * information; only the floating-point answer is fixed when compiling. A source that cannot be
 * opened or queried gives a fallback, not an error: 100 for the file and mapping shares, 0 for
 * memory and the volume.
 */
#include "platform/machine_facts.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStorageInfo>

namespace {

#if defined(__SOFTFP__) || defined(__NO_FPRS__) || defined(_SOFT_FLOAT)
constexpr bool hardwareFloatingPoint = false;
#else
constexpr bool hardwareFloatingPoint = true;
#endif

// part * 100 / whole in 128 bits, at most 100: a limit set near 2^64 (a file limit short of
// infinity, a volume reported as exabytes) must not wrap round to a wrong percentage.
int percentOf(std::uint64_t part, std::uint64_t whole) {
  __extension__ typedef unsigned __int128 Wide;  // a compiler extension, asked for knowingly
  // Rounds down: 2 of 3 gives 66. Callers must rule out a whole of 0 first.
  const Wide percent = static_cast<Wide>(part) * 100 / whole;
  return percent > 100 ? 100 : static_cast<int>(percent);
}

int freePercent(std::uint64_t used, std::uint64_t limit) {
  // Keeps the unsigned subtraction from wrapping and the divisor from being 0. With 256 used of
  // 1024, 768 are left, which gives 75.
  if (limit == 0 || used >= limit) return 0;
  return percentOf(limit - used, limit);
}

std::uint64_t availableMemory() {
  QFile f(QStringLiteral("/proc/meminfo"));
  if (f.open(QIODevice::ReadOnly))
    while (!f.atEnd()) {
      const QByteArray line = f.readLine();
      // The label is 13 characters long and the figure is in kB: 2048 becomes 2097152 bytes.
      if (line.startsWith("MemAvailable:")) return line.mid(13).trimmed().split(' ').value(0).toULongLong() * 1024;
    }
  // Reached when the file does not open or has no such line.
  const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
}

int filesFree() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 100;
  const auto open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
  return freePercent(static_cast<std::uint64_t>(open), limit.rlim_cur);
}

int mappingsFree() {
  QFile limitFile(QStringLiteral("/proc/sys/vm/max_map_count")), maps(QStringLiteral("/proc/self/maps"));
  if (!limitFile.open(QIODevice::ReadOnly) || !maps.open(QIODevice::ReadOnly)) return 100;
  const std::uint64_t limit = limitFile.readAll().trimmed().toULongLong();
  // The kernel lists one mapping per line, so newlines count them.
  return freePercent(static_cast<std::uint64_t>(maps.readAll().count('\n')), limit);
}

}  // namespace

MachineFacts readMachineFacts() {
  MachineFacts f;
  f.coprocessor = hardwareFloatingPoint;
  f.freeMemory = availableMemory();
  const QStorageInfo volume(QDir::currentPath());
  f.volume = volume.rootPath();
  const qint64 total = volume.bytesTotal(), available = volume.bytesAvailable();
  // Tested while still signed: a negative size would turn into a huge unsigned one.
  f.volumeFreePercent = total > 0 && available >= 0
                            ? percentOf(static_cast<std::uint64_t>(available), static_cast<std::uint64_t>(total))
                            : 0;
  f.filesFreePercent = filesFree();
  f.mappingsFreePercent = mappingsFree();
  return f;
}
