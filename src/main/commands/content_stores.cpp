// The content stores of the running application, over the embedded documents and the gallery folder.
#include "main/commands/content_stores.h"

#include <iostream>
#include <thread>

#include "content/content_replies.h"
#include "content/content_stores.h"
#include "main/commands/embedded_documents.h"
#include "main/shell/app_folders.h"

namespace trelvik {
namespace {

std::string_view document(std::string_view path) {
  const auto& docs = embedded_documents();
  const auto it = docs.find(path);
  return it == docs.end() ? std::string_view() : it->second;
}

// The first failure is told once on the standard error stream; users then get the same message.
template <class T>
Built<T> told(Built<T> built) {
  if (!built.value) std::cerr << (built.error + "\n") << std::flush;  // one write: a line is never cut
  return built;
}

}  // namespace

// The stores are never freed: the detached warm-up thread may still be building one
// while the process ends, so none may be destroyed under it.
const Built<std::vector<Sample>>& samples_store() {
  static auto* store = new BuiltOnce<std::vector<Sample>>(
      [] { return told(load_samples(document("content/samples.json"), gallery_dir(), std::cerr)); });
  return store->get();
}

const Built<Starters>& starters_store() {
  static auto* store = new BuiltOnce<Starters>([] { return told(load_starters(document("content/starters.json"))); });
  return store->get();
}

const Built<nlohmann::json>& help_store() {
  static auto* store = new BuiltOnce<nlohmann::json>([] {
    return told(load_help({document("content/help.json"), document("content/help-design.json"),
                           document("content/help-effects.json")}));
  });
  return store->get();
}

Built<nlohmann::ordered_json> sample_summaries() {
  const auto& samples = samples_store();
  if (!samples.value) return {std::nullopt, samples.error};
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& s : *samples.value) list.push_back(sample_summary(s));
  return {std::move(list), {}};
}

void start_content_warm_up() {
  std::thread([] { sample_summaries(); }).detach();
}

}  // namespace trelvik
