// The one road every way of ending a run takes: quit at once when nothing is
// unsaved, else ask the page, and ask the learner when the page does not answer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "main/commands/dispatcher.h"
#include "main/shell/app_state.h"

namespace trelvik {

inline constexpr std::chrono::milliseconds WATCHDOG_WAIT{3000};

// What the protocol needs of the window shell; tests inject their own.
struct CloseHooks {
  std::function<void()> bring_forward;                       // unminimise, show, focus
  std::function<void(const char* event)> emit;               // with the payload null
  std::function<bool()> alert;                               // blocks; true for "Quit anyway"
  std::function<void()> quit;                                // store the window size, exit 0
  std::function<void(std::function<void()>)> run_on_main;   // queue for the event-loop thread
  std::function<void(std::function<void()>)> start_thread;  // a detached thread
  std::function<void(std::chrono::milliseconds)> sleep;      // the clock
};

class CloseProtocol {
 public:
  CloseProtocol(AppState& state, CloseHooks hooks) : state_(state), hooks_(std::move(hooks)) {}

  // Main thread: the close button, the quit item, a signal, the session's end.
  void handle_close_request();
  // Main thread: ends the run with status 0.
  void quit_app();
  // Any thread: a native modal has closed; a close request held back meanwhile runs now.
  void clear_close_flags();
  // Worker: the page has seen a "close-requested".
  void close_ack();
  // Worker: the page has settled its unsaved work; queues the quit.
  void quit_now();
  // Main thread: the desktop asks whether the session may end now. When it may
  // not, the page is asked through the close road.
  bool session_may_end();

 private:
  void watchdog(uint64_t n);

  AppState& state_;
  CloseHooks hooks_;
  // The page answers every "close-requested" with one close_ack, in order, so
  // the k-th acknowledgement belongs to the k-th request that asked.
  std::atomic<uint64_t> acks_{0};
};

// The answer of the command quit_now (and test_quit): null, with the quit
// queued only after the reply, so the page's promise settles before the run ends.
CommandResult quit_now_answer(CloseProtocol& protocol);

// Held while a native modal (a pick panel, an alert) is on screen: close
// requests wait and the last of them runs when the scope ends.
class ModalScope {
 public:
  explicit ModalScope(CloseProtocol& protocol, AppState& state) : protocol_(protocol) {
    state.modalShowing.store(true);
  }
  ~ModalScope() { protocol_.clear_close_flags(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  CloseProtocol& protocol_;
};

}  // namespace trelvik
