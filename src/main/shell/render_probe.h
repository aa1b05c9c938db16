// The rendering road of this machine, found and taken before GTK starts.
#pragma once

#include "main/shell/render_road.h"

namespace trelvik {

// Costs a few device look-ups and one X round trip where those settle it;
// only where a GPU could be reached, one OpenGL context in a child process.
RenderRoad find_render_road();
// Sets the environment of the CPU road; must run while this is the only thread.
void take_render_road(const RenderRoad& road);

}  // namespace trelvik
