// The native end of the page's error hook: the command log_error.
#include "main/shell/error_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "main/shell/app_folders.h"

namespace trelvik {

std::string_view error_record_head(std::string_view text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A character starts at every byte that is not a continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == ERROR_RECORD_CHARS)
      return text.substr(0, i);
  }
  return text;
}

void append_error_record(const std::string& folder, std::string_view text) {
  if (make_folders(folder)) return;
  const std::string path = folder + "/errors.log";
  struct stat st{};
  // A size that cannot be read is, as a rule, a file not made yet.
  if (::stat(path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) > ERROR_LOG_LIMIT) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return;
  // One write per record, so records arriving together never interleave.
  std::string record(error_record_head(text));
  record += '\n';
  const char* at = record.data();
  size_t left = record.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
}

void log_native_error(const std::string& what) {
  if (const auto folder = log_dir()) append_error_record(*folder, "native: " + what);
}

void add_error_log_bodies(BodyMap& bodies) {
  bodies["log_error"] = [](AppHandle&, const nlohmann::json& args) {
    if (const auto folder = log_dir()) append_error_record(*folder, args.at("text").get_ref<const std::string&>());
    return CommandResult::of(nullptr);
  };
}

}  // namespace trelvik
