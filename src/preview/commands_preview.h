// The page commands that fill the preview store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/commands/dispatcher.h"
#include "preview/preview_store.h"

namespace trelvik {

// set_buffers, drop_buffers, add_root, remove_root.
void add_preview_bodies(BodyMap& bodies);

// The BufferFile records of a list the dispatcher already checked.
std::vector<BufferFile> buffer_files_from_json(const nlohmann::json& files);

}  // namespace trelvik
