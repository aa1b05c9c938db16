// errors.log: the record head, the size limit, the folders made, and the command.
#include "main/shell/error_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "fake_app.h"
#include "tests/finishes_soon.h"
#include "tests/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Repeats a whole string rather than one char, so that characters of several bytes can be
// multiplied too.
std::string repeat(std::string_view unit, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += unit;
  return s;
}

std::string read_all(const fs::path& p) {
  // A file that cannot be opened reads as an empty string, so a record that was never written
  // shows up as a plain mismatch in the comparison.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ErrorLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the chosen name in place of the X characters.
    char tmpl[] = "/tmp/trelvik-errorlog-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path log() const { return root_ / "errors.log"; }
  fs::path root_;
};

// The limit is 4000 characters, not bytes, and the line feed comes on top. In the last row 3999
// letters and two é are 4001 characters: one é is kept whole, giving 4001 bytes before the line
// feed.
TEST_F(ErrorLog, RecordsAreCutToTheirFirstCharactersAndEndWithALineFeed) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"", "\n"},
      {"2026-01-01T00:00:00.000Z promise: folder_gone", "2026-01-01T00:00:00.000Z promise: folder_gone\n"},
      {"line one\nline two", "line one\nline two\n"},
      {repeat("a", 5000), repeat("a", 4000) + "\n"},
      {repeat("a", 4000), repeat("a", 4000) + "\n"},
      // A character outside the basic plane counts once, whatever its bytes.
      {repeat("\xF0\x9F\x98\x80", 4001), repeat("\xF0\x9F\x98\x80", 4000) + "\n"},
      {repeat("a", 3999) + "\xC3\xA9\xC3\xA9", repeat("a", 3999) + "\xC3\xA9\n"},
  };
  for (const auto& c : cases) {
    // Records are appended, so the file of the case before has to go first.
    fs::remove(log());
    trelvik::append_error_record(root_.string(), c.text);
    EXPECT_EQ(read_all(log()), c.written) << c.text.substr(0, 40);
  }
}

// The size is looked at before the write, and only a file already over the limit is closed to new
// records. At exactly the limit "late" still goes in, so the file can end up larger than the limit
// by one record.
TEST_F(ErrorLog, AppendsUntilTheFileIsLargerThanTheLimit) {
  for (const uint64_t size : {trelvik::ERROR_LOG_LIMIT, trelvik::ERROR_LOG_LIMIT + 1}) {
    const std::string before(size, 'x');
    // The temporary stream is closed at the end of this statement, so the full size is on disk
    // before the append looks at it.
    std::ofstream(log(), std::ios::binary | std::ios::trunc) << before;
    trelvik::append_error_record(root_.string(), "late");
    const std::string after = read_all(log());
    if (size == trelvik::ERROR_LOG_LIMIT)
      EXPECT_EQ(after, before + "late\n");
    else
      EXPECT_EQ(after, before) << "nothing appended past the limit";
  }
}

// errors.log swapped for a named pipe: the record is dropped, at once, and
// never written into the pipe, whether or not a reader holds it open.
TEST_F(ErrorLog, APipeInItsPlaceIsNeitherWaitedOnNorWritten) {
  ASSERT_EQ(::mkfifo(log().c_str(), 0600), 0);
  // A plain open for writing on a pipe without a reader waits until one appears, so the call runs
  // aside with a time limit.
  EXPECT_TRUE(trelvik_test::finishes_soon([&] { trelvik::append_error_record(root_.string(), "no reader"); }));
  // Opened without blocking, since no writer is there to wait for. With a reader present an open
  // for writing would succeed, so this is the case in which a record could really end up in the
  // pipe.
  const int reader = ::open(log().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(trelvik_test::finishes_soon([&] { trelvik::append_error_record(root_.string(), "a reader"); }));
  char buf[64];
  // Zero means that no writer holds the pipe and -1 that one does but nothing has been written;
  // only a positive count would be a leaked record.
  EXPECT_LE(::read(reader, buf, sizeof buf), 0) << "a record went into the pipe";
  ::close(reader);
}

// The first call has to create three levels of folders; the second finds them in place and must
// add to the file instead of starting it anew.
TEST_F(ErrorLog, MakesTheFolderWithItsParents) {
  const fs::path folder = root_ / "a" / "b" / "org.trelvik.Trelvik";
  trelvik::append_error_record(folder.string(), "one");
  trelvik::append_error_record(folder.string(), "two");
  EXPECT_EQ(read_all(folder / "errors.log"), "one\ntwo\n");
}

// A regular file stands where a parent folder is needed, so creating the folder fails. The call
// must return normally, because an exception would fail the test.
TEST_F(ErrorLog, AFolderThatCannotBeMadeIsSilent) {
  std::ofstream(root_ / "file") << "in the way";
  trelvik::append_error_record((root_ / "file" / "logs").string(), "lost");
  EXPECT_FALSE(fs::exists(root_ / "file" / "logs"));
}

using trelvik_test::ScopedEnv;

// The body map and the promise are locals that the task uses, so the function waits for the reply
// before they go away. The app and the pool are kept from one call to the next.
trelvik::CommandResult log_error(nlohmann::json args) {
  static trelvik_test::FakeApp app;
  static trelvik::WorkerPool pool(1);
  trelvik::BodyMap bodies;
  trelvik::add_error_log_bodies(bodies);
  std::promise<trelvik::CommandResult> done;
  trelvik::dispatch(app, pool, bodies, "log_error", std::move(args),
                    [&done](const trelvik::CommandResult& r) { done.set_value(r); });
  return done.get_future().get();
}

TEST_F(ErrorLog, CommandAppendsInTheLogFolderAndAnswersNull) {
  // With the state folder pointed at the test's own folder, the command works out the log's
  // location itself; only the subfolder name is fixed.
  ScopedEnv state("XDG_STATE_HOME", root_.c_str());
  const auto ok = log_error({{"text", "2026-01-01T00:00:00.000Z error: boom"}});
  EXPECT_TRUE(ok.ok);
  EXPECT_TRUE(ok.value.is_null());
  EXPECT_EQ(read_all(root_ / "org.trelvik.Trelvik" / "errors.log"), "2026-01-01T00:00:00.000Z error: boom\n");

  const auto bad = log_error({{"text", 7}});
  EXPECT_FALSE(bad.ok);
  // The rejection has to name the argument at fault; the exact wording is left to the dispatcher's
  // tests.
  EXPECT_NE(bad.error.find("text"), std::string::npos) << bad.error;
}

// A record that cannot be stored is lost without the caller being told: the answer is the same
// null as after a successful write.
TEST_F(ErrorLog, CommandWithNowhereToWriteStillAnswersNull) {
  std::ofstream(root_ / "file") << "in the way";
  ScopedEnv state("XDG_STATE_HOME", (root_ / "file").c_str());
  const auto r = log_error({{"text", "lost"}});
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.value.is_null());
}

}  // namespace
