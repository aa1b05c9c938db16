// Finds the rendering road before GTK opens the display: device nodes and the X
// server's extensions first; only when a GPU could be reached, the OpenGL
// renderer itself, asked in a short-lived child so that the driver it loads
// never stays in this process.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "main/shell/render_probe.h"

namespace trelvik {
namespace {

constexpr int ASK_TIMEOUT_MS = 3000;
constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER, without pulling in GL headers

bool any_path(const char* pattern) {
  glob_t found;
  const bool any = glob(pattern, 0, nullptr, &found) == 0 && found.gl_pathc > 0;
  globfree(&found);
  return any;
}

std::string first_render_node() {
  glob_t found;
  std::string first;
  if (glob("/dev/dri/renderD*", 0, nullptr, &found) == 0 && found.gl_pathc > 0) first = found.gl_pathv[0];
  globfree(&found);
  return first;
}

std::optional<bool> x_server_direct_rendering() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;  // GTK will say so itself
  int opcode, event, error;
  const bool direct = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                      XQueryExtension(display, "DRI2", &opcode, &event, &error);
  XCloseDisplay(display);
  return direct;
}

// In the child: the renderer of an OpenGL context on the platform GTK will use.
std::string egl_renderer(bool x11) {
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) return "";
  EGLDisplay egl = EGL_NO_DISPLAY;
  if (x11) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "";
    egl = get_display(EGL_PLATFORM_X11_KHR, display, nullptr);
  } else {
    // A Wayland client draws through the same render node.
    egl = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr)) return "";
  const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = EGL_NO_CONFIG_KHR;  // the surfaceless platform may offer none
  EGLint count = 0;
  if (!eglBindAPI(EGL_OPENGL_API)) return "";
  if (!eglChooseConfig(egl, wanted, &config, 1, &count) || count < 1) config = EGL_NO_CONFIG_KHR;
  EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT || !eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return "";
  auto get_string = reinterpret_cast<const unsigned char* (*)(unsigned)>(eglGetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(GL_RENDERER_NAME) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

std::optional<std::string> ask_renderer(bool x11) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = fork();  // still one thread here: GTK has not started
  if (child == 0) {
    const std::string name = egl_renderer(x11);
    const ssize_t written = write(fds[1], name.data(), name.size());
    _exit(written == ssize_t(name.size()) ? 0 : 1);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string name;
  char buf[256];
  pollfd ready{fds[0], POLLIN, 0};
  while (poll(&ready, 1, ASK_TIMEOUT_MS) > 0) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    name.append(buf, size_t(n));
  }
  close(fds[0]);
  kill(child, SIGKILL);  // a driver that hangs must not hold up the start
  waitpid(child, nullptr, 0);
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace

RenderRoad find_render_road() {
  const GetEnv env = [](const char* name) { return ::getenv(name); };
  GlFacts facts;
  facts.softwareForced = software_forced(env);
  facts.nvidiaDevice = any_path("/dev/nvidia[0-9]*");
  facts.gpuDevice = facts.nvidiaDevice || any_path("/dev/dri/renderD*") || any_path("/dev/dri/card*");
  facts.x11 = display_is_x11(env);
  if (!facts.softwareForced && facts.gpuDevice && facts.x11) facts.displayDirectRendering = x_server_direct_rendering();
  if (auto settled = road_from_facts(facts)) return *settled;
  return road_from_renderer(ask_renderer(facts.x11));
}

void take_render_road(const RenderRoad& road) {
  if (!road.cpu) return;
  const GetEnv env = [](const char* name) { return ::getenv(name); };
  for (const auto& [name, value] : cpu_road_environment(env, first_render_node())) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace trelvik
