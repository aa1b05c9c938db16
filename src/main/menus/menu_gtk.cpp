// The menu bar as a GMenu of app.<id> actions; check items are stateful actions.
#include "main/shell/app_gtk.h"
#include "main/menus/menu_items.h"
#include "main/menus/menu_state.h"

#include <map>

namespace trelvik {

// The action pointers own no reference. install_menu_bar drops its own after registering each
// action, and the application's action map keeps them alive.
struct MenuHandles {
  GMenu* bar = nullptr;
  std::vector<std::pair<std::string, GSimpleAction*>> items;  // the 50 plain items, in table order
  std::map<std::string, GSimpleAction*, std::less<>> checks;
  // The cookie GTK gave for the logout request; zero means that none is held.
  guint logoutInhibit = 0;
};

namespace {

// Quit takes the road of a close request and is not emitted from here. Every other id goes to the
// page as a "menu" event.
void handle_menu_event(const std::string& id) {
  if (id == "quit") {
    app().close_protocol().handle_close_request();
    return;
  }
  app().emit("menu", id);
}

void on_item(GSimpleAction* action, GVariant*, gpointer) {
  handle_menu_event(g_action_get_name(G_ACTION(action)));
}

void on_check(GSimpleAction* action, GVariant*, gpointer) {
  // The mark flips at once, as a menu check does; the page's next report sets it again.
  GVariant* state = g_action_get_state(G_ACTION(action));
  // The new variant is floating and the action takes it over, so only the state read above needs
  // an unref.
  g_simple_action_set_state(action, g_variant_new_boolean(!g_variant_get_boolean(state)));
  g_variant_unref(state);
  handle_menu_event(g_action_get_name(G_ACTION(action)));
}

// These entries are carried out here and send no "menu" event to the page.
void on_predefined(GSimpleAction* action, GVariant*, gpointer) {
  const std::string id = g_action_get_name(G_ACTION(action));
  // Either pointer may be null. The about panel can do without a parent window and the clipboard
  // commands need only the view, so both come before the window test that guards the remaining
  // branches.
  GtkWindow* window = app().main_window();
  WebKitWebView* view = app().web_view();
  if (id == "about") {
    // The standard panel with the name and version and no extra details.
    gtk_show_about_dialog(window, "program-name", PRODUCT_NAME, "version", PRODUCT_VERSION, nullptr);
  } else if (id == "cut" || id == "copy" || id == "paste") {
    // The web view's own editing commands act on the focused text.
    const char* command = id == "cut"    ? WEBKIT_EDITING_COMMAND_CUT
                          : id == "copy" ? WEBKIT_EDITING_COMMAND_COPY
                                         : WEBKIT_EDITING_COMMAND_PASTE;
    if (view) webkit_web_view_execute_editing_command(view, command);
  } else if (!window) {
    return;
  } else if (id == "minimize") {
    gtk_window_minimize(window);
  } else if (id == "zoom") {
    if (gtk_window_is_maximized(window))
      gtk_window_unmaximize(window);
    else
      gtk_window_maximize(window);
  } else if (id == "fullscreen") {
    if (gtk_window_is_fullscreen(window))
      gtk_window_unfullscreen(window);
    else
      gtk_window_fullscreen(window);
  }
}

// Makes the action, registers it with the application and binds its keys. The caller still owns
// one reference to the result and has to release it.
GSimpleAction* add_action(GtkApplication* application, const MenuEntry& entry, bool typing_helpers, bool autosave) {
  GSimpleAction* action = nullptr;
  switch (entry.kind) {
    case EntryKind::Check:
      action = g_simple_action_new_stateful(entry.id, nullptr,
                                            g_variant_new_boolean(initial_check(entry.id, typing_helpers, autosave)));
      // Enabled and ticked are separate: a check item can start ticked and yet be greyed out.
      g_simple_action_set_enabled(action, initial_check_enabled(entry.id));
      g_signal_connect(action, "activate", G_CALLBACK(on_check), nullptr);
      break;
    case EntryKind::Predefined:
      action = g_simple_action_new(entry.id, nullptr);
      g_signal_connect(action, "activate", G_CALLBACK(on_predefined), nullptr);
      break;
    case EntryKind::Item:
    case EntryKind::Quit:
      action = g_simple_action_new(entry.id, nullptr);
      g_signal_connect(action, "activate", G_CALLBACK(on_item), nullptr);
      break;
  }
  g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(action));
  const std::string name = std::string("app.") + entry.id;
  // A key the editor owns must stay unbound, or the application would take it before the web
  // view's text gets it. "CmdOrCtrl+S" is bound as "<Control>s", while "CmdOrCtrl+Z" is left alone
  // here and only drawn by menu_item.
  if (entry.accelerator && !is_editor_key(entry.accelerator)) {
    std::vector<std::string> accels = gtk_accels(entry.accelerator);
    std::vector<const char*> list;
    for (const auto& a : accels) list.push_back(a.c_str());
    // GTK reads the array up to this null. The other pointers borrow from accels, which therefore
    // has to live until the call below is done.
    list.push_back(nullptr);
    gtk_application_set_accels_for_action(application, name.c_str(), list.data());
  }
  return action;
}

// The "app." prefix ties the entry to the action add_action registered on the application under
// the bare id. A difference between the two names would leave the entry dead.
GMenuItem* menu_item(const MenuEntry& entry) {
  const std::string name = std::string("app.") + entry.id;
  GMenuItem* item = g_menu_item_new(entry.title, name.c_str());
  // Keys the editor owns are shown in the menu but never bound.
  if (entry.accelerator && is_editor_key(entry.accelerator)) {
    const auto accels = gtk_accels(entry.accelerator);
    // Only the first spelling is shown; for "CmdOrCtrl+Shift+Z" that is "<Control><Shift>z".
    if (!accels.empty()) g_menu_item_set_attribute(item, "accel", "s", accels.front().c_str());
  }
  return item;
}

// Runs on the event-loop thread; the worker that asked holds the menu lock.
void apply_report(MenuHandles& menu, const MenuState& report) {
  // The keys are views into the strings of menu.items, so that list must not change while this map
  // is in use.
  std::map<std::string_view, GSimpleAction*> plain;
  for (auto& [id, action] : menu.items) plain[id] = action;
  for (const MenuChange& change : menu_changes(report)) {
    auto found = plain.find(change.id);
    GSimpleAction* action = found != plain.end() ? found->second : nullptr;
    if (!action) {
      auto check = menu.checks.find(change.id);
      // A change whose id is neither a plain item nor a check is skipped, and the rest of the
      // report still applies.
      if (check == menu.checks.end()) continue;
      action = check->second;
    }
    // Setting the state directly does not activate the action, so on_check does not run and no
    // event goes back to the page.
    if (change.what == MenuChange::Enabled)
      g_simple_action_set_enabled(action, change.value);
    else
      g_simple_action_set_state(action, g_variant_new_boolean(change.value));
  }
  // While work is unsaved the desktop is asked not to log out without us.
  GtkApplication* application = app().application();
  // The cookie makes this follow changes only: repeated reports of unsaved work keep one request,
  // and the first report without any releases it. If GTK returns zero, the next such report asks
  // again.
  if (report.anyChanged && !menu.logoutInhibit)
    menu.logoutInhibit = gtk_application_inhibit(application, app().main_window(), GTK_APPLICATION_INHIBIT_LOGOUT,
                                                 "Trelvik has unsaved changes");
  else if (!report.anyChanged && menu.logoutInhibit) {
    gtk_application_uninhibit(application, menu.logoutInhibit);
    menu.logoutInhibit = 0;
  }
}

}  // namespace

// Returns nullopt on success, otherwise a message. It builds the menus from menu_layout, puts the
// items in table order, shows the bar, and last of all publishes the function that set_menu_state
// calls.
std::optional<std::string> install_menu_bar(GtkApp& app, bool typing_helpers, bool autosave) {
  GtkApplication* application = app.application();
  auto handles = std::make_shared<MenuHandles>();
  handles->bar = g_menu_new();
  for (const MenuDef& def : menu_layout()) {
    GMenu* menu = g_menu_new();
    for (const auto& section_entries : def.sections) {
      GMenu* section = g_menu_new();
      for (const MenuEntry& entry : section_entries) {
        GSimpleAction* action = add_action(application, entry, typing_helpers, autosave);
        // Only plain items and checks are remembered; quit and the predefined entries are in
        // neither list, so no report can change them.
        if (entry.kind == EntryKind::Item) handles->items.emplace_back(entry.id, action);
        if (entry.kind == EntryKind::Check) handles->checks.emplace(entry.id, action);
        GMenuItem* item = menu_item(entry);
        g_menu_append_item(section, item);
        // The section has copied the item's attributes, so the item itself is no longer needed.
        g_object_unref(item);
        g_object_unref(action);  // the application keeps the action
      }
      g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
      g_object_unref(section);
    }
    g_menu_append_submenu(handles->bar, def.title, G_MENU_MODEL(menu));
    g_object_unref(menu);
  }
  // The registry walks in table order, whatever order the menus show them in.
  std::vector<std::pair<std::string, GSimpleAction*>> ordered;
  for (const auto& row : MENU_ITEMS)
    for (const auto& entry : handles->items)
      if (entry.first == row.id) ordered.push_back(entry);
  // An item missing from the layout, or placed in it twice, makes the counts differ. The return
  // comes before the bar is set and before menuSlot is stored.
  if (ordered.size() != MENU_ITEMS.size()) return std::string("the menu bar lacks some of its items");
  handles->items = std::move(ordered);

  gtk_application_set_menubar(application, G_MENU_MODEL(handles->bar));
  // The window may not exist yet; the menu bar is set on the application either way.
  if (GtkWindow* window = app.main_window())
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), TRUE);

  MenuBundle bundle;
  bundle.handles = handles;
  // The handles are captured by value, which keeps them alive as long as the bundle. The inner
  // lambda may borrow the report because the call waits until the main thread has finished with
  // it.
  bundle.apply = [&app, handles](const MenuState& report) {
    app.run_on_main_and_wait([&] { apply_report(*handles, report); });
  };
  // set_menu_state tests the slot under this same lock, so it sees either no bundle or a complete
  // one.
  std::lock_guard lock(app.state().menuLock);
  app.state().menuSlot = std::move(bundle);
  return std::nullopt;
}

}  // namespace trelvik
