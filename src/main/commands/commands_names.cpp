// The name commands of the New file, Save and rename dialogs; none of them fails on any text.
#include "main/commands/dispatcher.h"
#include "project/names.h"

namespace trelvik {
namespace {

using ojson = nlohmann::ordered_json;

// A key that is absent and a key holding null both give nullopt. Any other value that is not a
// string makes get throw, and run_command turns that into an error reply.
std::optional<std::string> opt_string(const nlohmann::json& args, const char* key) {
  const auto it = args.find(key);
  if (it == args.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();
}

// The "char" key is present for "bad_char" alone, so a reader has to look at "code" first.
ojson problem_json(const NameProblem& problem) {
  ojson out;
  out["code"] = problem.code;
  if (problem.code == "bad_char") out["char"] = problem.character;
  return out;
}

}  // namespace

void add_names_bodies(BodyMap& bodies) {
  bodies["clean_file_name"] = [](AppHandle&, const nlohmann::json& args) {
    ojson out;
    out["stem"] = clean_file_name(args.at("raw").get_ref<const std::string&>());
    // The caller's seq goes back unchanged, so each answer can be matched to the text it was
    // computed from.
    out["seq"] = args.at("seq");
    return CommandResult::of(std::move(out));
  };
  bodies["clean_project_name"] = [](AppHandle&, const nlohmann::json& args) {
    ojson out;
    out["name"] = clean_project_name_text(args.at("raw").get_ref<const std::string&>());
    out["seq"] = args.at("seq");
    return CommandResult::of(std::move(out));
  };
  bodies["check_name"] = [](AppHandle&, const nlohmann::json& args) {
    const auto check = check_name(args.at("old").get_ref<const std::string&>(),
                                  args.at("new").get_ref<const std::string&>());
    ojson out;
    // Both keys are written on every call, with null for the absent one. The ojson wrappers give
    // the two branches of each conditional one common type.
    out["name"] = check.name ? ojson(*check.name) : ojson(nullptr);
    out["problem"] = check.problem ? problem_json(*check.problem) : ojson(nullptr);
    return CommandResult::of(std::move(out));
  };
  bodies["file_name_free"] = [](AppHandle&, const nlohmann::json& args) {
    // One element that is not a string makes the whole conversion throw.
    const auto tabs = args.at("tabs").get<std::vector<std::string>>();
    const bool free = file_name_free(tabs, opt_string(args, "folder"), args.at("file").get<std::string>(),
                                     opt_string(args, "except"));
    return CommandResult::of(free);
  };
}

}  // namespace trelvik
