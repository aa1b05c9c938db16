// The content lint: the facts the rest of the system relies on about the shipped content
// documents, as one table, plus the rules every sample page keeps.
//
// To add a fact, add a row to FACTS: {where, check, a, b}. `where` names a record or a file:
//   "sample:ID", "sample:ID/FILE", "starters", "starters:STYLE/FILE", "kind:ID", "help:TOPIC-ID", "help:groups".
// The checks are listed in the Check enum below; a new kind of fact is a new Check and one case in check().
#include "content/content_records.h"
#include "content/content_stores.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

using nlohmann::json;

// Ids, Is, Lacks, Files, Pictures and TextIs are settled in the first switch of check() and can
// judge a record with no file named. The others read a file's text, so their `where` needs a
// "/FILE" part. The numeric value of each name is also an index into CHECK_NAMES.
enum class Check {
  Ids,             // a = the ids of the records there, in order, joined by spaces
  Is,              // the string key a equals b
  Lacks,           // the record has no key a
  Files,           // a = the file names, in order, joined by spaces
  Pictures,        // a = the names of the files that are hidden pictures, joined by spaces
  Title,           // the page's title element reads a
  H1,              // the page's one h1 reads a
  Holds,           // the file's text holds a
  LacksText,       // the file's text does not hold a
  Count,           // the file's text holds a exactly b times
  FirstParagraph,  // the page's first p reads a
  LinkText,        // the page has a link that reads a
  Rule,            // the style text has a rule for the selector a
  RuleHolds,       // the rule for selector a holds the declaration b
  // With a "/FILE" in `where` the whole file is compared and a is ignored, which is why the
  // style.css row passes "" for it. Without one, a names a string key of the record.
  TextIs,          // the file's text (or the template's key a) is exactly b
};

// Indexed by the enum's value when a fact fails, so the order must match Check exactly. A check
// added in the enum but not here would shift the labels after it, or read past the end of the
// array.
const char* const CHECK_NAMES[] = {"Ids", "Is", "Lacks", "Files", "Pictures", "Title", "H1", "Holds",
                                   "LacksText", "Count", "FirstParagraph", "LinkText", "Rule", "RuleHolds", "TextIs"};

// An aggregate of literals, so a table row is a plain brace list and the last field can be left
// off.
struct Fact {
  const char* where;
  Check check;
  const char* a;
  // Read by Is, Count, RuleHolds and TextIs; the other checks leave it empty, and it is then
  // printed as nothing in the failure message.
  const char* b = "";
};

// The expected page template, used twice: the kind:html row compares it with the shipped template,
// and StarterPagesAreTheTemplateFilledIn builds the starter pages from it. {{link}} shares a line
// with </head> because the link text brings its own indent and newline; an empty link then leaves
// no blank line behind.
const char* const HTML_PAGE = R"(<!doctype html>
<html>
  <head>
    <meta charset="utf-8">
    <title>{{title}}</title>
{{link}}  </head>
  <body>
    <h1>{{title}}</h1>
    <p>Write something here.</p>
  </body>
</html>
)";

// Expected both as the css template and as the style.css of the "file" starter, so a change to one
// of those documents has to be made in the other and here as well.
const char* const CSS_TEXT = "h1 {\n  color: teal;\n}\n";

// Each row is judged by itself, so the order is for reading only. Texts are compared byte for
// byte, including spaces and quotes, so rewording a shipped document means changing its row too.
const Fact FACTS[] = {
    // The samples, in order, and what each one holds.
    {"samples", Check::Ids, "space-poster space-club my-hobby pancakes gallery"},
    {"sample:space-poster", Check::Is, "title", "Space poster"},
    {"sample:space-poster", Check::Is, "name", "Space poster"},
    {"sample:space-poster", Check::Is, "style", "inline"},
    {"sample:space-poster", Check::Is, "blurb", "Style inside the page. 1 file."},
    {"sample:space-poster", Check::Files, "my-page.html"},
    {"sample:space-poster/my-page.html", Check::Title, "Space poster"},
    {"sample:space-poster/my-page.html", Check::H1, "Welcome to space!"},
    {"sample:space-poster/my-page.html", Check::Holds, " style=\""},
    {"sample:space-poster/my-page.html", Check::LacksText, "<style"},
    {"sample:space-poster/my-page.html", Check::LacksText, "<link"},

    {"sample:space-club", Check::Is, "title", "Space club website"},
    {"sample:space-club", Check::Is, "name", "Space club"},
    {"sample:space-club", Check::Is, "style", "file"},
    {"sample:space-club", Check::Is, "blurb", "Style in a separate file. 2 pages and 1 style file."},
    {"sample:space-club", Check::Files, "my-page.html planets.html style.css"},
    {"sample:space-club/my-page.html", Check::Title, "My Space Page"},
    {"sample:space-club/my-page.html", Check::H1, "Welcome to space!"},
    {"sample:space-club/my-page.html", Check::Holds, "Space is very big"},
    {"sample:space-club/my-page.html", Check::Holds, "<link rel=\"stylesheet\" href=\"style.css\">"},
    {"sample:space-club/my-page.html", Check::Holds, "<a href=\"planets.html\">"},
    {"sample:space-club/my-page.html", Check::LinkText, "See my planets"},
    {"sample:space-club/my-page.html", Check::Holds, "<p class=\"fact\">"},
    {"sample:space-club/my-page.html", Check::Holds, "<ul>"},  // the folding steps fold a list
    {"sample:space-club/planets.html", Check::Title, "My Planets"},
    {"sample:space-club/planets.html", Check::H1, "My planets"},
    {"sample:space-club/planets.html", Check::FirstParagraph, "Saturn is my favorite one."},
    {"sample:space-club/planets.html", Check::Holds, "<link rel=\"stylesheet\" href=\"style.css\">"},
    {"sample:space-club/planets.html", Check::Holds, "<a href=\"my-page.html\">"},
    {"sample:space-club/planets.html", Check::LinkText, "Back to my page"},
    {"sample:space-club/planets.html", Check::Holds, "class=\"fact\""},
    {"sample:space-club/style.css", Check::Rule, "body"},
    {"sample:space-club/style.css", Check::RuleHolds, "h1", "color: gold;"},
    {"sample:space-club/style.css", Check::Rule, ".fact"},
    {"sample:space-club/style.css", Check::Rule, "a"},

    {"sample:my-hobby", Check::Is, "title", "My hobby page"},
    {"sample:my-hobby", Check::Is, "name", "My hobby"},
    {"sample:my-hobby", Check::Is, "style", "inline"},
    {"sample:my-hobby", Check::Is, "blurb", "Style block inside the page. 1 file."},
    {"sample:my-hobby", Check::Files, "my-page.html"},
    {"sample:my-hobby/my-page.html", Check::Title, "My hobby"},
    {"sample:my-hobby/my-page.html", Check::H1, "My hobby is football"},
    {"sample:my-hobby/my-page.html", Check::Count, "<style>", "1"},
    {"sample:my-hobby/my-page.html", Check::LacksText, "<link"},

    {"sample:pancakes", Check::Is, "title", "Pancake recipe"},
    {"sample:pancakes", Check::Is, "name", "Pancakes"},
    {"sample:pancakes", Check::Is, "style", "file"},
    {"sample:pancakes", Check::Is, "blurb", "Style in a separate file. 1 page and 1 style file."},
    {"sample:pancakes", Check::Files, "recipe.html style.css"},
    {"sample:pancakes/recipe.html", Check::Title, "Pancakes"},
    {"sample:pancakes/recipe.html", Check::H1, "My pancakes"},
    {"sample:pancakes/recipe.html", Check::Holds, "<link rel=\"stylesheet\" href=\"style.css\">"},
    {"sample:pancakes/recipe.html", Check::Holds, "<p class=\"note\">"},
    {"sample:pancakes/style.css", Check::Rule, "body"},
    {"sample:pancakes/style.css", Check::Rule, "h1"},
    {"sample:pancakes/style.css", Check::Rule, "h2"},
    {"sample:pancakes/style.css", Check::Rule, ".note"},

    {"sample:gallery", Check::Is, "title", "Photo gallery"},
    {"sample:gallery", Check::Is, "name", "My gallery"},
    {"sample:gallery", Check::Is, "style", "file"},
    {"sample:gallery", Check::Is, "blurb", "Style in a separate file, with 3 pictures."},
    {"sample:gallery", Check::Files, "gallery.html style.css sun.jpg tree.jpg boat.jpg"},
    {"sample:gallery", Check::Pictures, "sun.jpg tree.jpg boat.jpg"},
    {"sample:gallery/gallery.html", Check::Title, "My gallery"},
    {"sample:gallery/gallery.html", Check::H1, "My gallery"},
    {"sample:gallery/gallery.html", Check::Holds, "<link rel=\"stylesheet\" href=\"style.css\">"},
    {"sample:gallery/gallery.html", Check::Count, "<div class=\"gallery\">", "1"},
    {"sample:gallery/gallery.html", Check::Count, "<figure>", "3"},
    {"sample:gallery/gallery.html", Check::Holds, "<img src=\"sun.jpg\""},
    {"sample:gallery/gallery.html", Check::Holds, "<img src=\"tree.jpg\""},
    {"sample:gallery/gallery.html", Check::Holds, "<img src=\"boat.jpg\""},
    {"sample:gallery/style.css", Check::Rule, "body"},
    {"sample:gallery/style.css", Check::RuleHolds, "h1", "color: #0b6e69;"},
    {"sample:gallery/style.css", Check::RuleHolds, ".gallery", "display: flex;"},
    {"sample:gallery/style.css", Check::Rule, "figure"},
    {"sample:gallery/style.css", Check::Rule, "img"},

    // The starters.
    {"starters", Check::Is, "projectName", "My new page"},
    {"starters:inline", Check::Files, "my-page.html"},
    {"starters:file", Check::Files, "my-page.html style.css"},
    {"kind:html", Check::TextIs, "text", HTML_PAGE},
    {"kind:html", Check::TextIs, "link", "    <link rel=\"stylesheet\" href=\"{{css}}\">\n"},
    {"kind:css", Check::TextIs, "text", CSS_TEXT},
    {"kind:css", Check::Lacks, "link"},
    {"starters:file/style.css", Check::TextIs, "", CSS_TEXT},

    // The help groups and the topics whose words are fixed.
    {"help:groups", Check::Ids, "start recipes html ways css design effects lookup"},
    {"help:headings", Check::Is, "group", "html"},
    {"help:headings", Check::Is, "kind", "lesson"},
    {"help:headings", Check::Is, "title", "Headings and paragraphs"},
    {"help:headings", Check::Is, "short", "Headings"},
    {"help:headings", Check::Is, "keywords", "h1 h2 p text title h3 h4 h5 h6 heading paragraph"},
    {"help:headings", Check::Is, "turn", "change h2 to h1 in both tags. My dog gets bigger."},
    {"help:headings", Check::Is, "bar", "change **h2** to **h1** in both tags. My dog gets bigger."},
    {"help:headings/my-page.html", Check::Holds,
     "  <body>\n    <h1>My pets</h1>\n    <h2>My dog</h2>\n    <p>She loves long walks.</p>\n  </body>\n"},
    {"help:want-red-text", Check::Is, "group", "recipes"},
    {"help:want-red-text", Check::Is, "section", "Text"},
    {"help:want-red-text", Check::Is, "title", "Make my text red"},
    {"help:want-red-text", Check::Is, "short", "Red text"},
    {"help:want-red-text", Check::Is, "learn", "colors"},
    {"help:want-red-text/result.html", Check::Holds, "<p style=\"color: red;\">My red text</p>"},
    {"help:color-names", Check::Is, "kind", "list"},
    {"help:color-names", Check::Is, "title", "Color names"},
    {"help:color-names", Check::Is, "short", "Color names"},
    {"help:color-names", Check::Lacks, "lang"},
};

// The eight groups, every field.
const char* const GROUPS[][6] = {
    {"start", "Start here", "What a web page is, and how to begin", "#DCF1EF", "#0B6E69", "start-here"},
    {"recipes", "I want to...", "Find it, copy it, paste it into your code", "#FEF3C7", "#B45309", "recipes"},
    {"html", "HTML", "Tags that build your page", "#FDE8DC", "#C2410C", "html-topics"},
    {"ways", "Three ways to add CSS", "Make your page look the way you want", "#E1EBFD", "#1D56C9", "add-css"},
    {"css", "CSS", "Colors, fonts, spacing and layout", "#E1EBFD", "#1D56C9", "css-topics"},
    {"design", "Good design", "Make pages clear, calm and easy to read", "#FCE7F3", "#BE185D", "design"},
    {"effects", "Effects and animation", "Fades, hovers, spins and crazy moves", "#F3E8FF", "#7C3AED", "effects"},
    {"lookup", "Look-up lists", "All the tags, colors and shortcuts", "#E4EAF2", "#4A5A73", "look-up-lists"},
};

// Reads in binary mode so that newlines and bytes reach the checks unchanged. A file that can't be
// opened gives an empty string, which json::parse then refuses by throwing.
std::string source_file(const std::string& name) {
  std::ifstream in(std::string(TRELVIK_SOURCE_DIR) + "/content/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Samples and starters are parsed as plain JSON, not through the record readers, so the facts can
// see keys the readers would ignore or fill with defaults. Help goes through load_help, so the
// facts see the topics of all three documents as one list.
struct Documents {
  json samples = json::parse(source_file("samples.json"));
  json starters = json::parse(source_file("starters.json"));
  // The order of the three matters: load_help keeps the groups of the first document and appends
  // the topics of the other two after its own.
  json help = *trelvik::load_help({source_file("help.json"), source_file("help-design.json"),
                                   source_file("help-effects.json")})
                   .value;
};

// Built on the first call and shared by the tests from then on. The pointers that record_at
// returns lead into this object, and they stay good because it is const and lives until the
// program ends.
const Documents& docs() {
  static const Documents d;
  return d;
}

// Answers the first match in list order, as a pointer into `list`, so the list must outlive it.
// Items that aren't objects are skipped first because value() throws on them; an item with no id
// counts as having the id "".
const json* by_id(const json& list, std::string_view id) {
  for (const auto& item : list)
    if (item.is_object() && item.value("id", "") == id) return &item;
  return nullptr;
}

// The same search by file name, with no test for objects, so every entry of `files` must be one or
// value() throws. The pointer leads into `files`.
const json* file_named(const json& files, std::string_view name) {
  for (const auto& f : files)
    if (f.value("name", "") == name) return &f;
  return nullptr;
}

// The record (or list) that `where` names before any "/".
const json* record_at(std::string_view where) {
  const auto& d = docs();
  // With no "/", find gives npos and substr takes the whole string. "sample:space-club/style.css"
  // becomes "sample:space-club", while "samples" stays as it is.
  const std::string head(where.substr(0, where.find('/')));
  if (head == "samples") return &d.samples;
  if (head == "starters") return &d.starters;
  // Has to come before the "help:" prefix test below, which would otherwise look for a topic whose
  // id is "groups".
  if (head == "help:groups") return &d.help.at("groups");
  // The number given to substr is the length of the prefix: 7 for "sample:", 5 for "help:" and
  // "kind:", 9 for "starters:". A new prefix needs its own length.
  if (head.starts_with("sample:")) return by_id(d.samples, head.substr(7));
  if (head.starts_with("help:")) return by_id(d.help.at("topics"), head.substr(5));
  if (head.starts_with("kind:")) {
    const auto& kinds = d.starters.at("kinds");
    const auto it = kinds.find(head.substr(5));
    return it == kinds.end() ? nullptr : &*it;
  }
  // This one answers an array of files, where a sample, topic or kind is an object. That is why
  // text_at and check() ask is_array() before they look for a "files" key.
  if (head.starts_with("starters:")) {
    const auto& projects = d.starters.at("projects");
    const auto it = projects.find(head.substr(9));
    return it == projects.end() ? nullptr : &*it;
  }
  // An unknown prefix ends here, so a mistyped `where` fails its row with "nothing is there" and
  // isn't passed over.
  return nullptr;
}

// The code of the file that `where` names after its "/", or nothing.
std::optional<std::string> text_at(std::string_view where) {
  const size_t slash = where.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const json* record = record_at(where);
  if (!record) return std::nullopt;
  // The conditional yields a copy, and binding it to a const reference keeps that copy alive until
  // the function returns. A record with no "files" key is treated as having an empty list.
  const json& files = record->is_array() ? *record : record->value("files", json::array());
  const json* file = file_named(files, where.substr(slash + 1));
  if (!file) return std::nullopt;
  // `file` points into the local copy above, so the text is returned by value. A file with no
  // code, such as a picture, gives "", which still counts as a file that exists.
  return file->value("code", "");
}

// Joins one string key of every item with single spaces, so a whole list and its order can be
// compared in one go. An item lacking the key shows up as "?" and makes the comparison fail
// visibly.
std::string joined(const json& list, const char* key, bool pictures_only = false) {
  std::string out;
  for (const auto& item : list) {
    // Both flags are needed: a picture that isn't hidden is left out, so the Pictures check
    // reports it as missing.
    if (pictures_only && !(item.value("picture", false) && item.value("hidden", false))) continue;
    out += (out.empty() ? "" : " ") + item.value(key, std::string("?"));
  }
  return out;
}

// Answers the text of the first matching element, or "(none)". That there is just one h1 is
// checked in EverySamplePageIsWhole, not here.
std::string inner_text(const std::string& html, const std::string& tag) {
  std::smatch m;
  // Attributes must be set off by a space, so the tag "p" doesn't match <pre>. The text may hold
  // no "<", so an element with a tag inside it is passed over: in "<p>Hi <b>you</b></p><p>Bye</p>"
  // the answer for "p" is "Bye".
  if (!std::regex_search(html, m, std::regex("<" + tag + "(?:\\s[^>]*)?>([^<]*)</" + tag + ">"))) return "(none)";
  return m[1];
}

// Counts matches that don't overlap, as each search starts after the last match: "aa" is found
// twice in "aaaa". The needle must not be empty, since the search would then never move on.
size_t count_of(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

// The body of the first rule whose selector is exactly `selector`, at the start of a line.
std::optional<std::string> rule_body(const std::string& css, const std::string& selector) {
  // Dots are escaped so that ".note" means a real dot; no other character is, so a selector with
  // regex signs such as * or + would be read as a pattern. The selector must run right up to the
  // brace, so "h1" doesn't match "h1, h2 {". The body ends at the first "}".
  const std::regex rule("(^|\\n)\\s*" + std::regex_replace(selector, std::regex("[.]"), "\\.") + "\\s*\\{([^}]*)\\}");
  std::smatch m;
  if (!std::regex_search(css, m, rule)) return std::nullopt;
  // Group 1 is the line start in front of the rule; group 2 is the text between the braces.
  return m[2];
}

// Answers "" when the fact holds and otherwise a short account of what was found. The record is
// looked up first, then the file, then the checks that work on records, and last those that need
// text, so the later cases can use *text freely.
std::string check(const Fact& f) {
  const json* record = record_at(f.where);
  if (!record) return "nothing is there";
  const auto text = text_at(f.where);
  // text_at gives nothing both for a path without "/" and for a file that isn't there. This flag
  // tells them apart, so a missing file fails at once, even for LacksText.
  const bool wants_text = std::string_view(f.where).find('/') != std::string_view::npos;
  if (wants_text && !text) return "no such file";
  switch (f.check) {
    case Check::Ids: return joined(*record, "id") == f.a ? "" : "ids are " + joined(*record, "id");
    case Check::Is:
      // Compared as JSON values: a missing key reads as null and a number stays a number, so
      // neither can equal the string b. dump() shows the difference in the message, with quotes
      // around strings only.
      return record->value(f.a, json()) == json(f.b) ? "" : std::string(f.a) + " is " + record->value(f.a, json()).dump();
    case Check::Lacks: return record->contains(f.a) ? std::string("has ") + f.a : "";
    // Both checks list the same files in the same way; Pictures only narrows the list.
    case Check::Files:
    case Check::Pictures: {
      const json& files = record->is_array() ? *record : record->value("files", json::array());
      const std::string got = joined(files, "name", f.check == Check::Pictures);
      return got == f.a ? "" : "files are " + got;
    }
    case Check::TextIs: {
      // "(absent)" keeps a missing key from passing for an empty text.
      const std::string got = wants_text ? *text : record->value(f.a, std::string("(absent)"));
      // dump() writes newlines as \n, so a wrong template is reported on one line with its spaces
      // visible.
      return got == f.b ? "" : "text is " + json(got).dump();
    }
    // The checks that read a file's text leave the switch here and go on to the second one.
    default: break;
  }
  // Stops a row that pairs a text check with a `where` without "/FILE", such as Title on
  // "sample:gallery".
  if (!text) return "this check needs a file";
  switch (f.check) {
    case Check::Title: return inner_text(*text, "title") == f.a ? "" : "title is " + inner_text(*text, "title");
    case Check::H1: return inner_text(*text, "h1") == f.a ? "" : "h1 is " + inner_text(*text, "h1");
    case Check::FirstParagraph: return inner_text(*text, "p") == f.a ? "" : "first p is " + inner_text(*text, "p");
    case Check::Holds: return text->find(f.a) != std::string::npos ? "" : "not found";
    case Check::LacksText: return text->find(f.a) == std::string::npos ? "" : "found";
    case Check::Count: {
      const size_t n = count_of(*text, f.a);
      // b is text, so the count is turned into decimal digits to match it: three <figure> tags
      // give "3", which equals the gallery row's b.
      return std::to_string(n) == f.b ? "" : "found " + std::to_string(n) + " times";
    }
    case Check::LinkText:
      // The space after "<a" keeps tags like <article> out. The words must fill the whole link,
      // with no inner tags or spaces around them, and they go into the pattern as regex text.
      return std::regex_search(*text, std::regex("<a\\s[^>]*>" + std::string(f.a) + "</a>")) ? "" : "no such link";
    case Check::Rule: return rule_body(*text, f.a) ? "" : "no such rule";
    case Check::RuleHolds: {
      const auto body = rule_body(*text, f.a);
      if (!body) return "no such rule";
      // A plain search in the body, so the declaration must be spaced and ended as in the row:
      // "color: gold;" is not found in "color:gold;".
      return body->find(f.b) != std::string::npos ? "" : "the rule lacks it";
    }
    // Reached by a Check that has a case in neither switch, so an enumerator added without its
    // case fails its rows.
    default: return "unknown check";
  }
}

// Uses EXPECT, so one wrong row doesn't hide those after it; each failure prints the whole row
// next to the problem.
TEST(ContentLint, Facts) {
  for (const auto& f : FACTS) {
    const std::string problem = check(f);
    EXPECT_EQ(problem, "") << f.where << " " << CHECK_NAMES[static_cast<int>(f.check)] << " " << f.a << " " << f.b;
  }
}

// Runs the shipped samples and starters through the real readers, which are stricter than the
// plain parse behind the facts: they refuse missing keys, wrong types and repeated keys.
TEST(ContentLint, EveryDocumentReadsByItsRules) {
  const auto samples = trelvik::read_samples(source_file("samples.json"));
  // The text after << is only evaluated when the expectation fails, so std::get<std::string> is
  // reached only when the result does hold an error message. The starters line below works the
  // same way.
  EXPECT_TRUE(std::holds_alternative<std::vector<trelvik::Sample>>(samples)) << std::get<std::string>(samples);
  const auto starters = trelvik::read_starters(source_file("starters.json"));
  EXPECT_TRUE(std::holds_alternative<trelvik::Starters>(starters)) << std::get<std::string>(starters);
  for (const char* name : {"help.json", "help-design.json", "help-effects.json"}) {
    const json doc = json::parse(source_file(name));
    EXPECT_TRUE(doc.is_object() && doc.at("topics").is_array()) << name;
    // Groups must be in help.json and in neither of the others, because load_help would drop them
    // from there without an error.
    EXPECT_EQ(doc.contains("groups"), std::string(name) == "help.json") << name;
  }
}

TEST(ContentLint, Groups) {
  const json& groups = docs().help.at("groups");
  // ASSERT, because the loop below indexes groups by the table's length and must not run past a
  // shorter list.
  ASSERT_EQ(groups.size(), std::size(GROUPS));
  // In the order of the columns of GROUPS; the two are matched by position.
  const char* const keys[] = {"id", "title", "line", "tile", "color", "icon"};
  for (size_t i = 0; i < std::size(GROUPS); ++i) {
    // Together with the six comparisons below, this shows that a group has exactly these keys and
    // no extra one.
    EXPECT_EQ(groups[i].size(), 6u) << i;
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(groups[i].value(keys[k], ""), GROUPS[i][k]) << i << " " << keys[k];
  }
}

// A look-up by id answers the first topic found, so a second topic with the same id could not be
// reached. The joined list is checked, since a clash may lie between two documents. Topics with no
// id count as "", so two of those clash too.
TEST(ContentLint, TopicIdsAreUniqueAcrossTheThreeDocuments) {
  std::set<std::string> seen;
  for (const auto& topic : docs().help.at("topics")) {
    const std::string id = topic.value("id", "");
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
}

// Elements that never have a closing tag.
const std::set<std::string> VOID_ELEMENTS = {"area", "base", "br", "col", "embed", "hr", "img",
                                             "input", "link", "meta", "source", "track", "wbr"};

// Every start tag has its own end tag, properly nested, so the page the engine
// builds has exactly the elements the code shows; answers the first problem.
std::string unbalanced(const std::string& html) {
  // The elements still open, innermost last. A start tag pushes its name, and an end tag must
  // match the last one.
  std::vector<std::string> open;
  // Comments and the doctype are matched as a whole before tags are tried, so tags written inside
  // a comment aren't counted. Only the third choice fills groups 1 and 2: the slash, if there is
  // one, and the name.
  const std::regex tag("<!--[\\s\\S]*?-->|<!doctype[^>]*>|<(/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*>", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    if (!m[2].matched) continue;
    const std::string name = m[2];
    if (m[1].length() == 0) {
      // Void elements are never pushed, as no end tag will come for them. Names are compared as
      // written, so <P> closed by </p> is reported.
      if (!VOID_ELEMENTS.count(name)) open.push_back(name);
      continue;
    }
    // For "<p><b>x</p>" the list is p, b when </p> arrives, and the answer is "</p> closes b".
    // With nothing open it says "closes nothing".
    if (open.empty() || open.back() != name) return "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
    open.pop_back();
  }
  // Names the innermost element left over: "<div><p>" gives "<p> never closes".
  return open.empty() ? "" : "<" + open.back() + "> never closes";
}

TEST(ContentLint, EverySamplePageIsWhole) {
  for (const auto& sample : docs().samples) {
    // The sample reader takes at least some of these optional keys without complaint, so only this
    // loop keeps them out of the shipped samples.
    for (const char* key : {"group", "shows", "accent", "needs", "layout", "category"})
      EXPECT_FALSE(sample.contains(key)) << sample["id"] << " has " << key;
    for (const auto& file : sample.at("files")) {
      const std::string where = sample.value("id", "") + "/" + file.value("name", "");
      const bool picture = file.value("picture", false);
      // Holds in both directions: a hidden file must be a picture, and a picture must be hidden.
      EXPECT_EQ(file.value("hidden", false), picture) << where << ": only pictures are hidden";
      if (picture) continue;
      const std::string code = file.value("code", "");
      EXPECT_TRUE(code.ends_with("\n")) << where;
      // The final newline is asked of style files too; everything below is for pages only.
      if (!where.ends_with(".html")) continue;
      EXPECT_TRUE(code.starts_with("<!doctype html>\n")) << where;
      EXPECT_EQ(count_of(code, "<meta charset=\"utf-8\">"), 1u) << where;
      // The tag is left open at the end so that an h1 with attributes is counted as well.
      EXPECT_EQ(count_of(code, "<h1"), 1u) << where;
      EXPECT_EQ(unbalanced(code), "") << where;
      // "<body" is left open to allow attributes, while "<html>" and "<head>" must be bare. The
      // closing bracket also keeps <header> from being counted as a head.
      for (const char* part : {"<html>", "<head>", "<body", "</body>", "</head>", "</html>"})
        EXPECT_EQ(count_of(code, part), 1u) << where << " " << part;
    }
  }
}

// The starter pages are stored in full, not built from the template, so this test keeps the two in
// step. The facts tie HTML_PAGE to the shipped template, and this ties it to the shipped pages.
TEST(ContentLint, StarterPagesAreTheTemplateFilledIn) {
  const json& projects = docs().starters.at("projects");
  const std::string page = HTML_PAGE;
  // Fills {{link}} once and {{title}} in both the title element and the h1. The braces are escaped
  // because they are repeat signs in a regex; a "$" in the link would be special in the
  // replacement.
  const auto fill = [&](const std::string& link) {
    std::string text = std::regex_replace(page, std::regex("\\{\\{link\\}\\}"), link);
    return std::regex_replace(text, std::regex("\\{\\{title\\}\\}"), "My new page");
  };
  // Takes the first file as the page; the Files rows for the starters keep my-page.html in that
  // place.
  EXPECT_EQ(projects.at("file").at(0).value("code", ""), fill("    <link rel=\"stylesheet\" href=\"style.css\">\n"));
  // The inline starter has no link line and differs from the template in one more place: the h1
  // carries the teal color that CSS_TEXT gives it in the other starter.
  const std::string inline_page = std::regex_replace(fill(""), std::regex("    <h1>My new page</h1>"),
                                                     "    <h1 style=\"color: teal;\">My new page</h1>");
  EXPECT_EQ(projects.at("inline").at(0).value("code", ""), inline_page);
  // The default is true, so a starter file must state "hidden": false; leaving the key out fails
  // as well.
  for (const auto& [style, files] : projects.items())
    for (const auto& f : files) EXPECT_FALSE(f.value("hidden", true)) << style << " " << f.value("name", "");
}

}  // namespace
