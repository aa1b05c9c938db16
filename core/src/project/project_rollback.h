// What a project save has made so far, so a failure can take all of it away again.
#pragma once

#include <string>
#include <vector>

namespace trelvik {

struct ProjectRollback {
  std::vector<std::string> folders;  // created, in order
  std::vector<std::string> files;    // written, in order (full paths)
};

// Removes the files, last first, then the folders, last first; a folder that
// something else has put files into meanwhile stays. Failures are ignored.
void rollback_project(const ProjectRollback& rollback);

}  // namespace trelvik
