// The answers of the "preview" scheme: status, headers in order, body.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/regular_open.h"

namespace trelvik {

inline constexpr std::string_view PLAIN_PAGE_CSP =
    "default-src 'none'; img-src preview: data:; style-src preview: 'unsafe-inline'; font-src preview: data:";

// The policy of a page that carries the page helper: only the script with the nonce runs.
std::string helper_page_csp(std::string_view nonce);

struct PreviewResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order they are sent
  // Either owned bytes, or a view of bytes that live for the whole run (pictures).
  std::string owned;
  std::string_view borrowed;
  bool is_borrowed = false;
  // Or a file streamed from disk, so no file's size ever sets how much memory an answer takes.
  UniqueFd streamed;
  uint64_t streamed_size = 0;

  // The body in memory; empty for a streamed file.
  std::string_view body() const { return is_borrowed ? borrowed : std::string_view(owned); }
  uint64_t body_size() const { return streamed ? streamed_size : body().size(); }
  // The value of the first header of that name, or nullptr.
  const std::string* header(std::string_view name) const;
};

// Where the page helper goes: after a leading doctype (past a byte-order mark,
// blanks and comments), else at the start after the byte-order mark.
size_t helper_insert_point(std::string_view body);

// The script element that carries the page helper.
std::string helper_script_tag(std::string_view nonce);

// Status 200 with Content-Type, Cache-Control and the policy. The helper goes in
// when offered and the name is a page. A borrowed body stays borrowed when no
// helper is inserted.
PreviewResponse build_preview_response(std::string_view body, std::string_view name, bool offer_helper,
                                       std::string_view nonce, bool body_outlives_response = false);
PreviewResponse respond_with_text(std::string_view text, std::string_view name, std::string_view nonce);
PreviewResponse respond_with_file(std::string_view bytes, std::string_view name, std::string_view nonce);
// A file opened on disk: one that may be text and is within the text file
// limit is read and answered as respond_with_file does; any other streams from
// the file as it is, without the helper.
PreviewResponse respond_with_disk_file(RegularFile file, std::string_view name, std::string_view nonce);
PreviewResponse respond_not_found(std::string_view name, std::string_view nonce);
PreviewResponse respond_empty_not_found();

// The friendly page's body for a missing page of that name.
std::string not_found_page(std::string_view name);

}  // namespace trelvik
