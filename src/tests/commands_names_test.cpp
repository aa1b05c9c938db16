// The name and link commands through the dispatcher, with their exact replies.
#include "main/commands/dispatcher.h"

#include <gtest/gtest.h>


#include "../../core/tests/temp_folder.h"
#include "command_call.h"

namespace {

using nlohmann::json;

// Both groups of bodies go into one map because the table below mixes name commands with add_link.
// The map is filled on the first call and shared by both tests.
std::string call(const std::string& name, json args) {
  static const trelvik::BodyMap bodies = [] {
    trelvik::BodyMap b;
    trelvik::add_names_bodies(b);
    trelvik::add_links_bodies(b);
    return b;
  }();
  return trelvik_test::call_command(bodies, name, std::move(args));
}

TEST(NameCommands, Replies) {
  trelvik_test::TempFolder dir;
  // This file on disk is what makes INDEX.html taken in the table, so the check must ignore letter
  // case.
  trelvik_test::put(dir / "index.html", "");
  // Each row is one command with its whole reply. A name that is refused is still an ok reply:
  // "a\tb" gives a null name and a problem that spells the tab as U+0009. add_link answers null
  // when the page already links the style sheet.
  const struct {
    const char* name;
    json args;
    const char* reply;
  } cases[] = {
      {"clean_file_name", {{"raw", " My Page.html"}, {"seq", 7}}, R"({"ok":true,"v":{"stem":"my-page","seq":7}})"},
      {"clean_project_name", {{"raw", "a/b"}, {"seq", 0}}, R"({"ok":true,"v":{"name":"a-b","seq":0}})"},
      {"check_name", {{"old", ""}, {"new", "My Page.HTML"}}, R"({"ok":true,"v":{"name":"my-page.html","problem":null}})"},
      {"check_name", {{"old", ""}, {"new", "a\tb"}},
       R"({"ok":true,"v":{"name":null,"problem":{"code":"bad_char","char":"U+0009"}}})"},
      {"check_name", {{"old", ""}, {"new", "notes."}}, R"({"ok":true,"v":{"name":null,"problem":{"code":"dots"}}})"},
      {"file_name_free", {{"tabs", json::array()}, {"folder", dir.path()}, {"file", "INDEX.html"}},
       R"({"ok":true,"v":false})"},
      {"file_name_free", {{"tabs", {"a.html"}}, {"folder", nullptr}, {"file", "b.html"}, {"except", nullptr}},
       R"({"ok":true,"v":true})"},
      {"add_link", {{"html", "<head>\n</head>"}, {"cssFile", "a.css"}},
       R"({"ok":true,"v":{"line":1,"text":"  <link rel=\"stylesheet\" href=\"a.css\">"}})"},
      {"add_link", {{"html", "<link rel=stylesheet href=a.css>"}, {"cssFile", "a.css"}}, R"({"ok":true,"v":null})"},
  };
  // The comparison is on text, so a change in key order fails too. The arguments are printed
  // because several rows share a command name.
  for (const auto& c : cases) EXPECT_EQ(call(c.name, c.args), c.reply) << c.name << " " << c.args.dump();
}

TEST(NameCommands, MissingArgumentIsTheContractsError) {
  // seq is left out on purpose. The checks ask only for a failed reply that mentions seq, so the
  // rest of the wording may change.
  const std::string reply = call("clean_file_name", {{"raw", "x"}});
  EXPECT_NE(reply.find("\"ok\":false"), std::string::npos) << reply;
  EXPECT_NE(reply.find("seq"), std::string::npos) << reply;
}

}  // namespace
