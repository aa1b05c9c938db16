// The rendering road's rules, apart from the probing of the machine.
#include "main/shell/render_road.h"

#include <algorithm>
#include <cctype>

namespace trelvik {
namespace {

bool set(const GetEnv& getenv, const char* name) {
  const char* value = getenv(name);
  return value && value[0];
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

}  // namespace

bool software_forced(const GetEnv& getenv) {
  const char* value = getenv("LIBGL_ALWAYS_SOFTWARE");
  if (!value || !value[0]) return false;
  const std::string v = lower(value);
  return v != "0" && v != "false" && v != "no" && v != "n" && v != "f";
}

bool display_is_x11(const GetEnv& getenv) {
  // GDK_BACKEND is a list in order of preference; GTK tries Wayland first.
  if (const char* backend = getenv("GDK_BACKEND"); backend && backend[0]) {
    const std::string first = lower(std::string_view(backend).substr(0, std::string_view(backend).find(',')));
    if (first == "x11") return true;
    if (first == "wayland") return false;
  }
  return !set(getenv, "WAYLAND_DISPLAY") && set(getenv, "DISPLAY");
}

std::optional<RenderRoad> road_from_facts(const GlFacts& facts) {
  if (facts.softwareForced) return RenderRoad{true, "LIBGL_ALWAYS_SOFTWARE asks for software OpenGL"};
  if (!facts.gpuDevice) return RenderRoad{true, "no graphics device, so OpenGL is a software rasteriser"};
  if (facts.x11 && facts.displayDirectRendering == false && !facts.nvidiaDevice)
    return RenderRoad{true, "the X server offers no direct rendering, so OpenGL is a software rasteriser"};
  return std::nullopt;
}

bool is_software_renderer(std::string_view renderer) {
  const std::string name = lower(renderer);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

RenderRoad road_from_renderer(const std::optional<std::string>& renderer) {
  if (!renderer || renderer->empty()) return RenderRoad{false, "the OpenGL renderer could not be asked"};
  const bool cpu = is_software_renderer(*renderer);
  return RenderRoad{cpu, (cpu ? "the OpenGL renderer is " : "OpenGL renderer ") + *renderer};
}

std::vector<std::pair<std::string, std::string>> cpu_road_environment(const GetEnv& getenv,
                                                                      const std::string& first_render_node) {
  std::vector<std::pair<std::string, std::string>> vars;
  if (!set(getenv, "GSK_RENDERER")) {
    vars.emplace_back("GSK_RENDERER", "cairo");
    // Without it GTK still sets up OpenGL when it opens the display, only to
    // choose the window's visual.
    const char* debug = getenv("GDK_DEBUG");
    vars.emplace_back("GDK_DEBUG", debug && debug[0] ? std::string(debug) + ",gl-disable" : "gl-disable");
  }
  if (!set(getenv, "WEBKIT_SKIA_ENABLE_CPU_RENDERING")) vars.emplace_back("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1");
  // Without it a web process sets up buffer sharing through the software
  // rasteriser as it starts (about 80 ms before it asks for the page), for
  // buffers the CPU road never shares: its frames come over in shared memory.
  if (!set(getenv, "WEBKIT_DISABLE_DMABUF_RENDERER")) vars.emplace_back("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
  // Unnamed, the render device is asked of EGL as the first web process
  // starts: this process then loads Mesa and LLVM (9 MB of its own, 100 ms
  // before the window) for a device that buffers which are never shared do
  // not need. EGL's answer would be the first render node, or none.
  if (!set(getenv, "WEBKIT_WEB_RENDER_DEVICE_FILE"))
    vars.emplace_back("WEBKIT_WEB_RENDER_DEVICE_FILE", first_render_node.empty() ? "/dev/null" : first_render_node);
  return vars;
}

std::string road_log_line(const RenderRoad& road) {
  return std::string(road.cpu ? "Trelvik: drawing on the CPU: " : "Trelvik: drawing with the GPU: ") + road.why;
}

WebViewDrawing web_view_drawing(const RenderRoad& road, bool /*test_run*/) {
  return WebViewDrawing{road.cpu};
}

}  // namespace trelvik
