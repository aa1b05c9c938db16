// The main window's size at start: the remembered size within sensible bounds.
#pragma once

#include <optional>

#include "main/shell/prefs.h"

namespace trelvik {

// The remembered size raised to at least 960 x 600 (else 1280 x 800), then
// lowered to the monitor's work area when one is known. Logical pixels.
WindowSize start_window_size(const std::optional<WindowSize>& remembered,
                             const std::optional<WindowSize>& work_area);

// A size as whole pixels for the window system; clamped as a double first, so
// huge, negative or non-finite values never reach the integer cast.
int window_pixels(double size);

}  // namespace trelvik
