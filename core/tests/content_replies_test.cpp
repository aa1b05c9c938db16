// Help replies over odd help trees: whatever the store holds, a reply or null, never a throw.
#include "content/content_replies.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// json keeps its object keys sorted, so "title", "id" comes out as "id", "title". Values are
// copied whatever their type, as with the section 3, but "explain" is left out. The topic 7
// becomes {}, so the list keeps its length. Topics that aren't a list become [], while odd groups
// are passed on as they are.
TEST(HelpIndexReply, CopiesWhatIsThereInByteOrder) {
  const struct {
    const char* help;
    const char* index;
  } cases[] = {
      {R"({"groups": [{"title": "T", "id": "g"}], "topics": [{"title": "A", "id": "a", "explain": "x", "section": 3}, 7]})",
       R"({"groups":[{"id":"g","title":"T"}],"topics":[{"id":"a","section":3,"title":"A"},{}]})"},
      {R"({"topics": {"id": "a"}})", R"({"groups":[],"topics":[]})"},
      {R"({"groups": "none"})", R"({"groups":"none","topics":[]})"},
      {R"([1, 2])", R"({"groups":[],"topics":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(trelvik::help_index_reply(json::parse(c.help)).dump(), c.index) << c.help;
}

// The name comes from "short", and the keys keep the order they are written in. Missing code
// becomes "" and a missing hidden becomes false, but "picture" appears only when true. One
// unreadable file makes the whole reply null.
TEST(OpenPracticeReply, NeedsAStringShortAndReadableFiles) {
  const struct {
    const char* topic;
    const char* reply;
  } cases[] = {
      {R"({"id": "t", "short": "Try", "files": [{"name": "a.html", "code": "<p>\n"}, {"name": "p.jpg", "hidden": true,
          "picture": true}]})",
       R"({"id":"t","name":"Try","files":[{"name":"a.html","code":"<p>\n","hidden":false},)"
       R"({"name":"p.jpg","code":"","hidden":true,"picture":true}]})"},
      {R"({"id": "t", "short": "Try"})", "null"},
      {R"({"id": "t", "short": 5, "files": []})", "null"},
      {R"({"id": "t", "short": "Try", "files": [{"name": "a.html", "hidden": null}]})", "null"},
      {R"({"id": "t", "short": "Try", "files": {"name": "a.html"}})", "null"},
      {R"({"id": "other", "short": "Try", "files": []})", "null"},
  };
  for (const auto& c : cases) {
    // The inner braces make "topics" a list holding the one topic.
    const json help = {{"topics", {json::parse(c.topic)}}};
    EXPECT_EQ(trelvik::open_practice_reply(help, "t").dump(), c.reply) << c.topic;
  }
  EXPECT_EQ(trelvik::open_practice_reply(json::parse(R"({"topics": 1})"), "t").dump(), "null");
}

// Entries that are no object, or whose id is no string, are passed over, and case matters: "T" and
// "t" are different topics. Of the two with id "t", the one with n = 1 wins.
TEST(FindHelpTopic, TheFirstObjectWithThatStringId) {
  const json help = json::parse(R"({"topics": ["t", {"id": 1}, {"id": "T"}, {"id": "t", "n": 1}, {"id": "t", "n": 2}]})");
  // ASSERT, because the next line follows the pointer.
  ASSERT_NE(trelvik::find_help_topic(help, "t"), nullptr);
  EXPECT_EQ(trelvik::find_help_topic(help, "t")->at("n"), 1);
  EXPECT_EQ(trelvik::find_help_topic(help, "x"), nullptr);
  EXPECT_EQ(trelvik::help_topic_reply(help, "T").dump(), R"({"id":"T"})");
}

}  // namespace
