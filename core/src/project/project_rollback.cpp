// Removal only: never a recursive delete, so nothing the save did not make can go.
#include "project/project_rollback.h"

#include <unistd.h>

namespace trelvik {

void rollback_project(const ProjectRollback& rollback) {
  for (auto it = rollback.files.rbegin(); it != rollback.files.rend(); ++it) ::unlink(it->c_str());
  for (auto it = rollback.folders.rbegin(); it != rollback.folders.rend(); ++it) ::rmdir(it->c_str());
}

}  // namespace trelvik
