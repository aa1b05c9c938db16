// Building the stores: templates.json and its standard-error lines, the help join, and a
// failed build kept for the run.
#include "content/content_stores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "content/content_replies.h"
#include "temp_folder.h"

namespace {

using trelvik::Sample;
using trelvik_test::put;
using trelvik_test::TempFolder;

// One small sample in place of the shipped document, so these tests don't change with the real
// content. Its id "one" is what shows that the built-in samples were loaded.
const char* const BUILT_IN =
    R"([{"id": "one", "title": "One", "name": "One", "style": "file", "blurb": "B", "files": [{"name": "a.html"}]}])";

// Writes one valid template record. `extra` is put between "group" and "files", so it has to bring
// its own leading comma.
std::string record(const std::string& id, const std::string& extra = "") {
  return R"({"id": ")" + id + R"(", "title": "T", "name": "N", "style": "file", "blurb": "B", "group": "template")" +
         extra + R"(, "files": [{"name": "index.html", "code": "<p>hi</p>\n"}]})";
}

struct Loaded {
  std::vector<std::string> ids;
  std::string warned;
};

// Loads afresh on each call and gathers both results: the ids in order and what was written to the
// warning stream. A failed build leaves the ids empty, which can't be mistaken for the built-in
// {"one"}.
Loaded load(const std::string& gallery) {
  std::ostringstream warn;
  const auto built = trelvik::load_samples(BUILT_IN, gallery, warn);
  Loaded out{{}, warn.str()};
  if (built.value)
    for (const auto& s : *built.value) out.ids.push_back(s.id);
  return out;
}

// "template-b" stays before "template-a", so nothing is sorted, and a template that reuses the id
// "one" is kept beside the built-in sample. The unknown "author" key causes no warning.
TEST(LoadSamples, TemplatesComeAfterTheBuiltInSamplesInFileOrder) {
  TempFolder dir;
  put(dir / "templates.json", "[" + record("template-b") + ",\n" + record("template-a", R"(, "author": "Sam")") +
                                  ",\n" + record("one") + "]");
  const Loaded got = load(dir.path());
  EXPECT_EQ(got.ids, (std::vector<std::string>{"one", "template-b", "template-a", "one"}));
  EXPECT_EQ(got.warned, "");
}

// Whatever is wrong with templates.json, the build succeeds with the built-in samples and writes
// one warning line. The cases reuse one path, each replacing what the last one left there.
TEST(LoadSamples, TemplateProblemsCostOnlyTheTemplates) {
  TempFolder dir;
  const std::string path = dir / "templates.json";
  const std::vector<std::string> built_in_only = {"one"};

  EXPECT_EQ(load("").ids, built_in_only);
  EXPECT_EQ(load("").warned, "Trelvik: no gallery folder, so no templates\n");

  EXPECT_EQ(load(dir.path()).ids, built_in_only);
  EXPECT_EQ(load(dir.path()).warned, path + ": No such file or directory\n");

  const std::string lacking_files =
      R"([{"id": "template-x", "title": "T", "name": "N", "style": "file", "blurb": "B"}])";
  // substr(1) drops the "[" of lacking_files, so its record follows the good one and its "]"
  // closes the list. "template-ok" isn't kept either: one bad record costs all the templates.
  put(path, "[" + record("template-ok") + ",\n" + lacking_files.substr(1));
  EXPECT_EQ(load(dir.path()).ids, built_in_only);
  EXPECT_EQ(load(dir.path()).warned, path + ": missing key `files` at line 2 column 78\n");

  // The byte 0xFF can't occur in UTF-8, so the file is refused for its encoding.
  put(path, "[" + record("template-\xff") + "]");
  EXPECT_EQ(load(dir.path()).ids, built_in_only);
  EXPECT_EQ(load(dir.path()).warned, path + ": stream did not contain valid UTF-8\n");

  // One byte over the limit. Blanks alone would be a parse error, so the message shows that the
  // size is what stops the file.
  put(path, std::string(trelvik::MAX_TEMPLATES_BYTES + 1, ' '));
  EXPECT_EQ(load(dir.path()).ids, built_in_only);
  EXPECT_EQ(load(dir.path()).warned, path + ": bigger than 8 MiB\n");

  // The file has to go first, as a folder can't be created under a name that is taken.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(load(dir.path()).warned, path + ": not a regular file\n");
}

// Unlike a bad templates.json, a bad built-in document fails the whole build: there is no value,
// and the error starts with the document's name.
TEST(LoadSamples, ABadBuiltInDocumentNamesItself) {
  std::ostringstream warn;
  const auto built = trelvik::load_samples("[{\"id\": 1}]", "", warn);
  EXPECT_FALSE(built.value);
  EXPECT_EQ(built.error, "content/samples.json: key `id`: invalid type: integer `1`, expected a string at line 1 column 9");
  const auto starters = trelvik::load_starters("{");
  // rfind with position 0 can only match at the start, so this tests a prefix and leaves the
  // parser's own wording after it open.
  EXPECT_EQ(starters.error.rfind("content/starters.json: parse error at line 1, column 2", 0), 0u) << starters.error;
}

// The groups of the second document are dropped, and the repeated topic "a" is kept, in the order
// of the documents.
TEST(LoadHelp, TopicsOfTheOtherDocumentsAreAppendedInOrder) {
  const auto help = trelvik::load_help({R"({"groups": [{"id": "g"}], "topics": [{"id": "a", "n": 1}]})",
                                        R"({"topics": [{"id": "b"}, {"id": "a", "n": 2}], "groups": [{"id": "x"}]})",
                                        R"({"topics": [{"id": "c"}]})"});
  ASSERT_TRUE(help.value) << help.error;
  EXPECT_EQ(help.value->dump(),
            R"({"groups":[{"id":"g"}],"topics":[{"id":"a","n":1},{"id":"b"},{"id":"a","n":2},{"id":"c"}]})");
  // Look-ups find the first of two topics with one id.
  EXPECT_EQ(trelvik::find_help_topic(*help.value, "a")->at("n"), 1);

  // When the first document's topics aren't a list, nothing is appended and they stay as they are.
  // A document that is no object, such as [], is accepted and adds nothing.
  const auto not_lists = trelvik::load_help({R"({"topics": {}})", R"({"topics": [1]})", R"([])"});
  ASSERT_TRUE(not_lists.value);
  EXPECT_EQ(not_lists.value->dump(), R"({"topics":{}})");

  // The error names a document by its position in the list, so the third text is reported as
  // help-effects.json.
  const auto broken = trelvik::load_help({"{}", "{}", "{\"topics\": [}"});
  EXPECT_EQ(broken.error.rfind("content/help-effects.json: parse error at line 1, column 13", 0), 0u) << broken.error;
}

// An exception thrown by the builder becomes the stored error, and later calls get that same error
// without a new run.
TEST(BuiltOnce, AFailureIsKeptAndTheBuilderRunsOnceForAllThreads) {
  std::atomic<int> runs{0};
  trelvik::BuiltOnce<int> store([&runs]() -> trelvik::Built<int> {
    ++runs;
    // Keeps the first run going long enough for the other threads to call get() in the meantime.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The count was raised above, so it is at least 1 here and every run throws; the return below
    // is there for the lambda's type.
    if (runs > 0) throw std::runtime_error("content/x.json: broken");
    return {1, {}};
  });
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&store] { EXPECT_FALSE(store.get().value); });
  // Joined before the checks below, so all eight calls are over; the get() that follows is the
  // ninth, and the count must still be 1.
  for (auto& t : threads) t.join();
  EXPECT_EQ(store.get().error, "content/x.json: broken");
  EXPECT_EQ(runs, 1);
}

}  // namespace
