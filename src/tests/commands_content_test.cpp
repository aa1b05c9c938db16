// The content commands through the dispatcher, with their exact reply bytes, and the
// embedded documents byte for byte against the repository's files.
#include "main/commands/dispatcher.h"
#include "main/commands/embedded_documents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>

#include "fake_app.h"

namespace {

using nlohmann::json;
using trelvik::CommandResult;
using trelvik_test::FakeApp;

// The app, the pool and the table of bodies are made on the first call and shared by the later
// ones. The reply callback writes into a promise local to this call, so the function has to wait
// for the result before it returns.
std::string call(const std::string& name, json args = json::object()) {
  static FakeApp app;
  static trelvik::WorkerPool pool(2);
  static const trelvik::BodyMap bodies = [] {
    trelvik::BodyMap b;
    trelvik::add_content_bodies(b);
    return b;
  }();
  std::promise<CommandResult> done;
  auto future = done.get_future();
  trelvik::dispatch(app, pool, bodies, name, std::move(args), [&done](const CommandResult& r) { done.set_value(r); });
  return trelvik::reply_envelope(future.get());
}

std::string file_bytes(const std::string& path) {
  // Binary mode keeps line endings as stored. A file that can't be opened gives an empty string,
  // which then fails the comparison with a document that has content.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedDocuments, BytesEqualTheFiles) {
  const auto& docs = trelvik::embedded_documents();
  const char* const names[] = {"content/samples.json", "content/starters.json", "content/help.json",
                               "content/help-design.json", "content/help-effects.json"};
  // Together with the lookup of each name below, the count rules out a document too many as well
  // as one missing.
  EXPECT_EQ(docs.size(), std::size(names));
  for (const char* name : names) {
    const auto it = docs.find(name);
    ASSERT_NE(it, docs.end()) << name;
    EXPECT_TRUE(it->second == file_bytes(std::string(TRELVIK_SOURCE_DIR) + "/" + name)) << name;
  }
}

// No gallery folder is set in this process: the five built-in samples alone.
TEST(ContentCommands, SamplesListsTheFiveSummariesInOrder) {
  // The arguments are pasted into the JSON unescaped, so they must hold no quote or backslash. The
  // closing fields are the same, empty, for all five samples.
  const auto row = [](const char* id, const char* title, const char* blurb, const char* style) {
    return std::string(R"({"id":")") + id + R"(","title":")" + title + R"(","blurb":")" + blurb + R"(","style":")" +
           style + R"(","group":"","shows":[],"accent":"","category":"","layout":"","needs":[]})";
  };
  EXPECT_EQ(call("samples"),
            R"({"ok":true,"v":[)" + row("space-poster", "Space poster", "Style inside the page. 1 file.", "inline") +
                "," +
                row("space-club", "Space club website", "Style in a separate file. 2 pages and 1 style file.",
                    "file") +
                "," + row("my-hobby", "My hobby page", "Style block inside the page. 1 file.", "inline") + "," +
                row("pancakes", "Pancake recipe", "Style in a separate file. 1 page and 1 style file.", "file") +
                "," + row("gallery", "Photo gallery", "Style in a separate file, with 3 pictures.", "file") + "]}");
}

TEST(ContentCommands, OpenSample) {
  // Ids are matched by exact case: `Space-Club` does not find `space-club`. An id that matches
  // nothing is a successful call with a null value, not an error.
  EXPECT_EQ(call("open_sample", {{"id", "Space-Club"}}), R"({"ok":true,"v":null})");
  EXPECT_EQ(call("open_sample", {{"id", ""}}), R"({"ok":true,"v":null})");

  const json club = json::parse(call("open_sample", {{"id", "space-club"}})).at("v");
  EXPECT_EQ(club.at("name"), "Space club");
  ASSERT_EQ(club.at("files").size(), 3u);

  const std::string gallery = call("open_sample", {{"id", "gallery"}});
  // rfind with position 0 can match at the start alone, so this reads as starts-with. In these raw
  // strings `\n` is a backslash and an n, as the JSON text carries it.
  EXPECT_EQ(gallery.rfind(R"({"ok":true,"v":{"id":"gallery","name":"My gallery","files":[{"name":"gallery.html","code":"<!doctype html>\n)", 0), 0u) << gallery;
  EXPECT_NE(gallery.find(R"(</html>\n","hidden":false},{"name":"style.css","code":"body {\n)"), std::string::npos);
  // Pictures travel as names with empty code, hidden and flagged. The closing brackets are part of
  // the search, so the boat has to be the last file in the reply.
  EXPECT_NE(gallery.find(R"(}\n","hidden":false},{"name":"sun.jpg","code":"","hidden":true,"picture":true},)"
                         R"({"name":"tree.jpg","code":"","hidden":true,"picture":true},)"
                         R"({"name":"boat.jpg","code":"","hidden":true,"picture":true}]}})"),
            std::string::npos)
      << gallery;
}

// Already in JSON's escaped form, with doubled backslashes, because it is compared with the raw
// reply text and not with parsed values.
const std::string PAGE_HEAD = "<!doctype html>\\n<html>\\n  <head>\\n    <meta charset=\\\"utf-8\\\">\\n";

TEST(ContentCommands, NewProject) {
  // `inline` gives one file with the colour in the heading's own style attribute; `file` moves the
  // same colour to a style.css and adds the link to it.
  EXPECT_EQ(call("new_project", {{"style", "inline"}}),
            R"({"ok":true,"v":{"id":"new-inline","name":"My new page","files":[{"name":"my-page.html","code":")" +
                PAGE_HEAD +
                R"(    <title>My new page</title>\n  </head>\n  <body>\n    <h1 style=\"color: teal;\">My new page</h1>\n)"
                R"(    <p>Write something here.</p>\n  </body>\n</html>\n","hidden":false}]}})");
  EXPECT_EQ(call("new_project", {{"style", "file"}}),
            R"({"ok":true,"v":{"id":"new-file","name":"My new page","files":[{"name":"my-page.html","code":")" +
                PAGE_HEAD +
                R"(    <title>My new page</title>\n    <link rel=\"stylesheet\" href=\"style.css\">\n  </head>\n)"
                R"(  <body>\n    <h1>My new page</h1>\n    <p>Write something here.</p>\n  </body>\n</html>\n",)"
                R"("hidden":false},{"name":"style.css","code":"h1 {\n  color: teal;\n}\n","hidden":false}]}})");
  EXPECT_EQ(call("new_project", {{"style", "grid"}}), R"({"ok":true,"v":null})");
  EXPECT_EQ(call("new_project", {{"style", "Inline"}}), R"({"ok":true,"v":null})");
}

TEST(ContentCommands, NewFile) {
  // Builds the page text wanted for a title. The title appears both in the head and as the
  // heading, and the link line comes right after the title line.
  const auto page = [](const std::string& title, bool link) {
    return PAGE_HEAD + "    <title>" + title + "</title>\\n" +
           (link ? R"(    <link rel=\"stylesheet\" href=\"style.css\">\n)" : "") +
           "  </head>\\n  <body>\\n    <h1>" + title + "</h1>\\n    <p>Write something here.</p>\\n  </body>\\n</html>\\n";
  };
  // The file name keeps the stem as given while the title is made from it: `top-10` becomes `Top
  // 10`, and `ß` becomes `SS`, so upper-casing can change the number of letters. A `css` that is
  // absent, null or empty gives a page without a link, and for kind `css` it does not show in the
  // text. An empty stem, or a kind such as `js`, gives null.
  const struct {
    json args;
    std::string reply;
  } cases[] = {
      {{{"kind", "html"}, {"stem", "about"}, {"css", "style.css"}},
       R"({"ok":true,"v":{"file":"about.html","text":")" + page("About", true) + "\"}}"},
      {{{"kind", "html"}, {"stem", "about"}}, R"({"ok":true,"v":{"file":"about.html","text":")" + page("About", false) + "\"}}"},
      {{{"kind", "html"}, {"stem", "about"}, {"css", nullptr}},
       R"({"ok":true,"v":{"file":"about.html","text":")" + page("About", false) + "\"}}"},
      {{{"kind", "html"}, {"stem", "about"}, {"css", ""}},
       R"({"ok":true,"v":{"file":"about.html","text":")" + page("About", false) + "\"}}"},
      {{{"kind", "html"}, {"stem", "top-10"}}, R"({"ok":true,"v":{"file":"top-10.html","text":")" + page("Top 10", false) + "\"}}"},
      {{{"kind", "html"}, {"stem", "\xc3\x9f"}}, "{\"ok\":true,\"v\":{\"file\":\"\xc3\x9f.html\",\"text\":\"" + page("SS", false) + "\"}}"},
      {{{"kind", "css"}, {"stem", "more-style"}, {"css", "style.css"}},
       R"({"ok":true,"v":{"file":"more-style.css","text":"h1 {\n  color: teal;\n}\n"}})"},
      {{{"kind", "html"}, {"stem", ""}, {"css", "style.css"}}, R"({"ok":true,"v":null})"},
      {{{"kind", "js"}, {"stem", "game"}}, R"({"ok":true,"v":null})"},
      {{{"kind", "code"}, {"stem", "notes"}}, R"({"ok":true,"v":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call("new_file", c.args), c.reply) << c.args.dump();
}

TEST(ContentCommands, HelpIndexGroupsAndSummariesInByteOrder) {
  // Parsing into `json` sorts the keys of each object, so the check on the first group says
  // nothing of the key order in the reply itself; the searches in the raw reply further down do.
  const json index = json::parse(call("help_index"));
  const std::string v = index.at("v").dump();
  EXPECT_EQ(v.rfind(R"({"groups":[{"color":"#0B6E69","icon":"start-here","id":"start",)"
                    R"("line":"What a web page is, and how to begin","tile":"#DCF1EF","title":"Start here"},)", 0),
            0u)
      << v.substr(0, 200);
  std::vector<std::string> ids;
  for (const auto& g : index.at("v").at("groups")) ids.push_back(g.at("id"));
  EXPECT_EQ(ids, (std::vector<std::string>{"start", "recipes", "html", "ways", "css", "design", "effects", "lookup"}));
  const std::string reply = call("help_index");
  EXPECT_NE(reply.find(R"({"group":"html","id":"headings","keywords":"h1 h2 p text title h3 h4 h5 h6 heading paragraph",)"
                       R"("kind":"lesson","short":"Headings","title":"Headings and paragraphs"})"),
            std::string::npos);
  EXPECT_NE(reply.find(R"({"group":"recipes","id":"want-red-text","keywords":"red color colour text","kind":"recipe",)"
                       R"("section":"Text","short":"Red text","title":"Make my text red"})"),
            std::string::npos);
}

TEST(ContentCommands, HelpTopicAndPractice) {
  EXPECT_EQ(call("help_topic", {{"id", "no-such-topic"}}), R"({"ok":true,"v":null})");
  EXPECT_EQ(call("open_practice", {{"topicId", "no-such-topic"}}), R"({"ok":true,"v":null})");
  const std::string topic = call("help_topic", {{"id", "headings"}});
  EXPECT_EQ(topic.rfind(R"({"ok":true,"v":{"bar":"change **h2** to **h1** in both tags. My dog gets bigger.","code":[)", 0), 0u)
      << topic.substr(0, 120);
  EXPECT_EQ(json::parse(topic).at("v").size(), 15u);
  // Dumping the parsed code puts back its quotes and escapes, so it can be set into the wanted
  // reply. The practice project must carry the same code as the topic's first file.
  const json page = json::parse(topic).at("v").at("files").at(0).at("code");
  EXPECT_EQ(call("open_practice", {{"topicId", "headings"}}),
            R"({"ok":true,"v":{"id":"headings","name":"Headings","files":[{"name":"my-page.html","code":)" +
                page.dump() + R"(,"hidden":false}]}})");
  // A list has no practice files.
  EXPECT_EQ(call("open_practice", {{"topicId", "color-names"}}), R"({"ok":true,"v":null})");
}

TEST(ContentCommands, AMissingArgumentIsTheCommandLayersError) {
  // Unlike an unknown id, a missing one fails the call: `ok` is false and `e` holds the text.
  EXPECT_EQ(call("open_sample"),
            R"({"ok":false,"e":"invalid args `id` for command `open_sample`: command open_sample missing required key id"})");
}

}  // namespace
