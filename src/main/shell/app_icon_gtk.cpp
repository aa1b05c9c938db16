// The window's own icon, by name from the icon theme.
#include <stdlib.h>

#include "files/path_parts.h"
#include "main/shell/app_folders.h"
#include "main/shell/app_gtk.h"

namespace trelvik {

void show_application_icon(GtkWindow* window, const std::string& icon_name) {
  // The build tree and an installed copy both keep the icon in <bin>/../share/icons;
  // the theme looks there as well as in the desktop's own icon folders.
  if (char* exe = ::realpath("/proc/self/exe", nullptr)) {
    const std::string icons = icons_dir_for_exe(exe);
    ::free(exe);
    if (GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window)); display && is_folder(icons))
      gtk_icon_theme_add_search_path(gtk_icon_theme_get_for_display(display), icons.c_str());
  }
  gtk_window_set_default_icon_name(icon_name.c_str());
  gtk_window_set_icon_name(window, icon_name.c_str());
}

}  // namespace trelvik
