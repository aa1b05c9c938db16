// The memory the window's frames are drawn in is kept from one frame to the next, and given back once drawing rests.
#include <gtk/gtk.h>
#include <malloc.h>

#include "main/shell/app_gtk.h"

namespace trelvik {
namespace {

// Drawing one frame of the web view makes and frees about three buffers the
// size of the window. glibc hands the freed top of its heap back to the system
// at once, so each frame took fresh pages again: four thousand page faults for
// a caret's move. So the heap keeps up to this much free at its top, and blocks
// that big come from the heap, not from mappings of their own (32 MiB is glibc's
// own ceiling for the threshold it otherwise moves by itself).
constexpr int KEEP_FREE_BYTES = 256 << 20;
constexpr int OWN_MAPPING_FROM_BYTES = 32 << 20;
// After this long without a frame, what the heap kept goes back: typing, a
// scroll or a flow draw their frames closer together, the caret's blink (600 ms)
// does not keep it.
constexpr guint REST_MS = 300;

guint rest_timer = 0;  // main thread only

gboolean on_rest(gpointer) {
  rest_timer = 0;
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

// A surface's render signal comes only for frames that draw something (the
// frame clock's own signals also come for frames of timing alone). GTK's own
// handler ends the signal, so it is watched from its emission.
gboolean on_render(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  if (rest_timer) g_source_remove(rest_timer);
  rest_timer = g_timeout_add_full(G_PRIORITY_LOW, REST_MS, on_rest, nullptr, nullptr);
  return TRUE;
}

}  // namespace

void keep_frame_memory() {
  mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_FROM_BYTES);
  mallopt(M_TRIM_THRESHOLD, KEEP_FREE_BYTES);
  g_signal_add_emission_hook(g_signal_lookup("render", GDK_TYPE_SURFACE), 0, on_render, nullptr, nullptr);
}

}  // namespace trelvik
