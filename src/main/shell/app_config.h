// The built-in configuration: identity, the one window and its content security policy.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

struct WindowConfig {
  std::string label = "main";
  std::string url;  // the start address on our own scheme
  std::string title;
  int width = 1280, height = 800;
  int minWidth = 960, minHeight = 600;
  bool visible = false;
  unsigned char background[4] = {0xE8, 0xED, 0xF4, 0xFF};
};

struct AppConfig {
  std::string productName;
  std::string version;
  std::string identifier;  // also the name of the XDG folders
  std::string description;
  WindowConfig window;
  // The policy of each page of the asset table by key: every script hash of the
  // table and that page's own; pagePolicy for a page without hashes of its own.
  std::map<std::string, std::string, std::less<>> pagePolicies;
  std::string pagePolicy;

  // The Content-Security-Policy header for an answer under this key: every
  // HTML page carries one, other files none.
  const std::string* policy_for(std::string_view key) const;
};

inline constexpr const char* PRODUCT_NAME = "Trelvik";
inline constexpr const char* PRODUCT_VERSION = "0.3.0";
inline constexpr const char* APP_ID = "org.trelvik.Trelvik";
inline constexpr const char* APP_DESCRIPTION = "Trelvik: learn HTML and CSS";
inline constexpr const char* ASSET_SCHEME = "trelvik";
inline constexpr const char* ASSET_ORIGIN = "trelvik://localhost";

// The window's policy with the given script sources added to script-src after 'self'.
std::string window_csp(const std::vector<std::string>& script_sources);

// Built once on the configuration thread from the embedded asset table.
AppConfig app_context();

}  // namespace trelvik
