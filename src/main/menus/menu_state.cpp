// The enabled-state rule is pure, so every item's rule is tested without a menu.
#include "main/menus/menu_state.h"

#include <algorithm>

#include "main/commands/command_table.h"
#include "main/menus/menu_items.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// The order is a contract: place i here names the member at place i of fields(), and the first
// REQUIRED entries are the mandatory ones. The array form of a report uses the same places, so a
// new key belongs at the end and needs its member at the same place there.
constexpr std::array<const char*, 11> KEYS = {"hasTabs",   "hasFolder",     "dialogOpen", "anyChanged",
                                              "typingHelpers", "autosave", "boxes",      "pointable",
                                              "sideShown", "renamable",     "undoRename"};
constexpr size_t REQUIRED = 6;

// Pointers to members let one loop fill the record from either form of report; a swapped pair
// would still compile and set the wrong flag.
std::array<bool MenuState::*, 11> fields() {
  return {&MenuState::hasTabs,   &MenuState::hasFolder, &MenuState::dialogOpen, &MenuState::anyChanged,
          &MenuState::typingHelpers, &MenuState::autosave, &MenuState::boxes,    &MenuState::pointable,
          &MenuState::sideShown, &MenuState::renamable, &MenuState::undoRename};
}

template <size_t N>
bool listed(const std::array<std::string_view, N>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

const std::array<std::string_view, 48> DIALOG_DISABLED_IDS = {
    "new",          "open",         "add-file",   "rename",      "undo-rename", "save",      "save-copy",
    "close-tab",    "show-folder",  "find",       "find-next",   "find-prev",   "replace",   "comment",
    "tidy",         "fold",         "unfold",     "unfold-all",  "point",       "my-page",   "help",
    "toggle-side",  "bigger",       "smaller",    "normal-size", "width-phone", "width-tablet", "width-full",
    "safari",       "next-tab",     "prev-tab",   "tab-1",       "tab-2",       "tab-3",     "tab-4",
    "tab-5",        "tab-6",        "tab-7",      "tab-8",       "tab-9",       "help-home", "help-word",
    "help-start",   "help-recipes", "help-html",  "help-ways",   "help-css",    "help-lookup"};

const std::array<std::string_view, 15> NO_TAB_DISABLED_IDS = {
    "add-file", "rename", "undo-rename", "save",  "save-copy", "close-tab", "show-folder", "tidy",
    "fold",     "unfold", "unfold-all",  "point", "safari",    "help-word", "toggle-side"};

std::variant<MenuState, std::string> parse_menu_state(const json& value) {
  MenuState state;
  const auto f = fields();
  if (value.is_array()) {
    // The upper bound also keeps f[i] inside its 11 entries. A shorter array, say of 8, sets the
    // first 8 members and leaves the last three false.
    if (value.size() < REQUIRED || value.size() > KEYS.size())
      return "invalid length " + std::to_string(value.size()) + ", expected struct MenuState with 6 to 11 elements";
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_boolean()) return type_mismatch(value[i], "a boolean");
      state.*f[i] = value[i].get<bool>();
    }
    return state;
  }
  if (!value.is_object()) return type_mismatch(value, "struct MenuState");
  for (size_t i = 0; i < KEYS.size(); ++i) {
    const auto it = value.find(KEYS[i]);
    // Only absence is forgiven, and only from place 6 on: a null under an optional key is found
    // and then refused as not a boolean. Keys outside KEYS are never looked at.
    if (it == value.end()) {
      if (i < REQUIRED) return std::string("missing field `") + KEYS[i] + "`";
      continue;
    }
    if (!it->is_boolean()) return type_mismatch(*it, "a boolean");
    state.*f[i] = it->get<bool>();
  }
  return state;
}

// The lists can only switch an item off, and an id in neither stays on. "show-folder" is in both,
// so it needs no dialog, a tab and a folder: with a tab but no folder it passes both lists and
// still answers false.
bool menu_item_enabled(std::string_view id, bool has_tabs, bool has_folder, bool dialog_open) {
  if (dialog_open && listed(DIALOG_DISABLED_IDS, id)) return false;
  if (!has_tabs && listed(NO_TAB_DISABLED_IDS, id)) return false;
  if (id == "show-folder") return has_folder;
  return true;
}

std::vector<MenuChange> menu_changes(const MenuState& s) {
  std::vector<MenuChange> out;
  // Room for one change per plain item and the eight check item changes below.
  out.reserve(MENU_ITEMS.size() + 8);
  for (const auto& row : MENU_ITEMS) {
    const std::string_view id = row.id;
    bool on = menu_item_enabled(id, s.hasTabs, s.hasFolder, s.dialogOpen);
    // These three flags narrow the general rule and never widen it: "rename" stays off under a
    // dialog even when renamable is true.
    if (id == "undo-rename") on = on && s.undoRename;
    if (id == "rename") on = on && s.renamable;
    if (id == "point") on = on && s.pointable;
    out.push_back({id, MenuChange::Enabled, on});
  }
  out.push_back({"typing-helpers", MenuChange::Checked, s.typingHelpers});
  out.push_back({"autosave", MenuChange::Checked, s.autosave});
  // Neither id is in a disabling list, so the dialog rule is spelled out here; tabs do not matter
  // to these two.
  out.push_back({"typing-helpers", MenuChange::Enabled, !s.dialogOpen});
  out.push_back({"autosave", MenuChange::Enabled, !s.dialogOpen});
  out.push_back({"boxes", MenuChange::Checked, s.boxes});
  // The "boxes" item also needs the side shown, a condition menu_item_enabled knows nothing of.
  out.push_back({"boxes", MenuChange::Enabled, !s.dialogOpen && s.hasTabs && s.sideShown});
  out.push_back({"toggle-side", MenuChange::Checked, s.sideShown});
  out.push_back({"toggle-side", MenuChange::Enabled,
                 menu_item_enabled("toggle-side", s.hasTabs, s.hasFolder, s.dialogOpen)});
  return out;
}

}  // namespace trelvik
