// Reading and writing the learner's text files: one result per file, in order, going on after a failure.
#include <limits.h>
#include <stdlib.h>

#include "files/atomic_write.h"
#include "files/path_parts.h"
#include "files/text_encode.h"
#include "files/text_read.h"
#include "files/text_style.h"
#include "kinds/kinds.h"
#include "main/commands/dispatcher.h"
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
  return entry;
}

std::string name_of(std::string_view path) { return std::string(file_name_of(path).value_or("")); }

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
  auto decoded = read_text_file(path);
  if (!decoded) return read_entry(path, name, decoded.error());
  const TextStyle style =
      sniff_text_style(decoded->text, decoded->bom, decoded->encoding, kind_for_path(name) != nullptr);
  ojson entry = read_entry(path, name, std::nullopt);
  entry["text"] = std::move(decoded.value().text);
  entry["style"] = text_style_json(style);
  return entry;
}

ojson write_one(const nlohmann::json& file) {
  const std::string path = file.at("path");
  const auto& text = file.at("text").get_ref<const std::string&>();
  const bool bom = file.value("bom", false);
  const std::string encoding = file.value("encoding", std::string());
  const std::string eol = file.value("eol", std::string());
  const bool must_not_exist = file.value("mustNotExist", false);

  std::optional<std::string> error;
  const auto bytes = encode_text(text, bom, encoding, eol);
  if (!bytes)
    error = bytes.error();
  else
    error = write_file_atomic(path, *bytes, must_not_exist);

  ojson entry;
  entry["path"] = path;
  entry["ok"] = !error;
  entry["error"] = error ? ojson(*error) : ojson(nullptr);
  return entry;
}

}  // namespace

void add_files_bodies(BodyMap& bodies) {
  bodies["read_files"] = [](AppHandle&, const nlohmann::json& args) {
    auto results = ojson::array();
    for (const auto& path : args.at("paths")) results.push_back(read_one(path.get<std::string>()));
    return CommandResult::of(std::move(results));
  };
  bodies["write_files"] = [](AppHandle&, const nlohmann::json& args) {
    auto results = ojson::array();
    for (const auto& file : args.at("files")) results.push_back(write_one(file));
    return CommandResult::of(std::move(results));
  };
}

}  // namespace trelvik
