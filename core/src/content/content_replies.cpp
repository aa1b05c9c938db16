// Content command replies: summaries, projects, new-file texts and the help index.
#include "content/content_replies.h"

#include "content/new_file.h"

namespace trelvik {
namespace {

using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// The topic fields copied into the help index; a topic's other fields come only with
// help_topic_reply.
constexpr const char* SUMMARY_KEYS[] = {"id", "group", "kind", "section", "title", "short", "keywords"};

}  // namespace

// Leaves out the name and the files; open_sample_reply delivers those. The order of the
// assignments is the key order of the reply.
ordered sample_summary(const Sample& s) {
  ordered o = ordered::object();
  o["id"] = s.id;
  o["title"] = s.title;
  o["blurb"] = s.blurb;
  o["style"] = s.style;
  o["group"] = s.group;
  o["shows"] = s.shows;
  o["accent"] = s.accent;
  o["category"] = s.category;
  o["layout"] = s.layout;
  o["needs"] = s.needs;
  return o;
}

ordered content_project(std::string_view id, std::string_view name, const std::vector<ContentFile>& files) {
  ordered list = ordered::array();
  for (const auto& f : files) {
    ordered file = ordered::object();
    file["name"] = f.name;
    file["code"] = f.code;
    file["hidden"] = f.hidden;
    // The picture key is written only when true, while hidden is written always, so a reader must
    // take a missing picture as false.
    if (f.picture) file["picture"] = true;
    list.push_back(std::move(file));
  }
  ordered o = ordered::object();
  o["id"] = id;
  o["name"] = name;
  o["files"] = std::move(list);
  return o;
}

ordered open_sample_reply(const std::vector<Sample>& samples, std::string_view id) {
  for (const auto& s : samples)
    if (s.id == id) return content_project(s.id, s.name, s.files);
  // Becomes a JSON null, which is how these replies say that nothing was found.
  return nullptr;
}

ordered new_project_reply(const Starters& starters, std::string_view style) {
  // The map is searched by std::string, so the view is copied first.
  const auto it = starters.projects.find(std::string(style));
  if (it == starters.projects.end()) return nullptr;
  // The id is made from the style: "inline" gives "new-inline". The name is the same for every
  // style.
  return content_project("new-" + it->first, starters.projectName, it->second);
}

ordered new_file_reply(const Starters& starters, std::string_view kind, std::string_view stem,
                       const std::optional<std::string>& css) {
  const auto made = new_file_text(starters, kind, stem, css);
  if (!made) return nullptr;
  ordered o = ordered::object();
  o["file"] = made->file;
  o["text"] = made->text;
  return o;
}

// The pointer leads into help, so it holds only while help lives and is not changed. Topics that
// are no objects or have no string id are passed over: an id of 7 does not match "7".
const json* find_help_topic(const json& help, std::string_view id) {
  if (!help.is_object()) return nullptr;
  const auto topics = help.find("topics");
  if (topics == help.end() || !topics->is_array()) return nullptr;
  for (const auto& topic : *topics) {
    if (!topic.is_object()) continue;
    const auto own = topic.find("id");
    if (own != topic.end() && own->is_string() && own->get_ref<const std::string&>() == id) return &topic;
  }
  return nullptr;
}

ordered help_index_reply(const json& help) {
  // A json object iterates in ascending byte order of its keys, and ordered_json keeps that order.
  json groups = json::array();
  json topics = json::array();
  if (help.is_object()) {
    // Groups are copied whatever their type, and stay an empty array when the key is absent.
    if (const auto g = help.find("groups"); g != help.end()) groups = *g;
    if (const auto t = help.find("topics"); t != help.end() && t->is_array()) {
      for (const auto& topic : *t) {
        json summary = json::object();
        if (topic.is_object())
          for (const char* key : SUMMARY_KEYS)
            if (const auto v = topic.find(key); v != topic.end()) summary[key] = *v;
        // A topic that is not an object still adds an empty summary, so positions here match those
        // in the store.
        topics.push_back(std::move(summary));
      }
    }
  }
  // Built as plain json first, so the outer keys are sorted too, and then converted.
  return ordered(json{{"groups", std::move(groups)}, {"topics", std::move(topics)}});
}

ordered help_topic_reply(const json& help, std::string_view id) {
  const json* topic = find_help_topic(help, id);
  return topic ? ordered(*topic) : ordered(nullptr);
}

ordered open_practice_reply(const json& help, std::string_view topic_id) {
  const json* topic = find_help_topic(help, topic_id);
  if (!topic) return nullptr;
  // Can be read without an end check, since find_help_topic returns only topics that have a string
  // id.
  const auto id = topic->find("id");
  const auto short_name = topic->find("short");
  const auto files = topic->find("files");
  if (!id->is_string() || short_name == topic->end() || !short_name->is_string() || files == topic->end())
    return nullptr;
  // The tree comes without its text, and the reader's message is dropped: files that do not read
  // as records give null, like an unknown topic.
  const auto read = read_content_files(positioned_from_tree(*files));
  const auto* list = std::get_if<std::vector<ContentFile>>(&read);
  if (!list) return nullptr;
  return content_project(id->get_ref<const std::string&>(), short_name->get_ref<const std::string&>(), *list);
}

}  // namespace trelvik
