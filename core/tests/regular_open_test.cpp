// The shared open of outside files: what it opens, what it refuses, and that it never waits.
#include "files/regular_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "temp_folder.h"

namespace {

using trelvik::Access;
using trelvik::Links;
using trelvik::open_regular_file;
using trelvik::OpenRule;
using trelvik_test::get;
using trelvik_test::put;
using trelvik_test::TempFolder;

TEST(OpenRegularFile, OpensOnlyRegularFilesAndNeverWaits) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder");
  put(dir / "page.html", "<p>hi</p>");
  ::symlink((dir / "page.html").c_str(), (dir / "link.html").c_str());
  ::symlink((dir / "folder").c_str(), (dir / "folder-link").c_str());
  // Nobody holds the other end, so an ordinary blocking open of this pipe would hang the test.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

  // The default rule reads and follows links, as the link.html rows show.
  const OpenRule read{}, read_no_links{Access::read, Links::refuse}, append{Access::append, Links::follow},
      append_no_links{Access::append, Links::refuse}, replace{Access::replace, Links::follow},
      replace_no_links{Access::replace, Links::refuse};
  // Some refusals come from the system's open and some after it. A folder can be opened for
  // reading and is then refused with EINVAL, while opening it for writing fails with EISDIR. The
  // last row holds a NUL byte: passed on as a C string it would end there and open page.html, so
  // it has to be refused.
  const struct {
    std::string path;
    OpenRule rule;
    bool opens;
    int error;
  } cases[] = {
      {dir / "page.html", read, true, 0},
      {dir / "link.html", read, true, 0},
      {dir / "link.html", read_no_links, false, ELOOP},
      {dir / "link.html", append_no_links, false, ELOOP},
      {dir / "folder", read, false, EINVAL},
      {dir / "folder-link", read, false, EINVAL},
      {dir / "folder", append, false, EISDIR},
      {dir / "pipe", read, false, EINVAL},    // opened without a writer, then refused
      {dir / "pipe", append, false, ENXIO},   // no reader: the open fails at once
      {dir / "pipe", replace, false, ENXIO},
      {dir / "link.html", replace_no_links, false, ELOOP},
      {"/dev/null", replace, false, EINVAL},
      {"/dev/null", read, false, EINVAL},
      {"/dev/null", append, false, EINVAL},
      {dir / "missing.html", read, false, ENOENT},
      {dir / "page.html" + std::string(1, '\0') + "x", read, false, EINVAL},
  };
  for (const auto& c : cases) {
    // Cleared so that an earlier row's error cannot pass for this one's.
    errno = 0;
    const auto file = open_regular_file(c.path, c.rule);
    // Read straight after the open, before another call can change it. After a success errno means
    // nothing, so 0 stands in.
    const int error = file ? 0 : errno;
    EXPECT_EQ(file.has_value(), c.opens) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
}

TEST(OpenRegularFile, AppendAddsAndReplaceStartsOver) {
  TempFolder dir;
  const struct {
    Access access;
    const char* name;
    bool there;
    const char* after;
  } cases[] = {
      {Access::append, "log", true, "one\ntwo\n"},
      {Access::append, "new-log", false, "two\n"},
      {Access::replace, "page", true, "two\n"},
      {Access::replace, "new-page", false, "two\n"},
  };
  for (const auto& c : cases) {
    if (c.there) put(dir / c.name, "one\n");
    auto file = open_regular_file(dir / c.name, {c.access, Links::refuse});
    ASSERT_TRUE(file) << c.name;
    ASSERT_EQ(::write(file->fd.get(), "two\n", 4), 4);
    // The descriptor is still open here; write has no buffer of its own, so the bytes can be read
    // back already.
    EXPECT_EQ(get(dir / c.name), c.after) << c.name;
  }
}

TEST(OpenRegularFile, RelativeNamesAreTakenFromTheGivenFolder) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "inner");
  put(dir / "inner/a.txt", "inner");
  // Must stay open until the call below has used it; it closes itself at the end of the test.
  const trelvik::UniqueFd folder(::open((dir / "inner").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(folder);
  // a.txt lies in inner and not in the test's working folder, so the open succeeds only if the
  // name is taken from the descriptor.
  const auto file = open_regular_file("a.txt", {Access::read, Links::refuse, folder.get()});
  ASSERT_TRUE(file);
  // The file's status comes back with it: "inner" is 5 bytes.
  EXPECT_EQ(file->st.st_size, 5);
}

}  // namespace
