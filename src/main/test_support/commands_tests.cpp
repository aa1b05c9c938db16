// Test-support commands that need no window: scratch files, counters, reports.
// Outside a test run each answers its harmless value and touches nothing.
#include <unistd.h>

#include "files/fs_counts.h"
#include "main/shell/app_folders.h"
#include "main/commands/dispatcher.h"
#include "main/test_support/test_files.h"

namespace trelvik {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

std::string text_arg(const json& args, const char* key) { return args.at(key).get<std::string>(); }

// A missing key and an explicit null both give nullopt, while a value that is not a string makes
// get throw.
std::optional<std::string> opt_text_arg(const json& args, const char* key) {
  const auto it = args.find(key);
  if (it == args.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();
}

// A file command's body after the gate and the guard on every path it names.
template <typename Body>
CommandBody guarded(const char* key, ojson off, Body body) {
  // The lambda keeps key as a bare pointer, so it must outlive the body map, as a literal does.
  // The gate comes before the arguments are read, so outside a test run even a call without the
  // key gets off instead of an exception. A path the guard refuses gets the same off, and body
  // runs only once both checks have passed.
  return [key, off = std::move(off), body](AppHandle& app, const json& args) {
    if (!app.state().test_run()) return CommandResult::of(off);
    const std::string path = text_arg(args, key);
    if (!test_path_allowed(path, system_temp_dir())) return CommandResult::of(off);
    return CommandResult::of(body(path, args));
  };
}

// The ordered JSON type keeps the fields in the order they are added here, where plain json would
// sort them by name.
ojson count_values(const FsCountValues& v) {
  ojson out = ojson::object();
  out["readDirs"] = v.readDirs;
  out["entriesRead"] = v.entriesRead;
  out["stats"] = v.stats;
  return out;
}

}  // namespace

void add_test_bodies(BodyMap& bodies) {
  bodies["write_log_file"] = [](AppHandle&, const json& args) {
    const auto dir = ensure_log_dir();
    const std::string name = text_arg(args, "name");
    // The name is checked before it is joined to the folder. A missing folder, a refused name and
    // a failed write all give the same null.
    if (!dir || !log_name_ok(name)) return CommandResult::of(nullptr);
    // A link put in the log folder is refused, never followed to another file.
    if (!write_whole_file(*dir + "/" + name, text_arg(args, "text"), Links::refuse)) return CommandResult::of(nullptr);
    ojson out = ojson::object();
    out["pid"] = static_cast<int32_t>(::getpid());
    out["logDir"] = *dir;
    return CommandResult::of(out);
  };
  bodies["test_temp_folder"] = [](AppHandle& app, const json& args) {
    if (!app.state().test_run()) return CommandResult::of(nullptr);
    const auto folder = make_scratch_folder(system_temp_dir(), ::getpid(), text_arg(args, "name"));
    return CommandResult::of(folder ? ojson(*folder) : ojson(nullptr));
  };
  bodies["test_write_bytes"] = guarded("path", false, [](const std::string& path, const json& args) {
    std::string bytes;
    // The cast keeps the low eight bits of each number: 255 becomes the byte 0xFF, and 256 would
    // become 0.
    for (const auto& b : args.at("bytes")) bytes.push_back(static_cast<char>(b.get<uint64_t>()));
    return ojson(write_whole_file(path, bytes, Links::follow));
  });
  bodies["test_read_bytes"] = guarded("path", nullptr, [](const std::string& path, const json&) {
    const auto bytes = read_whole_file(path);
    if (!bytes) return ojson(nullptr);
    ojson list = ojson::array();
    // Reading through unsigned char keeps high bytes positive, so 0xFF is listed as 255 and not
    // -1, matching the numbers test_write_bytes takes.
    for (const unsigned char b : *bytes) list.push_back(b);
    return list;
  });
  bodies["test_make_tree"] = [](AppHandle& app, const json& args) {
    if (!app.state().test_run()) return CommandResult::of(false);
    return CommandResult::of(make_test_tree(text_arg(args, "path"), args.at("count").get<uint64_t>(),
                                            opt_text_arg(args, "ext"), system_temp_dir()));
  };
  bodies["test_fs_counts"] = [](AppHandle& app, const json& args) {
    if (!app.state().test_run()) return CommandResult::of(nullptr);
    return CommandResult::of(count_values(args.at("reset").get<bool>() ? reset_fs_counts() : read_fs_counts()));
  };
  bodies["test_write_big"] = guarded("path", false, [](const std::string& path, const json& args) {
    return ojson(write_repeated(path, 'a', args.at("size").get<uint64_t>()));
  });
  bodies["test_make_folder"] = guarded("path", false, [](const std::string& path, const json&) {
    // An empty result from make_folders counts as success, so it is negated to answer true.
    return ojson(!make_folders(path).has_value());
  });
  bodies["test_move"] = [](AppHandle& app, const json& args) {
    if (!app.state().test_run()) return CommandResult::of(false);
    const std::string from = text_arg(args, "from"), to = text_arg(args, "to");
    const std::string temp = system_temp_dir();
    // A move touches two places, so both ends must pass the guard. The guarded wrapper checks a
    // single path, which is why the gate is written out here.
    if (!test_path_allowed(from, temp) || !test_path_allowed(to, temp)) return CommandResult::of(false);
    return CommandResult::of(move_path(from, to));
  };
  // With an empty array as the off value, a refused path reads the same as a folder with nothing
  // in it.
  bodies["test_list_folder"] = guarded("path", ojson::array(), [](const std::string& path, const json&) {
    return ojson(list_folder(path));
  });
  bodies["test_delete_tree"] = [](AppHandle& app, const json& args) {
    if (!app.state().test_run()) return CommandResult::of(false);
    return CommandResult::of(delete_test_tree(text_arg(args, "path"), system_temp_dir()));
  };
  bodies["test_preview_trace"] = [](AppHandle& app, const json&) {
    AppState& state = app.state();
    if (!state.test_run()) return CommandResult::of(ojson::array());
    // The lock is held until the entries are copied. They also stay in the state, so a second call
    // can return them again.
    std::lock_guard lock(state.traceLock);
    return CommandResult::of(ojson(std::vector<std::string>(state.previewTrace.begin(), state.previewTrace.end())));
  };
  bodies["test_browser_opened"] = [](AppHandle& app, const json&) {
    AppState& state = app.state();
    if (!state.test_run()) return CommandResult::of(ojson::array());
    std::vector<std::string> taken;
    {
      std::lock_guard lock(state.browserLock);
      // Swapping with an empty vector hands out each entry once: a second call returns only what
      // was added since. It also keeps the lock short, as the JSON is built after its release.
      taken.swap(state.opened_in_browser);
    }
    return CommandResult::of(ojson(taken));
  };
}

}  // namespace trelvik
