// Reading the content documents into stores; a bad built-in document names itself in the error.
#include "content/content_stores.h"

#include <cerrno>
#include <cstring>

#include "files/regular_open.h"
#include "files/text_read.h"
#include "text/json_mismatch.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// The whole file, or the system's words for why it could not be read.
std::variant<std::string, std::string> read_templates(const std::string& path) {
  using R = std::variant<std::string, std::string>;
  const auto file = open_regular_file(path);
  // Both sides are strings, so the index tells them apart: 0 is the content, 1 the reason. errno
  // has to be read before another call can change it.
  if (!file) return R(std::in_place_index<1>, errno == EINVAL ? "not a regular file" : std::strerror(errno));
  auto bytes = read_at_most(file->fd.get(), static_cast<uint64_t>(file->st.st_size), MAX_TEMPLATES_BYTES);
  // Tested before the general failure, because the size limit is not a system error and errno
  // would not describe it.
  if (!bytes && bytes.error() == TOO_BIG)
    return R(std::in_place_index<1>, "bigger than " + std::to_string(MAX_TEMPLATES_BYTES / (1024 * 1024)) + " MiB");
  if (!bytes) return R(std::in_place_index<1>, std::strerror(errno));
  return R(std::in_place_index<0>, std::move(bytes.value()));
}

// The path is not opened; it only names the document in the message.
Built<json> parse_tree(std::string_view doc, const char* path) {
  try {
    return {json::parse(doc), {}};
  } catch (const json::exception& e) {
    return {std::nullopt, std::string(path) + ": " + json_error_text(e)};
  }
}

}  // namespace

// The two sources fail differently: a fault in the built-in document leaves no value, while
// trouble with the gallery only warns and keeps the built-in samples.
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
  // Each warning goes out as one whole line in one write, never in pieces that
  // the process's end could cut.
  const auto bytes = read_templates(path);
  if (bytes.index() == 1) {
    warn << (path + ": " + std::get<1>(bytes) + "\n");
    return {std::move(samples), {}};
  }
  const std::string& text = std::get<0>(bytes);
  if (!is_valid_utf8(text)) {
    warn << (path + ": stream did not contain valid UTF-8\n");
    return {std::move(samples), {}};
  }
  auto templates = read_samples(text);
  // One bad record drops all the templates, since read_samples returns either the full list or a
  // message.
  if (auto* bad = std::get_if<std::string>(&templates)) {
    warn << (path + ": " + *bad + "\n");
    return {std::move(samples), {}};
  }
  // Templates go after the built-in samples, so where ids are equal a first-match search such as
  // open_sample_reply finds the built-in one.
  for (auto& t : std::get<std::vector<Sample>>(templates)) samples.push_back(std::move(t));
  return {std::move(samples), {}};
}

Built<Starters> load_starters(std::string_view starters_doc) {
  auto read = read_starters(starters_doc);
  if (auto* bad = std::get_if<std::string>(&read)) return {std::nullopt, "content/starters.json: " + *bad};
  return {std::get<Starters>(std::move(read)), {}};
}

// All three documents must parse, or there is no help at all. Topics are joined in the order base,
// design, effects, which is the order find_help_topic searches.
Built<json> load_help(const HelpDocuments& docs) {
  auto base = parse_tree(docs.help, "content/help.json");
  if (!base.value) return base;
  const std::pair<std::string_view, const char*> more[] = {{docs.design, "content/help-design.json"},
                                                           {docs.effects, "content/help-effects.json"}};
  for (const auto& [doc, path] : more) {
    auto extra = parse_tree(doc, path);
    if (!extra.value) return extra;
    json& root = *base.value;
    // The end iterator stands for "no topics" both when the key is absent and when the document is
    // not an object.
    const auto topics = root.is_object() ? root.find("topics") : root.end();
    const auto added = extra.value->is_object() ? extra.value->find("topics") : extra.value->end();
    // A document that parses but has no topics array is passed over without a message, and so is
    // every addition when the base has none.
    if (topics == root.end() || !topics->is_array() || added == extra.value->end() || !added->is_array()) continue;
    // Only topics are taken over; other keys of the added documents, groups among them, do not
    // reach the store.
    for (auto& topic : *added) topics->push_back(std::move(topic));
  }
  return base;
}

}  // namespace trelvik
