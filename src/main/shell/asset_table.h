// The page's files, compiled into the executable, and the rules that serve them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace trelvik {

struct Asset {
  std::string_view bytes;
  std::string_view contentType;
};

struct AssetTable {
  std::map<std::string_view, Asset, std::less<>> files;  // "/index.html" -> bytes
  std::vector<std::string> scriptHashes;                 // one per .js file
  std::map<std::string, std::vector<std::string>, std::less<>> pageHashes;  // per HTML page

  const std::vector<std::string>* page_hashes(std::string_view key) const {
    const auto it = pageHashes.find(key);
    return it == pageHashes.end() ? nullptr : &it->second;
  }
};

// The table generated at build time from the built page.
const AssetTable& embedded_assets();

struct ServedAsset {
  std::string key;  // the key that answered
  const Asset* asset = nullptr;
};

// One trailing "/" dropped; then the path, path + ".html", path + "/index.html",
// and last "/index.html". Nothing found only when the table has no page.
ServedAsset serve_asset(const AssetTable& table, std::string_view path);

// "'sha256-" + Base64(SHA-256(bytes)) + "'".
std::string script_hash(std::string_view bytes);

}  // namespace trelvik
