// The close and quit protocol, driven through scripted scenarios with a fake shell.
#include "main/shell/close_protocol.h"

#include <gtest/gtest.h>

#include <deque>
#include <future>
#include <sstream>

#include "fake_app.h"

namespace {

using trelvik::AppState;
using trelvik::CloseProtocol;

// A fake window shell: a main-thread queue, threads that run when time passes,
// and a log of what the learner and the page would see.
struct World {
  // The order of the members matters: they are built from the top down, so `state` exists when
  // `protocol` takes a reference to it, and the queues and the log exist before a hook can write
  // to them. The hooks hold `this`, so a World must stay where it was made.
  AppState state{{}, "nonce", "", {}};
  std::deque<std::function<void()>> main_queue;
  std::deque<std::function<void()>> threads;
  std::vector<std::string> log;
  std::deque<bool> answers;  // the next alerts' answers
  int closes_during_alert = 0;
  std::chrono::milliseconds slept{0};
  CloseProtocol protocol{state, hooks()};

  // The entries are matched to the fields of CloseHooks by position. Nothing here blocks or starts
  // a thread: work for the main thread and for other threads is put in a queue, and a sleep is
  // noted and returns at once, so a scenario decides when each piece runs.
  trelvik::CloseHooks hooks() {
    return {
        [this] { log.push_back("forward"); },
        [this](const char* event) { log.push_back(event); },
        [this] {
          log.push_back("alert");
          // Calls back into the protocol while its own alert is still open, as a learner closing
          // the window behind the alert would. The scenarios expect both requests to stay silent
          // until the alert has returned, and then to bring at most one question to the page.
          for (; closes_during_alert > 0; --closes_during_alert) protocol.handle_close_request();
          // With no scripted answer the alert counts as answered with keep working. The emptiness
          // test also guards front() and pop_front(), which are undefined on an empty deque.
          const bool yes = !answers.empty() && answers.front();
          if (!answers.empty()) answers.pop_front();
          return yes;
        },
        [this] { log.push_back("quit"); },
        [this](std::function<void()> fn) { main_queue.push_back(std::move(fn)); },
        [this](std::function<void()> fn) { threads.push_back(std::move(fn)); },
        [this](std::chrono::milliseconds d) { slept = d; },
    };
  }

  void drain() {
    while (!main_queue.empty()) {
      // Taken out of the queue before it runs, so a function that queues more work adds it behind
      // and this same loop picks it up.
      auto fn = std::move(main_queue.front());
      main_queue.pop_front();
      fn();
    }
  }

  void step(const std::string& token) {
    if (token == "changed") state.anyChanged = true;
    else if (token == "saved") state.anyChanged = false;
    else if (token == "close") protocol.handle_close_request();
    else if (token == "ack") protocol.close_ack();
    else if (token == "quit-now") protocol.quit_now();
    else if (token == "answer-quit") answers.push_back(true);
    else if (token == "answer-keep") answers.push_back(false);
    else if (token == "close-during-alert") closes_during_alert = 2;
    else if (token == "panel") state.modalShowing = true;
    else if (token == "panel-closed") protocol.clear_close_flags();
    else if (token == "session") log.push_back(protocol.session_may_end() ? "end-now" : "end-later");
    else if (token == "3s") {
      // Lets the time of all waiting threads run out at once. The list is moved aside and cleared
      // first, so a thread started from within this loop waits for the next `3s`.
      auto sleeping = std::move(threads);
      threads.clear();
      for (auto& t : sleeping) t();
    } else ADD_FAILURE() << "unknown step " << token;
    drain();
  }
};

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST(CloseProtocol, Scenarios) {
  // A generation other than 0 marks a request still waiting for an answer when the steps end:
  // `changed close` leaves 1, while adding `ack` brings it back to 0. `seen` is the log joined
  // with spaces, so one question to the page shows as the two words `forward close-requested`.
  const struct {
    const char* name;
    const char* steps;
    const char* seen;
    bool quit_allowed;
    uint64_t generation;
  } cases[] = {
      {"nothing changed quits at once", "close", "quit", true, 0},
      {"before the first menu state every request quits", "close close", "quit quit", true, 0},
      {"changed asks the page", "changed close", "forward close-requested", false, 1},
      {"an ack in time means no alert", "changed close ack 3s", "forward close-requested", false, 0},
      {"the page settles and quits", "changed close ack quit-now", "forward close-requested quit", true, 0},
      {"no ack: keep working", "changed close answer-keep 3s", "forward close-requested alert", false, 0},
      {"no ack: quit anyway", "changed close answer-quit 3s", "forward close-requested alert quit", true, 0},
      {"two requests, one alert", "changed close close answer-keep 3s",
       "forward close-requested forward close-requested alert", false, 0},
      {"a stale ack leaves the newer watchdog armed", "changed close close ack answer-keep 3s",
       "forward close-requested forward close-requested alert", false, 0},
      {"acks for both disarm", "changed close close ack ack 3s",
       "forward close-requested forward close-requested", false, 0},
      {"a request the page never answered does not put later answers behind",
       "changed close answer-keep 3s close ack 3s",
       "forward close-requested alert forward close-requested", false, 0},
      {"a late answer after the alert does not count for a later request",
       "changed close answer-keep 3s ack close close ack answer-keep 3s",
       "forward close-requested alert forward close-requested forward close-requested alert", false, 0},
      {"requests during the alert run once after it", "changed close close-during-alert answer-keep 3s",
       "forward close-requested alert forward close-requested", false, 2},
      {"quit anyway does not ask the page again", "changed close close-during-alert answer-quit 3s",
       "forward close-requested alert quit", true, 0},
      {"requests during a panel wait for it", "changed panel close close close panel-closed",
       "forward close-requested", false, 1},
      {"a held request re-checks: saved meanwhile", "changed panel close saved panel-closed", "quit", true, 0},
      {"once allowed, every request passes", "changed close answer-quit 3s close",
       "forward close-requested alert quit quit", true, 0},
      {"session end with nothing changed", "session", "quit end-now", true, 0},
      {"session end with changes asks the page", "changed session", "end-later forward close-requested", false, 1},
  };
  for (const auto& c : cases) {
    World w;
    for (const auto& token : words(c.steps)) w.step(token);
    std::string seen;
    for (const auto& entry : w.log) seen += (seen.empty() ? "" : " ") + entry;
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_EQ(w.state.quitAllowed.load(), c.quit_allowed) << c.name;
    EXPECT_EQ(w.state.watchdogGeneration.load(), c.generation) << c.name;
    EXPECT_FALSE(w.state.modalShowing.load()) << c.name;
  }
}

TEST(CloseProtocol, WatchdogWaitsThreeSeconds) {
  World w;
  w.step("changed");
  w.step("close");
  w.step("3s");
  // `slept` starts at 0 and is written by the sleep hook, so this also fails when no wait was
  // asked for. The test itself takes no three seconds.
  EXPECT_EQ(w.slept, std::chrono::milliseconds(3000));
}

// Through the dispatcher, as the page calls it: the reply, which the bridge
// delivers on the event loop, is queued there before the quit.
TEST(CloseProtocol, QuitNowAnswersBeforeTheQuit) {
  World w;
  trelvik_test::FakeApp app;
  trelvik::WorkerPool pool(1);
  const trelvik::BodyMap bodies{{"quit_now", [&w](trelvik::AppHandle&, const nlohmann::json&) {
                                   return trelvik::quit_now_answer(w.protocol);
                                 }}};
  std::vector<std::string> replies;
  ASSERT_TRUE(trelvik::dispatch(app, pool, bodies, "quit_now", nlohmann::json::object(),
                                [&w](const trelvik::CommandResult& r) {
                                  // The result is copied into the queued function because `r` is a
                                  // reference and may be gone when the queue is drained.
                                  w.main_queue.push_back([&w, r] { w.log.push_back("reply " + r.value.dump()); });
                                }));
  std::promise<void> idle;
  pool.post([&idle] { idle.set_value(); });  // one thread: everything before it has run
  // Waiting here also makes what the worker wrote to `main_queue` visible to this thread, so it
  // can be drained without a lock.
  idle.get_future().wait();
  EXPECT_TRUE(w.log.empty()) << "the quit is queued for the event loop";
  w.drain();
  EXPECT_EQ(w.log, (std::vector<std::string>{"reply null", "quit"}));
}

TEST(CloseProtocol, AlertFailureStillReleasesTheModal) {
  World w;
  auto hooks = w.hooks();
  hooks.alert = []() -> bool { throw std::runtime_error("no display"); };
  CloseProtocol p(w.state, hooks);
  w.state.anyChanged = true;
  p.handle_close_request();
  ASSERT_EQ(w.threads.size(), 1u);
  // The watchdog body runs right here on the test's thread, so the exception can be caught. A
  // failed alert must clear the modal flag on its way out and must not count as leave to quit.
  EXPECT_THROW(w.threads.front()(), std::runtime_error);
  EXPECT_FALSE(w.state.modalShowing.load());
  EXPECT_FALSE(w.state.quitAllowed.load());
}

}  // namespace
