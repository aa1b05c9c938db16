// The page end of the bridge as injected script text, and the parsing of its messages.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace trelvik {

// The script that defines window.__TRELVIK_IPC__ {invoke, listen} around the token.
std::string bridge_script(const std::string& token);

inline constexpr int MAX_CALL_DEPTH = 256;

struct BridgeCall {
  bool trusted = false;  // the message carried this run's token
  std::string command;
  nlohmann::json args;
};

// A message is the JSON text {"t": token, "c": command, "a": args}. Anything
// malformed, nested deeper than MAX_CALL_DEPTH, or with another token, is untrusted.
BridgeCall parse_bridge_call(const std::string& text, const std::string& token);

}  // namespace trelvik
