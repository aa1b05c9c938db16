// The menu bar's data, its accelerators, the enabled-state rule and the report reader.
#include "main/menus/menu_items.h"
#include "main/menus/menu_state.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace trelvik;
using nlohmann::json;

TEST(MenuItems, TableOrderTitlesAndRuns) {
  const char* ids[] = {"new", "open", "add-file", "save", "save-copy", "rename", "undo-rename", "close-tab",
                       "show-folder", "undo", "redo", "select-all", "find", "find-next", "find-prev", "replace",
                       "comment", "tidy", "fold", "unfold", "unfold-all", "point", "my-page", "help", "bigger",
                       "smaller", "normal-size", "width-phone", "width-tablet", "width-full", "safari",
                       "next-tab", "prev-tab", "tab-1", "tab-2", "tab-3", "tab-4", "tab-5", "tab-6", "tab-7",
                       "tab-8", "tab-9", "help-home", "help-word", "help-start", "help-recipes", "help-html",
                       "help-ways", "help-css", "help-lookup"};
  // Stops the test on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(std::size(ids), MENU_ITEMS.size());
  int without_accel = 0;
  for (size_t i = 0; i < MENU_ITEMS.size(); ++i) {
    EXPECT_STREQ(MENU_ITEMS[i].id, ids[i]);
    // The comparison counts as 1 for an item without an accelerator and 0 otherwise.
    without_accel += MENU_ITEMS[i].accelerator == nullptr;
  }
  EXPECT_EQ(without_accel, 16);
  int total = 0;
  // The runs cut the table into consecutive groups, so their lengths have to add up to its 50
  // rows. Adding an item means lengthening a run as well.
  for (int run : MENU_ITEM_RUNS) total += run;
  EXPECT_EQ(total, 50);

  // A sample of rows, each with its title and accelerator; an empty accelerator here stands for a
  // null pointer in the table.
  const std::map<std::string, std::pair<std::string, std::string>> some = {
      {"new", {"New Project...", "CmdOrCtrl+N"}},       {"replace", {"Replace", "CmdOrCtrl+Alt+F"}},
      {"fold", {"Fold This Part", "Cmd+Alt+["}},        {"prev-tab", {"Previous Tab", "Ctrl+Shift+Tab"}},
      {"tab-9", {"Tab 9", "CmdOrCtrl+9"}},             {"help-recipes", {"I want to...", ""}},
      {"safari", {"Open in your browser", ""}},              {"smaller", {"Smaller Text", "CmdOrCtrl+-"}},
      {"help-word", {"Help on This Word", "CmdOrCtrl+Shift+L"}}};
  for (const auto& r : MENU_ITEMS) {
    // The loop goes from the table to the sample, so rows that the sample does not list are passed
    // over.
    auto it = some.find(r.id);
    if (it == some.end()) continue;
    EXPECT_EQ(r.title, it->second.first);
    EXPECT_EQ(r.accelerator ? r.accelerator : "", it->second.second);
  }
}

// The menus, as "title: label [action] | ..." with "||" between sections.
std::string walk(const MenuDef& def) {
  // Flattens a menu to one line so that a whole layout can be compared as text, with order,
  // section breaks and action names all taking part.
  std::string out = std::string(def.title) + ":";
  for (size_t s = 0; s < def.sections.size(); ++s) {
    // The break goes in front of every section except the first, so a menu with one section shows
    // none.
    if (s) out += " ||";
    // The action is the entry's id behind "app.", the same for table items and for entries such as
    // Cut or Quit that are not in the table.
    for (const auto& e : def.sections[s]) out += std::string(" ") + e.title + " [app." + e.id + "]";
  }
  return out;
}

TEST(MenuItems, LayoutWalk) {
  const auto& menus = menu_layout();
  // Must hold before the fixed indexes below are used.
  ASSERT_EQ(menus.size(), 6u);
  EXPECT_EQ(walk(menus[0]), "Trelvik: About Trelvik [app.about] || Quit Trelvik [app.quit]");
  EXPECT_EQ(walk(menus[1]),
            "File: New Project... [app.new] Open... [app.open] New File... [app.add-file] Save [app.save] "
            "Save a Copy... [app.save-copy] Save Automatically [app.autosave] || Change Name... [app.rename] "
            "Undo Change Name [app.undo-rename] Close Tab [app.close-tab] Show Project Folder [app.show-folder]");
  EXPECT_EQ(walk(menus[2]),
            "Edit: Undo [app.undo] Redo [app.redo] || Cut [app.cut] Copy [app.copy] Paste [app.paste] "
            "Select All [app.select-all] || Find [app.find] Find Next [app.find-next] Find Previous [app.find-prev] "
            "Replace [app.replace] || Comment Line [app.comment] Tidy Indents [app.tidy] || "
            "Fold This Part [app.fold] Unfold This Part [app.unfold] Unfold Everything [app.unfold-all]");
  EXPECT_EQ(walk(menus[3]),
            "View: My Page [app.my-page] Help [app.help] My Page Side [app.toggle-side] || "
            "Bigger Text [app.bigger] Smaller Text [app.smaller] Normal Text [app.normal-size] || "
            "Typing Helpers [app.typing-helpers] || Point at the Page [app.point] Show the Boxes [app.boxes] || "
            "Phone Size [app.width-phone] Tablet Size [app.width-tablet] Full Size [app.width-full] "
            "Open in your browser [app.safari] || Enter Full Screen [app.fullscreen]");
  EXPECT_EQ(walk(menus[4]),
            "Window: Minimize [app.minimize] Zoom [app.zoom] || Next Tab [app.next-tab] Previous Tab [app.prev-tab] "
            "Tab 1 [app.tab-1] Tab 2 [app.tab-2] Tab 3 [app.tab-3] Tab 4 [app.tab-4] Tab 5 [app.tab-5] "
            "Tab 6 [app.tab-6] Tab 7 [app.tab-7] Tab 8 [app.tab-8] Tab 9 [app.tab-9]");
  EXPECT_EQ(walk(menus[5]),
            "Help: Trelvik Help [app.help-home] Help on This Word [app.help-word] || Start here [app.help-start] "
            "I want to... [app.help-recipes] HTML [app.help-html] Three ways to add CSS [app.help-ways] "
            "CSS [app.help-css] Look-up lists [app.help-lookup]");

  // Every table item appears exactly once, and the table's runs are the menus' groups.
  std::multiset<std::string> shown;
  std::vector<size_t> groups;
  for (const auto& m : menus)
    for (const auto& section : m.sections) {
      // Counts only the entries that come from the table. The first File section has six entries,
      // but Save Automatically is not a plain item, so it gives 5. The comma in the branch below
      // ties the insert and the count to the same condition.
      size_t plain = 0;
      for (const auto& e : section)
        if (e.kind == EntryKind::Item) shown.insert(e.id), ++plain;
      // A section without table items, such as Typing Helpers or Minimize and Zoom, adds no group;
      // a zero here would shift the list compared below.
      if (plain) groups.push_back(plain);
    }
  // A multiset is used because an item placed in two menus would then count 2, which a plain set
  // would hide.
  for (const auto& r : MENU_ITEMS) EXPECT_EQ(shown.count(r.id), 1u) << r.id;
  // These sizes are in menu order: File gives 5 and 4, Edit 2, 1, 4, 2, 3, View 2, 3, 1, 4, Window
  // 11 and Help 2, 6. The table lists point ahead of my-page and help, so the 1 and the 2 around
  // them stand in a different order there.
  EXPECT_EQ(groups, (std::vector<size_t>{5, 4, 2, 1, 4, 2, 3, 2, 3, 1, 4, 11, 2, 6}))
      << "the View menu shows my-page and help before point";
}

TEST(MenuItems, InitialChecks) {
  const struct {
    // The two rows hold opposite values, so a function that mixed up its two arguments would fail
    // on both.
    bool typing, autosave;
  } prefs[] = {{true, false}, {false, true}};
  for (const auto& p : prefs) {
    EXPECT_EQ(initial_check("typing-helpers", p.typing, p.autosave), p.typing);
    EXPECT_EQ(initial_check("autosave", p.typing, p.autosave), p.autosave);
    EXPECT_FALSE(initial_check("boxes", p.typing, p.autosave));
    EXPECT_TRUE(initial_check("toggle-side", p.typing, p.autosave));
  }
  // Only the two preference ticks can be used from the start. toggle-side begins ticked and boxes
  // unticked, but both are disabled until a state report enables them.
  EXPECT_TRUE(initial_check_enabled("autosave"));
  EXPECT_TRUE(initial_check_enabled("typing-helpers"));
  EXPECT_FALSE(initial_check_enabled("boxes"));
  EXPECT_FALSE(initial_check_enabled("toggle-side"));
}

// Cmd, Ctrl and CmdOrCtrl all become Control, letters turn to lower case and punctuation is
// replaced by its GTK key name, so "[" is bracketleft. Shift+Tab needs two accelerators because
// keyboards commonly send ISO_Left_Tab when Shift is held. An unknown modifier such as Hyper gives
// an empty list, not a shortcut with the modifier missing.
TEST(MenuItems, AcceleratorTranslation) {
  const struct {
    const char* notation;
    std::vector<std::string> gtk;
    // True for the undo, redo, select all, cut, copy and paste keys. These rows still have a
    // translation: gtk_accels does not hold them back, so code that binds keys has to ask
    // is_editor_key as well.
    bool editor;
  } cases[] = {
      {"CmdOrCtrl+N", {"<Control>n"}, false},
      {"CmdOrCtrl+Shift+N", {"<Control><Shift>n"}, false},
      {"CmdOrCtrl+Alt+F", {"<Control><Alt>f"}, false},
      {"CmdOrCtrl+/", {"<Control>slash"}, false},
      {"CmdOrCtrl+=", {"<Control>equal"}, false},
      {"CmdOrCtrl+-", {"<Control>minus"}, false},
      {"CmdOrCtrl+0", {"<Control>0"}, false},
      {"Cmd+Alt+[", {"<Control><Alt>bracketleft"}, false},
      {"Cmd+Alt+]", {"<Control><Alt>bracketright"}, false},
      {"Ctrl+Tab", {"<Control>Tab"}, false},
      {"Ctrl+Shift+Tab", {"<Control><Shift>Tab", "<Control><Shift>ISO_Left_Tab"}, false},
      {"F11", {"F11"}, false},
      {"CmdOrCtrl+Z", {"<Control>z"}, true},
      {"CmdOrCtrl+Shift+Z", {"<Control><Shift>z"}, true},
      {"CmdOrCtrl+A", {"<Control>a"}, true},
      {"Ctrl+X", {"<Control>x"}, true},
      {"Ctrl+C", {"<Control>c"}, true},
      {"Ctrl+V", {"<Control>v"}, true},
      {"Hyper+K", {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gtk_accels(c.notation), c.gtk) << c.notation;
    EXPECT_EQ(is_editor_key(c.notation), c.editor) << c.notation;
  }
  // No bound accelerator ever takes a key the editor needs.
  for (const auto& r : MENU_ITEMS) {
    // Passes over items with no shortcut and those whose key belongs to the editor, leaving the
    // ones that may be bound.
    if (!r.accelerator || is_editor_key(r.accelerator)) continue;
    for (const auto& a : gtk_accels(r.accelerator)) EXPECT_EQ(a.find("<Control>z"), std::string::npos) << a;
  }
}

TEST(MenuState, DisabledIdLists) {
  std::set<std::string_view> menu_ids;
  for (const auto& r : MENU_ITEMS) menu_ids.insert(r.id);
  std::set<std::string_view> dialog(DIALOG_DISABLED_IDS.begin(), DIALOG_DISABLED_IDS.end());
  // The expected list is worked out from the table, so a new menu item has to be added to the
  // dialog list too. Undo, redo and select-all are taken out because they keep working in a
  // dialog's text fields, and toggle-side is put in because it is not a table item.
  std::set<std::string_view> want = menu_ids;
  for (auto id : {"undo", "redo", "select-all"}) want.erase(id);
  want.insert("toggle-side");
  EXPECT_EQ(dialog, want);
  // The list for no open tabs must be a subset of the dialog list: whatever needs a tab is also
  // off while a dialog is open.
  for (auto id : NO_TAB_DISABLED_IDS) EXPECT_TRUE(dialog.count(id)) << id;
}

// Takes pointers to members, so a test names just the flags it wants on. The others keep their
// defaults, which the tests below rely on being off.
MenuState with(std::initializer_list<bool MenuState::*> on) {
  MenuState s;
  for (auto f : on) s.*f = true;
  return s;
}

// Keeps only the enabled changes, by id, and drops the check marks. If an id were reported twice,
// the later value would be the one kept.
std::map<std::string, bool> enabled(const MenuState& s) {
  std::map<std::string, bool> out;
  for (const auto& c : menu_changes(s))
    if (c.what == MenuChange::Enabled) out[std::string(c.id)] = c.value;
  return out;
}

TEST(MenuState, EnabledRules) {
  using M = MenuState;
  // dialogOpen is left out because it disables nearly everything whatever the other flags say.
  const MenuState everything = with({&M::hasTabs, &M::hasFolder, &M::sideShown, &M::renamable, &M::undoRename,
                                     &M::pointable});
  const struct {
    const char* name;
    MenuState state;
    // Ids not named here are not compared in that row. In the row without tabs the folder, side
    // and rename flags are all on, which shows that having no tab overrules them.
    std::map<std::string, bool> want;  // the items the rule singles out
  } cases[] = {
      {"a dialog leaves only undo, redo, select-all",
       with({&M::hasTabs, &M::hasFolder, &M::dialogOpen, &M::sideShown, &M::renamable, &M::pointable}),
       {{"undo", true}, {"redo", true}, {"select-all", true}, {"new", false}, {"save", false},
        {"help-lookup", false}, {"typing-helpers", false}, {"autosave", false}, {"boxes", false},
        {"toggle-side", false}}},
      {"no tabs", with({&M::hasFolder, &M::sideShown, &M::renamable, &M::undoRename, &M::pointable}),
       {{"new", true}, {"open", true}, {"help-home", true}, {"help-lookup", true}, {"help-word", false},
        {"save", false}, {"close-tab", false}, {"show-folder", false}, {"safari", false}, {"toggle-side", false},
        {"boxes", false}, {"point", false}, {"rename", false}, {"undo-rename", false}}},
      {"tabs without a folder", with({&M::hasTabs}),
       {{"show-folder", false}, {"save", true}, {"toggle-side", true}, {"boxes", false}, {"rename", false},
        {"undo-rename", false}, {"point", false}}},
      {"everything available", everything,
       {{"show-folder", true}, {"rename", true}, {"undo-rename", true}, {"point", true}, {"boxes", true},
        {"toggle-side", true}, {"typing-helpers", true}}},
  };
  for (const auto& c : cases) {
    const auto got = enabled(c.state);
    for (const auto& [id, on] : c.want) {
      // Checked first because at() throws for an id that was not reported, which would end the
      // test without naming the id.
      ASSERT_TRUE(got.count(id)) << id;
      EXPECT_EQ(got.at(id), on) << c.name << ": " << id;
    }
  }
  // The number fits one enabled change for each of the 50 table items and the four tick items,
  // plus the four check marks: 50 + 4 + 4 = 58.
  EXPECT_EQ(menu_changes(everything).size(), 58u);
  for (const auto& [id, on] : enabled(everything)) EXPECT_TRUE(on) << id;
}

TEST(MenuState, ChecksFollowTheReport) {
  // A dialog is open here, so the items are disabled, yet their check marks are still reported
  // from the state.
  MenuState s = with({&MenuState::dialogOpen, &MenuState::typingHelpers, &MenuState::boxes});
  std::vector<std::string> checks;
  for (const auto& c : menu_changes(s))
    if (c.what == MenuChange::Checked) checks.push_back(std::string(c.id) + (c.value ? "=on" : "=off"));
  // A vector, so the order of the reports is fixed as well. toggle-side is reported off here
  // although it starts out ticked in a fresh menu.
  EXPECT_EQ(checks, (std::vector<std::string>{"typing-helpers=on", "autosave=off", "boxes=on", "toggle-side=off"}));
}

TEST(MenuState, Reader) {
  // The six fields a report must have. The others may be missing and then read as false, as
  // undoRename does below.
  const std::string six = R"("hasTabs": true, "hasFolder": false, "dialogOpen": false, "anyChanged": true,
                             "typingHelpers": true, "autosave": false)";
  auto ok = parse_menu_state(json::parse("{" + six + "}"));
  ASSERT_TRUE(std::holds_alternative<MenuState>(ok));
  EXPECT_TRUE(std::get<MenuState>(ok).anyChanged);
  EXPECT_FALSE(std::get<MenuState>(ok).undoRename);

  // An unknown key is ignored whatever its type, so a report with additional fields can still be
  // read.
  auto extra = parse_menu_state(json::parse("{" + six + R"(, "boxes": true, "later": 5})"));
  ASSERT_TRUE(std::holds_alternative<MenuState>(extra));
  EXPECT_TRUE(std::get<MenuState>(extra).boxes);

  // The array form goes by position: the first six elements are the required fields and the ninth
  // is sideShown. It may stop anywhere from the sixth element on.
  auto array = parse_menu_state(json::parse("[true, true, false, false, true, true, false, false, true]"));
  ASSERT_TRUE(std::holds_alternative<MenuState>(array));
  EXPECT_TRUE(std::get<MenuState>(array).sideShown);
  EXPECT_FALSE(std::get<MenuState>(array).renamable);

  // The result is a message instead of a state, and its exact words are part of the check.
  // Optional fields are type-checked when present, so undoRename as 1 is refused. A wrong type is
  // reported even if other fields are missing, as with hasTabs "yes". Null in an array is not the
  // same as leaving the element off: six elements pass the length check and then fail on the null.
  const struct {
    std::string text;
    const char* problem;
  } bad[] = {
      {R"({"hasTabs": true})", "missing field `hasFolder`"},
      {"{" + six + R"(, "undoRename": 1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"hasTabs": "yes", "hasFolder": false})", "invalid type: string \"yes\", expected a boolean"},
      {"[true, true, true, true, true]", "invalid length 5, expected struct MenuState with 6 to 11 elements"},
      {"[true, true, true, true, true, true, true, true, true, true, true, true]",
       "invalid length 12, expected struct MenuState with 6 to 11 elements"},
      {"[true, true, true, true, true, null]", "invalid type: null, expected a boolean"},
      {"true", "invalid type: boolean `true`, expected struct MenuState"},
  };
  for (const auto& b : bad) {
    auto got = parse_menu_state(json::parse(b.text));
    // std::get throws if the variant holds the other type, so this has to stop the test first.
    ASSERT_TRUE(std::holds_alternative<std::string>(got)) << b.text;
    EXPECT_EQ(std::get<std::string>(got), b.problem);
  }
}

}  // namespace
