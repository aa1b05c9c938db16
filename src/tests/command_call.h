// Calls a command through the dispatcher with a given set of bodies and waits for its reply envelope.
#pragma once

#include <future>
#include <string>

#include "fake_app.h"
#include "main/commands/dispatcher.h"

namespace trelvik_test {

inline std::string call_command(const trelvik::BodyMap& bodies, const std::string& name, nlohmann::json args) {
  static FakeApp app;
  static trelvik::WorkerPool pool(2);
  std::promise<trelvik::CommandResult> done;
  auto future = done.get_future();
  trelvik::dispatch(app, pool, bodies, name, std::move(args),
                    [&done](const trelvik::CommandResult& r) { done.set_value(r); });
  return trelvik::reply_envelope(future.get());
}

}  // namespace trelvik_test
