// Saving and loading state files where other users can reach: the temporary file is private
// while it is written, and links planted in shared sticky folders are not followed.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/headless_window.h"
#include "storage/state_file.h"

namespace fs = std::filesystem;

namespace {

// The mode each file had just before the save gave it its final mode.
std::vector<mode_t> modesBeforeChmod;

}  // namespace

extern "C" int fchmod(int fd, mode_t mode) noexcept {
  using Fchmod = int (*)(int, mode_t);
  static const auto next = reinterpret_cast<Fchmod>(dlsym(RTLD_NEXT, "fchmod"));
  struct stat info {};
  if (::fstat(fd, &info) == 0) modesBeforeChmod.push_back(info.st_mode & 07777);
  return next(fd, mode);
}

namespace {

constexpr uid_t otherUser = 54321;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

mode_t modeOf(const fs::path& p) {
  struct stat info {};
  return ::stat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class StateFileSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvik-safety-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);  // as /tmp
    fs::create_directory(dir / "home");
    victim = dir / "home" / "victim.fin";
    writeAll(victim, "the user's own file");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A link at at to target, owned by owner (root only can give it away).
  void plantLink(const fs::path& at, const fs::path& target, uid_t owner) {
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0);
    if (owner != ::geteuid()) {
      ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0);
    }
  }

  fs::path dir, shared, victim;
  HeadlessWindow w;
};

TEST_F(StateFileSafety, TemporaryIsPrivateUntilItHasTheTargetsMode) {
  const mode_t savedMask = ::umask(0);  // so that a default create would be readable by all
  const struct {
    const char* name;
    mode_t before;  // 0: no file yet
    NewFileMode mode;
    mode_t after;
  } cases[] = {{"private.fin", 0600, NewFileMode::usual, 0600},
               {"group.fin", 0640, NewFileMode::usual, 0640},
               {"new.fin", 0, NewFileMode::usual, 0666},
               {"own.fin", 0, NewFileMode::ownerOnly, 0600},
               {"shared.fin", 0644, NewFileMode::ownerOnly, 0644}};
  for (const auto& c : cases) {
    const fs::path p = dir / c.name;
    if (c.before) {
      writeAll(p, "old");
      ASSERT_EQ(::chmod(p.c_str(), c.before), 0);
    }
    modesBeforeChmod.clear();
    EXPECT_TRUE(writeStateFile(w.calculator(), p, c.mode).ok) << c.name;
    EXPECT_EQ(modesBeforeChmod, std::vector<mode_t>{0600}) << c.name;
    EXPECT_EQ(modeOf(p), c.after) << c.name;
  }
  ::umask(savedMask);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2 + 5);  // no temporary left
}

// Where a link may lead a save: the rule of the kernel's protected_symlinks, applied to every link
// of the path, whether or not the kernel enforces it.
struct LinkCase {
  const char* name;
  bool asOther;   // the link belongs to another user (needs root to set up)
  bool followed;  // the save goes to the victim file
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name << (c.asOther ? " of another user" : " of our own"); }

class PlantedLink : public StateFileSafety, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PlantedLink, IsFollowedOnlyWhenTheRuleAllows) {
  const LinkCase& c = GetParam();
  if (c.asOther && ::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
  const uid_t owner = c.asOther ? otherUser : ::geteuid();
  const std::string name = c.name;
  fs::path saveAt = shared / "x.fin";
  fs::path expected = victim;
  if (name == "inStickyFolder") {
    plantLink(saveAt, victim, owner);
  } else if (name == "danglingInStickyFolder") {
    expected = dir / "home" / "new.fin";
    plantLink(saveAt, expected, owner);
  } else if (name == "ofTheFolderOwner") {
    ASSERT_EQ(::chown(shared.c_str(), owner, owner), 0);
    plantLink(saveAt, victim, owner);
  } else if (name == "inFolderWithoutStickyBit") {
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    plantLink(saveAt, victim, owner);
  } else if (name == "secondOfAChain") {
    // Our own link leads into the shared folder, where the other user's link waits.
    plantLink(shared / "hop", victim, owner);
    saveAt = dir / "mine.fin";
    plantLink(saveAt, shared / "hop", ::geteuid());
  } else if (name == "asAFolderOfThePath") {
    plantLink(shared / "folder", dir / "home", owner);
    saveAt = shared / "folder" / "victim.fin";
  }
  const std::string before = readAll(victim);
  const StateFileResult r = writeStateFile(w.calculator(), saveAt);
  if (c.followed) {
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(readAll(expected).rfind("Arquivo de Dados para: TARVIK \n", 0), 0u);
  } else {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(saveFailureMessage(r.code, "x.fin"), "Não pode gravar: x.fin\nRazão: Acesso negado");
    EXPECT_EQ(readAll(victim), before);
    EXPECT_TRUE(fs::exists(expected) == (expected == victim));
    // Nor is such a link read through.
    const StateFileResult load = readStateFile(w.calculator(), saveAt);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.systemError, EACCES);
  }
  // The link itself is never replaced by a file.
  EXPECT_TRUE(fs::is_symlink(saveAt) || name == "asAFolderOfThePath");
}

// A path ending in "/" names a folder: a save there creates no file under the folder's name and
// leaves a file of that name alone, and a load reads nothing.
TEST_F(StateFileSafety, APathEndingInASlashNamesAFolder) {
  for (const std::string& path : {(dir / "home" / "new").string() + "/", victim.string() + "/"}) {
    EXPECT_FALSE(writeStateFile(w.calculator(), path).ok) << path;
    EXPECT_FALSE(readStateFile(w.calculator(), path).ok) << path;
  }
  EXPECT_FALSE(fs::exists(dir / "home" / "new"));
  EXPECT_EQ(readAll(victim), "the user's own file");
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir / "home"), fs::directory_iterator()),
            std::vector<fs::path>{victim});
}

INSTANTIATE_TEST_SUITE_P(
    StateFileSafety, PlantedLink,
    ::testing::Values(LinkCase{"inStickyFolder", true, false}, LinkCase{"danglingInStickyFolder", true, false},
                      LinkCase{"secondOfAChain", true, false}, LinkCase{"asAFolderOfThePath", true, false},
                      LinkCase{"ofTheFolderOwner", true, true}, LinkCase{"inFolderWithoutStickyBit", true, true},
                      LinkCase{"inStickyFolder", false, true}, LinkCase{"danglingInStickyFolder", false, true}),
    [](const auto& info) {
      return std::string(info.param.name) + (info.param.asOther ? "OfAnotherUser" : "OfOurOwn");
    });

}  // namespace

// What interrupted saves left in the folder goes at the next start; what another user owns, a
// link, a folder, a younger file (a save running now) and other names stay.
TEST_F(StateFileSafety, StaleTemporariesOfTheUserAreRemoved) {
  const struct {
    const char* name;
    const char* kind;  // "file", "link", "folder"
    bool old, ours, removed;
  } cases[] = {
      {".tarvik-a1B2c3", "file", true, true, true},   {".tarvik-Zz9yX8", "file", true, true, true},
      {".tarvik-young1", "file", false, true, false}, {".tarvik-theirs", "file", true, false, false},
      {".tarvik-link01", "link", true, true, false},  {".tarvik-dir001", "folder", true, true, false},
      {".tarvik-abc", "file", true, true, false},     {"TARVIK.INI", "file", true, true, false},
      {".tarvik-abcdefg", "file", true, true, false},
  };
  const fs::path folder = dir / "home";
  int expected = 0;
  for (const auto& c : cases) {
    if (!c.ours && ::geteuid() != 0) continue;  // only root can give a file away
    const fs::path p = folder / c.name;
    if (std::string(c.kind) == "file") writeAll(p, "part of a save");
    if (std::string(c.kind) == "link") {
      ASSERT_EQ(::symlink(victim.c_str(), p.c_str()), 0);
    }
    if (std::string(c.kind) == "folder") fs::create_directory(p);
    if (!c.ours) {
      ASSERT_EQ(::lchown(p.c_str(), otherUser, otherUser), 0);
    }
    if (c.old) {
      const struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    expected += c.removed;
  }
  EXPECT_EQ(removeStaleTemporaries(folder.string()), expected);
  for (const auto& c : cases) {
    if (!c.ours && ::geteuid() != 0) continue;
    EXPECT_EQ(fs::exists(fs::symlink_status(folder / c.name)), !c.removed) << c.name;
  }
  EXPECT_EQ(readAll(victim), "the user's own file");
}
