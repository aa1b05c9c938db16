// Write targets, unchanged files and one-file tests.
#include "files/write_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "files/atomic_write.h"
#include "files/content_hash.h"
#include "temp_folder.h"

namespace {

using trelvik_test::put;
using trelvik_test::TempFolder;

// Exercises the checks around writing a file: whether the user may write there, whether a path is
// an allowed target, whether the content on disk is still the expected one, and whether two paths
// name one file. The tests build real files, links and modes in a TempFolder. Paths that are
// compared with a resolved answer go through real() first, since the temp path may itself contain
// a symlink.
std::string real(const std::string& p) { return std::filesystem::canonical(p).string(); }

// Root may write anywhere, so the check runs in a child that has become
// another user, as a learner is; its exit code names the first step that failed.
int as_learner(const std::function<int()>& body) {
  // The body's result travels as an exit status, so it must fit 0 to 255 and stay clear of 90,
  // which means the change of user failed. -1 means that fork or waitpid failed or the child did
  // not exit normally.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group changes first, because after setuid the process no longer has the right to change
    // it. A run that is not root keeps its own user.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(RefusesWriting, AFolderOrFileTheLearnerMayNotWrite) {
  TempFolder dir;
  // mkdtemp creates the folder with mode 0700, so it is opened up here; otherwise the child's user
  // could not reach anything inside.
  const std::string d = real(dir.path());
  ::chmod(d.c_str(), 0777);
  // The files are made before the modes are set, since a run without root could not create one in
  // a folder of mode 0555.
  for (const char* folder : {"/open", "/locked", "/open-file"}) std::filesystem::create_directory(d + folder);
  put(d + "/locked/index.html", "x");
  put(d + "/open-file/index.html", "x");
  put(d + "/open/index.html", "x");
  ::chmod((d + "/open").c_str(), 0777);
  ::chmod((d + "/open/index.html").c_str(), 0666);
  ::chmod((d + "/open-file").c_str(), 0777);
  ::chmod((d + "/open-file/index.html").c_str(), 0444);
  ::chmod((d + "/locked").c_str(), 0555);
  // Failed expectations inside the child would not reach the parent's test result, hence the step
  // numbers. Step 5 wants a refusal although the folder is writable, so the file's own mode counts
  // too.
  const int step = as_learner([&] {
    if (trelvik::write_file_atomic(d + "/locked/index.html", "y", false) != trelvik::CANNOT_WRITE) return 1;
    if (!trelvik::refuses_writing(d + "/locked/index.html")) return 2;
    if (!trelvik::refuses_writing(d + "/locked/new.html")) return 3;
    if (trelvik::refuses_writing(d + "/open/index.html") || trelvik::refuses_writing(d + "/open/new.html")) return 4;
    if (!trelvik::refuses_writing(d + "/open-file/index.html")) return 5;
    return 0;
  });
  ::chmod((d + "/locked").c_str(), 0755);
  // The folder's mode is back at 0755 by now, because TempFolder restores rights only on its top
  // folder before removing the tree.
  EXPECT_EQ(step, 0);
}

TEST(CheckWriteTarget, Cases) {
  TempFolder dir;
  const std::string root = real(dir / "") + "/site";
  std::filesystem::create_directories(root + "/css");
  // "sitex" begins with the same letters as "site", so comparing bare string prefixes would
  // wrongly accept it.
  std::filesystem::create_directories(real(dir.path()) + "/sitex");
  put(root + "/index.html", "x");
  put(root + "/css/a.css", "x");
  put(real(dir.path()) + "/sitex/b.html", "x");
  put(root + "/locked.html", "x");
  ::chmod((root + "/locked.html").c_str(), 0444);
  ::symlink((root + "/index.html").c_str(), (root + "/link.html").c_str());
  ::symlink((root + "/css").c_str(), (root + "/styles").c_str());

  const std::vector<std::string> roots = {root};
  // A link in the middle of a path is followed and the answer names the real file, while a link as
  // the last part is refused even when it points inside the root.
  const struct {
    std::string path;
    const char* error;  // nullptr: allowed, and the answer is `resolved`
    std::string resolved = {};
  } cases[] = {
      {root + "/index.html", nullptr, root + "/index.html"},
      {root + "/styles/a.css", nullptr, root + "/css/a.css"},
      {root + "/css/../index.html", nullptr, root + "/index.html"},
      {root + "/link.html", "cannot_write"},
      {root + "/css", "cannot_write"},
      {root + "/missing.html", "cannot_write"},
      {root + "/gone/index.html", "cannot_write"},
      {real(dir.path()) + "/sitex/b.html", "cannot_write"},
      {"index.html", "cannot_write"},
      {"/", "cannot_write"},
      {root + "/locked.html", "read_only"},
  };
  for (const auto& c : cases) {
    const auto r = trelvik::check_write_target(c.path, roots);
    if (c.error) {
      ASSERT_FALSE(r.ok()) << c.path;
      EXPECT_EQ(r.error(), c.error) << c.path;
    } else {
      ASSERT_TRUE(r.ok()) << c.path << ": " << r.error();
      EXPECT_EQ(*r, c.resolved);
    }
  }
}

TEST(CheckUnchanged, SizeAndHash) {
  TempFolder dir;
  put(dir / "a.html", "<p>one</p>");
  const std::string hash = trelvik::content_hash("<p>one</p>");
  EXPECT_EQ(trelvik::check_unchanged(dir / "a.html", 10, hash).value(), "<p>one</p>");
  EXPECT_EQ(trelvik::check_unchanged(dir / "a.html", 9, hash).error(), "changed_on_disk");
  EXPECT_EQ(trelvik::check_unchanged(dir / "a.html", 11, hash).error(), "changed_on_disk");
  // The new text is also 10 bytes long, so only the hash can tell the difference.
  put(dir / "a.html", "<p>two</p>");
  EXPECT_EQ(trelvik::check_unchanged(dir / "a.html", 10, hash).error(), "changed_on_disk");
  EXPECT_EQ(trelvik::check_unchanged(dir / "missing.html", 10, hash).error(), "cannot_write");
}

TEST(SameFile, LinksAndPaths) {
  TempFolder dir;
  put(dir / "a", "x");
  // Same content as "a", so equal bytes alone must not count as the same file.
  put(dir / "b", "x");
  ::link((dir / "a").c_str(), (dir / "hard").c_str());
  ::symlink((dir / "a").c_str(), (dir / "soft").c_str());
  EXPECT_TRUE(trelvik::same_file(dir / "a", dir / "a"));
  EXPECT_TRUE(trelvik::same_file(dir / "a", dir / "./a"));
  EXPECT_TRUE(trelvik::same_file(dir / "a", dir / "hard"));
  EXPECT_FALSE(trelvik::same_file(dir / "a", dir / "soft"));  // the link itself is another file
  EXPECT_FALSE(trelvik::same_file(dir / "a", dir / "b"));
  EXPECT_FALSE(trelvik::same_file(dir / "a", dir / "missing"));
}

}  // namespace
