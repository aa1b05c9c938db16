// The seven content commands: samples, starters, new-file texts and the help topics.
#include "content/content_replies.h"
#include "main/commands/content_stores.h"
#include "main/commands/dispatcher.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// Answers the content commands from the samples, starters and help stores. add_content_bodies puts
// one body per command name into the map; most go through `with`, which passes on the store's
// error or gives its value to a reply function. `arg` throws when the key is missing or not a
// string, so the bodies count on check_args having accepted the arguments first.
std::string arg(const json& args, const char* key) { return args.at(key).get<std::string>(); }

// A body over one store: a store whose document did not parse fails the command with its message.
template <class T, class Reply>
CommandResult with(const Built<T>& store, Reply reply) {
  // Tested before `reply` runs, so a reply function can count on a store that has its value.
  if (!store.value) return CommandResult::fail(store.error);
  return CommandResult::of(reply(*store.value));
}

}  // namespace

void add_content_bodies(BodyMap& bodies) {
  bodies["samples"] = [](AppHandle&, const json&) {
    auto summaries = sample_summaries();
    if (!summaries.value) return CommandResult::fail(summaries.error);
    return CommandResult::of(std::move(*summaries.value));
  };
  bodies["open_sample"] = [](AppHandle&, const json& args) {
    // Capturing by reference is enough, because `with` calls the function before it returns.
    return with(samples_store(), [&](const auto& samples) { return open_sample_reply(samples, arg(args, "id")); });
  };
  bodies["new_project"] = [](AppHandle&, const json& args) {
    return with(starters_store(), [&](const auto& s) { return new_project_reply(s, arg(args, "style")); });
  };
  bodies["new_file"] = [](AppHandle&, const json& args) {
    std::optional<std::string> css;
    // check_args lets css be missing or null; both leave it empty here, and new_file_reply gets no
    // name.
    if (const auto it = args.find("css"); it != args.end() && it->is_string()) css = it->get<std::string>();
    return with(starters_store(),
                [&](const auto& s) { return new_file_reply(s, arg(args, "kind"), arg(args, "stem"), css); });
  };
  bodies["open_practice"] = [](AppHandle&, const json& args) {
    return with(help_store(), [&](const auto& help) { return open_practice_reply(help, arg(args, "topicId")); });
  };
  bodies["help_index"] = [](AppHandle&, const json&) {
    return with(help_store(), [](const auto& help) { return help_index_reply(help); });
  };
  bodies["help_topic"] = [](AppHandle&, const json& args) {
    return with(help_store(), [&](const auto& help) { return help_topic_reply(help, arg(args, "id")); });
  };
}

}  // namespace trelvik
