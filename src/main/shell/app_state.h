// The one native state record, created at set-up and kept for the whole run.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "main/shell/launch_flags.h"
#include "main/shell/prefs.h"
#include "preview/preview_store.h"
#include "refs/rewrite_references.h"

namespace trelvik {

// The installed menu bar; its window-system handles stay behind the pointer so
// this header needs no GTK.
struct MenuHandles;
struct MenuState;
struct MenuBundle {
  std::shared_ptr<MenuHandles> handles;
  // Carries a report's item changes out on the event-loop thread and returns
  // when they are made; called only while the menu lock is held.
  std::function<void(const MenuState&)> apply;
};

struct AppState {
  AppState(LaunchFlags flags, std::string nonce, std::string prefs_path, Prefs prefs)
      : launchFlags(std::move(flags)),
        script_nonce(std::move(nonce)),
        prefsPath(std::move(prefs_path)),
        currentPrefs(std::move(prefs)) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  const LaunchFlags launchFlags;
  const std::string script_nonce;
  const std::string prefsPath;

  PreviewStore previewStore;

  std::mutex prefsLock;
  Prefs currentPrefs;
  // The desktop's documents folder, set once at set-up before any command runs.
  std::optional<std::string> documentsFolder;

  std::mutex menuLock;
  std::optional<MenuBundle> menuSlot;

  std::atomic<uint64_t> closeCounter{0};
  std::atomic<uint64_t> watchdogGeneration{0};

  std::mutex traceLock;
  std::deque<std::string> previewTrace;

  std::mutex browserLock;
  std::vector<std::string> opened_in_browser;

  RewriteJournal rewriteJournal;  // behind its own mutex, never held with a store lock

  std::atomic<bool> quitAllowed{false};
  std::atomic<bool> anyChanged{false};
  std::atomic<bool> modalShowing{false};
  std::atomic<bool> closeDeferred{false};
  std::atomic<bool> windowShown{false};

  bool test_run() const { return is_test_mode(launchFlags); }
};

}  // namespace trelvik
