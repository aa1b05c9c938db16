// Kept apart from the GTK side so the rule is tested without a display.
#include "main/shell/window_size.h"

#include <algorithm>
#include <cmath>

namespace trelvik {

WindowSize start_window_size(const std::optional<WindowSize>& remembered,
                             const std::optional<WindowSize>& work_area) {
  WindowSize size{1280, 800};
  // A size that is not a number cannot be raised; it falls back to the default.
  if (remembered && !std::isnan(remembered->width) && !std::isnan(remembered->height))
    size = {std::max(remembered->width, 960.0), std::max(remembered->height, 600.0)};
  if (work_area) {
    // The clamp comes after the minimum: a small screen gets a smaller window.
    if (work_area->width > 0) size.width = std::min(size.width, work_area->width);
    if (work_area->height > 0) size.height = std::min(size.height, work_area->height);
  }
  return size;
}

int window_pixels(double size) {
  if (!(size >= 1)) return 1;
  if (size > 32767) return 32767;
  return static_cast<int>(std::lround(size));
}

}  // namespace trelvik
