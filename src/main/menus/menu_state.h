// The page's report of what can be done now, and which menu items that enables.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace trelvik {

struct MenuState {
  bool hasTabs = false;
  bool hasFolder = false;
  bool dialogOpen = false;
  bool anyChanged = false;
  bool typingHelpers = false;
  bool autosave = false;
  bool boxes = false;
  bool pointable = false;
  bool sideShown = false;
  bool renamable = false;
  bool undoRename = false;
};

// An object with the six required keys (the other five default to false), or
// an array of 6 to 11 booleans in key order. Answers the problem otherwise.
std::variant<MenuState, std::string> parse_menu_state(const nlohmann::json& value);

extern const std::array<std::string_view, 48> DIALOG_DISABLED_IDS;
extern const std::array<std::string_view, 15> NO_TAB_DISABLED_IDS;

bool menu_item_enabled(std::string_view id, bool has_tabs, bool has_folder, bool dialog_open);

// One change of one menu item.
struct MenuChange {
  enum What { Enabled, Checked };
  std::string_view id;
  What what;
  bool value;
};

// Every change a report makes, in order: the 50 plain items' enabled states,
// then the check items' marks and enabled states.
std::vector<MenuChange> menu_changes(const MenuState& state);

}  // namespace trelvik
