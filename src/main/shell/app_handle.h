// What a command body may ask of the running application, without seeing GTK.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "main/shell/app_state.h"

namespace trelvik {

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual AppState& state() = 0;
  // Queues fn for the event-loop thread and returns at once.
  virtual void run_on_main(std::function<void()> fn) = 0;
  // Sends a native event to the page in the main window.
  virtual void emit(const std::string& event, const nlohmann::json& payload) = 0;
};

}  // namespace trelvik
