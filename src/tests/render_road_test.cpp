// The rendering road: which facts settle it, which renderers are software, and
// which variables the CPU road sets without overriding the user's.
#include "main/shell/render_road.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using trelvik::GlFacts;
using trelvik::RenderRoad;

// Stands in for the real environment. Like getenv it gives a null pointer for an unset variable,
// which is not the same as an empty value. The map lives inside the returned function, so the
// pointers it hands out are good only as long as that function object exists.
trelvik::GetEnv env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

// The facts can settle only for the CPU; an empty result means the renderer has to be asked.
// Forced software wins even with a device present. A display without direct rendering settles it
// too, except with an NVIDIA device, and an unanswered display question is not taken as a no.
TEST(RenderRoad, FactsSettleOnlyWhereNoGpuCanBeReached) {
  const struct {
    GlFacts facts;
    std::optional<bool> cpu;  // nothing: the renderer must be asked
  } cases[] = {
      {{.softwareForced = true, .gpuDevice = true}, true},
      {{.gpuDevice = false}, true},
      {{.gpuDevice = true, .x11 = true, .displayDirectRendering = false}, true},  // Xvfb, VNC on a GPU machine
      {{.gpuDevice = true, .x11 = true, .displayDirectRendering = false, .nvidiaDevice = true}, std::nullopt},
      {{.gpuDevice = true, .x11 = true, .displayDirectRendering = true}, std::nullopt},
      {{.gpuDevice = true, .x11 = true}, std::nullopt},  // the X question failed
      {{.gpuDevice = true, .x11 = false}, std::nullopt},  // Wayland
  };
  for (const auto& c : cases) {
    const std::optional<RenderRoad> road = trelvik::road_from_facts(c.facts);
    // An assertion, because the road is read below only if both sides agree that there is one.
    ASSERT_EQ(road.has_value(), c.cpu.has_value());
    if (road) {
      EXPECT_TRUE(road->cpu);
      EXPECT_FALSE(road->why.empty());
    }
  }
}

// Names are matched in any case, and the match has to be narrower than "LLVM": the Radeon name
// contains it for its shader compiler and is still a GPU. An empty or missing name keeps the GPU.
TEST(RenderRoad, SoftwareRenderersByName) {
  const struct {
    std::optional<std::string> renderer;
    bool cpu;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"virgl (Intel(R) UHD Graphics)", false},
      {"", false},
      {std::nullopt, false},  // could not be asked: keep the GPU road
  };
  for (const auto& c : cases) {
    const RenderRoad road = trelvik::road_from_renderer(c.renderer);
    EXPECT_EQ(road.cpu, c.cpu) << c.renderer.value_or("(none)");
    // The reason has to quote the renderer, since it ends up in the log line.
    if (c.renderer && !c.renderer->empty()) {
      EXPECT_NE(road.why.find(*c.renderer), std::string::npos);
    }
  }
}

// An empty value and "0" count as not forced, the same as an unset variable.
TEST(RenderRoad, EnvironmentFromGtkRules) {
  EXPECT_TRUE(trelvik::software_forced(env_of({{"LIBGL_ALWAYS_SOFTWARE", "1"}})));
  EXPECT_TRUE(trelvik::software_forced(env_of({{"LIBGL_ALWAYS_SOFTWARE", "true"}})));
  EXPECT_FALSE(trelvik::software_forced(env_of({{"LIBGL_ALWAYS_SOFTWARE", "0"}})));
  EXPECT_FALSE(trelvik::software_forced(env_of({{"LIBGL_ALWAYS_SOFTWARE", ""}})));
  EXPECT_FALSE(trelvik::software_forced(env_of({})));

  // GDK_BACKEND decides when it is set, and in "x11,*" the first entry counts. Otherwise
  // WAYLAND_DISPLAY wins over DISPLAY, because a Wayland session often sets DISPLAY as well for X
  // programs.
  EXPECT_TRUE(trelvik::display_is_x11(env_of({{"DISPLAY", ":1"}})));
  EXPECT_FALSE(trelvik::display_is_x11(env_of({{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}})));
  EXPECT_TRUE(trelvik::display_is_x11(env_of({{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "w"}, {"GDK_BACKEND", "x11"}})));
  EXPECT_TRUE(trelvik::display_is_x11(env_of({{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "w"}, {"GDK_BACKEND", "x11,*"}})));
  EXPECT_FALSE(trelvik::display_is_x11(env_of({{"DISPLAY", ":1"}, {"GDK_BACKEND", "wayland"}})));
  EXPECT_FALSE(trelvik::display_is_x11(env_of({})));
}

TEST(RenderRoad, CpuRoadVariablesKeepTheUsersOwn) {
  using Vars = std::vector<std::pair<std::string, std::string>>;
  // The result lists only what has to be set, in this order. The second argument is the render
  // device; when it is empty, /dev/null takes its place.
  EXPECT_EQ(trelvik::cpu_road_environment(env_of({}), ""),
            (Vars{{"GSK_RENDERER", "cairo"},
                  {"GDK_DEBUG", "gl-disable"},
                  {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"},
                  {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
                  {"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null"}}));
  // GDK_DEBUG is a list, so the user's entry stays and gl-disable is added after a comma.
  // Replacing it would switch off what the user asked for.
  EXPECT_EQ(trelvik::cpu_road_environment(env_of({{"GDK_DEBUG", "interactive"}}), "/dev/dri/renderD128"),
            (Vars{{"GSK_RENDERER", "cairo"},
                  {"GDK_DEBUG", "interactive,gl-disable"},
                  {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"},
                  {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
                  {"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/renderD128"}}));
  // A renderer the user chose keeps GTK's OpenGL too.
  EXPECT_EQ(trelvik::cpu_road_environment(env_of({{"GSK_RENDERER", "ngl"},
                                                  {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "0"},
                                                  {"WEBKIT_DISABLE_DMABUF_RENDERER", "0"},
                                                  {"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/renderD129"}}),
                                          "/dev/dri/renderD128"),
            Vars{});
}

// The line is a fixed start for each road followed by the reason, so a reason has to read well
// after the colon.
TEST(RenderRoad, LogLineSaysTheRoadAndWhy) {
  EXPECT_EQ(trelvik::road_log_line({true, "no graphics device, so OpenGL is a software rasteriser"}),
            "Trelvik: drawing on the CPU: no graphics device, so OpenGL is a software rasteriser");
  EXPECT_EQ(trelvik::road_log_line(trelvik::road_from_renderer("Mesa Intel(R) Xe Graphics")),
            "Trelvik: drawing with the GPU: OpenGL renderer Mesa Intel(R) Xe Graphics");
}

}  // namespace

// In all four combinations acceleration is off exactly when the road is the CPU; the test run flag
// changes nothing.
TEST(RenderRoad, WebViewCompositingGoesOffOnTheCpuRoadOnly) {
  const struct {
    bool cpu, testRun, off;
  } cases[] = {
      {true, false, true},
      {true, true, true},
      {false, true, false},  // a test run on a GPU takes the learner's road
      {false, false, false},
  };
  for (const auto& c : cases) {
    const trelvik::WebViewDrawing d = trelvik::web_view_drawing(RenderRoad{c.cpu, "why"}, c.testRun);
    EXPECT_EQ(d.accelerationOff, c.off) << "cpu " << c.cpu << " test run " << c.testRun;
  }
}
