// Rewriting and restoring with whole-file byte comparisons: each file keeps its own format, and Undo puts every byte back.
#include "refs/rewrite_references.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/content_hash.h"
#include "refs/reference_plan.h"
#include "temp_folder.h"

namespace {

using trelvik::RewriteFile;
using trelvik::WrittenFile;
using trelvik_test::get;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Used for planning alone; rewriting and restoring get the test folder as their list of roots.
const trelvik::RootCheck ANY_ROOT = [](const std::string&) { return true; };

// The plan find_references makes, as the page sends it back.
std::vector<RewriteFile> plan_for(const TempFolder& t, const std::string& target, const std::string& new_name,
                                  const std::vector<trelvik::OpenText>& open = {}) {
  // Runs the real plan, so spans, sizes and hashes in these tests are those a rewrite would meet.
  // It has to run before the disk changes, because it records the state that the rewrite checks
  // against.
  const auto plan = trelvik::find_references_in(t.path(), t / target, new_name, open, true, ANY_ROOT);
  std::vector<RewriteFile> out;
  for (const auto& f : plan.files) {
    RewriteFile r{f.path, f.open, f.size, f.hash, {}, std::nullopt, false, "", ""};
    for (const auto& s : f.spans) r.spans.push_back({s.from, s.to, s.oldText, s.newText});
    // The plan carries no full texts, so an open file gets its text back here, found by its path.
    // Closed files keep none.
    for (const auto& o : open)
      if (o.path == f.path) r.text = o.text;
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<WrittenFile> written(const std::vector<trelvik::RewriteResult>& results) {
  std::vector<WrittenFile> out;
  // Refused files were not written, so they are not passed on to be restored. The empty last field
  // means the file is still at its old path.
  for (const auto& r : results)
    if (!r.error) out.push_back({r.path, r.size, r.hash, std::nullopt});
  return out;
}

// The byte order mark FF FE, then each character as its low byte and a zero. That holds for ASCII
// alone.
std::string utf16le(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(RewriteReferences, ClosedFilesKeepTheirFormat) {
  // Line ends, a byte order mark and UTF-16 must come through a rewrite untouched, even where one
  // file mixes several line ends. The whole file is compared, so a changed byte outside the
  // reference fails too.
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"crlf.html", "<link href=\"a.css\">\r\n<img src=x.png>\r\n<a href=a.css>\r\n",
       "<link href=\"b.css\">\r\n<img src=x.png>\r\n<a href=b.css>\r\n"},
      {"mixed.html", "<link href=\"a.css\">\n<p>\r\n<a href=a.css>\r<i>\n",
       "<link href=\"b.css\">\n<p>\r\n<a href=b.css>\r<i>\n"},
      {"cr.css", "@import 'a.css';\r\rb{}\r", "@import 'b.css';\r\rb{}\r"},
      {"bom.html", "\xEF\xBB\xBF<a href=a.css>\n", "\xEF\xBB\xBF<a href=b.css>\n"},
      {"wide.html", utf16le("<a href=a.css>\r\n"), utf16le("<a href=b.css>\r\n")},
  };
  for (const auto& c : cases) {
    // A new folder for each row, so the plan holds that row's file and no other.
    TempFolder t;
    put(t / "a.css", "");
    put(t / c.name, c.before);
    trelvik::RewriteJournal journal;
    const auto plan = plan_for(t, "a.css", "b.css");
    ASSERT_EQ(plan.size(), 1u) << c.name;
    const auto results = trelvik::rewrite_references(plan, {t.path()}, journal);
    ASSERT_FALSE(results[0].error) << c.name << " " << *results[0].error;
    EXPECT_EQ(get(t / c.name), c.after) << c.name;
    // Size and hash are those of the new bytes in the file's own encoding. Restoring relies on
    // them to tell whether the file was changed since.
    EXPECT_EQ(results[0].size, c.after.size());
    EXPECT_EQ(results[0].hash, trelvik::content_hash(c.after));
    // A text is answered for open tabs, whose content has to be replaced; this file was closed.
    EXPECT_FALSE(results[0].text);
    // The journal keeps the raw bytes, byte order mark and line ends included, so restoring needs
    // no conversion.
    EXPECT_EQ(journal.before.at(t / c.name), c.before);

    // The false means really write; true would check alone.
    const auto restored = trelvik::restore_references(written(results), false, {t.path()}, journal);
    EXPECT_FALSE(restored[0].error);
    EXPECT_EQ(get(t / c.name), c.before) << c.name;
  }
}

TEST(RewriteReferences, OpenTabs) {
  // The tab's text has plain LF while the disk may hold CR LF. Both accepted rows differ from the
  // disk in line ends alone, and the file keeps its own whatever the tab's style says. An X in
  // place of the emoji is a real difference and is refused, and so is a line end style with an
  // unknown name.
  const struct {
    const char* label;
    std::string disk;
    std::string eol;
    std::string after;
    std::optional<std::string> error;
  } cases[] = {
      // The disk holds CR LF while the tab's style says lf: the file keeps CR LF.
      {"way B", "<a href=a.css>\r\n\xF0\x9F\x98\x80<a href=a.css>\r\n", "lf",
       "<a href=b.css>\r\n\xF0\x9F\x98\x80<a href=b.css>\r\n", std::nullopt},
      {"way A", "<a href=a.css>\r\n\xF0\x9F\x98\x80<a href=a.css>\r\n", "crlf",
       "<a href=b.css>\r\n\xF0\x9F\x98\x80<a href=b.css>\r\n", std::nullopt},
      {"disk differs", "<a href=a.css>\r\nX<a href=a.css>\r\n", "lf", "", "changed_on_disk"},
      {"unknown ending", "<a href=a.css>\n\xF0\x9F\x98\x80<a href=a.css>\n", "nl", "", "cannot_write"},
  };
  // The emoji is 4 bytes but 2 UTF-16 units, so the second reference is hit correctly only if
  // positions are counted in units.
  const std::string text = "<a href=a.css>\n\xF0\x9F\x98\x80<a href=a.css>\n";
  for (const auto& c : cases) {
    TempFolder t;
    put(t / "a.css", "");
    put(t / "p.html", c.disk);
    auto plan = plan_for(t, "a.css", "b.css", {{t / "p.html", text}});
    ASSERT_EQ(plan.size(), 1u);
    // Set here because plan_for leaves the style empty.
    plan[0].eol = c.eol;
    trelvik::RewriteJournal journal;
    const auto results = trelvik::rewrite_references(plan, {t.path()}, journal);
    EXPECT_EQ(results[0].error, c.error) << c.label;
    if (c.error) {
      // A refused file keeps its bytes and leaves no journal entry, so a later restore has nothing
      // to put back for it.
      EXPECT_EQ(get(t / "p.html"), c.disk) << c.label;
      EXPECT_TRUE(journal.before.empty());
      continue;
    }
    EXPECT_EQ(get(t / "p.html"), c.after) << c.label;
    // The tab gets its text back with LF, although the disk was written with the file's own line
    // ends.
    EXPECT_EQ(results[0].text, "<a href=b.css>\n\xF0\x9F\x98\x80<a href=b.css>\n") << c.label;
  }
}

TEST(RewriteReferences, RefusedFilesAreLeftAloneAndTheOthersGoOn) {
  TempFolder t;
  put(t / "a.css", "");
  for (const char* p : {"1.html", "2.html", "3.html", "4.html"}) put(t / p, "<a href=a.css>");
  auto plan = plan_for(t, "a.css", "b.css");
  ASSERT_EQ(plan.size(), 4u);
  // The length stays the same, so the size cannot show the change and the hash has to.
  put(t / "1.html", "<a href=a.cs5>");  // one byte changed after the plan
  std::filesystem::permissions(t / "2.html", std::filesystem::perms::owner_read);
  // The plan is in order of name, so index 2 is 3.html. Its size and hash still fit; the old text
  // of the span does not.
  plan[2].spans[0].oldText = "x.css";  // the place no longer holds its old text
  plan.push_back({t / "5.html", false, 0, "", {}, std::nullopt, false, "", ""});
  trelvik::RewriteJournal journal;
  const auto results = trelvik::rewrite_references(plan, {t.path()}, journal);
  // One result for each record, in the order of the plan, and a refusal does not stop the files
  // after it.
  EXPECT_EQ(results[0].error, "changed_on_disk");
  EXPECT_EQ(results[1].error, "read_only");
  EXPECT_EQ(results[2].error, "cannot_write");
  EXPECT_EQ(results[3].error, std::nullopt);
  EXPECT_EQ(results[4].error, "cannot_write");  // no such file
  EXPECT_EQ(get(t / "1.html"), "<a href=a.cs5>");
  EXPECT_EQ(get(t / "3.html"), "<a href=a.css>");
  EXPECT_EQ(get(t / "4.html"), "<a href=b.css>");
  // Just 4.html was written, so it alone has an entry.
  EXPECT_EQ(journal.before.size(), 1u);

  TempFolder other;
  // Size and hash are right here, so what refuses the file is that it lies outside the given
  // roots.
  put(other / "x.html", "x");
  const auto outside =
      trelvik::rewrite_references({{other / "x.html", false, 1, trelvik::content_hash("x"), {}}}, {t.path()}, journal);
  EXPECT_EQ(outside[0].error, "cannot_write");
}

TEST(RewriteReferences, NothingToChangeStillKeepsTheJournalEntry) {
  TempFolder t;
  const std::string page = "<a href=a.css>";
  put(t / "p.html", page);
  trelvik::RewriteJournal journal;
  journal.before[t / "p.html"] = "older bytes";
  // "<a href=" is 8 characters, so the name stands from 8 to 13. Old and new text are equal, so
  // the rewrite succeeds without changing a byte.
  const RewriteFile same{t / "p.html", false, page.size(), trelvik::content_hash(page), {{8, 13, "a.css", "a.css"}}};
  const auto results = trelvik::rewrite_references({same}, {t.path()}, journal);
  ASSERT_FALSE(results[0].error);
  EXPECT_EQ(results[0].size, page.size());
  EXPECT_EQ(results[0].hash, trelvik::content_hash(page));
  // The older entry has to give way: left in place, a later restore would bring back bytes from
  // before this rewrite.
  EXPECT_EQ(journal.before.at(t / "p.html"), page);
}

TEST(RewriteReferences, RestoreChecksFirstAndNeverWritesOverAChange) {
  TempFolder t;
  put(t / "a.css", "");
  put(t / "1.html", "<a href=a.css>");
  put(t / "2.html", "<a href=a.css>");
  trelvik::RewriteJournal journal;
  const auto results = trelvik::rewrite_references(plan_for(t, "a.css", "b.css"), {t.path()}, journal);
  // The edit comes after the rewrite, so the file no longer has the size and hash that the result
  // recorded.
  put(t / "2.html", "<a href=b.css>!");  // the learner's later edit
  const auto files = written(results);

  // With true nothing is written, so a caller can learn of every conflict before the first file is
  // put back.
  const auto checked = trelvik::restore_references(files, true, {t.path()}, journal);
  EXPECT_EQ(checked[0].error, std::nullopt);
  EXPECT_EQ(checked[1].error, "changed_on_disk");
  EXPECT_EQ(get(t / "1.html"), "<a href=b.css>");

  // The changed file is refused while the other is restored; one conflict does not hold back the
  // rest.
  const auto restored = trelvik::restore_references(files, false, {t.path()}, journal);
  EXPECT_EQ(restored[0].error, std::nullopt);
  EXPECT_EQ(restored[1].error, "changed_on_disk");
  EXPECT_EQ(get(t / "1.html"), "<a href=a.css>");
  EXPECT_EQ(get(t / "2.html"), "<a href=b.css>!");

  trelvik::forget_rewrites(journal);
  // 1.html already holds its old bytes, so its hash no longer fits the record either. The answer
  // is still cannot_write: without a journal entry there is nothing to restore from.
  EXPECT_EQ(trelvik::restore_references(files, true, {t.path()}, journal)[0].error, "cannot_write");
}

TEST(RewriteReferences, ARenamedFileIsRestoredWhereItNowIs) {
  // A page that links itself: rewritten, then renamed; Undo finds it by `at`.
  TempFolder t;
  const std::string page = "<a href=\"self.html\">again</a>";
  put(t / "self.html", page);
  trelvik::RewriteJournal journal;
  // The page is its own rename target, and it is rewritten while it still has the old name.
  const auto results = trelvik::rewrite_references(plan_for(t, "self.html", "me.html"), {t.path()}, journal);
  ASSERT_FALSE(results[0].error);
  std::filesystem::rename(t / "self.html", t / "me.html");
  auto files = written(results);
  // The path stays the key into the journal, and `at` says where the file is now. Both are needed,
  // as the entry was stored under self.html.
  files[0].at = t / "me.html";
  EXPECT_FALSE(trelvik::restore_references(files, false, {t.path()}, journal)[0].error);
  EXPECT_EQ(get(t / "me.html"), page);
}

TEST(RewriteReferences, TheJournalKeepsBytesFromBeforeTheLatestRewrite) {
  TempFolder t;
  put(t / "a.css", "");
  put(t / "p.html", "<a href=a.css>");
  trelvik::RewriteJournal journal;
  trelvik::rewrite_references(plan_for(t, "a.css", "b.css"), {t.path()}, journal);
  // Stands for the renamed style sheet, so that the second plan starts from the state after the
  // first rename.
  put(t / "b.css", "");
  trelvik::rewrite_references(plan_for(t, "b.css", "c.css"), {t.path()}, journal);
  // There is one entry for each file and the later rewrite replaces it, so restoring goes back one
  // step and not to a.css.
  EXPECT_EQ(journal.before.at(t / "p.html"), "<a href=b.css>");
}

TEST(RewriteReferences, RecordsFromJsonAndResultsAsJson) {
  // The short form is read by position: text, encoding and line end style follow the spans.
  const auto f = trelvik::rewrite_file_from_json(nlohmann::json::parse(
      R"(["/p/a.html", true, 3, "h", [[1, 2, "a", "b"]], "abc", true, "utf16le", "crlf"])"));
  EXPECT_EQ(f.spans[0].newText, "b");
  EXPECT_EQ(f.text, "abc");
  EXPECT_EQ(f.encoding, "utf16le");
  // The long form goes by key; a missing "open" reads as false and a null text as no text.
  const auto g = trelvik::rewrite_file_from_json(
      nlohmann::json::parse(R"({"path": "/p", "size": 1, "hash": "h", "spans": [{"from": 0, "to": 1,
      "oldText": "a", "newText": "b"}], "text": null})"));
  EXPECT_FALSE(g.open);
  EXPECT_FALSE(g.text);
  // The optional fourth element is the place the file has moved to.
  EXPECT_EQ(trelvik::written_file_from_json(nlohmann::json::parse(R"(["/p", 1, "h", "/q"])")).at, "/q");
  // A refused file answers null for size and hash although the record holds 0 and an empty string,
  // so a reader cannot take them for real values.
  EXPECT_EQ(trelvik::rewrite_results_json({{"/a", std::nullopt, 3, "h", std::nullopt}, {"/b", "read_only", 0, "", {}}})
                .dump(),
            R"([{"path":"/a","ok":true,"error":null,"size":3,"hash":"h","text":null},)"
            R"({"path":"/b","ok":false,"error":"read_only","size":null,"hash":null,"text":null}])");
  EXPECT_EQ(trelvik::restore_results_json({{"/a", "cannot_write"}}).dump(),
            R"([{"path":"/a","ok":false,"error":"cannot_write"}])");
}

}  // namespace
