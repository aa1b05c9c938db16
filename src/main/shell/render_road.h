// Which way the window and the web view draw: through the GPU, or on the CPU
// when OpenGL here would only be a software rasteriser emulating one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trelvik {

// What start-up knows about OpenGL, cheapest facts first.
struct GlFacts {
  bool softwareForced = false;                 // LIBGL_ALWAYS_SOFTWARE asks Mesa for it
  bool gpuDevice = false;                      // a DRM or NVIDIA device node exists
  bool x11 = false;                            // GTK will open an X display
  std::optional<bool> displayDirectRendering;  // X only: the server offers DRI3 or DRI2
  bool nvidiaDevice = false;                   // NVIDIA's own GLX needs no DRI
};

struct RenderRoad {
  bool cpu = false;
  std::string why;  // for the log line
};

using GetEnv = std::function<const char*(const char*)>;

// From the environment, as GTK will read it.
bool software_forced(const GetEnv& getenv);
bool display_is_x11(const GetEnv& getenv);

// The road when the facts settle it without asking OpenGL (no device, or an
// X server that cannot reach one); nothing when only the renderer can tell.
std::optional<RenderRoad> road_from_facts(const GlFacts& facts);
// The road by the renderer OpenGL names; the GPU road when it could not be asked.
RenderRoad road_from_renderer(const std::optional<std::string>& renderer);
bool is_software_renderer(std::string_view renderer);

// The variables the CPU road sets, each only when the user has not set it:
// GTK reads its own when it opens the display, WebKit its own when it starts a
// web process. A GSK_RENDERER of the user's keeps GTK's side as it is.
// `first_render_node` is the first /dev/dri/renderD* there is, or empty.
std::vector<std::pair<std::string, std::string>> cpu_road_environment(const GetEnv& getenv,
                                                                      const std::string& first_render_node);

std::string road_log_line(const RenderRoad& road);

// What the web view is told: compositing goes off on the CPU road only, so a
// test run measures the road a learner's run takes on the same machine.
struct WebViewDrawing {
  bool accelerationOff = false;
};
WebViewDrawing web_view_drawing(const RenderRoad& road, bool test_run);

}  // namespace trelvik
