// scan_folder and plan_open: a look at a picked file's folder, and what to open of dropped or remembered paths.
#include "main/commands/dispatcher.h"
#include "preview/content_types.h"
#include "project/folder_scan.h"
#include "project/open_plan.h"

namespace trelvik {
namespace {

using ojson = nlohmann::ordered_json;

// Turns folder scans and open plans into JSON replies for the page. Each body reads its argument,
// calls scan_folder or plan_open and hands the result to a converter. The replies use
// ordered_json, so keys come out in the order they are set here. The arguments are read without a
// check, which relies on check_args having run.
ojson entries_json(const std::vector<ScanEntry>& entries) {
  // Starts as an array so that a scan without entries gives [] and not null.
  auto out = ojson::array();
  for (const auto& e : entries) {
    ojson entry;
    entry["path"] = e.path;
    entry["name"] = e.name;
    entry["kind"] = e.kind;
    entry["picked"] = e.picked;
    out.push_back(std::move(entry));
  }
  return out;
}

ojson scan_json(const FolderScan& scan) {
  ojson out;
  out["folder"] = scan.folder;
  out["folderName"] = scan.folderName;
  out["isProject"] = scan.isProject;
  out["refused"] = scan.refused;
  out["tooBig"] = scan.tooBig;
  out["stoppedEarly"] = scan.stoppedEarly;
  out["files"] = entries_json(scan.files);
  out["linkedCss"] = entries_json(scan.linkedCss);
  return out;
}

ojson plan_json(const OpenPlan& plan) {
  ojson out;
  // Set before the loop for the same reason: a plan without folders still has a list under this
  // key.
  out["folders"] = ojson::array();
  for (const auto& folder : plan.folders) {
    ojson entry;
    entry["folderName"] = folder.folderName;
    entry["files"] = folder.files;
    out["folders"].push_back(std::move(entry));
  }
  out["files"] = plan.files;
  out["emptyFolders"] = plan.emptyFolders;
  out["others"] = plan.others;
  return out;
}

}  // namespace

void add_folders_bodies(BodyMap& bodies) {
  bodies["scan_folder"] = [](AppHandle&, const nlohmann::json& args) {
    return CommandResult::of(scan_json(scan_folder(args.at("picked").get<std::string>())));
  };
  bodies["plan_open"] = [](AppHandle&, const nlohmann::json& args) {
    // is_picture_name is passed in as a function, so plan_open gets the preview's rule for picture
    // names from its caller.
    return CommandResult::of(plan_json(plan_open(args.at("paths").get<std::vector<std::string>>(), is_picture_name)));
  };
}

}  // namespace trelvik
