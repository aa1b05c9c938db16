// The folder change stamp command: never fails, 0 when nothing could be seen.
#include "files/folder_stamp.h"
#include "main/commands/dispatcher.h"

namespace trelvik {

void add_stamp_bodies(BodyMap& bodies) {
  bodies["folder_stamp"] = [](AppHandle&, const nlohmann::json& args) {
    std::vector<std::string> files;
    if (auto it = args.find("files"); it != args.end() && it->is_array()) files = it->get<std::vector<std::string>>();
    return CommandResult::of(folder_stamp(args.at("folder").get<std::string>(), files));
  };
}

}  // namespace trelvik
