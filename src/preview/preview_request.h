// Which bytes answer a request of the "preview" scheme: buffers, then pictures, then disk inside the roots.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "main/shell/app_state.h"
#include "main/shell/worker_pool.h"
#include "preview/preview_response.h"
#include "preview/preview_store.h"

namespace trelvik {

// The help topic with that id, or none; absent while no help content exists.
using HelpTopicLookup = std::function<std::optional<nlohmann::json>(std::string_view id)>;

struct PreviewSource {
  const PreviewStore& store;
  std::string_view nonce;
  HelpTopicLookup find_help_topic;
};

// The path of an address, without its query or fragment; "/" when empty.
std::string address_path(std::string_view address);

// "%" and two hex digits become that byte (anything else stays), then the bytes
// are read as UTF-8 with every bad sequence replaced by U+FFFD.
std::string percent_decode(std::string_view path);

// Answers one request path (not yet decoded), never failing.
PreviewResponse serve_preview_request(const PreviewSource& source, std::string_view path);

// The whole request task: serves the path and writes its answer line to the
// trace. When serving throws, the answer is an empty 404 and `report` hears why.
PreviewResponse answer_preview_request(AppState& state, const HelpTopicLookup& help, std::string_view path,
                                       std::string_view address, const ErrorSink& report);

}  // namespace trelvik
