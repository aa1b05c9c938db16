// Counts how often one X window is drawn over a span of time, from the X
// server's damage reports, and prints it as one JSON line: the number of
// redraws (a burst of drawing with gaps under 8 ms is one) and when each began.
// Usage: redraw-count WINDOW-ID MILLISECONDS
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { BURST_GAP_MS = 8, MAX_TIMES = 1000 };

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: redraw-count WINDOW-ID MILLISECONDS\n");
    return 2;
  }
  const Window window = (Window)strtoul(argv[1], NULL, 0);
  const double span = atof(argv[2]);
  Display* display = XOpenDisplay(NULL);
  int damage_event = 0, damage_error = 0;
  if (!display || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
    fprintf(stderr, "redraw-count: no X display with the damage extension\n");
    return 2;
  }
  Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  // A new damage object first reports the whole window as it stands: not a redraw.
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
  }
  static double times[MAX_TIMES];
  int redraws = 0;
  const double start = now_ms();
  double last = -1e9;
  for (;;) {
    const double left = span - (now_ms() - start);
    if (left <= 0) break;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != damage_event + XDamageNotify) continue;
      const double at = now_ms() - start;
      if (at - last > BURST_GAP_MS && redraws < MAX_TIMES) times[redraws++] = at;
      last = at;
    }
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, left < 50 ? (int)left + 1 : 50);
  }
  printf("{\"redraws\": %d, \"at_ms\": [", redraws);
  for (int i = 0; i < redraws; ++i) printf("%s%.0f", i ? ", " : "", times[i]);
  printf("]}\n");
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return 0;
}
