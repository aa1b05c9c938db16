// The native end of the page's error hook: the command log_error.
#include "main/shell/error_log.h"

#include "files/regular_open.h"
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
  // Never waits on a pipe put in its place, and writes only to a regular file.
  const auto log = open_regular_file(folder + "/errors.log", {Access::append, Links::follow});
  if (!log || static_cast<uint64_t>(log->st.st_size) > ERROR_LOG_LIMIT) return;
  // One write per record, so records arriving together never interleave.
  std::string record(error_record_head(text));
  record += '\n';
  (void)write_all(log->fd.get(), record);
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
