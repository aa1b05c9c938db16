// Every value here is a constant of the program; nothing is read at run time.
#include "main/shell/app_config.h"

#include "main/shell/asset_table.h"

namespace trelvik {

std::string window_csp(const std::vector<std::string>& script_sources) {
  // Custom schemes must be named: '*' does not match them. The bridge talks
  // through a message handler, so the page connects to nothing but itself.
  std::string csp =
      "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: gallery: preview:; "
      "frame-src preview:; connect-src 'self'; script-src 'self'";
  for (const auto& s : script_sources) csp += " " + s;
  return csp;
}

const std::string* AppConfig::policy_for(std::string_view key) const {
  if (!key.ends_with(".html")) return nullptr;
  const auto it = pagePolicies.find(key);
  return it == pagePolicies.end() ? &pagePolicy : &it->second;
}

AppConfig app_context() {
  AppConfig config;
  config.productName = PRODUCT_NAME;
  config.version = PRODUCT_VERSION;
  config.identifier = APP_ID;
  config.description = APP_DESCRIPTION;
  config.window.url = std::string(ASSET_ORIGIN) + "/index.html";
  config.window.title = PRODUCT_NAME;
  const AssetTable& assets = embedded_assets();
  config.pagePolicy = window_csp(assets.scriptHashes);
  for (const auto& [page, own] : assets.pageHashes) {
    std::vector<std::string> sources = assets.scriptHashes;
    sources.insert(sources.end(), own.begin(), own.end());
    config.pagePolicies.emplace(page, window_csp(sources));
  }
  return config;
}

}  // namespace trelvik
