// The answers of the "preview" scheme, built without the window system.
#include "preview/preview_response.h"

#include <unistd.h>

#include "files/text_decode.h"
#include "files/text_read.h"
#include "preview/content_types.h"
#include "preview/page_helper.h"
#include "preview/preview_kinds.h"

namespace trelvik {
namespace {

// Turns bytes, a file name and a nonce into a complete answer: status, headers and a body that is
// owned, borrowed or streamed. Decoded text enters at respond_with_text, raw bytes at
// respond_with_file, which tries decoding first, and open files at respond_with_disk_file, which
// reads small text candidates and streams the rest. These paths and the friendly 404 meet in
// build_preview_response, which picks the policy and splices in the helper; the empty 404 bypasses
// it. One nonce must reach both the script tag and the policy, or the browser refuses to run the
// helper.
bool blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so the "&" of a fresh "&amp;" is not replaced
  // again. `from` must not be empty: an empty needle matches everywhere and the loop would not
  // end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string escape_html(std::string_view name) {
  std::string text(name);
  // The ampersand goes first. Done later, it would turn the "&lt;" made from "<" into "&amp;lt;".
  replace_all(text, "&", "&amp;");
  replace_all(text, "<", "&lt;");
  replace_all(text, ">", "&gt;");
  replace_all(text, "\"", "&quot;");
  return text;
}

// Pictures and fonts are sent as they are; anything else is decoded when it can be.
bool may_be_text(std::string_view name) {
  const std::string_view type = content_type_for_name(name);
  return !is_picture_name(name) && !type.starts_with("image/") && !type.starts_with("font/");
}

}  // namespace

std::string helper_page_csp(std::string_view nonce) {
  std::string csp =
      "default-src 'none'; img-src preview: data: https:; media-src preview: data: https:; "
      "font-src preview: data: https:; style-src preview: 'unsafe-inline' https:; ";
  csp += "script-src 'nonce-";
  csp += nonce;
  csp += "'";
  csp += "; base-uri preview:; form-action 'none'";
  return csp;
}

// Names are compared with their case, so "content-type" does not find "Content-Type". The pointer
// leads into `headers` and is good only until that list changes or the response goes away.
const std::string* PreviewResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return &value;
  return nullptr;
}

// A script ahead of the doctype would put the page in quirks mode, hence the scan. For
// "<!--a--><!doctype html><p>" the comment ends at 8 and the result is 23, just behind the
// doctype's ">".
size_t helper_insert_point(std::string_view body) {
  const size_t start = body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  size_t at = start;
  for (;;) {
    while (at < body.size() && blank(body[at])) ++at;
    const std::string_view rest = body.substr(at);
    if (rest.size() >= 4 && rest.substr(0, 4) == "<!--") {
      // Searching from the opener itself lets "<!-->" close at once.
      const size_t close = body.find("-->", at);
      // A script placed inside an unclosed comment would be swallowed by it, so the point falls
      // back to the front.
      if (close == std::string_view::npos) return start;
      at = close + 3;
      continue;
    }
    if (rest.size() >= 9 && equal_ascii_folded(rest.substr(0, 9), "<!doctype")) {
      const size_t end = body.find('>', at);
      return end == std::string_view::npos ? start : end + 1;
    }
    // Other content or the end of the body means there is no doctype; the blanks and comments
    // skipped so far are given up and the helper goes before them.
    return start;
  }
}

std::string helper_script_tag(std::string_view nonce) {
  std::string tag = "<script nonce=\"";
  tag += nonce;
  tag += "\">";
  tag += PAGE_HELPER_SCRIPT;
  tag += "</script>";
  return tag;
}

PreviewResponse build_preview_response(std::string_view body, std::string_view name, bool offer_helper,
                                       std::string_view nonce, bool body_outlives_response) {
  PreviewResponse response;
  const bool helper = offer_helper && is_page_name(name);
  if (helper) {
    // Inserting needs a new string, so a page with the helper is owned even when the caller says
    // the body outlives the response.
    const size_t at = helper_insert_point(body);
    const std::string tag = helper_script_tag(nonce);
    response.owned.reserve(body.size() + tag.size());
    response.owned.append(body.substr(0, at)).append(tag).append(body.substr(at));
  } else if (body_outlives_response) {
    response.borrowed = body;
    response.is_borrowed = true;
  } else {
    response.owned.assign(body);
  }
  // Content-Type has to stay first: respond_with_text edits it through headers.front().
  response.headers = {{"Content-Type", std::string(content_type_for_name(name))},
                      {"Cache-Control", "no-store"},
                      {"Content-Security-Policy", helper ? helper_page_csp(nonce) : std::string(PLAIN_PAGE_CSP)}};
  return response;
}

PreviewResponse respond_with_text(std::string_view text, std::string_view name, std::string_view nonce) {
  PreviewResponse response = build_preview_response(text, name, true, nonce);
  std::string& type = response.headers.front().second;
  const bool texty = type.starts_with("text/") || ends_with(type, "/json") || ends_with(type, "/xml");
  // The text is UTF-8 by now, so the type says so unless it already names a charset: "text/css"
  // becomes "text/css; charset=utf-8". "application/xml" counts as text here, "image/svg+xml" does
  // not.
  if (texty && type.find("charset") == std::string::npos) type += "; charset=utf-8";
  return response;
}

PreviewResponse respond_with_file(std::string_view bytes, std::string_view name, std::string_view nonce) {
  if (may_be_text(name)) {
    // `decoded` ends with this statement, so its text must be copied into the answer;
    // respond_with_text does that by leaving body_outlives_response false.
    if (auto decoded = decode_text(bytes)) return respond_with_text(decoded->text, name, nonce);
  }
  return build_preview_response(bytes, name, true, nonce);
}

PreviewResponse respond_with_disk_file(RegularFile file, std::string_view name, std::string_view nonce) {
  const auto size = static_cast<uint64_t>(file.st.st_size);
  if (may_be_text(name) && size <= MAX_TEXT_FILE_BYTES) {
    auto bytes = read_at_most(file.fd.get(), size, MAX_TEXT_FILE_BYTES);
    if (bytes) return respond_with_file(bytes.value(), name, nonce);
    // Grown past the limit since fstat: streamed from its start like any big file.
    if (bytes.error() != TOO_BIG || ::lseek(file.fd.get(), 0, SEEK_SET) != 0) return respond_not_found(name, nonce);
  }
  // The body in memory stays empty and no helper is offered, so a streamed page gets the plain
  // policy.
  PreviewResponse response = build_preview_response({}, name, false, nonce);
  response.streamed = std::move(file.fd);
  // This is the size measured at opening, even when the file has grown since; body_size() reports
  // it as the length.
  response.streamed_size = size;
  return response;
}

std::string not_found_page(std::string_view name) {
  std::string page = "<!doctype html>\n<html><head><title>Not found</title></head>";
  page +=
      "<body style=\"font-family: -apple-system, Helvetica, Arial; color: #14233C; padding: 24px; "
      "line-height: 1.5;\">";
  page += "<h1 style=\"font-size: 22px; margin: 0 0 8px;\">This page does not exist yet.</h1>";
  page += "<p style=\"margin: 0;\">Check the file name in your link: ";
  // Escaping makes a name with "<" or "&" show as text and not act as markup.
  page += escape_html(name);
  page += "</p></body></html>\n";
  return page;
}

PreviewResponse respond_not_found(std::string_view name, std::string_view nonce) {
  if (!is_page_name(name)) return respond_empty_not_found();
  PreviewResponse response = build_preview_response(not_found_page(name), name, true, nonce);
  // build_preview_response sets 200, so the status is corrected after it.
  response.status = 404;
  return response;
}

PreviewResponse respond_empty_not_found() {
  PreviewResponse response;
  response.status = 404;
  response.headers = {{"Cache-Control", "no-store"}};
  return response;
}

}  // namespace trelvik
