// The page commands that fill the preview store.
#include "preview/commands_preview.h"

#include "preview/preview_roots.h"

namespace trelvik {

// Turns the JSON arguments of the page's commands into calls on the preview store. Each body reads
// its arguments with at(), which throws when a key is absent, and answers null once the store call
// returns. For set_buffers the whole list is converted first, so a bad record throws before the
// store is touched.
std::vector<BufferFile> buffer_files_from_json(const nlohmann::json& files) {
  std::vector<BufferFile> out;
  out.reserve(files.size());
  for (const auto& item : files) {
    BufferFile file;
    file.path = item.at("path").get<std::string>();
    // Both text and picture may be left out, and the record then keeps its default; a key that is
    // present with the wrong type throws.
    if (auto text = item.find("text"); text != item.end()) file.text = text->get<std::string>();
    if (auto picture = item.find("picture"); picture != item.end()) file.picture = picture->get<bool>();
    out.push_back(std::move(file));
  }
  return out;
}

// The bodies take the store from the handle at each call, so registering them needs no store yet.
void add_preview_bodies(BodyMap& bodies) {
  bodies["set_buffers"] = [](AppHandle& app, const nlohmann::json& args) {
    set_buffers(app.state().previewStore, buffer_files_from_json(args.at("files")));
    return CommandResult::of(nullptr);
  };
  bodies["drop_buffers"] = [](AppHandle& app, const nlohmann::json& args) {
    drop_buffers(app.state().previewStore, args.at("paths").get<std::vector<std::string>>());
    return CommandResult::of(nullptr);
  };
  bodies["add_root"] = [](AppHandle& app, const nlohmann::json& args) {
    add_root(app.state().previewStore, args.at("folder").get<std::string>());
    return CommandResult::of(nullptr);
  };
  bodies["remove_root"] = [](AppHandle& app, const nlohmann::json& args) {
    remove_root(app.state().previewStore, args.at("folder").get<std::string>());
    return CommandResult::of(nullptr);
  };
}

}  // namespace trelvik
