// read_files, write_files and get_app_config through the dispatcher, with their exact replies.
#include "main/commands/command_table.h"
#include "main/commands/dispatcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "../../core/tests/temp_folder.h"
#include "files/content_hash.h"
#include "files/folder_stamp.h"
#include "fake_app.h"
#include "preview/pictures.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using trelvik::CommandResult;
using trelvik_test::FakeApp;
using trelvik_test::get;
using trelvik_test::put;
using trelvik_test::TempFolder;

// Gives back the result itself, not the reply envelope, so a test can look into `value` and
// `error` separately. The app, pool and bodies live for the whole process, which matters to the
// test that forks.
CommandResult call(const std::string& name, json args) {
  static FakeApp app;
  static trelvik::WorkerPool pool(2);
  static const trelvik::BodyMap bodies = [] {
    trelvik::BodyMap b;
    trelvik::add_kinds_bodies(b);
    trelvik::add_files_bodies(b);
    return b;
  }();
  std::promise<CommandResult> done;
  auto future = done.get_future();
  trelvik::dispatch(app, pool, bodies, name, std::move(args), [&done](const CommandResult& r) { done.set_value(r); });
  return future.get();
}

// Resolves links in the temporary folder's path, because read_files answers with resolved paths
// and the expected strings are built from this one. canonical() throws when the path does not
// exist, so the folder has to be made first.
std::string real(const std::string& p) { return std::filesystem::canonical(p).string(); }

TEST(GetAppConfig, AnswersTheSameExactBytesEveryCall) {
  std::ifstream in(TRELVIK_SOURCE_DIR "/tests/cases/kinds.json");
  const std::string want = "{\"ok\":true,\"v\":" + ordered_json::parse(in)["appConfig"].dump() + "}";
  EXPECT_EQ(trelvik::reply_envelope(call("get_app_config", json::object())), want);
  EXPECT_EQ(trelvik::reply_envelope(call("get_app_config", json::object())), want);
}

TEST(ReadFiles, OneEntryPerPathInOrder) {
  TempFolder dir;
  const std::string d = real(dir.path());
  put(d + "/index.html", "<p>\n  hi\n</p>\n");
  // 5 MiB is 5,242,880 bytes, so this file is one byte larger, and it is answered with `too_big`.
  put(d + "/big.txt", std::string(5'242'881, 'a'));
  // One bare line feed and one CRLF: the style reports `mixedEol` as true with `eol` as lf, and an
  // indent of four from the single indented line.
  put(d + "/tool.py", "def f():\n    return 1\r\n");
  ::symlink((d + "/index.html").c_str(), (d + "/link.htm").c_str());
  std::filesystem::create_directory(d + "/folder");

  // The last path goes through `folder` and back out again, and the one before ends in a slash;
  // both are expected back in their plain form. The link comes back as its target, so the same
  // file can appear more than once in one reply.
  const auto r = call("read_files", {{"paths", {d + "/index.html", d + "/big.txt", d + "/tool.py", d + "/link.htm",
                                                d + "/missing.css", d + "/folder/", d + "/./folder/../index.html"}}});
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.value.size(), 7u);
  const std::string style_html =
      R"({"bom":false,"encoding":"utf8","eol":"lf","mixedEol":false,"finalNewline":true,"indent":{"tabs":false,"width":2}})";
  // Size 14 is the three lines with their line feeds, 4 + 5 + 5 bytes.
  EXPECT_EQ(r.value[0].dump(), R"({"path":")" + d + R"(/index.html","name":"index.html","text":"<p>\n  hi\n</p>\n","error":null,"style":)" +
                                   style_html + R"(,"onDisk":{"size":14,"hash":")" +
                                   trelvik::content_hash("<p>\n  hi\n</p>\n") + R"("}})");
  // A file that can't be given keeps its path and name while its text, style and disk record are
  // null, so the caller can still say which one failed.
  EXPECT_EQ(r.value[1].dump(),
            R"({"path":")" + d + R"(/big.txt","name":"big.txt","text":null,"error":"too_big","style":null,"onDisk":null})");
  EXPECT_EQ(r.value[2]["style"].dump(),
            R"({"bom":false,"encoding":"utf8","eol":"lf","mixedEol":true,"finalNewline":true,"indent":{"tabs":false,"width":4}})");
  EXPECT_EQ(r.value[3]["path"], d + "/index.html");  // the link's target, with the target's name
  EXPECT_EQ(r.value[3]["name"], "index.html");
  EXPECT_EQ(r.value[4].dump(), R"({"path":")" + d + R"(/missing.css","name":"missing.css","text":null,"error":"cannot_read","style":null,"onDisk":null})");
  EXPECT_EQ(r.value[5]["path"], d + "/folder");
  EXPECT_EQ(r.value[5]["error"], "cannot_read");
  EXPECT_EQ(r.value[6]["path"], d + "/index.html");
  EXPECT_EQ(call("read_files", {{"paths", json::array()}}).value, ordered_json::array());
}

TEST(ReadFiles, RefusesPathsItCouldNotGiveBackExactly) {
  TempFolder dir;
  const std::string d = real(dir.path());
  put(d + "/a.html", "a");
  put(d + "/bad\xFF.html", "b");
  // The zero byte is added as a one-character string because a literal would be cut off there. A
  // system call would stop at it too and open a.html, which exists, so the path has to be refused
  // before it gets that far.
  const auto r = call("read_files", {{"paths", {d + "/a.html" + std::string(1, '\0') + "x", d + "/bad\xFF.html"}}});
  ASSERT_EQ(r.value.size(), 2u);
  EXPECT_EQ(r.value[0]["error"], "cannot_read");
  EXPECT_EQ(r.value[1]["error"], "cannot_read");
  // The byte FF can't occur in UTF-8. In the name it is replaced by U+FFFD, the three bytes EF BF
  // BD, so the reply stays valid text.
  EXPECT_EQ(r.value[1]["name"], "bad\xEF\xBF\xBD.html");
}

TEST(WriteFiles, OneResultPerFileGoingOnAfterAFailure) {
  TempFolder dir;
  const std::string d = dir.path();
  put(d + "/old.html", "old");
  put(d + "/taken.css", "keep");
  // Each entry has its own outcome. `CRLF` in capitals isn't accepted as a line ending and fails
  // that file alone, the unknown key `extra` is ignored, and `old.html` may be replaced because it
  // doesn't ask for `mustNotExist`.
  const json files = json::array({
      {{"path", d + "/old.html"}, {"text", "a\nb\n"}},
      {{"path", d + "/x.html"}, {"text", "x\n"}, {"eol", "CRLF"}},
      {{"path", d + "/crlf.txt"}, {"text", "a\nb\n"}, {"eol", "crlf"}, {"bom", true}, {"extra", 1}},
      {{"path", d + "/taken.css"}, {"text", "new"}, {"mustNotExist", true}},
      {{"path", d + "/gone/a.html"}, {"text", "a"}},
      {{"path", d + "/gone/b.html"}, {"text", "b"}},
      {{"path", d + "/utf16.txt"}, {"text", "A\n"}, {"encoding", "utf16le"}, {"eol", "crlf"}},
  });
  const auto r = call("write_files", {{"files", files}});
  ASSERT_TRUE(r.ok);
  const auto written = [](const std::string& bytes) {
    return R"("onDisk":{"size":)" + std::to_string(bytes.size()) + R"(,"hash":")" + trelvik::content_hash(bytes) +
           R"("}})";
  };
  // The literals are split after the byte order mark because a hex escape swallows hex digits that
  // follow it, and `a` is one. crlf.txt comes to 3 + 6 = 9 bytes. utf16.txt comes to 8: two for
  // the mark, which it gets without asking for `bom`, and two each for A, CR and LF. Its length is
  // passed because of the zero bytes.
  EXPECT_EQ(r.value.dump(), "[" R"({"path":")" + d + R"(/old.html","ok":true,"error":null,)" + written("a\nb\n") +
                                R"(,{"path":")" + d + R"(/x.html","ok":false,"error":"cannot_write","onDisk":null},)" +
                                R"({"path":")" + d + R"(/crlf.txt","ok":true,"error":null,)" +
                                written("\xEF\xBB\xBF" "a\r\nb\r\n") + R"(,{"path":")" + d +
                                R"(/taken.css","ok":false,"error":"file_exists","onDisk":null},)" R"({"path":")" + d +
                                R"(/gone/a.html","ok":false,"error":"folder_gone","onDisk":null},)" R"({"path":")" + d +
                                R"(/gone/b.html","ok":false,"error":"folder_gone","onDisk":null},)" R"({"path":")" + d +
                                R"(/utf16.txt","ok":true,"error":null,)" + written(std::string("\xFF\xFE" "A\0\r\0\n\0", 8)) +
                                "]");
  EXPECT_EQ(get(d + "/old.html"), "a\nb\n");
  EXPECT_FALSE(std::filesystem::exists(d + "/x.html"));
  EXPECT_EQ(get(d + "/crlf.txt"), "\xEF\xBB\xBF" "a\r\nb\r\n");
  EXPECT_EQ(get(d + "/taken.css"), "keep");
  EXPECT_EQ(get(d + "/utf16.txt"), std::string("\xFF\xFE" "A\0\r\0\n\0", 8));
}

// Sets a path's own modification time to `seconds` ago.
void aged(const std::string& path, int seconds) {
  timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
  ::clock_gettime(CLOCK_REALTIME, &times[1]);
  times[1].tv_sec -= seconds;
  // Without AT_SYMLINK_NOFOLLOW the call would go to the link's target, and the test below has a
  // link whose target does not exist. A failed ASSERT here leaves this function but not the test
  // that called it.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A write killed midway leaves its hidden temporary; the next save of that
// folder takes away ours that are a minute old, and nothing else.
TEST(WriteFiles, ASaveTakesAwayTheFoldersStaleTemporaries) {
  TempFolder dir;
  const std::string d = dir.path();
  std::filesystem::create_directories(d + "/sub");
  std::filesystem::create_directories(d + "/.dir.trelvik-tmp");
  // In this table a file goes when its name starts with a dot, has something between that dot and
  // `.trelvik-tmp`, lies in the saved folder itself and is old enough: 61 seconds is, 5 is not.
  const struct {
    const char* name;
    int age;
    bool stays;
  } cases[] = {
      {".new.html.trelvik-tmp", 120, false},   // a new file's write, cut short
      {".style.css.trelvik-tmp", 61, false},   // an overwrite's, of a file not saved again
      {".page.html.trelvik-tmp", 5, true},     // perhaps still being written by another window
      {".Index.html.7-0.trelvik-rename", 120, true},  // a renamed file's only name
      {".trelvik-tmp", 120, true},
      {"notes.trelvik-tmp", 120, true},
      {".settings", 120, true},
      {"sub/.a.html.trelvik-tmp", 120, true},  // another folder, not saved now
  };
  for (const auto& c : cases) {
    put(d + "/" + c.name, "x");
    aged(d + "/" + c.name, c.age);
  }
  ::symlink("nowhere", (d + "/.link.html.trelvik-tmp").c_str());
  aged(d + "/.link.html.trelvik-tmp", 120);
  aged(d + "/.dir.trelvik-tmp", 120);

  // The saved file has no leftover of its own, so the clearing has to cover the whole folder and
  // not just the temporary of the name being written.
  const auto r = call("write_files", {{"files", json::array({{{"path", d + "/index.html"}, {"text", "<p>\n"}}})}});
  ASSERT_TRUE(r.ok);
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(d + "/" + c.name), c.stays) << c.name;
  // Asked with is_symlink because exists() follows the link and would say false for a target that
  // isn't there, whether or not the link was removed.
  EXPECT_TRUE(std::filesystem::is_symlink(d + "/.link.html.trelvik-tmp")) << "a link is not ours";
  EXPECT_TRUE(std::filesystem::is_directory(d + "/.dir.trelvik-tmp")) << "a folder is not ours";
  EXPECT_EQ(get(d + "/index.html"), "<p>\n");
}

TEST(WriteFiles, WhatIsReadComesBackByteForByte) {
  TempFolder dir;
  const std::string d = real(dir.path());
  // Two bytes of mark and five characters of two bytes each make 12. The length is given because
  // the text holds zero bytes.
  const std::string bytes("\xFF\xFE" "<\0p\0>\0\r\0\n\0", 12);
  put(d + "/page.html", bytes);
  const auto read = call("read_files", {{"paths", {d + "/page.html"}}}).value[0];
  std::string text = read["text"];
  std::erase(text, '\r');  // the editor holds bare line feeds
  const auto& style = read["style"];
  // The style that came with the read goes back with the write. Without `eol` the line would end
  // in a lone line feed and the file would be two bytes shorter.
  call("write_files", {{"files", {{{"path", d + "/page.html"}, {"text", text}, {"bom", style["bom"]},
                                   {"encoding", style["encoding"]}, {"eol", style["eol"]}}}}});
  EXPECT_EQ(get(d + "/page.html"), bytes);
}

// A file another program changed after the page read or wrote it is not
// written over unless the page leaves the check out; a file that is gone is written.
TEST(WriteFiles, AFileChangedOnDiskIsNotWrittenOver) {
  TempFolder dir;
  const std::string d = real(dir.path());
  put(d + "/a.html", "mine");
  put(d + "/b.html", "mine");
  put(d + "/gone.html", "mine");
  const auto read = call("read_files", {{"paths", {d + "/a.html", d + "/b.html", d + "/gone.html"}}}).value;
  put(d + "/a.html", "theirs");
  put(d + "/b.html", "same");  // same size, other bytes
  std::filesystem::remove(d + "/gone.html");
  const auto file = [&](const std::string& name, const json& last) {
    return json{{"path", d + "/" + name}, {"text", "new"}, {"onDisk", last}};
  };
  const auto r = call("write_files", {{"files", {file("a.html", read[0]["onDisk"]), file("b.html", read[1]["onDisk"]),
                                                  file("gone.html", read[2]["onDisk"])}}});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value[0]["error"], "changed_on_disk");
  EXPECT_EQ(r.value[0]["onDisk"], nullptr);
  EXPECT_EQ(r.value[1]["error"], "changed_on_disk");
  EXPECT_EQ(r.value[2]["ok"], true);
  EXPECT_EQ(get(d + "/a.html"), "theirs");
  EXPECT_EQ(get(d + "/b.html"), "same");
  EXPECT_EQ(get(d + "/gone.html"), "new");

  // What a write answers is what the next write hands back; null leaves the check out.
  const auto again = call("write_files", {{"files", {file("gone.html", r.value[2]["onDisk"]), file("a.html", nullptr)}}});
  // gone.html passes because the record from the first write describes the bytes `new`, still in
  // place. a.html held `theirs` and is replaced, since null asks for no comparison.
  EXPECT_EQ(again.value[0]["ok"], true);
  EXPECT_EQ(again.value[1]["ok"], true);
  EXPECT_EQ(get(d + "/a.html"), "new");
}

// A built-in picture a Help example brings into a saved project: its bytes by
// name, never over a file that is there, and nothing for a name with no picture.
TEST(WriteFiles, APictureIsWrittenFromTheBuiltInPicturesAndNeverOverAFile) {
  TempFolder dir;
  const std::string d = real(dir.path());
  put(d + "/saturn.jpg", "mine");
  // The last part of the path names both the picture and the file to write, and `text` is empty
  // since the bytes come from elsewhere.
  const auto picture = [&](const std::string& name) {
    return json{{"path", d + "/" + name}, {"text", ""}, {"picture", true}, {"mustNotExist", true}};
  };
  const auto r = call("write_files", {{"files", {picture("mars.jpg"), picture("saturn.jpg"), picture("nothing.jpg")}}});
  ASSERT_TRUE(r.ok);
  const auto mars = trelvik::picture_bytes("mars.jpg");
  ASSERT_TRUE(mars);
  EXPECT_EQ(r.value[0]["ok"], true);
  EXPECT_TRUE(get(d + "/mars.jpg") == *mars) << "mars.jpg is not the built-in picture";
  EXPECT_EQ(r.value[0]["onDisk"]["hash"], trelvik::content_hash(*mars));
  EXPECT_EQ(r.value[1]["error"], "file_exists");
  EXPECT_EQ(get(d + "/saturn.jpg"), "mine");
  // A name with no picture is an error of that entry and must not fall back to writing the empty
  // text.
  EXPECT_EQ(r.value[2]["error"], "cannot_write");
  EXPECT_FALSE(std::filesystem::exists(d + "/nothing.jpg"));
}

// Run as another user, as a learner is (root may write anywhere), with a
// dispatcher of its own made after the fork; the child's exit code is the answer.
TEST(WriteFiles, AFileInAFolderThatRefusesWritingIsReadOnly) {
  TempFolder dir;
  const std::string d = real(dir.path());
  ::chmod(d.c_str(), 0777);
  std::filesystem::create_directory(d + "/locked");
  put(d + "/locked/index.html", "old");
  put(d + "/open.html", "old");
  ::chmod((d + "/open.html").c_str(), 0666);
  ::chmod((d + "/locked").c_str(), 0555);
  // The child gets a copy of this thread alone, so a pool started earlier by call() would have no
  // workers there and a command sent to it would never be answered.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // When the tests don't run as root the user is left as it is.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    FakeApp app;
    trelvik::WorkerPool pool(1);
    trelvik::BodyMap bodies;
    trelvik::add_files_bodies(bodies);
    std::promise<CommandResult> done;
    auto future = done.get_future();
    const json files = json::array({{{"path", d + "/locked/index.html"}, {"text", "new"}},
                                    {{"path", d + "/open.html"}, {"text", "new"}}});
    trelvik::dispatch(app, pool, bodies, "write_files", {{"files", files}},
                      [&done](const CommandResult& r) { done.set_value(r); });
    const auto r = future.get();
    // Results leave through the exit code, since a failed EXPECT would be noted in the child's
    // memory alone. _exit also skips destructors, so the child doesn't run TempFolder's on the
    // folder the parent is still using.
    if (!r.ok) ::_exit(91);
    if (r.value[0]["error"] != "read_only") ::_exit(92);
    ::_exit(r.value[1]["ok"] == true ? 0 : 93);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::chmod((d + "/locked").c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "90: no other user, 91: the call failed, 92: not read_only, 93: the open file";
  EXPECT_EQ(get(d + "/locked/index.html"), "old");
}

// A stamp asked along with a write is taken once the files are written, so
// the page's own write never shows later as a change made outside; one asked
// along with a read is the folder as it was when reading began.
TEST(FileStamps, AskedAlongTheyComeWithTheFilesEntries) {
  TempFolder dir;
  const std::string d = real(dir.path());
  put(d + "/a.html", "old");
  put(d + "/b.css", "old");
  aged(d + "/a.html", 100);
  aged(d + "/b.css", 100);
  // Done last, because putting files into the folder set its time to now. The ageing lets a write
  // made moments later show as a larger stamp.
  aged(d, 100);
  // Three kinds of ask: the folder alone, the folder with one named file, and a folder that
  // doesn't exist, which gets 0 and no error. `files` may be left out or null.
  const json asks = {{{"folder", d}}, {{"folder", d}, {"files", {d + "/b.css"}}}, {{"folder", d + "/none"}, {"files", nullptr}}};
  const uint64_t before = trelvik::folder_stamp(d, {});

  // With stamps asked for, the value is an object with `files` and `stamps` in place of the plain
  // list, and the stamps follow the order of the asks.
  const auto read = call("read_files", {{"paths", {d + "/a.html"}}, {"stamps", asks}});
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.value["files"].size(), 1u);
  EXPECT_EQ(read.value["files"][0]["text"], "old");
  EXPECT_EQ(read.value["stamps"], ordered_json({before, trelvik::folder_stamp(d, {d + "/b.css"}), 0}));

  const auto wrote = call("write_files", {{"files", {{{"path", d + "/a.html"}, {"text", "new"}}}}, {"stamps", asks}});
  ASSERT_TRUE(wrote.ok);
  EXPECT_EQ(wrote.value["files"].size(), 1u);
  EXPECT_EQ(wrote.value["files"][0]["ok"], true);
  // Taken after the call has returned. If the reply's stamps had been made before the write, they
  // would match `before` and not this one.
  const uint64_t after = trelvik::folder_stamp(d, {});
  EXPECT_GT(after, before) << "the write changed the folder";
  EXPECT_EQ(wrote.value["stamps"], ordered_json({after, trelvik::folder_stamp(d, {d + "/b.css"}), 0}));
  // Asked for no stamps, the reply is the list of entries alone.
  EXPECT_TRUE(call("write_files", {{"files", {{{"path", d + "/a.html"}, {"text", "x"}}}}, {"stamps", nullptr}}).value.is_array());
}

TEST(FileRecords, FieldsAreCheckedBeforeAnyFileIsTouched) {
  TempFolder dir;
  const std::string first = dir / "first.html";
  // A record of the wrong shape fails the whole call, unlike the per-file errors such as
  // `cannot_write`. Null is no general way out: `onDisk` and `stamps` accept it, `encoding` does
  // not.
  const struct {
    const char* command;
    json args;
    const char* error;
  } cases[] = {
      {"write_files", {{"files", {{{"path", first}, {"text", "a"}}, {{"path", "/x"}}}}},
       "invalid args `files` for command `write_files`: missing field `text`"},
      {"write_files", {{"files", {{{"path", first}, {"text", "a"}, {"bom", "yes"}}}}},
       "invalid args `files` for command `write_files`: invalid type: string \"yes\", expected a boolean"},
      {"write_files", {{"files", {{{"path", first}, {"text", ""}, {"picture", 1}}}}},
       "invalid args `files` for command `write_files`: invalid type: integer `1`, expected a boolean"},
      {"write_files", {{"files", {{{"path", 5}, {"text", "a"}}}}},
       "invalid args `files` for command `write_files`: invalid type: integer `5`, expected a string"},
      {"write_files", {{"files", {{{"path", first}, {"text", "a"}, {"encoding", nullptr}}}}},
       "invalid args `files` for command `write_files`: invalid type: null, expected a string"},
      {"write_files", {{"files", {{{"path", first}, {"text", "a"}, {"onDisk", {{"size", 1}}}}}}},
       "invalid args `files` for command `write_files`: missing field `hash`"},
      {"write_files", {{"files", {{{"path", first}, {"text", "a"}, {"onDisk", "abc"}}}}},
       "invalid args `files` for command `write_files`: invalid type: string \"abc\", expected struct OnDisk"},
      {"write_files", {{"files", {{{"path", first}, {"text", "a"}}}}, {"stamps", {"/p"}}},
       "invalid args `stamps` for command `write_files`: invalid type: string \"/p\", expected struct StampAsk"},
      {"write_files", {{"files", {{{"path", first}, {"text", "a"}}}}, {"stamps", {{{"files", nullptr}}}}},
       "invalid args `stamps` for command `write_files`: missing field `folder`"},
      {"write_files", {{"files", {{{"path", first}, {"text", "a"}}}}, {"stamps", {{{"folder", "/p"}, {"files", {1}}}}}},
       "invalid args `stamps` for command `write_files`: invalid type: integer `1`, expected a string"},
      {"read_files", {{"paths", {first}}, {"stamps", json::object()}},
       "invalid args `stamps` for command `read_files`: invalid type: map, expected a sequence"},
      {"save_project", {{"parent", "/p"}, {"name", "n"}, {"files", {{{"text", "a"}}}}},
       "invalid args `files` for command `save_project`: missing field `name`"},
      {"restore_references", {{"files", {{{"path", "/a"}, {"size", -1}, {"hash", "h"}}}}, {"check", true}},
       "invalid args `files` for command `restore_references`: invalid value: integer `-1`, expected u64"},
      {"restore_references", {{"files", {{{"path", "/a"}, {"size", 1}}}}, {"check", true}},
       "invalid args `files` for command `restore_references`: missing field `hash`"},
  };
  for (const auto& c : cases) {
    const auto r = call(c.command, c.args);
    EXPECT_FALSE(r.ok) << c.args.dump();
    EXPECT_EQ(r.error, c.error) << c.args.dump();
  }
  // The first row has a sound record for this path followed by one without `text`, and in the
  // write rows with bad `stamps` the file records are sound. The file's absence shows that the
  // arguments are checked as a whole before writing starts.
  EXPECT_FALSE(std::filesystem::exists(first));
  // Optional fields may be null where the record allows none.
  EXPECT_EQ(call("restore_references",
                 {{"files", {{{"path", "/a"}, {"size", 1}, {"hash", "h"}, {"at", nullptr}}}}, {"check", true}})
                .error,
            trelvik::NOT_IMPLEMENTED);
}

}  // namespace
