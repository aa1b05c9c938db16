// Reading the content documents into stores; a bad built-in document names itself in the error.
#include "content/content_stores.h"

#include <cerrno>
#include <cstring>

#include "files/text_read.h"
#include "text/json_mismatch.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// The system's words for why templates.json could not be read.
std::string read_failure(const std::string& code, int err) {
  if (code == TOO_BIG) return "bigger than " + std::to_string(MAX_TEMPLATES_BYTES / (1024 * 1024)) + " MiB";
  if (err != 0) return std::strerror(err);
  return "not a regular file";
}

Built<json> parse_tree(std::string_view doc, const char* path) {
  try {
    return {json::parse(doc), {}};
  } catch (const json::exception& e) {
    return {std::nullopt, std::string(path) + ": " + json_error_text(e)};
  }
}

}  // namespace

Built<std::vector<Sample>> load_samples(std::string_view samples_doc, const std::string& gallery_dir,
                                         std::ostream& warn) {
  auto built_in = read_samples(samples_doc);
  if (auto* bad = std::get_if<std::string>(&built_in)) return {std::nullopt, "content/samples.json: " + *bad};
  auto samples = std::get<std::vector<Sample>>(std::move(built_in));
  if (gallery_dir.empty()) {
    warn << "Trelvik: no gallery folder, so no templates\n";
    return {std::move(samples), {}};
  }
  const std::string path = gallery_dir + "/templates.json";
  errno = 0;  // the reader keeps errno from the call that failed
  auto bytes = read_regular_file(path, MAX_TEMPLATES_BYTES);
  if (!bytes) {
    warn << path << ": " << read_failure(bytes.error(), errno) << "\n";
    return {std::move(samples), {}};
  }
  if (!is_valid_utf8(bytes.value())) {
    warn << path << ": stream did not contain valid UTF-8\n";
    return {std::move(samples), {}};
  }
  auto templates = read_samples(bytes.value());
  if (auto* bad = std::get_if<std::string>(&templates)) {
    warn << path << ": " << *bad << "\n";
    return {std::move(samples), {}};
  }
  for (auto& t : std::get<std::vector<Sample>>(templates)) samples.push_back(std::move(t));
  return {std::move(samples), {}};
}

Built<Starters> load_starters(std::string_view starters_doc) {
  auto read = read_starters(starters_doc);
  if (auto* bad = std::get_if<std::string>(&read)) return {std::nullopt, "content/starters.json: " + *bad};
  return {std::get<Starters>(std::move(read)), {}};
}

Built<json> load_help(const HelpDocuments& docs) {
  auto base = parse_tree(docs.help, "content/help.json");
  if (!base.value) return base;
  const std::pair<std::string_view, const char*> more[] = {{docs.design, "content/help-design.json"},
                                                           {docs.effects, "content/help-effects.json"}};
  for (const auto& [doc, path] : more) {
    auto extra = parse_tree(doc, path);
    if (!extra.value) return extra;
    json& root = *base.value;
    const auto topics = root.is_object() ? root.find("topics") : root.end();
    const auto added = extra.value->is_object() ? extra.value->find("topics") : extra.value->end();
    if (topics == root.end() || !topics->is_array() || added == extra.value->end() || !added->is_array()) continue;
    for (auto& topic : *added) topics->push_back(std::move(topic));
  }
  return base;
}

}  // namespace trelvik
