// The content record readers: each reading rule once, with the exact message and place.
#include "content/content_records.h"

#include <gtest/gtest.h>

namespace {

using trelvik::read_samples;
using trelvik::read_starters;
using trelvik::Sample;
using trelvik::Starters;

// Turns either outcome into a string, so a document that was read although a fault was expected
// shows up as "(read)" against the message. get_if answers null when the result holds samples.
std::string error_of(const trelvik::ReadResult<std::vector<Sample>>& r) {
  const auto* e = std::get_if<std::string>(&r);
  return e ? *e : "(read)";
}

const char* const GOOD_FILES = R"("files": [{"name": "a.html"}])";

// Places count lines and columns from 1 and point at the last character of what is wrong. In the
// case with "id": 7 the value is the ninth character, hence column 9; for "a.html" it is the
// closing quote at column 85, and for a missing key the closing brace of its object. Only the
// innermost key is named, so a bad flag in a file says `hidden` and not `files`, while a bad item
// in a list carries the name of the list.
TEST(SampleReader, Faults) {
  const struct {
    const char* doc;
    const char* error;
  } cases[] = {
      // a repeated key, pointed at the second one
      {"[{\"id\": \"a\", \"title\": \"T\",\n  \"id\": \"b\", \"name\": \"N\", \"style\": \"file\", \"blurb\": \"B\", "
       "\"files\": []}]",
       "key `id` given twice at line 2 column 6"},
      // a missing key, pointed at the end of its object
      {"[\n{\"id\": \"a\", \"title\": \"T\", \"name\": \"N\", \"style\": \"file\", \"blurb\": \"B\"}\n]",
       "missing key `files` at line 2 column 69"},
      {R"([{"id": 7, "title": "T", "name": "N", "style": "s", "blurb": "B", "files": []}])",
       "key `id`: invalid type: integer `7`, expected a string at line 1 column 9"},
      {R"([{"id": "a", "title": "T", "name": "N", "style": "s", "blurb": "B", "files": "a.html"}])",
       "key `files`: invalid type: string \"a.html\", expected a sequence at line 1 column 85"},
      {R"([{"id": "a", "title": null, "name": "N", "style": "s", "blurb": "B", "files": []}])",
       "key `title`: invalid type: null, expected a string at line 1 column 26"},
      // flags take only true or false, never null
      {R"([{"id": "a", "title": "T", "name": "N", "style": "s", "blurb": "B", "files": [{"name": "x", "hidden": null}]}])",
       "key `hidden`: invalid type: null, expected a boolean at line 1 column 106"},
      {R"([{"id": "a", "title": "T", "name": "N", "style": "s", "blurb": "B", "files": [{"code": "x"}]}])",
       "missing key `name` at line 1 column 91"},
      {R"([{"id": "a", "title": "T", "name": "N", "style": "s", "blurb": "B", "shows": ["x", 2.5], "files": []}])",
       "key `shows`: invalid type: floating point `2.5`, expected a string at line 1 column 86"},
      {R"({"id": "a"})", "invalid type: map, expected a sequence at line 1 column 11"},
      {R"(["a"])", "invalid type: string \"a\", expected struct Sample at line 1 column 4"},
      {"[{\"id\": \"a\",}]", "parse error at line 1, column 13: syntax error while parsing object key - unexpected '}'; "
                             "expected string literal"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(read_samples(c.doc)), c.error) << c.doc;
}

// The repeated "id" inside "author" is no fault, because the value of an unknown key is skipped
// without the rules for known keys. Keys left out read as empty text, an empty list or false.
TEST(SampleReader, DefaultsAndUnknownKeys) {
  const auto r = read_samples(R"([{"id": "a", "title": "T", "name": "N", "style": "file", "blurb": "B",
    "author": {"id": 1, "id": 2}, "files": [{"name": "a.html", "extra": null}, {"name": "p.jpg", "hidden": true,
    "picture": true, "code": "ignored"}]}])");
  // ASSERT, as std::get on the next line would throw if the result were an error.
  ASSERT_TRUE(std::holds_alternative<std::vector<Sample>>(r)) << error_of(r);
  const Sample& s = std::get<std::vector<Sample>>(r).at(0);
  EXPECT_EQ(s.group, "");
  EXPECT_TRUE(s.shows.empty());
  EXPECT_TRUE(s.needs.empty());
  ASSERT_EQ(s.files.size(), 2u);
  EXPECT_EQ(s.files[0].code, "");
  EXPECT_FALSE(s.files[0].hidden);
  EXPECT_FALSE(s.files[0].picture);
  EXPECT_TRUE(s.files[1].hidden);
  EXPECT_TRUE(s.files[1].picture);
}

// Projects and kinds are maps with free names, so a repeated name replaces the earlier entry:
// "two.html" and "second" remain. A repeated key of a record is a fault instead, as the `text`
// case in the next test shows.
TEST(StartersReader, MapsLetTheLaterEntryWinAndLinkMayBeNull) {
  const auto r = read_starters(R"({"projectName": "P",
    "projects": {"inline": [{"name": "one.html"}], "inline": [{"name": "two.html"}]},
    "kinds": {"html": {"text": "first"}, "html": {"text": "second", "link": null}, "css": {"text": "c", "link": "L"}}})");
  ASSERT_TRUE(std::holds_alternative<Starters>(r)) << std::get<std::string>(r);
  const Starters& s = std::get<Starters>(r);
  EXPECT_EQ(s.projects.at("inline").at(0).name, "two.html");
  EXPECT_EQ(s.kinds.at("html").text, "second");
  // A null link reads the same as a link left out. The flags of a sample file don't allow null in
  // this way.
  EXPECT_FALSE(s.kinds.at("html").link.has_value());
  EXPECT_EQ(s.kinds.at("css").link, "L");
}

// Places follow the same rule as for samples: the missing `text` is reported at column 68, the end
// of the inner "html" object and not of the document. The second `text` is reported at column 74,
// its closing quote, before its value is looked at.
TEST(StartersReader, Faults) {
  const struct {
    const char* doc;
    const char* error;
  } cases[] = {
      {R"({"projectName": "P", "projects": {}})", "missing key `kinds` at line 1 column 36"},
      {R"({"projectName": "P", "projects": [], "kinds": {}})",
       "key `projects`: invalid type: sequence, expected a map at line 1 column 35"},
      {R"({"projectName": "P", "projects": {}, "kinds": {"html": {"link": "x"}}})",
       "missing key `text` at line 1 column 68"},
      {R"({"projectName": "P", "projects": {}, "kinds": {"css": {"text": "c", "text": "d"}}})",
       "key `text` given twice at line 1 column 74"},
  };
  for (const auto& c : cases) {
    const auto r = read_starters(c.doc);
    const auto* e = std::get_if<std::string>(&r);
    EXPECT_EQ(e ? *e : "(read)", c.error) << c.doc;
  }
}

}  // namespace
