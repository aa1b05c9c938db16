// The menu bar's vocabulary; ids are what the page receives in "menu" events.
#include "main/menus/menu_items.h"

#include <cctype>

namespace trelvik {

// A new row needs the array size raised and a place in menu_layout, since install_menu_bar fails
// unless every row here appears there exactly once. A null accelerator means the item has no key.
const std::array<MenuItemRow, 50> MENU_ITEMS = {{
    {"new", "New Project...", "CmdOrCtrl+N"},
    {"open", "Open...", "CmdOrCtrl+O"},
    {"add-file", "New File...", "CmdOrCtrl+Shift+N"},
    {"save", "Save", "CmdOrCtrl+S"},
    {"save-copy", "Save a Copy...", "CmdOrCtrl+Shift+S"},
    {"rename", "Change Name...", nullptr},
    {"undo-rename", "Undo Change Name", nullptr},
    {"close-tab", "Close Tab", "CmdOrCtrl+W"},
    {"show-folder", "Show Project Folder", nullptr},
    {"undo", "Undo", "CmdOrCtrl+Z"},
    {"redo", "Redo", "CmdOrCtrl+Shift+Z"},
    {"select-all", "Select All", "CmdOrCtrl+A"},
    {"find", "Find", "CmdOrCtrl+F"},
    {"find-next", "Find Next", "CmdOrCtrl+G"},
    {"find-prev", "Find Previous", "CmdOrCtrl+Shift+G"},
    {"replace", "Replace", "CmdOrCtrl+Alt+F"},
    {"comment", "Comment Line", "CmdOrCtrl+/"},
    {"tidy", "Tidy Indents", "CmdOrCtrl+Shift+I"},
    {"fold", "Fold This Part", "Cmd+Alt+["},
    {"unfold", "Unfold This Part", "Cmd+Alt+]"},
    {"unfold-all", "Unfold Everything", nullptr},
    {"point", "Point at the Page", nullptr},
    {"my-page", "My Page", "CmdOrCtrl+Shift+M"},
    {"help", "Help", "CmdOrCtrl+Shift+H"},
    {"bigger", "Bigger Text", "CmdOrCtrl+="},
    {"smaller", "Smaller Text", "CmdOrCtrl+-"},
    {"normal-size", "Normal Text", "CmdOrCtrl+0"},
    {"width-phone", "Phone Size", nullptr},
    {"width-tablet", "Tablet Size", nullptr},
    {"width-full", "Full Size", nullptr},
    {"safari", "Open in your browser", nullptr},  // the desktop's browser, whichever it is
    {"next-tab", "Next Tab", "Ctrl+Tab"},
    {"prev-tab", "Previous Tab", "Ctrl+Shift+Tab"},
    {"tab-1", "Tab 1", "CmdOrCtrl+1"},
    {"tab-2", "Tab 2", "CmdOrCtrl+2"},
    {"tab-3", "Tab 3", "CmdOrCtrl+3"},
    {"tab-4", "Tab 4", "CmdOrCtrl+4"},
    {"tab-5", "Tab 5", "CmdOrCtrl+5"},
    {"tab-6", "Tab 6", "CmdOrCtrl+6"},
    {"tab-7", "Tab 7", "CmdOrCtrl+7"},
    {"tab-8", "Tab 8", "CmdOrCtrl+8"},
    {"tab-9", "Tab 9", "CmdOrCtrl+9"},
    {"help-home", "Trelvik Help", nullptr},
    {"help-word", "Help on This Word", "CmdOrCtrl+Shift+L"},
    {"help-start", "Start here", nullptr},
    {"help-recipes", "I want to...", nullptr},
    {"help-html", "HTML", nullptr},
    {"help-ways", "Three ways to add CSS", nullptr},
    {"help-css", "CSS", nullptr},
    {"help-lookup", "Look-up lists", nullptr},
}};

// Kept apart because these carry a tick. install_menu_bar stores them by id in its checks map and
// does not include them in its count of MENU_ITEMS.
const std::array<MenuItemRow, 4> CHECK_ITEMS = {{
    {"autosave", "Save Automatically", nullptr},
    {"typing-helpers", "Typing Helpers", nullptr},
    {"boxes", "Show the Boxes", nullptr},
    {"toggle-side", "My Page Side", "CmdOrCtrl+Shift+Y"},
}};

namespace {

// Searches the plain items, then the checks. An id in neither gives QUIT_ITEM, so the reference is
// always valid, but such an entry would show the quit title and key under its own id.
const MenuItemRow& row(std::string_view id) {
  for (const auto& r : MENU_ITEMS)
    if (id == r.id) return r;
  for (const auto& r : CHECK_ITEMS)
    if (id == r.id) return r;
  return QUIT_ITEM;
}

// The entry keeps the id pointer it was given, so ids must last as long as the layout, as string
// literals do.
MenuEntry item(const char* id) { return {EntryKind::Item, id, row(id).title, row(id).accelerator}; }
MenuEntry check(const char* id) { return {EntryKind::Check, id, row(id).title, row(id).accelerator}; }
// Predefined entries are in neither table, so their titles and keys are given where they are
// placed.
MenuEntry predefined(const char* id, const char* title, const char* accel = nullptr) {
  return {EntryKind::Predefined, id, title, accel};
}

std::vector<MenuEntry> items(std::initializer_list<const char*> ids) {
  std::vector<MenuEntry> out;
  for (const char* id : ids) out.push_back(item(id));
  return out;
}

// Punctuation keys by their GTK names.
std::string key_name(std::string_view key) {
  // "Plus" is spelled out because "+" separates the parts of a notation: "Ctrl+Plus" becomes
  // "<Control>plus".
  static const struct {
    const char* text;
    const char* name;
  } names[] = {{"=", "equal"}, {"-", "minus"}, {"/", "slash"}, {"[", "bracketleft"}, {"]", "bracketright"},
               {"Tab", "Tab"}, {"Plus", "plus"}, {",", "comma"}, {".", "period"}};
  for (const auto& n : names)
    if (key == n.text) return n.name;
  std::string name(key);
  // Only single characters are lowered, so "N" becomes "n" while "F11" keeps its capital. The cast
  // to unsigned char is needed because tolower is undefined for negative values.
  if (name.size() == 1) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace

// Built on the first call and kept for the run, so the returned reference stays valid. Each inner
// list becomes one section of its menu, and the order here is the order shown.
const std::vector<MenuDef>& menu_layout() {
  static const std::vector<MenuDef> layout = [] {
    std::vector<MenuDef> menus;
    menus.push_back({"Trelvik",
                     {{predefined("about", "About Trelvik")},
                      {{EntryKind::Quit, QUIT_ITEM.id, QUIT_ITEM.title, QUIT_ITEM.accelerator}}}});
    std::vector<MenuEntry> file_top = items({"new", "open", "add-file", "save", "save-copy"});
    file_top.push_back(check("autosave"));
    menus.push_back({"File", {file_top, items({"rename", "undo-rename", "close-tab", "show-folder"})}});
    std::vector<MenuEntry> clipboard = {predefined("cut", "Cut", "Ctrl+X"), predefined("copy", "Copy", "Ctrl+C"),
                                        predefined("paste", "Paste", "Ctrl+V")};
    // Select All is a plain item, so it reaches the page as an event, unlike its three neighbours,
    // which act on the web view directly.
    clipboard.push_back(item("select-all"));
    menus.push_back({"Edit",
                     {items({"undo", "redo"}), clipboard, items({"find", "find-next", "find-prev", "replace"}),
                      items({"comment", "tidy"}), items({"fold", "unfold", "unfold-all"})}});
    menus.push_back({"View",
                     {{item("my-page"), item("help"), check("toggle-side")},
                      items({"bigger", "smaller", "normal-size"}),
                      {check("typing-helpers")},
                      {item("point"), check("boxes")},
                      items({"width-phone", "width-tablet", "width-full", "safari"}),
                      {predefined("fullscreen", "Enter Full Screen", "F11")}}});
    std::vector<MenuEntry> tabs = items({"next-tab", "prev-tab"});
    // The ids are literals because the entries keep the pointers; ids put together in a loop would
    // be gone before the menu is built.
    for (const char* id : {"tab-1", "tab-2", "tab-3", "tab-4", "tab-5", "tab-6", "tab-7", "tab-8", "tab-9"})
      tabs.push_back(item(id));
    menus.push_back({"Window", {{predefined("minimize", "Minimize"), predefined("zoom", "Zoom")}, tabs}});
    menus.push_back({"Help",
                     {items({"help-home", "help-word"}),
                      items({"help-start", "help-recipes", "help-html", "help-ways", "help-css", "help-lookup"})}});
    return menus;
  }();
  return layout;
}

// Two ticks come from the caller's settings. Of the other checks, "toggle-side" starts ticked and
// "boxes" does not.
bool initial_check(std::string_view id, bool typing_helpers, bool autosave) {
  if (id == "typing-helpers") return typing_helpers;
  if (id == "autosave") return autosave;
  return id == "toggle-side";
}

// These two start greyed out, and apply_report can enable them later.
bool initial_check_enabled(std::string_view id) { return id != "boxes" && id != "toggle-side"; }

// Turns a table notation into GTK accelerator strings: "CmdOrCtrl+Shift+N" collects "<Control>"
// and "<Shift>", leaves "N", and gives "<Control><Shift>n". An unknown modifier or an empty
// notation gives an empty list, which callers must allow for.
std::vector<std::string> gtk_accels(std::string_view notation) {
  std::string mods;
  std::string_view rest = notation;
  // Every part but the last is a modifier; the last may itself be "+"-free punctuation.
  for (size_t plus; (plus = rest.find('+')) != std::string_view::npos && plus + 1 < rest.size();) {
    const std::string_view mod = rest.substr(0, plus);
    // All three names mean Control here, and it is added once at most, so "Cmd+Ctrl+X" gives a
    // single "<Control>". "Cmd+Alt+[" ends as "<Control><Alt>bracketleft".
    if (mod == "CmdOrCtrl" || mod == "Cmd" || mod == "Ctrl")
      mods += mods.find("<Control>") == std::string::npos ? "<Control>" : "";
    else if (mod == "Shift")
      mods += "<Shift>";
    else if (mod == "Alt")
      mods += "<Alt>";
    else
      return {};
    rest = rest.substr(plus + 1);
  }
  // Only an empty notation arrives here with nothing left, because the loop does not cut at a plus
  // that ends the text.
  if (rest.empty()) return {};
  const std::string key = key_name(rest);
  std::vector<std::string> out = {mods + key};
  // With Shift held, the Tab key commonly arrives as ISO_Left_Tab, so "Ctrl+Shift+Tab" needs both
  // spellings to work. The plain one stays first, as menu_item shows the first.
  if (key == "Tab" && mods.find("<Shift>") != std::string::npos) out.push_back(mods + "ISO_Left_Tab");
  return out;
}

// Decides between binding a key in add_action and only showing it in menu_item. Other modifiers
// are ignored, so "CmdOrCtrl+Shift+Z" counts as the editor's just as "CmdOrCtrl+Z" does, while
// "CmdOrCtrl+Alt+F" does not.
bool is_editor_key(std::string_view notation) {
  for (const auto& accel : gtk_accels(notation)) {
    if (accel.find("<Control>") == std::string::npos) continue;
    // The key is what follows the last modifier: "<Control><Shift>z" gives "z". key_name has
    // already lowered single letters, so comparing with small letters is enough.
    const std::string key = accel.substr(accel.rfind('>') + 1);
    if (key == "a" || key == "c" || key == "v" || key == "x" || key == "z") return true;
  }
  return false;
}

}  // namespace trelvik
