// The dispatcher keeps no state: each call is independent of every other.
#include "main/commands/dispatcher.h"

#include "main/commands/command_table.h"

namespace trelvik {

namespace {

// Arguments are checked before the body is looked up, so bad arguments are reported even for a
// command that has no body.
CommandResult run_command(AppHandle& app, const BodyMap& bodies, const CommandRow& row,
                          const nlohmann::json& args) {
  if (auto bad = check_args(row, args)) return CommandResult::fail(*bad);
  const auto body = bodies.find(row.name);
  if (body == bodies.end()) return CommandResult::fail(NOT_IMPLEMENTED);
  try {
    return body->second(app, args);
  } catch (const std::exception& e) {
    // A body never throws by design; if one does, the page still gets its answer.
    return CommandResult::fail(std::string("internal error: ") + e.what());
  }
}

// Both steps run on the thread that ran the body, and after_reply starts only when reply has
// returned.
void answer(const CommandResult& result, const ReplyFn& reply) {
  reply(result);
  if (result.after_reply) result.after_reply();
}

}  // namespace

bool dispatch(AppHandle& app, WorkerPool& pool, const BodyMap& bodies, const std::string& name,
              nlohmann::json args, ReplyFn reply) {
  const CommandRow* row = find_command(name);
  if (!row) return false;
  if (row->runs == Runs::AtOnce) {
    answer(run_command(app, bodies, *row, args), reply);
    return true;
  }
  // The job holds app and bodies by reference, so both must outlive the pool's queued work. The
  // arguments and the reply function move into it.
  pool.post([&app, &bodies, row, args = std::move(args), reply = std::move(reply)] {
    answer(run_command(app, bodies, *row, args), reply);
  });
  return true;
}

std::string reply_envelope(const CommandResult& result) {
  nlohmann::ordered_json env;
  env["ok"] = result.ok;
  if (result.ok)
    env["v"] = result.value;
  else
    env["e"] = result.error;
  // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw,
  // and the page would get no answer.
  return env.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace trelvik
