// The page helper script; empty until the helper that talks to the preview pane exists.
#include "preview/page_helper.h"

namespace trelvik {

const std::string_view PAGE_HELPER_SCRIPT = "";

}  // namespace trelvik
