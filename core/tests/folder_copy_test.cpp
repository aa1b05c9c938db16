// The file copy's last road: a source that can be neither cloned nor range-copied is read and written.
#include "project/folder_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "temp_folder.h"

namespace {

// Drives copy_file_contents with two kinds of source descriptor, a pipe and a regular file, and
// reads the written file back to compare it with the bytes sent. The tests open both descriptors
// and close them afterwards.
TEST(FolderCopy, FallsBackToReadAndWrite) {
  trelvik_test::TempFolder dir;
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const std::string bytes = "through a pipe, which has no extents to share";
  // The text fits in the pipe's buffer, so this write does not block though nothing reads yet.
  // Closing the write end before the copy lets its reads reach end of file.
  ASSERT_EQ(::write(pipe_fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(pipe_fds[1]);
  const int to = ::open((dir / "copy").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(to, 0);
  EXPECT_TRUE(trelvik::copy_file_contents(pipe_fds[0], to));
  ::close(to);
  ::close(pipe_fds[0]);
  EXPECT_EQ(trelvik_test::get(dir / "copy"), bytes);
}

TEST(FolderCopy, CopiesAFileWhole) {
  trelvik_test::TempFolder dir;
  std::string bytes;
  // Since 7 is odd, i * 7 runs through all 256 byte values, NUL first, so the bytes cannot be
  // handled as a C string.
  for (int i = 0; i < 300'000; ++i) bytes += static_cast<char>(i * 7);
  trelvik_test::put(dir / "from", bytes);
  const int from = ::open((dir / "from").c_str(), O_RDONLY);
  const int to = ::open((dir / "to").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  EXPECT_TRUE(trelvik::copy_file_contents(from, to));
  ::close(from);
  ::close(to);
  EXPECT_EQ(trelvik_test::get(dir / "to"), bytes);
}

}  // namespace
