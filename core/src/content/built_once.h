// A store built by the first caller and then shared read-only; a failed build is
// kept as its message, so the build is never tried again in that run.
#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace trelvik {

template <class T>
struct Built {
  std::optional<T> value;
  std::string error;  // when there is no value
};

template <class T>
class BuiltOnce {
 public:
  explicit BuiltOnce(std::function<Built<T>()> build) : build_(std::move(build)) {}

  // Callers that come while the first one builds wait for it.
  const Built<T>& get() {
    // std::call_once would run the builder again after a throw, so nothing may leave it.
    std::call_once(once_, [this] {
      try {
        built_ = build_();
      } catch (const std::exception& e) {
        built_ = Built<T>{std::nullopt, e.what()};
      } catch (...) {
        built_ = Built<T>{std::nullopt, "unknown failure"};
      }
    });
    return built_;
  }

 private:
  std::function<Built<T>()> build_;
  std::once_flag once_;
  Built<T> built_;
};

}  // namespace trelvik
