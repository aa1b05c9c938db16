// save_project and save_copy: a first save as a new folder, and a copy of a saved project; one error code on failure.
#include "main/commands/dispatcher.h"
#include "preview/pictures.h"
#include "project/project_save.h"

namespace trelvik {
namespace {

std::vector<NamedFile> named_files(const nlohmann::json& list) {
  std::vector<NamedFile> files;
  for (const auto& f : list)
    files.push_back({f.at("name").get<std::string>(), f.value("text", std::string()), f.value("picture", false),
                     f.value("bom", false), f.value("encoding", std::string()), f.value("eol", std::string())});
  return files;
}

CommandResult reply(const FileResult<SavedProject>& saved) {
  if (!saved) return CommandResult::fail(saved.error());
  nlohmann::ordered_json out;
  out["folder"] = saved->folder;
  out["paths"] = saved->paths;
  // The same record read_files and write_files answer, for the next write's check.
  auto on_disk = nlohmann::ordered_json::array();
  for (const auto& written : saved->on_disk) {
    nlohmann::ordered_json record;
    record["size"] = written.size;
    record["hash"] = written.hash;
    on_disk.push_back(std::move(record));
  }
  out["onDisk"] = std::move(on_disk);
  return CommandResult::of(std::move(out));
}

}  // namespace

void add_projects_bodies(BodyMap& bodies) {
  bodies["save_project"] = [](AppHandle&, const nlohmann::json& args) {
    return reply(save_project(args.at("parent").get<std::string>(), args.at("name").get<std::string>(),
                              named_files(args.at("files")), picture_bytes));
  };
  bodies["save_copy"] = [](AppHandle&, const nlohmann::json& args) {
    return reply(save_copy(args.at("folder").get<std::string>(), args.at("parent").get<std::string>(),
                           args.at("name").get<std::string>(), named_files(args.at("files")), picture_bytes));
  };
}

}  // namespace trelvik
