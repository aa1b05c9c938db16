// The learner's preferences, kept in memory and in prefs.json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trelvik {

struct Session {
  std::vector<std::string> tabs;
  std::optional<std::string> active;
  std::optional<std::string> side;  // "shown" or "hidden" when present
};

struct WindowSize {
  double width = 0;
  double height = 0;
};

struct Prefs {
  uint32_t textSize = 16;
  std::optional<std::string> savePlace;
  std::vector<std::string> tried;
  bool typingHelpers = true;
  bool autosave = false;
  std::optional<Session> session;
  std::optional<WindowSize> windowSize;
};

}  // namespace trelvik
