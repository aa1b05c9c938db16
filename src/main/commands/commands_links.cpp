// add_link: the line of a page where a link to a new style file goes, or null when it is linked already.
#include "main/commands/dispatcher.h"
#include "project/style_links.h"

namespace trelvik {

void add_links_bodies(BodyMap& bodies) {
  bodies["add_link"] = [](AppHandle&, const nlohmann::json& args) {
    const auto place =
        add_link(args.at("html").get_ref<const std::string&>(), args.at("cssFile").get_ref<const std::string&>());
    if (!place) return CommandResult::of(nullptr);
    nlohmann::ordered_json out;
    out["line"] = place->line;
    out["text"] = place->text;
    return CommandResult::of(std::move(out));
  };
}

}  // namespace trelvik
