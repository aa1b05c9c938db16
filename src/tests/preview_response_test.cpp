// Preview answers: where the helper goes, content types, the policies and headers, decoding, not-found pages.
#include "preview/preview_response.h"

#include <gtest/gtest.h>

#include "preview/content_types.h"
#include "preview/page_helper.h"

namespace {

using namespace trelvik;
using namespace std::string_literals;

// Also spelled out in the literal policy and tag in ExactTexts, so a new value has to be entered
// there too.
constexpr std::string_view NONCE = "0123456789abcdef0123456789abcdef";
// The UTF-8 byte-order mark. It is three bytes long, which is where the 3 in the insert points
// comes from.
const std::string BOM = "\xEF\xBB\xBF";

// Built by the code under test, so the other expectations follow a change of the script by
// themselves; ExactTexts checks the tag's form against a literal.
std::string tag() { return helper_script_tag(NONCE); }

// Keeps the order and any repeats, so comparing the list also catches an extra, doubled or moved
// header.
std::vector<std::string> header_names(const PreviewResponse& r) {
  std::vector<std::string> names;
  for (const auto& [name, value] : r.headers) names.push_back(name);
  return names;
}

// The result is a byte offset. A byte-order mark, blanks and closed comments are passed over in
// search of a doctype, and the offset lies just behind its ">". Without a doctype, what was passed
// over does not count: the offset is 0, or 3 after a byte-order mark.
TEST(HelperInsertPoint, Rules) {
  // In the long case the parts add up to 35: mark 3, newlines 2, comment 13, line end 2, doctype
  // 15. For "<!-->" it is 5 + 1 + 15 = 21, and for the two short comments 8 + 8 + 1 + 12 = 29.
  const struct {
    std::string body;
    size_t want;
  } cases[] = {
      {"", 0},
      {"<html><body>", 0},
      {"<!DOCTYPE html><html>", 15},
      {BOM + "\n\n<!-- note -->\r\n<!DOCTYPE html>\n<html>", 3 + 2 + 13 + 2 + 15},
      {"  <!doctype html>", 17},
      {"<!-- never closed <!doctype html>", 0},
      {BOM + "<!-- never closed", 3},
      {BOM + "<html>", 3},
      {"\n<!doctype html", 0},             // no ">" at all
      {"<!-->\n<!doctype html>", 21},      // "<!-->" closes itself
      {"<!--a--><!--b--> <!DocType x>", 29},
      {"\v<!doctype html>", 0},            // vertical tab is not a blank
      {"<!doctyp>", 0},
      {"\xEF\xBB", 0},
      {"<p>hi</p><!doctype html>", 0},     // a doctype counts only first
  };
  for (const auto& c : cases) EXPECT_EQ(helper_insert_point(c.body), c.want) << c.body;
}

// Case does not matter, and a few whole names such as Rakefile count as text. Makefile, an empty
// ending and unknown endings fall back to a byte stream. JSON and XML have no charset at this
// stage; respond_with_text adds it.
TEST(ContentTypes, ByName) {
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"app.js", "text/javascript; charset=utf-8"},
      {"APP.MJS", "text/javascript; charset=utf-8"},
      {"index.HTML", "text/html; charset=utf-8"},
      {"old.htm", "text/html; charset=utf-8"},
      {"site.Css", "text/css; charset=utf-8"},
      {"data.json", "application/json"},
      {"feed.xml", "application/xml"},
      {"logo.svg", "image/svg+xml"},
      {"a.png", "image/png"},
      {"b.JPG", "image/jpeg"},
      {"c.jpeg", "image/jpeg"},
      {"d.gif", "image/gif"},
      {"e.webp", "image/webp"},
      {"f.bmp", "image/bmp"},
      {"favicon.ico", "image/x-icon"},
      {"x.woff", "font/woff"},
      {"x.woff2", "font/woff2"},
      {"x.ttf", "font/ttf"},
      {"x.otf", "font/otf"},
      {"Rakefile", "text/plain"},
      {"gemfile", "text/plain"},
      {".env", "text/plain"},
      {"notes.txt", "text/plain"},
      {"main.py", "text/plain"},
      {"Makefile", "application/octet-stream"},
      {"photo.heic", "application/octet-stream"},
      {"scan.tiff", "application/octet-stream"},
      {"movie.mp4", "application/octet-stream"},
      {"noext", "application/octet-stream"},
      {"notes.", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for_name(c.name), c.type) << c.name;
}

// This list is wider than the image types above: heic, tif and avif are pictures here although
// heic and tiff are served as byte streams. Only the last ending counts, and a name is needed
// before the dot, so ".png" is none.
TEST(ContentTypes, PictureNames) {
  for (const char* yes : {"a.png", "a.JPG", "a.jpeg", "a.gif", "a.svg", "a.webp", "a.bmp", "a.ico", "a.heic",
                          "a.tif", "a.TIFF", "a.avif"})
    EXPECT_TRUE(is_picture_name(yes)) << yes;
  for (const char* no : {"png", "a.txt", "a.html", "a.png.txt", ".png", ""}) EXPECT_FALSE(is_picture_name(no)) << no;
}

TEST(PreviewPolicies, ExactTexts) {
  EXPECT_EQ(PLAIN_PAGE_CSP.size(), 103u);
  const std::string helper = helper_page_csp(NONCE);
  // With a nonce as the only script source, the browser runs just the scripts that carry it, so a
  // page's own scripts stay blocked while the helper works.
  EXPECT_EQ(helper,
            "default-src 'none'; img-src preview: data: https:; media-src preview: data: https:; "
            "font-src preview: data: https:; style-src preview: 'unsafe-inline' https:; "
            "script-src 'nonce-0123456789abcdef0123456789abcdef'; base-uri preview:; form-action 'none'");
  // The five directives before it take 20 + 31 + 33 + 32 + 43 = 159 bytes.
  EXPECT_EQ(helper.find("script-src"), 159u);
  EXPECT_FALSE(PAGE_HELPER_SCRIPT.empty());
  EXPECT_EQ(tag(), "<script nonce=\"0123456789abcdef0123456789abcdef\">" + std::string(PAGE_HELPER_SCRIPT) + "</script>");
}

TEST(PreviewResponses, PagesGetTheHelperAndItsPolicy) {
  // The third argument offers the helper; it is inserted only when the name is also that of a
  // page.
  const auto page = build_preview_response("<!doctype html><p>hi", "index.html", true, NONCE);
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body(), "<!doctype html>" + tag() + "<p>hi");
  EXPECT_EQ(header_names(page), (std::vector<std::string>{"Content-Type", "Cache-Control", "Content-Security-Policy"}));
  EXPECT_EQ(*page.header("Content-Type"), "text/html; charset=utf-8");
  // With no-store the browser keeps no copy, so a reload asks again and gets the current text.
  EXPECT_EQ(*page.header("Cache-Control"), "no-store");
  EXPECT_EQ(*page.header("Content-Security-Policy"), helper_page_csp(NONCE));

  // Style sheets, pictures and pages whose helper is not offered stay as they are.
  const struct {
    const char* name;
    bool offer;
  } plain[] = {{"site.css", true}, {"app.js", true}, {"sun.jpg", true}, {"font.woff2", true}, {"help.html", false}};
  for (const auto& c : plain) {
    const auto r = build_preview_response("<!doctype html>x", c.name, c.offer, NONCE);
    EXPECT_EQ(r.body(), "<!doctype html>x") << c.name;
    EXPECT_EQ(*r.header("Content-Security-Policy"), PLAIN_PAGE_CSP) << c.name;
  }
}

// Text, JSON and XML types get a charset if they have none. SVG counts as an image and keeps its
// type, and a byte stream has no charset to name.
TEST(PreviewResponses, TextsGainACharsetWhereTheyLackOne) {
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"Rakefile", "text/plain; charset=utf-8"},
      {"data.json", "application/json; charset=utf-8"},
      {"feed.xml", "application/xml; charset=utf-8"},
      {"logo.svg", "image/svg+xml"},
      {"index.html", "text/html; charset=utf-8"},
      {"blob.bin", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(*respond_with_text("x", c.name, NONCE).header("Content-Type"), c.type) << c.name;
}

TEST(PreviewResponses, FilesAreDecodedToUtf8) {
  // "<p>é</p>" in UTF-16 little and big endian, each with its byte-order mark.
  const std::string le = "\xFF\xFE<\0p\0>\0\xE9\0<\0/\0p\0>\0"s;
  // The s suffix keeps the NUL bytes; without it the string would end at the first one. The letter
  // é is U+00E9, so it is E9 00 in one order and 00 E9 in the other, and C3 A9 after decoding.
  const std::string be = "\xFE\xFF\0<\0p\0>\0\xE9\0<\0/\0p\0>"s;
  for (const auto& bytes : {le, be}) {
    const auto r = respond_with_file(bytes, "page.html", NONCE);
    EXPECT_EQ(r.body(), tag() + "<p>\xC3\xA9</p>");
    EXPECT_EQ(*r.header("Content-Type"), "text/html; charset=utf-8");
  }
  // The mark is removed before the insert point is sought, so the helper follows the doctype and
  // no mark is left in front.
  EXPECT_EQ(respond_with_file(BOM + "<!doctype html>", "a.htm", NONCE).body(), "<!doctype html>" + tag());
  EXPECT_EQ(respond_with_file(BOM + "body{}", "a.css", NONCE).body(), "body{}");
  EXPECT_EQ(*respond_with_file("task", "Rakefile", NONCE).header("Content-Type"), "text/plain; charset=utf-8");

  // A page that is not text in a known encoding still gets the helper, in its raw bytes.
  EXPECT_EQ(respond_with_file("caf\xE9", "old.html", NONCE).body(), tag() + "caf\xE9");
  // Pictures are never decoded, even when their bytes would pass as text.
  const auto picture = respond_with_file(BOM + "<!doctype html>", "x.JPG", NONCE);
  // The mark is still there and no helper was added, so the bytes are passed on untouched.
  EXPECT_EQ(picture.body(), BOM + "<!doctype html>");
  EXPECT_EQ(*picture.header("Content-Type"), "image/jpeg");
}

// The file name comes from the request and is placed in HTML, so its special characters have to be
// escaped; otherwise a name could add markup to the page.
TEST(PreviewResponses, NotFound) {
  const auto missing = respond_not_found("a<b>&\"c\".html", NONCE);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body(),
            "<!doctype html>" + tag() +
                "\n<html><head><title>Not found</title></head><body style=\"font-family: -apple-system, Helvetica, "
                "Arial; color: #14233C; padding: 24px; line-height: 1.5;\"><h1 style=\"font-size: 22px; margin: 0 0 "
                "8px;\">This page does not exist yet.</h1><p style=\"margin: 0;\">Check the file name in your link: "
                "a&lt;b&gt;&amp;&quot;c&quot;.html</p></body></html>\n");
  EXPECT_EQ(*missing.header("Content-Security-Policy"), helper_page_csp(NONCE));

  // A missing file that is no page gets exactly the empty answer, with neither a type nor a
  // policy. It is not cached either, so a file created later shows up at the next request.
  for (const auto& r : {respond_not_found("style.css", NONCE), respond_empty_not_found()}) {
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body(), "");
    EXPECT_EQ(header_names(r), std::vector<std::string>{"Cache-Control"});
    EXPECT_EQ(*r.header("Cache-Control"), "no-store");
  }
}

}  // namespace
