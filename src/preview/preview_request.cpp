// Which bytes answer a request of the "preview" scheme: buffers, then pictures, then disk inside the roots.
#include "preview/preview_request.h"

#include "preview/file_read.h"
#include "preview/pictures.h"
#include "preview/preview_roots.h"
#include "preview/preview_trace.h"
#include "text/utf8.h"

namespace trelvik {
namespace {

// Finds the answer to one preview request. answer_preview_request wraps the work so that an
// exception becomes a 404 and each outcome is traced; serve_preview_request decodes the path,
// refuses bad ones and then tries help files, store buffers and the disk in that order. The checks
// work on the decoded path, so decoding has to stay first.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be negative there
// and count as control characters.
bool has_control_character(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

// Only a whole segment counts: "a/.." is caught, "a..b" is not.
bool has_parent_segment(std::string_view path) {
  size_t at = 0;
  for (;;) {
    const size_t end = path.find('/', at);
    if (path.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at) == "..") return true;
    if (end == std::string_view::npos) return false;
    at = end + 1;
  }
}

// The practice files of a help topic: /__help/TOPIC/FILE, never with the page helper.
PreviewResponse serve_help_file(const PreviewSource& source, std::string_view rest, std::string_view name) {
  // Without a slash the whole rest is the topic and the file name stays empty. Segments after the
  // file name are ignored.
  const size_t slash = rest.find('/');
  const std::string_view topic_id = rest.substr(0, slash);
  std::string_view file_name;
  if (slash != std::string_view::npos) {
    file_name = rest.substr(slash + 1);
    file_name = file_name.substr(0, file_name.find('/'));
  }
  if (!source.find_help_topic) return respond_empty_not_found();
  const auto topic = source.find_help_topic(topic_id);
  if (!topic || !topic->is_object()) return respond_empty_not_found();
  const auto files = topic->find("files");
  if (files == topic->end() || !files->is_array()) return respond_empty_not_found();
  // The first entry with the requested name decides; if it has no usable content the answer is a
  // 404, and later entries are not tried.
  for (const auto& entry : *files) {
    if (!entry.is_object()) continue;
    const auto entry_name = entry.find("name");
    if (entry_name == entry.end() || !entry_name->is_string() || entry_name->get_ref<const std::string&>() != file_name)
      continue;
    const auto picture = entry.find("picture");
    // Only a real boolean true selects picture bytes; any other value falls through to the code
    // text.
    if (picture != entry.end() && picture->is_boolean() && picture->get<bool>()) {
      const auto bytes = picture_bytes(file_name);
      if (!bytes) return respond_empty_not_found();
      return build_preview_response(*bytes, name, false, source.nonce, true);
    }
    const auto code = entry.find("code");
    if (code == entry.end() || !code->is_string()) return respond_empty_not_found();
    return build_preview_response(code->get_ref<const std::string&>(), name, false, source.nonce);
  }
  return respond_empty_not_found();
}

}  // namespace

std::string address_path(std::string_view address) {
  const size_t colon = address.find(':');
  std::string_view rest = colon == std::string_view::npos ? address : address.substr(colon + 1);
  if (rest.starts_with("//")) {
    // The search includes ? and # so that a query directly after the host is not taken for part of
    // it: "//h?x" leaves "?x", which is cut to nothing below and becomes "/".
    const size_t path_start = rest.find_first_of("/?#", 2);
    rest = path_start == std::string_view::npos ? std::string_view() : rest.substr(path_start);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  return rest.empty() ? "/" : std::string(rest);
}

// Decodes in one pass, so "%2541" becomes "%41" and not "A". A percent sign without two hex digits
// after it is kept as it stands.
std::string percent_decode(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hex_value(path[i + 1]) >= 0 && hex_value(path[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(path[i + 1]) * 16 + hex_value(path[i + 2]));
      i += 2;
    } else {
      bytes += path[i];
    }
  }
  // Validity is judged on the finished string, because one character may be spread over several
  // escapes, as in "%C3%A9".
  return to_valid_utf8(bytes);
}

PreviewResponse serve_preview_request(const PreviewSource& source, std::string_view raw_path) {
  const std::string decoded = percent_decode(raw_path);
  std::string_view path = decoded;
  while (path.starts_with('/')) path.remove_prefix(1);
  const size_t last_slash = path.rfind('/');
  const std::string_view name = last_slash == std::string_view::npos ? path : path.substr(last_slash + 1);

  // Decoding has already happened, so "%2e%2e" is caught here as well.
  if (has_parent_segment(path)) return respond_not_found(name, source.nonce);
  if (path.starts_with("__fonts/")) return respond_empty_not_found();
  // 7 is the length of "__help/". Such paths never reach the store or the disk.
  if (path.starts_with("__help/")) return serve_help_file(source, path.substr(7), name);
  // A decoded NUL would cut the path short at the file system; no real file
  // name of a learner's page holds control characters either.
  if (has_control_character(path)) return respond_not_found(name, source.nonce);

  // "home/a.html" is looked up as "/home/a.html", while "__new/a.html" keeps its form without a
  // leading slash.
  const std::string key = path.starts_with("__new/") ? std::string(path) : "/" + std::string(path);
  // The store comes before the disk, so a buffered text wins over the saved file of the same path.
  if (auto text = buffer_text(source.store, key)) return respond_with_text(*text, name, source.nonce);
  if (auto picture = buffer_picture(source.store, key))
    return build_preview_response(*picture, name, false, source.nonce, true);
  // Files of a project without a folder exist only in the store.
  if (path.starts_with("__new/")) return respond_not_found(name, source.nonce);
  if (auto resolved = resolve_in_preview_roots(source.store, key)) {
    // If the file cannot be opened or is no longer at the resolved path, control falls through to
    // the same answer as for a missing file.
    if (auto file = open_resolved_file(*resolved)) return respond_with_disk_file(std::move(*file), name, source.nonce);
  }
  // Outside every root looks exactly like missing.
  return respond_not_found(name, source.nonce);
}

PreviewResponse answer_preview_request(AppState& state, const HelpTopicLookup& help, std::string_view path,
                                       std::string_view address, const ErrorSink& report) {
  const PreviewSource source{state.previewStore, state.script_nonce, help};
  PreviewResponse response;
  // Whatever goes wrong (memory, a lookup that throws), the frame gets an
  // answer and the learner's edits stay in a running application.
  try {
    response = serve_preview_request(source, path);
  } catch (const std::exception& e) {
    response = respond_empty_not_found();
    if (report) report("preview request " + std::string(address) + " failed: " + e.what());
  } catch (...) {
    response = respond_empty_not_found();
    if (report) report("preview request " + std::string(address) + " failed");
  }
  // Placed after the handlers, so a failed request is traced with its 404 as well.
  add_preview_trace(state, trace_answer_line(trace_clock_ms(), response.status, response.body_size(), address));
  return response;
}

}  // namespace trelvik
