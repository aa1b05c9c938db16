// The process-wide list of paths waiting to be opened by the page.
#pragma once

#include <string>
#include <vector>

namespace trelvik {

void push_open_requests(const std::vector<std::string>& paths);
// Every pending path, oldest first; the list is left empty.
std::vector<std::string> take_open_requests();

}  // namespace trelvik
