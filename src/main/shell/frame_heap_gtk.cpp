// The buffers frames are drawn in stay while frames come close together, and go back once drawing pauses.
#include <gtk/gtk.h>
#include <malloc.h>

#include "main/shell/app_gtk.h"

namespace trelvik {
namespace {

// Drawing one frame of the web view takes and frees about three buffers the
// size of the window. Taken afresh, their pages cost thousands of page faults a
// frame, several ms of the frame's time. So blocks that big come from the heap
// (32 MiB is the ceiling of glibc's own moving threshold) and its free top is
// kept, until drawing pauses. glibc's own rule instead keeps them or not by
// chance, now and then three of them for good.
constexpr int OWN_MAPPING_FROM_BYTES = 32 << 20;
constexpr int KEEP_FREE_BYTES = 256 << 20;
// A frame that follows another this closely is part of a run of them (typing,
// a scroll, a flow's two frames); one after a longer pause starts a run or is
// alone, as a caret's blink is (600 ms apart).
constexpr gint64 RUN_GAP_US = 200 * 1000;
// When the buffers go back after a frame: a run's last frame waits this long
// for another; a lone frame waits for a second one of a flow only briefly, and
// a lone frame after a lone frame (a blink) not at all.
constexpr guint AFTER_RUN_MS = 300;
constexpr guint AFTER_FIRST_MS = 50;

// Main thread only.
guint give_back_timer = 0;
gint64 last_frame_us = 0;
bool last_frame_alone = true;

gboolean give_back(gpointer) {
  give_back_timer = 0;
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

// A surface's render signal comes only for frames that draw something (the
// frame clock's own signals also come for frames of timing alone). GTK's own
// handler ends the signal, so it is watched from its emission.
gboolean on_render(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  const gint64 now = g_get_monotonic_time();
  const bool alone = now - last_frame_us >= RUN_GAP_US;
  const guint wait_ms = !alone ? AFTER_RUN_MS : last_frame_alone ? 0 : AFTER_FIRST_MS;
  last_frame_us = now;
  last_frame_alone = alone;
  if (give_back_timer) g_source_remove(give_back_timer);
  // Low priority: it runs after the frame being drawn has freed its buffers.
  give_back_timer = g_timeout_add_full(G_PRIORITY_LOW, wait_ms, give_back, nullptr, nullptr);
  return TRUE;
}

}  // namespace

void keep_frame_memory_while_drawing() {
  mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_FROM_BYTES);
  mallopt(M_TRIM_THRESHOLD, KEEP_FREE_BYTES);
  g_signal_add_emission_hook(g_signal_lookup("render", GDK_TYPE_SURFACE), 0, on_render, nullptr, nullptr);
}

}  // namespace trelvik
