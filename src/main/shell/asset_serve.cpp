// Serving the embedded page by exact key.
#include "main/shell/asset_table.h"

#include "text/sha256.h"

namespace trelvik {

ServedAsset serve_asset(const AssetTable& table, std::string_view path) {
  std::string p(path);
  if (!p.empty() && p.back() == '/') p.pop_back();
  // "/help/" has become "/help", so the tries are "/help", "/help.html", "/help/index.html",
  // "/index.html".
  for (const std::string& key : {p, p + ".html", p + "/index.html", std::string("/index.html")}) {
    const auto it = table.files.find(key);
    // The asset pointer leads into `table`, which must outlive the result.
    if (it != table.files.end()) return {key, &it->second};
  }
  return {};
}

std::string script_hash(std::string_view bytes) {
  return "'sha256-" + base64(sha256(bytes)) + "'";
}

}  // namespace trelvik
