// Requests of the "preview" scheme: which source answers, what is refused, and the trace.
#include "preview/preview_request.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/text_read.h"
#include "preview/file_read.h"
#include "preview/pictures.h"
#include "preview/preview_roots.h"
#include "preview/preview_trace.h"

namespace {

namespace fs = std::filesystem;
using namespace trelvik;
using nlohmann::json;

// The helper tag and the helper policy are both built from this value, so a served page is
// compared with what helper_script_tag and helper_page_csp give for the same nonce.
constexpr std::string_view NONCE = "0123456789abcdef0123456789abcdef";

// Gives each test its own folder tree with one root, site, and a sibling, other, that no root
// covers. Requests go through get() into serve_preview_request with the store, the nonce and the
// help lookup. Tests change store_, help_ or the disk between two calls and compare the answers,
// so the order of statements inside a test matters.
class PreviewRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tvreq-XXXXXX";
    // Roots are kept as resolved paths. Where /tmp is itself a link, the unresolved name would not
    // match the paths the tests build from base_.
    base_ = fs::canonical(::mkdtemp(pattern));
    fs::create_directories(base_ / "site/sub");
    fs::create_directories(base_ / "other");
    write("site/index.html", "<!doctype html><p>disk");
    write("site/a b.html", "<p>blank");
    write("site/style.css", "p{}");
    write("site/sub/deep.html", "deep");
    write("site/tab\tname.html", "tab");
    write("other/secret.html", "secret");
    // The link's own name lies under the root while its target does not, so a check of the name
    // alone would let it through.
    fs::create_symlink(base_ / "other/secret.html", base_ / "site/leak.html");
    // The root is added once the folder exists, because a folder that cannot be resolved is kept
    // just as it was given.
    add_root(store_, site());
  }
  void TearDown() override { fs::remove_all(base_); }

  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // next request finds the whole text on disk. The parent folder has to exist already, since
  // ofstream creates none.
  void write(const char* rel, const std::string& text) { std::ofstream(base_ / rel, std::ios::binary) << text; }
  std::string site() const { return (base_ / "site").string(); }
  // The context is put together anew for each call, so a change to store_ or help_ takes effect
  // with the next request. The path is passed as it stands in an address, with its percent escapes
  // still in place.
  PreviewResponse get(const std::string& path) { return serve_preview_request({store_, NONCE, help_}, path); }
  // What a page without a doctype looks like when served: the helper comes first. For a page with
  // a doctype the caller writes that part in front, because the helper goes in behind it.
  std::string page(const std::string& text) { return helper_script_tag(NONCE) + text; }

  fs::path base_;
  PreviewStore store_;
  // Empty until a test assigns a lookup; requests for help files are then expected to get a 404
  // with no body.
  HelpTopicLookup help_;
};

TEST_F(PreviewRequests, BuffersComeBeforeTheDisk) {
  // The doctype is 15 bytes long, so the helper goes in at offset 15, between it and the
  // paragraph.
  EXPECT_EQ(get(site() + "/index.html").body(), "<!doctype html>" + page("<p>disk"));
  // The same path now has a buffer and a file. The buffer has no doctype, which puts the helper at
  // offset 0 and makes the two sources easy to tell apart.
  set_buffers(store_, {{site() + "/index.html", "<p>unsaved", false}});
  const auto r = get(site() + "/index.html");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body(), page("<p>unsaved"));
  EXPECT_EQ(*r.header("Content-Security-Policy"), helper_page_csp(NONCE));
  // site() already starts with a slash, so this path has two and must still reach the same buffer.
  EXPECT_EQ(get("/" + site() + "/index.html").body(), page("<p>unsaved")) << "leading slashes all go";
  EXPECT_EQ(get(site() + "/a%20b.html").body(), page("<p>blank"));
  EXPECT_EQ(*get(site() + "/style.css").header("Content-Type"), "text/css; charset=utf-8");
}

TEST_F(PreviewRequests, ProjectsWithoutAFolderComeOnlyFromTheStore) {
  // Buffer keys of such projects have no leading slash, while the requests below carry one. The
  // picture record holds no bytes itself; they are found through the file name, sun.jpg.
  set_buffers(store_, {{"__new/p1/index.html", "<p>new", false}, {"__new/p1/sun.jpg", "", true}});
  EXPECT_EQ(get("/__new/p1/index.html").body(), page("<p>new"));
  const auto sun = get("/__new/p1/sun.jpg");
  EXPECT_EQ(sun.body(), *picture_bytes("sun.jpg"));
  EXPECT_EQ(*sun.header("Content-Type"), "image/jpeg");
  EXPECT_EQ(*sun.header("Content-Security-Policy"), PLAIN_PAGE_CSP);
  // A missing style sheet gets a bare 404, while a missing page gets a readable one that names
  // only the last part of the path, other.html.
  EXPECT_EQ(get("/__new/p1/style.css").status, 404);
  EXPECT_EQ(get("/__new/p1/style.css").body(), "");
  EXPECT_EQ(get("/__new/p1/other.html").body(), respond_not_found("other.html", NONCE).body());

  // A text, then a picture for the same path: the text is still what is served, until both go.
  set_buffers(store_, {{"__new/p1/tree.jpg", "a text", false}});
  set_buffers(store_, {{"__new/p1/tree.jpg", "", true}});
  EXPECT_EQ(get("/__new/p1/tree.jpg").body(), "a text");
  drop_buffers(store_, {"__new/p1/tree.jpg"});
  EXPECT_EQ(get("/__new/p1/tree.jpg").status, 404);
}

// A refused path gets the same kind of answer as a name that does not exist, so a page cannot
// learn from it that a file outside the roots is there.
TEST_F(PreviewRequests, RefusedPathsLookMissing) {
  const auto not_found = respond_not_found("secret.html", NONCE);
  const std::string missing_page(not_found.body());
  // The escaped entries matter because %2e%2e becomes .. only after decoding, so the check has to
  // look at the decoded text. The fixture creates the file behind %09, which is a tab; its 404
  // therefore comes from the refusal and not from a missing file.
  const std::string refused[] = {
      base_.string() + "/other/secret.html",           // outside every root
      site() + "/leak.html",                           // a link inside leading outside
      site() + "/../other/secret.html",                // climbing
      site() + "/%2e%2e/other/secret.html",            // climbing, escaped
      site() + "/sub/%2E%2E/../other/secret.html",
      site() + "/missing/secret.html",
      site() + "/secret%00.html",                       // a decoded NUL
      site() + "/%0asecret.html",
      site() + "/tab%09name.html",                      // a control character in a name that exists
  };
  for (const auto& path : refused) {
    const auto r = get(path);
    EXPECT_EQ(r.status, 404) << path;
    // Only a phrase is compared, because each page shows the file name from its own request and
    // the bodies differ.
    EXPECT_NE(r.body().find("Check the file name"), std::string::npos) << path;
  }
  EXPECT_EQ(get(site() + "/../other/secret.html").body(), missing_page);
  // A NUL that would cut the path short at the file system, to a file that exists.
  EXPECT_EQ(get(site() + "/index.html%00.css").status, 404);
  // This path would resolve to site/index.html, and resolve_in_preview_roots accepts such a path.
  // The refusal therefore belongs to the handling of the request, before the roots are asked.
  EXPECT_EQ(get(site() + "/sub/../index.html").status, 404) << "a .. segment is refused even inside a root";
  EXPECT_EQ(get(site() + "/sub").status, 404) << "a folder is no file";
  // The name sub has no page ending, so the 404 carries no page either.
  const auto folder = get(site() + "/sub");
  EXPECT_EQ(folder.body(), "");
}

// Reads through the descriptor that was opened and never looks the path up again, so the text is
// that of the opened file whatever the path points to by now. Nothing is returned when the open
// was refused.
std::optional<std::string> contents(std::optional<RegularFile> file) {
  if (!file) return std::nullopt;
  return read_at_most(file->fd.get(), 0, UINT64_MAX).value();
}

// Resolving and opening are separate steps, and the tree can change between them. Both paths are
// resolved while the tree is intact, and the opens after the swap must notice the links.
TEST_F(PreviewRequests, WhatIsReadIsWhatWasChecked) {
  const auto deep = resolve_in_preview_roots(store_, site() + "/sub/deep.html");
  const auto index = resolve_in_preview_roots(store_, site() + "/index.html");
  ASSERT_TRUE(deep && index);
  // Opening works before the swap, which shows that the later refusal is caused by the links.
  EXPECT_EQ(contents(open_resolved_file(*deep)), "deep");

  // Between the check and the read, a folder on the way and the file itself become links out.
  write("other/deep.html", "secret");
  // Once sub is a link to other, the old path leads to other/deep.html, which exists. A plain open
  // would succeed and give "secret", so the links on the way have to be checked as well.
  fs::rename(base_ / "site/sub", base_ / "site/sub-was");
  fs::create_symlink(base_ / "other", base_ / "site/sub");
  // Here the last part of the path is the link, not a folder on the way.
  fs::remove(base_ / "site/index.html");
  fs::create_symlink(base_ / "other/secret.html", base_ / "site/index.html");
  EXPECT_FALSE(open_resolved_file(*deep));
  EXPECT_FALSE(open_resolved_file(*index));
}

// Resident memory of this process in KiB, taken from the VmRSS line that Linux keeps in /proc, or
// -1 when there is no such line. The label is six characters long; stol skips the blanks after it
// and stops at the unit.
long resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A file of any size costs an answer no more memory than the text file limit.
TEST_F(PreviewRequests, BigFilesStreamFromDisk) {
  // 200 shifted left by 30 is 200 GiB, or 214,748,364,800 bytes.
  constexpr uint64_t HUGE = 200ull << 30;  // sparse: nothing is written
  // One plain download, one page that would normally carry the helper and one picture, so the
  // limit is tried for each kind of answer.
  for (const char* name : {"film.mp4", "huge.html", "photo.jpg"}) {
    // ftruncate stretches the empty file to its full size as a hole, which reads back as zeros and
    // takes no data blocks.
    const int fd = ::open((base_ / "site" / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(HUGE)), 0) << "the file system holds no sparse file this big";
    ::close(fd);
  }
  // The 15 bytes of the doctype come on top of the limit, so this file is only just too long to be
  // read whole.
  const std::string over_limit = "<!doctype html>" + std::string(MAX_TEXT_FILE_BYTES, 'a');
  write("site/long.html", over_limit);

  // Measured after over_limit is built, so that the string's own memory does not count against the
  // answers.
  const long before = resident_kib();
  const struct {
    const char* name;
    uint64_t size;
  } cases[] = {{"film.mp4", HUGE}, {"huge.html", HUGE}, {"photo.jpg", HUGE}, {"long.html", over_limit.size()}};
  for (const auto& c : cases) {
    auto r = get(site() + "/" + c.name);
    EXPECT_EQ(r.status, 200) << c.name;
    ASSERT_TRUE(r.streamed) << c.name;
    EXPECT_EQ(r.streamed_size, c.size) << c.name;
    EXPECT_EQ(r.body_size(), c.size) << c.name;
    EXPECT_EQ(*r.header("Content-Security-Policy"), PLAIN_PAGE_CSP) << c.name << ": no helper without reading it whole";
    char head[15] = {};
    // Reading moves the descriptor's position, so anything consumed while the answer was prepared
    // would be missing here. The sparse files hold only zeros; long.html is the one whose start
    // can be recognised.
    ASSERT_EQ(::read(r.streamed.get(), head, sizeof head), 15) << c.name << ": streamed from its start";
    if (std::string_view(c.name) == "long.html") {
      EXPECT_EQ(std::string_view(head, 15), "<!doctype html>");
    }
  }
  // The bound of 4 MiB is for all four answers together.
  EXPECT_LT(resident_kib() - before, 4096) << "kB more resident after serving";

  const auto small = get(site() + "/index.html");
  EXPECT_FALSE(small.streamed) << "a page within the limit is read, to carry the helper";
  EXPECT_EQ(small.body(), "<!doctype html>" + page("<p>disk"));
}

TEST_F(PreviewRequests, FontsAndHelpPrefixes) {
  // The prefixes answer before the control-character check would.
  const std::string prefixed[] = {"/__fonts/a.woff2", "/__fonts/index.html", "/__help/pictures/mars.jpg",
                                  "/__help/x", "/__fonts/a%09.html", "/__fonts/a%00.html", "/__help/x%0a/index.html"};
  for (const auto& path : prefixed) {
    EXPECT_EQ(get(path).status, 404) << path;
    EXPECT_EQ(get(path).body(), "") << path;
  }

  // Knows a single topic. An entry holds its text in code or is marked as a picture; lost.jpg has
  // no picture behind it and the code of bad.css is a number, so neither can be served.
  help_ = [](std::string_view id) -> std::optional<json> {
    if (id != "pictures") return std::nullopt;
    return json::parse(R"({"id": "pictures", "files": [
      {"name": "index.html", "code": "<!doctype html><img src=mars.jpg>"},
      {"name": "mars.jpg", "picture": true},
      {"name": "lost.jpg", "picture": true},
      {"name": "bad.css", "code": 5}
    ]})");
  };
  const auto html = get("/__help/pictures/index.html");
  EXPECT_EQ(html.status, 200);
  EXPECT_EQ(html.body(), "<!doctype html><img src=mars.jpg>") << "help files never get the helper";
  EXPECT_EQ(*html.header("Content-Security-Policy"), PLAIN_PAGE_CSP);
  // Only the topic and the file name after it count; further segments are dropped.
  EXPECT_EQ(get("/__help/pictures/mars.jpg/ignored").body(), *picture_bytes("mars.jpg"));
  for (const char* path : {"/__help/pictures/lost.jpg", "/__help/pictures/bad.css", "/__help/pictures/none.html",
                           "/__help/other/index.html", "/__help/pictures"})
    EXPECT_EQ(get(path).body(), "") << path;
}

// The query and the fragment are cut off and a missing path becomes "/". Escapes and doubled
// slashes stay, since decoding and stripping happen later, when the path is served.
TEST(PreviewAddress, PathWithoutQuery) {
  const struct {
    const char* address;
    const char* path;
  } cases[] = {
      {"preview://localhost/a/b.html?v=3&again=1", "/a/b.html"},
      {"preview://localhost//tmp/x%20y.html?v=1", "//tmp/x%20y.html"},
      {"preview://localhost", "/"},
      {"preview://localhost?v=1", "/"},
      {"preview://localhost/a#top", "/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(address_path(c.address), c.path) << c.address;
  // %20 and %2F are decoded. %zz, %4+ and the last % lack two hex digits and stay as written, and
  // a plus sign does not turn into a blank.
  EXPECT_EQ(percent_decode("a%20b%2Fc%zz%4+%"), "a b/c%zz%4+%");
  // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(percent_decode("%FF.html"), "\xEF\xBF\xBD.html");
}

// The smokeTest flag is what makes the state keep a trace; without it the flags keep their
// defaults.
AppState make_state(bool test_run) {
  LaunchFlags flags;
  if (test_run) flags.smokeTest = true;
  return AppState(flags, std::string(NONCE), "", Prefs{});
}

TEST(PreviewTrace, LinesAndCap) {
  AppState state = make_state(true);
  add_preview_trace(state, trace_request_line(12, "preview://localhost/x.css?v=1"));
  answer_preview_request(state, {}, "/x.css", "preview://localhost/x.css?v=1", {});
  ASSERT_EQ(state.previewTrace.size(), 2u);
  EXPECT_EQ(state.previewTrace[0], "12 req preview://localhost/x.css?v=1");
  // The number at the start of the line is not known in advance, so only the rest is compared.
  EXPECT_TRUE(state.previewTrace[1].ends_with(" answer 404 0 bytes preview://localhost/x.css?v=1"))
      << state.previewTrace[1];
  EXPECT_EQ(trace_answer_line(5, 200, 17, "a"), "5 answer 200 17 bytes a");

  for (int i = 0; i < 3000; ++i) add_preview_trace(state, "line " + std::to_string(i));
  EXPECT_EQ(state.previewTrace.size(), PREVIEW_TRACE_CAP);
  EXPECT_EQ(state.previewTrace.front(), "line 0");
  add_preview_trace(state, "one more");
  EXPECT_EQ(state.previewTrace.front(), "line 1");

  AppState quiet = make_state(false);
  answer_preview_request(quiet, {}, "/x.css", "preview://localhost/x.css", {});
  EXPECT_TRUE(quiet.previewTrace.empty()) << "only test runs keep a trace";
}

// Memory running out, or any other throw, while a request is served.
TEST(PreviewRequestFailure, IsAnsweredTracedAndReported) {
  AppState state = make_state(true);
  // The throw comes from inside the lookup, in the middle of serving. answer_preview_request has
  // to turn it into an ordinary answer and not pass it on to its caller.
  const HelpTopicLookup throws = [](std::string_view) -> std::optional<json> { throw std::bad_alloc(); };
  std::vector<std::string> reported;
  const auto r = answer_preview_request(state, throws, "/__help/t/index.html", "preview://localhost/__help/t/index.html",
                                        [&](const std::string& what) { reported.push_back(what); });
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body(), "");
  // A failed request leaves its answer line like any other, so its trace does not end without an
  // outcome.
  ASSERT_EQ(state.previewTrace.size(), 1u);
  EXPECT_TRUE(state.previewTrace[0].ends_with(" answer 404 0 bytes preview://localhost/__help/t/index.html"));
  ASSERT_EQ(reported.size(), 1u);
  // The single report has to carry both the address and the exception's text, or the failure could
  // not be matched to a request.
  EXPECT_NE(reported[0].find("preview://localhost/__help/t/index.html"), std::string::npos) << reported[0];
  EXPECT_NE(reported[0].find("bad_alloc"), std::string::npos) << reported[0];
}

}  // namespace
