// The five content documents, compiled into the executable at build time.
#pragma once

#include <map>
#include <string_view>

namespace trelvik {

// "content/samples.json" and the others -> their bytes, exactly as in the repository.
using EmbeddedDocuments = std::map<std::string_view, std::string_view, std::less<>>;

const EmbeddedDocuments& embedded_documents();

}  // namespace trelvik
