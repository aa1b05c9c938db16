// Reading and writing the learner's text files: one result per file, in order, going on after a failure.
#include <limits.h>
#include <stdlib.h>

#include <set>

#include "files/atomic_write.h"
#include "files/content_hash.h"
#include "files/folder_stamp.h"
#include "files/path_parts.h"
#include "files/stale_temporaries.h"
#include "files/text_encode.h"
#include "files/text_read.h"
#include "files/text_style.h"
#include "files/write_checks.h"
#include "kinds/kinds.h"
#include "main/commands/dispatcher.h"
#include "preview/pictures.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

using ojson = nlohmann::ordered_json;

ojson read_entry(const std::string& path, const std::string& name, const std::optional<std::string>& error) {
  ojson entry;
  entry["path"] = path;
  entry["name"] = name;
  entry["text"] = nullptr;
  entry["error"] = error ? ojson(*error) : ojson(nullptr);
  entry["style"] = nullptr;
  entry["onDisk"] = nullptr;
  return entry;
}

// What the page hands back with its next write of the file, so that a file
// another program changed meanwhile is never written over unasked.
ojson on_disk(std::string_view bytes) {
  ojson record;
  record["size"] = bytes.size();
  record["hash"] = content_hash(bytes);
  return record;
}

// "changed_on_disk" when the file is there and no longer holds the bytes the
// page last read or wrote; a file that is gone is written again.
std::optional<std::string> changed_since(const std::string& path, const nlohmann::json& last) {
  if (!exists_no_follow(path)) return std::nullopt;
  auto still = check_unchanged(path, last.at("size").get<uint64_t>(), last.at("hash").get<std::string>());
  if (!still && still.error() == CHANGED_ON_DISK) return std::string(CHANGED_ON_DISK);
  return std::nullopt;
}

std::string name_of(std::string_view path) { return std::string(file_name_of(path).value_or("")); }

FileResult<std::string> picture_file(const std::string& path) {
  const auto bytes = picture_bytes(name_of(path));
  if (!bytes) return FileResult<std::string>::fail(CANNOT_WRITE);
  return std::string(*bytes);
}

ojson read_one(const std::string& sent) {
  // A NUL would cut the path short at the system call: another file.
  if (sent.find('\0') != std::string::npos) return read_entry(sent, name_of(sent), std::string(CANNOT_READ));
  char* real = ::realpath(sent.c_str(), nullptr);
  if (!real) return read_entry(sent, name_of(sent), std::string(CANNOT_READ));
  const std::string path = real;
  ::free(real);
  // A name the page cannot hold exactly would be saved as another file.
  if (!is_valid_utf8(path)) {
    const std::string shown = to_valid_utf8(path);
    return read_entry(shown, name_of(shown), std::string(CANNOT_READ));
  }
  const std::string name = name_of(path);
  const auto bytes = read_regular_file(path, MAX_TEXT_FILE_BYTES);
  if (!bytes) return read_entry(path, name, bytes.error());
  auto decoded = decode_text(*bytes);
  if (!decoded) return read_entry(path, name, decoded.error());
  const TextStyle style =
      sniff_text_style(decoded->text, decoded->bom, decoded->encoding, kind_for_path(name) != nullptr);
  ojson entry = read_entry(path, name, std::nullopt);
  entry["text"] = std::move(decoded.value().text);
  entry["style"] = text_style_json(style);
  entry["onDisk"] = on_disk(*bytes);
  return entry;
}

ojson write_one(const nlohmann::json& file) {
  const std::string path = file.at("path");
  const auto& text = file.at("text").get_ref<const std::string&>();
  const bool bom = file.value("bom", false);
  const std::string encoding = file.value("encoding", std::string());
  const std::string eol = file.value("eol", std::string());
  const bool must_not_exist = file.value("mustNotExist", false);

  const auto last = file.find("onDisk");
  const bool checked = last != file.end() && !last->is_null();

  std::optional<std::string> error;
  // A built-in picture that a Help example brings along: its bytes by the file's name.
  const auto bytes = file.value("picture", false) ? picture_file(path) : encode_text(text, bom, encoding, eol);
  if (!bytes) error = bytes.error();
  if (!error && checked) error = changed_since(path, *last);
  if (!error) error = write_file_atomic(path, *bytes, must_not_exist);
  // Trying again cannot help here; the learner is told why, and offered a copy elsewhere.
  if (error == CANNOT_WRITE && refuses_writing(path)) error = std::string(READ_ONLY);

  ojson entry;
  entry["path"] = path;
  entry["ok"] = !error;
  entry["error"] = error ? ojson(*error) : ojson(nullptr);
  entry["onDisk"] = error ? ojson(nullptr) : on_disk(*bytes);
  return entry;
}

// The stamps asked along with the files, as folder_stamp answers each.
ojson stamps_of(const nlohmann::json& asks) {
  auto stamps = ojson::array();
  for (const auto& ask : asks) {
    std::vector<std::string> files;
    if (const auto it = ask.find("files"); it != ask.end() && it->is_array()) files = it->get<std::vector<std::string>>();
    stamps.push_back(folder_stamp(ask.at("folder").get<std::string>(), files));
  }
  return stamps;
}

const nlohmann::json* stamp_asks(const nlohmann::json& args) {
  const auto it = args.find("stamps");
  return it != args.end() && it->is_array() ? &*it : nullptr;
}

// With stamps asked, the reply holds the files' entries and the stamps.
ojson with_stamps(ojson files, ojson stamps) {
  ojson reply;
  reply["files"] = std::move(files);
  reply["stamps"] = std::move(stamps);
  return reply;
}

}  // namespace

void add_files_bodies(BodyMap& bodies) {
  // Stamps are taken before the files are read: a change on disk while the
  // files are read then shows as a change at the next look.
  bodies["read_files"] = [](AppHandle&, const nlohmann::json& args) {
    const auto* asks = stamp_asks(args);
    auto stamps = asks ? stamps_of(*asks) : ojson();
    auto results = ojson::array();
    for (const auto& path : args.at("paths")) results.push_back(read_one(path.get<std::string>()));
    if (!asks) return CommandResult::of(std::move(results));
    return CommandResult::of(with_stamps(std::move(results), std::move(stamps)));
  };
  // Stamps are taken after the files are written, so the page's own writes
  // are not taken for changes made outside.
  bodies["write_files"] = [](AppHandle&, const nlohmann::json& args) {
    auto results = ojson::array();
    std::set<std::string> saved_folders;
    for (const auto& file : args.at("files")) {
      results.push_back(write_one(file));
      if (results.back()["ok"].get<bool>())
        if (const auto parts = split_path(file.at("path").get_ref<const std::string&>())) saved_folders.insert(parts->folder);
    }
    // A write killed midway in an earlier run left its temporary; this save clears it away.
    for (const auto& folder : saved_folders) (void)remove_stale_temporaries(folder);
    const auto* asks = stamp_asks(args);
    if (!asks) return CommandResult::of(std::move(results));
    return CommandResult::of(with_stamps(std::move(results), stamps_of(*asks)));
  };
}

}  // namespace trelvik
