// The short error strings of file work, sent to the page unchanged, and a value-or-code result.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace trelvik {

using FileErrorCode = std::string_view;

inline constexpr FileErrorCode TOO_BIG = "too_big";
inline constexpr FileErrorCode CANNOT_READ = "cannot_read";
inline constexpr FileErrorCode NOT_TEXT = "not_text";
inline constexpr FileErrorCode OTHER_ENCODING = "other_encoding";
inline constexpr FileErrorCode CANNOT_WRITE = "cannot_write";
inline constexpr FileErrorCode FOLDER_GONE = "folder_gone";
inline constexpr FileErrorCode FILE_EXISTS = "file_exists";
inline constexpr FileErrorCode FOLDER_EXISTS = "folder_exists";
inline constexpr FileErrorCode READ_ONLY = "read_only";
inline constexpr FileErrorCode CHANGED_ON_DISK = "changed_on_disk";
inline constexpr FileErrorCode NOT_FOUND = "not_found";

struct FileError {
  std::string code;
};

// A value, or the code of why there is none. Failures are values, never exceptions.
template <class T>
class FileResult {
 public:
  FileResult(T value) : v_(std::move(value)) {}
  FileResult(FileError error) : v_(std::move(error)) {}
  static FileResult fail(FileErrorCode code) { return FileResult(FileError{std::string(code)}); }

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<0>(v_); }
  T& value() & { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }
  const std::string& error() const { return std::get<1>(v_).code; }

 private:
  std::variant<T, FileError> v_;
};

}  // namespace trelvik
