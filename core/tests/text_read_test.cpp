// Reading one text file: the size limit and what is not a regular file.
#include "files/text_read.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "temp_folder.h"

namespace {

using trelvik::read_text_file;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Letters, since zero bytes would be "not_text".
void make_sized(const std::string& path, uint64_t size) { put(path, std::string(size, 'a')); }

TEST(ReadTextFile, LimitIsFiveMebibytes) {
  TempFolder dir;
  make_sized(dir / "exact.txt", trelvik::MAX_TEXT_FILE_BYTES);
  make_sized(dir / "over.txt", trelvik::MAX_TEXT_FILE_BYTES + 1);
  const auto exact = read_text_file(dir / "exact.txt");
  ASSERT_TRUE(exact.ok());
  EXPECT_EQ(exact->text.size(), trelvik::MAX_TEXT_FILE_BYTES);
  EXPECT_EQ(read_text_file(dir / "over.txt").error(), "too_big");
}

TEST(ReadTextFile, WhatCannotBeRead) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder");
  put(dir / "page.html", "<p>hi</p>");
  ::symlink((dir / "folder").c_str(), (dir / "folder-link").c_str());
  ::symlink((dir / "page.html").c_str(), (dir / "page-link.html").c_str());
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  put(dir / "zero.txt", std::string("a\0b", 3));

  const struct {
    std::string path;
    const char* error;
  } cases[] = {
      {dir / "folder", "cannot_read"},
      {dir / "folder-link", "cannot_read"},
      {dir / "missing.html", "cannot_read"},
      {dir / "pipe", "cannot_read"},  // never waits for a writer
      {"/dev/null", "cannot_read"},
      {dir / "page.html" + std::string(1, '\0') + "x", "cannot_read"},
      {dir / "zero.txt", "not_text"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_text_file(c.path).error(), c.error) << c.path;
  const auto linked = read_text_file(dir / "page-link.html");
  ASSERT_TRUE(linked.ok());
  EXPECT_EQ(linked->text, "<p>hi</p>");
}

TEST(ReadRegularFile, SizeLimitOnTheOpenedFile) {
  TempFolder dir;
  put(dir / "a.txt", "0123456789");
  EXPECT_EQ(trelvik::read_regular_file(dir / "a.txt", 10).value(), "0123456789");
  EXPECT_EQ(trelvik::read_regular_file(dir / "a.txt", 9).error(), "too_big");
  EXPECT_EQ(trelvik::read_regular_file(dir / "a.txt", UINT64_MAX).value(), "0123456789");
}

// A file that grows after fstat looks, to the read, like a pipe that holds
// more than its size said: the read must stop one byte past the limit.
TEST(ReadAtMost, ReadsNoMoreThanOnePastTheLimit) {
  const struct {
    size_t written;
    uint64_t size_hint;
    uint64_t limit;
    const char* error;  // nullptr: the bytes come back
    int left;           // bytes still unread in the pipe
  } cases[] = {
      {10, 0, 10, nullptr, 0},
      {110, 0, 10, "too_big", 99},
      {110, 10, 10, "too_big", 99},
      {60000, 5, 20000, "too_big", 39999},
  };
  for (const auto& c : cases) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string bytes(c.written, 'a');
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    const auto got = trelvik::read_at_most(ends[0], c.size_hint, c.limit);
    if (c.error)
      EXPECT_EQ(got.error(), c.error) << c.written;
    else
      EXPECT_EQ(got.value(), bytes);
    int left = -1;
    ::ioctl(ends[0], FIONREAD, &left);
    EXPECT_EQ(left, c.left) << c.written;
    ::close(ends[0]);
  }
}

}  // namespace
