// The menu bar as data: its items, their layout in six menus, and their accelerators.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

struct MenuItemRow {
  const char* id;
  const char* title;
  const char* accelerator;  // nullptr: none
};

// Every plain item, in the order the menus use them.
extern const std::array<MenuItemRow, 50> MENU_ITEMS;
// MENU_ITEMS falls into consecutive runs, one per group of a menu.
inline constexpr std::array<int, 14> MENU_ITEM_RUNS = {5, 4, 2, 1, 4, 2, 3, 1, 2, 3, 4, 11, 2, 6};

// The four check items, in the order they are created.
extern const std::array<MenuItemRow, 4> CHECK_ITEMS;
inline constexpr MenuItemRow QUIT_ITEM = {"quit", "Quit Trelvik", "CmdOrCtrl+Q"};

enum class EntryKind { Item, Check, Quit, Predefined };

struct MenuEntry {
  EntryKind kind;
  const char* id;  // the action is "app." + id
  const char* title;
  const char* accelerator;  // nullptr: none
};

struct MenuDef {
  const char* title;
  std::vector<std::vector<MenuEntry>> sections;  // separators fall between sections
};

// The six menus: "Trelvik", "File", "Edit", "View", "Window", "Help".
const std::vector<MenuDef>& menu_layout();

// Initial check mark of a check item: two come from the preferences.
bool initial_check(std::string_view id, bool typing_helpers, bool autosave);
// Check items start enabled except "boxes" and "toggle-side", which wait for the page.
bool initial_check_enabled(std::string_view id);

// The accelerator notation ("CmdOrCtrl+Shift+N", "Cmd+Alt+[") as GTK
// accelerators; Ctrl+Shift+Tab also answers to ISO_Left_Tab.
std::vector<std::string> gtk_accels(std::string_view notation);

// Control with A, C, V, X or Z: shown in the menu but never bound, so the
// editor keeps select-all, copy, paste, cut, undo and redo.
bool is_editor_key(std::string_view notation);

}  // namespace trelvik
