// Folders are opened with O_NOFOLLOW and files are checked against what the
// walk saw, so a link or another file swapped in mid-copy is never followed.
#include "project/folder_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/regular_open.h"
#include "project/folder_paths.h"

namespace trelvik {
namespace {

constexpr size_t COPY_CHUNK = 1 << 20;

std::string under(const std::string& root, const std::string& relative) {
  // The walk names the source folder itself "". Joining that would leave a trailing slash, so the
  // root is returned as it is.
  return relative.empty() ? root : join_path(root, relative);
}

// The entry names of one folder, opened without following a link; none on any failure.
std::optional<std::vector<std::string>> list_names(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    // fdopendir takes over the descriptor only when it succeeds, and closedir then closes it. On
    // failure it is still ours and has to be closed here.
    return std::nullopt;
  }
  std::vector<std::string> names;
  bool failed = false;
  while (true) {
    // readdir returns null both at the end and on an error. Only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      failed = errno != 0;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  // A listing cut short by an error is dropped whole, since a partial one would make a copy that
  // lacks files without saying so.
  if (failed) return std::nullopt;
  // readdir gives names in no fixed order; sorting makes the walk, and so the copy list,
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Errors that say this way of copying does not work for this pair of files, so another may.
// Others, such as a full disk, end the copy at once.
bool is_unsupported(int error) {
  return error == EOPNOTSUPP || error == ENOTTY || error == EXDEV || error == EINVAL || error == ENOSYS ||
         error == EBADF || error == EPERM;
}

bool read_write_copy(int from_fd, int to_fd) {
  std::string buffer(COPY_CHUNK, '\0');
  while (true) {
    const ssize_t n = ::read(from_fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // write may take less than it was given: if 600 of 1000 bytes go out, the next round starts at
    // 600 and offers 400.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to_fd, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
  }
}

// Nothing copied yet when it gives up for an unsupported pair, so the next way can start from 0.
enum class Ranged { done, unsupported, failed };
Ranged range_copy(int from_fd, int to_fd) {
  bool copied_any = false;
  while (true) {
    // With null offsets the call moves both descriptors' own positions, so each round goes on
    // where the last one ended. One round asks for at most 64 MiB.
    const ssize_t n = ::copy_file_range(from_fd, nullptr, to_fd, nullptr, COPY_CHUNK * 64, 0);
    if (n < 0 && errno == EINTR) continue;
    // Once bytes have been copied, even an error from the unsupported list counts as a failure.
    if (n < 0) return !copied_any && is_unsupported(errno) ? Ranged::unsupported : Ranged::failed;
    if (n == 0) return Ranged::done;
    copied_any = true;
  }
}

bool copy_one(const std::string& from, const std::string& to, const CopyFile& file, ProjectRollback& rollback) {
  auto source = open_regular_file(from, OpenRule{Access::read, Links::refuse});
  // Device and inode together identify a file, so a different file now under the same name stops
  // the copy.
  if (!source || source->st.st_dev != file.device || source->st.st_ino != file.inode) return false;
  // O_EXCL makes this fail when the name is already taken, so nothing is overwritten. Mode 0600
  // keeps other users out until the source's bits are set after the contents.
  const int to_fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (to_fd < 0) return false;
  // Only now is the file ours: a file someone else put there first is never removed.
  rollback.files.push_back(to);
  UniqueFd target(to_fd);
  // The bits are set with fchmod because the umask does not reduce them. close is called by hand
  // since some file systems report a failed write only there, and release gives up the descriptor
  // first.
  return copy_file_contents(source->fd.get(), target.get()) &&
         ::fchmod(target.get(), source->st.st_mode & 07777) == 0 && ::close(target.release()) == 0;
}

}  // namespace

bool copy_file_contents(int from_fd, int to_fd) {
  // The ways are tried from cheapest to dearest, and only an unsupported one leads on to the next;
  // a real failure is returned.
  if (::ioctl(to_fd, FICLONE, from_fd) == 0) return true;
  if (!is_unsupported(errno)) return false;
  switch (range_copy(from_fd, to_fd)) {
    case Ranged::done: return true;
    case Ranged::failed: return false;
    case Ranged::unsupported: break;
  }
  return read_write_copy(from_fd, to_fd);
}

FileResult<CopyList> list_folder_copy(const std::string& source) {
  CopyList list;
  uint64_t total = 0;
  // The walk keeps its own stack of paths relative to the source, so deep nesting does not deepen
  // the call stack. "" stands for the source.
  std::vector<std::string> stack = {""};
  while (!stack.empty()) {
    const std::string relative = std::move(stack.back());
    stack.pop_back();
    const std::string folder = under(source, relative);
    const auto names = list_names(folder);
    if (!names) return FileResult<CopyList>::fail(CANNOT_WRITE);
    for (const auto& name : *names) {
      if (name.front() == '.') continue;
      struct stat st;
      if (::lstat(join_path(folder, name).c_str(), &st) != 0) return FileResult<CopyList>::fail(CANNOT_WRITE);
      const std::string child = relative.empty() ? name : join_path(relative, name);
      if (S_ISDIR(st.st_mode)) {
        // A folder is listed while its parent is being read, so it comes before its own children.
        // copy_folder_files needs that order, as mkdir makes one level at a time.
        list.folders.push_back(child);
        stack.push_back(child);
      } else if (S_ISREG(st.st_mode)) {
        total += static_cast<uint64_t>(st.st_size);
        list.files.push_back({child, st.st_dev, st.st_ino});
        // Tested after each file, so the walk of a huge tree stops at the 501st file. Exactly 500
        // files, or exactly the byte limit, still pass.
        if (list.files.size() > MAX_COPY_FILES || total > MAX_COPY_BYTES) return FileResult<CopyList>::fail(TOO_BIG);
      }
    }
  }
  return list;
}

bool copy_folder_files(const std::string& source, const std::string& target, const CopyList& list,
                       ProjectRollback& rollback) {
  for (const auto& folder : list.folders) {
    const std::string made = join_path(target, folder);
    // The list does not name the source itself, so the target folder must exist before this loop.
    // A folder that is already there makes mkdir fail, and it never enters the rollback.
    if (::mkdir(made.c_str(), 0777) != 0) return false;
    rollback.folders.push_back(made);
  }
  for (const auto& file : list.files)
    if (!copy_one(join_path(source, file.relative), join_path(target, file.relative), file, rollback)) return false;
  return true;
}

}  // namespace trelvik
