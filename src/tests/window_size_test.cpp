// The start size rule: minimum first, then the work area; integer pixels only at the end.
#include "main/shell/window_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using trelvik::WindowSize;

// Checks two steps from tables: choosing a start size in doubles, then turning one dimension into
// whole pixels. Where the minimum and the work area disagree, the area wins, so an 800 by 500 area
// gives 800 by 500.
TEST(WindowSize, StartSize) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::optional<WindowSize> remembered, area;
    double w, h;
  } cases[] = {
      {std::nullopt, std::nullopt, 1280, 800},
      {WindowSize{800, 500}, std::nullopt, 960, 600},
      {WindowSize{1000.5, 700.25}, WindowSize{1920, 1200}, 1000.5, 700.25},
      {WindowSize{3000, 2000}, WindowSize{1440, 880}, 1440, 880},
      {std::nullopt, WindowSize{800, 500}, 800, 500},
      {WindowSize{1e300, -1e300}, std::nullopt, 1e300, 600},
      {WindowSize{inf, inf}, WindowSize{1920, 1080}, 1920, 1080},
      {WindowSize{std::nan(""), 700}, std::nullopt, 1280, 800},
  };
  for (const auto& c : cases) {
    // One NaN discards the whole remembered size: NaN by 700 gives 1280 by 800, not a height of
    // 700.
    const WindowSize got = trelvik::start_window_size(c.remembered, c.area);
    EXPECT_EQ(got.width, c.w);
    EXPECT_EQ(got.height, c.h);
  }
}

// Casting NaN or 1e300 to int is undefined, so the limits 1 and 32767 must apply first.
TEST(WindowSize, PixelsAreClampedBeforeTheCast) {
  const struct {
    double size;
    int want;
  } cases[] = {{1280, 1280}, {1000.5, 1001}, {1e300, 32767}, {-1e300, 1}, {std::nan(""), 1},
               {std::numeric_limits<double>::infinity(), 32767}, {0.2, 1}};
  for (const auto& c : cases) EXPECT_EQ(trelvik::window_pixels(c.size), c.want) << c.size;
}

}  // namespace
