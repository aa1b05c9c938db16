// The content lint: the facts the rest of the system relies on about the shipped content
// documents, as one table, plus the rules every sample page keeps.
//
// To add a fact, add a row to FACTS: {where, check, a, b}. `where` names a record or a file:
//   "sample:ID", "sample:ID/FILE", "starters", "starters:STYLE/FILE", "kind:ID", "help:TOPIC-ID", "help:groups",
//   "help:TOPIC-ID/FILE", "lessons:GROUP" (the lessons of a group, in store order), "templates" (the gallery's
//   templates.json as built), "template:NAME" and "template:NAME/FILE" (the template with the id "template-NAME").
// The checks are listed in the Check enum below; a new kind of fact is a new Check and one case in check().
// Facts about many topics at once are tables of their own: GROUPS, LESSON_DOCUMENTS, DOCUMENT_TOPICS,
// RECIPES (section, id and title of each recipe, in order), LISTS (rows and tips of each look-up list),
// WORD_LOOKUPS and SEARCHES. Keyboard shortcuts are checked against the menu bar's table and the keys
// the code editor binds; colour names against the editor's colour table.
#include "content/content_records.h"
#include "content/content_stores.h"
#include "main/menus/menu_items.h"
#include "text_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

using nlohmann::json;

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
  TextIs,          // the file's text (or the template's key a) is exactly b
  Row,             // the list has a row whose code is a, with the swatch colour b ("" for none)
  AtLeast,         // the list holds at least a records
  IdAt,            // the record at index a of the list has the id b
  Says,            // the record's text, anywhere in it, holds a
  NeverSays,       // the record's text, anywhere in it, does not hold a
};

const char* const CHECK_NAMES[] = {"Ids", "Is", "Lacks", "Files", "Pictures", "Title", "H1", "Holds",
                                   "LacksText", "Count", "FirstParagraph", "LinkText", "Rule", "RuleHolds", "TextIs", "Row",
                                   "AtLeast", "IdAt", "Says", "NeverSays"};

struct Fact {
  const char* where;
  Check check;
  const char* a;
  const char* b = "";
};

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

const char* const CSS_TEXT = "h1 {\n  color: teal;\n}\n";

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

    // The gallery: enough templates; the comic whose story page the rename tests move (four
    // places in three files); a picture in the second template, and several in the bakery.
    {"templates", Check::AtLeast, "42"},
    {"templates", Check::IdAt, "0", "template-comic"},
    {"template:comic", Check::Files, "index.html style.css story.html heroes.html"},
    {"template:comic/index.html", Check::Count, "story.html", "2"},
    {"template:comic/story.html", Check::Count, "story.html", "1"},
    {"template:comic/heroes.html", Check::Count, "story.html", "1"},
    {"template:comic/style.css", Check::Count, "story.html", "0"},
    {"templates", Check::IdAt, "1", "template-football-club"},
    {"template:football-club", Check::Pictures, "football.jpg"},
    {"template:football-club/index.html", Check::Holds, "<img src=\"football.jpg\""},
    {"template:bakery", Check::Pictures, "bakery-cake.jpg bakery-bread.jpg bakery-cupcake.jpg"},
    // The treasure hunt links to a place on another page.
    {"template:treasure-hunt/index.html", Check::Holds, "<a href=\"clues.html#far\">"},
    {"template:treasure-hunt/clues.html", Check::Holds, "id=\"far\""},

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

    // The lessons: each group's ids in order, then every title.
    {"lessons:start", Check::Ids, "web-page bones using-the-app"},
    {"lessons:html", Check::Ids,
     "headings bold-italic links pictures web-pictures lists tables sections forms characters"},
    {"lessons:ways", Check::Ids, "inline-style style-block style-file which-style-wins"},
    {"lessons:css", Check::Ids, "picking colors text-fonts box sizes backgrounds flexbox grid hover phone-pages"},
    {"lessons:design", Check::Ids,
     "type-scale give-room easy-to-read two-fonts color-jobs soft-shadows line-up good-buttons one-star fits-a-phone"},
    {"lessons:effects", Check::Ids,
     "fade transitions hover-effects transform keyframes bounce-shake spin-pulse glow rainbow typewriter flip-card "
     "wipe-reveal stagger blobs filters reduced-motion"},
    {"help:web-page", Check::Is, "title", "What is a web page?"},
    {"help:bones", Check::Is, "title", "The bones of every page"},
    {"help:using-the-app", Check::Is, "title", "How to use Trelvik"},
    {"help:bold-italic", Check::Is, "title", "Bold, italic and line breaks"},
    {"help:links", Check::Is, "title", "Links to other pages"},
    {"help:pictures", Check::Is, "title", "Pictures"},
    {"help:web-pictures", Check::Is, "title", "Pictures for the web"},
    {"help:lists", Check::Is, "title", "Lists"},
    {"help:tables", Check::Is, "title", "Tables"},
    {"help:sections", Check::Is, "title", "Page sections"},
    {"help:forms", Check::Is, "title", "Forms and buttons"},
    {"help:characters", Check::Is, "title", "Special characters"},
    {"help:inline-style", Check::Is, "title", "Inline style: change one tag"},
    {"help:style-block", Check::Is, "title", "Style block: change one page"},
    {"help:style-file", Check::Is, "title", "Style file: change many pages"},
    {"help:which-style-wins", Check::Is, "title", "Which style wins?"},
    {"help:picking", Check::Is, "title", "Picking what to style"},
    {"help:colors", Check::Is, "title", "Colors"},
    {"help:text-fonts", Check::Is, "title", "Text and fonts"},
    {"help:box", Check::Is, "title", "The box: margin, border, padding"},
    {"help:sizes", Check::Is, "title", "Sizes"},
    {"help:backgrounds", Check::Is, "title", "Backgrounds"},
    {"help:flexbox", Check::Is, "title", "Flexbox: rows and columns"},
    {"help:grid", Check::Is, "title", "Grid: neat boxes"},
    {"help:hover", Check::Is, "title", "Hover and movement"},
    {"help:phone-pages", Check::Is, "title", "Pages that fit a phone"},
    {"help:type-scale", Check::Is, "title", "Big, bigger, biggest"},
    {"help:give-room", Check::Is, "title", "Give things room"},
    {"help:easy-to-read", Check::Is, "title", "Easy to read"},
    {"help:two-fonts", Check::Is, "title", "Two fonts that go together"},
    {"help:color-jobs", Check::Is, "title", "Choose your colors"},
    {"help:soft-shadows", Check::Is, "title", "Shadows that look real"},
    {"help:line-up", Check::Is, "title", "Line things up"},
    {"help:good-buttons", Check::Is, "title", "Buttons that say what they do"},
    {"help:one-star", Check::Is, "title", "One star per page"},
    {"help:fits-a-phone", Check::Is, "title", "Looks good on a phone"},
    {"help:fade", Check::Is, "title", "Fade in and out"},
    {"help:transitions", Check::Is, "title", "Slow and smooth changes"},
    {"help:hover-effects", Check::Is, "title", "Hover effects"},
    {"help:transform", Check::Is, "title", "Move, turn and grow"},
    {"help:keyframes", Check::Is, "title", "Moving by itself"},
    {"help:bounce-shake", Check::Is, "title", "Bounce, shake and wobble"},
    {"help:spin-pulse", Check::Is, "title", "Spin and pulse"},
    {"help:glow", Check::Is, "title", "Glow and neon"},
    {"help:rainbow", Check::Is, "title", "Rainbow and moving colors"},
    {"help:typewriter", Check::Is, "title", "Typewriter text"},
    {"help:flip-card", Check::Is, "title", "3D flip cards"},
    {"help:wipe-reveal", Check::Is, "title", "Wipe and reveal"},
    {"help:stagger", Check::Is, "title", "One after another"},
    {"help:blobs", Check::Is, "title", "Shape-shifting blobs"},
    {"help:filters", Check::Is, "title", "Blur and color filters"},
    {"help:reduced-motion", Check::Is, "title", "Less motion for some people"},

    // The rest of headings, word for word.
    {"help:headings", Check::Is, "explain",
     "A heading is a title for one part of your page. h1 is the biggest heading, h2 is smaller, and so on down to "
     "h6. The p tag makes a paragraph, which is a block of text."},
    {"help:headings", Check::Files, "my-page.html"},

    // The pictures lessons use: built in, hidden, and only these (every other lesson has none).
    {"help:pictures", Check::Pictures, "saturn.jpg mars.jpg"},
    {"help:web-pictures", Check::Pictures, "boat.jpg"},
    {"help:backgrounds", Check::Pictures, "my-picture.jpg stars.jpg"},
    {"help:fits-a-phone", Check::Pictures, "sun.jpg tree.jpg boat.jpg"},
    {"help:filters", Check::Pictures, "sun.jpg"},

    // Lessons the self-tests open.
    {"help:style-file", Check::Files, "home.html planets.html style.css"},
    {"help:style-file/home.html", Check::Holds, "<link rel=\"stylesheet\" href=\"style.css\">"},
    {"help:style-file/planets.html", Check::Holds, "<link rel=\"stylesheet\" href=\"style.css\">"},
    {"help:style-file/style.css", Check::RuleHolds, "h1", "color: purple;"},
    {"help:links", Check::Files, "my-page.html pets.html"},
    {"help:links/my-page.html", Check::Holds, "<a href=\"pets.html\">"},

    // The recipe the self-test reads word by word, and the other recipes' pictures.
    {"help:want-red-text", Check::Is, "keywords", "red color colour text"},
    {"help:want-red-text", Check::Is, "explain",
     "Pick the way that fits. You can use other color names too, like blue, orange or hotpink."},
    {"help:want-red-text", Check::Is, "tip", "**p** means paragraphs. For big headings, write **h1** instead."},
    {"help:want-red-text", Check::Files, "result.html"},
    {"help:want-picture-behind", Check::Pictures, "stars.jpg"},
    {"help:want-add-picture", Check::Pictures, "my-picture.jpg"},
    {"help:want-picture-size", Check::Pictures, "my-picture.jpg"},
    {"help:want-round-corners", Check::Pictures, "my-picture.jpg"},
    {"help:want-picture-middle", Check::Pictures, "my-picture.jpg"},
    {"help:want-grow-hover", Check::Pictures, "mars.jpg"},
    {"help:want-spin", Check::Pictures, "mars.jpg"},

    // The rows that hover explanations and the self-tests look up.
    {"help:color-names", Check::Row, "red", "red"},
    {"help:color-names", Check::Row, "tomato", "tomato"},
    {"help:color-names", Check::Row, "hotpink", "hotpink"},
    {"help:html-tags", Check::Row, "<h1>"},
    {"help:html-tags", Check::Row, "<table>"},
    {"help:css-words", Check::Row, "color"},
    {"help:css-words", Check::Row, "margin"},
    {"help:how-html", Check::Is, "lang", "html"},
    {"help:how-css", Check::Is, "lang", "css"},

    // Sentences that say what is true: cover keeps the picture's shape and cuts off the rest; a px is a
    // unit of size, not a dot of the screen; a file name alone reaches a page in the same folder; hover
    // effects are not only for things to click; lava's heat has its unit.
    {"help:backgrounds", Check::NeverSays, "stretches"},
    {"help:backgrounds", Check::Says, "cuts off"},
    {"help:want-picture-behind", Check::NeverSays, "stretches"},
    {"help:want-picture-behind", Check::Says, "cuts off"},
    {"help:sizes", Check::NeverSays, "dots"},
    {"help:want-bigger-text", Check::NeverSays, "dots"},
    {"help:how-css", Check::NeverSays, "dots"},
    {"help:links", Check::NeverSays, "just the file name"},
    {"help:links", Check::Says, "same folder"},
    {"help:hover-effects", Check::NeverSays, "show that something can be clicked"},
    {"template:volcano", Check::NeverSays, "1,100 degrees"},
    {"template:volcano", Check::Says, "1,100 &deg;C"},
    // One sentence about contrast where the colors get their jobs.
    {"help:color-jobs", Check::Says, "contrast"},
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

std::string whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The gallery folder as the build makes it beside the binary.
std::string gallery_file(const std::string& name) { return whole_file(std::string(TRELVIK_GALLERY_DIR) + "/" + name); }

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(TRELVIK_SOURCE_DIR) + "/content/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lessons of the store, by group, in store order.
json lessons_by_group(const json& help) {
  json out = json::object();
  for (const auto& topic : help.at("topics"))
    if (topic.value("kind", "") == "lesson") out[topic.value("group", "")].push_back(topic);
  return out;
}

struct Documents {
  json samples = json::parse(source_file("samples.json"));
  json starters = json::parse(source_file("starters.json"));
  json help = *trelvik::load_help({source_file("help.json"), source_file("help-design.json"),
                                   source_file("help-effects.json")})
                   .value;
  json lessons = lessons_by_group(help);
  json templates = json::parse(gallery_file("templates.json"));
};

const Documents& docs() {
  static const Documents d;
  return d;
}

const json* by_id(const json& list, std::string_view id) {
  for (const auto& item : list)
    if (item.is_object() && item.value("id", "") == id) return &item;
  return nullptr;
}

const json* file_named(const json& files, std::string_view name) {
  for (const auto& f : files)
    if (f.value("name", "") == name) return &f;
  return nullptr;
}

// The record (or list) that `where` names before any "/".
const json* record_at(std::string_view where) {
  const auto& d = docs();
  const std::string head(where.substr(0, where.find('/')));
  if (head == "samples") return &d.samples;
  if (head == "starters") return &d.starters;
  if (head == "help:groups") return &d.help.at("groups");
  if (head == "templates") return &d.templates;
  if (head.starts_with("template:")) return by_id(d.templates, "template-" + head.substr(9));
  if (head.starts_with("lessons:")) {
    const auto it = d.lessons.find(head.substr(8));
    return it == d.lessons.end() ? nullptr : &*it;
  }
  if (head.starts_with("sample:")) return by_id(d.samples, head.substr(7));
  if (head.starts_with("help:")) return by_id(d.help.at("topics"), head.substr(5));
  if (head.starts_with("kind:")) {
    const auto& kinds = d.starters.at("kinds");
    const auto it = kinds.find(head.substr(5));
    return it == kinds.end() ? nullptr : &*it;
  }
  if (head.starts_with("starters:")) {
    const auto& projects = d.starters.at("projects");
    const auto it = projects.find(head.substr(9));
    return it == projects.end() ? nullptr : &*it;
  }
  return nullptr;
}

// The code of the file that `where` names after its "/", or nothing.
std::optional<std::string> text_at(std::string_view where) {
  const size_t slash = where.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const json* record = record_at(where);
  if (!record) return std::nullopt;
  const json& files = record->is_array() ? *record : record->value("files", json::array());
  const json* file = file_named(files, where.substr(slash + 1));
  if (!file) return std::nullopt;
  return file->value("code", "");
}

std::string joined(const json& list, const char* key, bool pictures_only = false) {
  std::string out;
  for (const auto& item : list) {
    if (pictures_only && !(item.value("picture", false) && item.value("hidden", false))) continue;
    out += (out.empty() ? "" : " ") + item.value(key, std::string("?"));
  }
  return out;
}

std::string inner_text(const std::string& html, const std::string& tag) {
  std::smatch m;
  if (!std::regex_search(html, m, std::regex("<" + tag + "(?:\\s[^>]*)?>([^<]*)</" + tag + ">"))) return "(none)";
  return m[1];
}

size_t count_of(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

// The body of the first rule whose selector is exactly `selector`, at the start of a line.
std::optional<std::string> rule_body(const std::string& css, const std::string& selector) {
  const std::regex rule("(^|\\n)\\s*" + std::regex_replace(selector, std::regex("[.]"), "\\.") + "\\s*\\{([^}]*)\\}");
  std::smatch m;
  if (!std::regex_search(css, m, rule)) return std::nullopt;
  return m[2];
}

std::string check(const Fact& f) {
  const json* record = record_at(f.where);
  if (!record) return "nothing is there";
  const auto text = text_at(f.where);
  const bool wants_text = std::string_view(f.where).find('/') != std::string_view::npos;
  if (wants_text && !text) return "no such file";
  switch (f.check) {
    case Check::Ids: return joined(*record, "id") == f.a ? "" : "ids are " + joined(*record, "id");
    case Check::Is:
      return record->value(f.a, json()) == json(f.b) ? "" : std::string(f.a) + " is " + record->value(f.a, json()).dump();
    case Check::Lacks: return record->contains(f.a) ? std::string("has ") + f.a : "";
    case Check::Files:
    case Check::Pictures: {
      const json& files = record->is_array() ? *record : record->value("files", json::array());
      const std::string got = joined(files, "name", f.check == Check::Pictures);
      return got == f.a ? "" : "files are " + got;
    }
    case Check::TextIs: {
      const std::string got = wants_text ? *text : record->value(f.a, std::string("(absent)"));
      return got == f.b ? "" : "text is " + json(got).dump();
    }
    case Check::Row:
      for (const auto& row : record->value("rows", json::array())) {
        if (row.value("code", "") != f.a) continue;
        const json want = std::string_view(f.b).empty() ? json() : json(f.b);
        return row.value("color", json("(absent)")) == want ? "" : "its colour is " + row.value("color", json()).dump();
      }
      return "no such row";
    case Check::AtLeast:
      return record->size() >= std::stoul(f.a) ? "" : "only " + std::to_string(record->size());
    case Check::Says: return record->dump().find(f.a) != std::string::npos ? "" : "not said";
    case Check::NeverSays: return record->dump().find(f.a) == std::string::npos ? "" : "said";
    case Check::IdAt: {
      const size_t at = std::stoul(f.a);
      if (!record->is_array() || at >= record->size()) return "no record there";
      return (*record)[at].value("id", "") == f.b ? "" : "the id there is " + (*record)[at].value("id", "");
    }
    default: break;
  }
  if (!text) return "this check needs a file";
  switch (f.check) {
    case Check::Title: return inner_text(*text, "title") == f.a ? "" : "title is " + inner_text(*text, "title");
    case Check::H1: return inner_text(*text, "h1") == f.a ? "" : "h1 is " + inner_text(*text, "h1");
    case Check::FirstParagraph: return inner_text(*text, "p") == f.a ? "" : "first p is " + inner_text(*text, "p");
    case Check::Holds: return text->find(f.a) != std::string::npos ? "" : "not found";
    case Check::LacksText: return text->find(f.a) == std::string::npos ? "" : "found";
    case Check::Count: {
      const size_t n = count_of(*text, f.a);
      return std::to_string(n) == f.b ? "" : "found " + std::to_string(n) + " times";
    }
    case Check::LinkText:
      return std::regex_search(*text, std::regex("<a\\s[^>]*>" + std::string(f.a) + "</a>")) ? "" : "no such link";
    case Check::Rule: return rule_body(*text, f.a) ? "" : "no such rule";
    case Check::RuleHolds: {
      const auto body = rule_body(*text, f.a);
      if (!body) return "no such rule";
      return body->find(f.b) != std::string::npos ? "" : "the rule lacks it";
    }
    default: return "unknown check";
  }
}

TEST(ContentLint, Facts) {
  for (const auto& f : FACTS) {
    const std::string problem = check(f);
    EXPECT_EQ(problem, "") << f.where << " " << CHECK_NAMES[static_cast<int>(f.check)] << " " << f.a << " " << f.b;
  }
}

TEST(ContentLint, EveryDocumentReadsByItsRules) {
  const auto samples = trelvik::read_samples(source_file("samples.json"));
  EXPECT_TRUE(std::holds_alternative<std::vector<trelvik::Sample>>(samples)) << std::get<std::string>(samples);
  const auto starters = trelvik::read_starters(source_file("starters.json"));
  EXPECT_TRUE(std::holds_alternative<trelvik::Starters>(starters)) << std::get<std::string>(starters);
  for (const char* name : {"help.json", "help-design.json", "help-effects.json"}) {
    const json doc = json::parse(source_file(name));
    EXPECT_TRUE(doc.is_object() && doc.at("topics").is_array()) << name;
    EXPECT_EQ(doc.contains("groups"), std::string(name) == "help.json") << name;
  }
}

TEST(ContentLint, Groups) {
  const json& groups = docs().help.at("groups");
  ASSERT_EQ(groups.size(), std::size(GROUPS));
  const char* const keys[] = {"id", "title", "line", "tile", "color", "icon"};
  for (size_t i = 0; i < std::size(GROUPS); ++i) {
    EXPECT_EQ(groups[i].size(), 6u) << i;
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(groups[i].value(keys[k], ""), GROUPS[i][k]) << i << " " << keys[k];
  }
}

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
  std::vector<std::string> open;
  const std::regex tag("<!--[\\s\\S]*?-->|<!doctype[^>]*>|<(/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*>", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    if (!m[2].matched) continue;
    const std::string name = m[2];
    if (m[1].length() == 0) {
      if (!VOID_ELEMENTS.count(name)) open.push_back(name);
      continue;
    }
    if (open.empty() || open.back() != name) return "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
    open.pop_back();
  }
  return open.empty() ? "" : "<" + open.back() + "> never closes";
}

TEST(ContentLint, EverySamplePageIsWhole) {
  for (const auto& sample : docs().samples) {
    for (const char* key : {"group", "shows", "accent", "needs", "layout", "category"})
      EXPECT_FALSE(sample.contains(key)) << sample["id"] << " has " << key;
    for (const auto& file : sample.at("files")) {
      const std::string where = sample.value("id", "") + "/" + file.value("name", "");
      const bool picture = file.value("picture", false);
      EXPECT_EQ(file.value("hidden", false), picture) << where << ": only pictures are hidden";
      if (picture) continue;
      const std::string code = file.value("code", "");
      EXPECT_TRUE(code.ends_with("\n")) << where;
      if (!where.ends_with(".html")) continue;
      EXPECT_TRUE(code.starts_with("<!doctype html>\n")) << where;
      EXPECT_EQ(count_of(code, "<meta charset=\"utf-8\">"), 1u) << where;
      EXPECT_EQ(count_of(code, "<h1"), 1u) << where;
      EXPECT_EQ(unbalanced(code), "") << where;
      for (const char* part : {"<html lang=\"en\">", "<head>", "<body", "</body>", "</head>", "</html>"})
        EXPECT_EQ(count_of(code, part), 1u) << where << " " << part;
    }
  }
}

// The texts with marks cut at every "**": no piece begins or ends with a lone "*", which would mean a
// pair of marks cut a code like "/*" in two.
TEST(ContentLint, MarksHoldWholeCodes) {
  std::vector<std::pair<std::string, std::string>> texts;  // where, text
  for (const auto& t : docs().help.at("topics")) {
    const std::string id = t.value("id", "");
    if (t.value("kind", "") == "recipe") texts.emplace_back(id, t.value("explain", ""));
    for (const char* key : {"tip", "bar"}) texts.emplace_back(id, t.value(key, ""));
    for (const auto& way : t.value("ways", json::array()))
      for (const auto& step : way.at("steps")) texts.emplace_back(id, step.value("say", ""));
    for (const auto& row : t.value("rows", json::array())) texts.emplace_back(id, row.value("tip", ""));
  }
  for (const auto& [id, text] : texts) {
    size_t from = 0;
    for (size_t cut = 0; from <= text.size(); from = cut + 2) {
      cut = std::min(text.find("**", from), text.size());
      const std::string piece = text.substr(from, cut - from);
      EXPECT_FALSE(piece.starts_with("*") || piece.ends_with("*")) << id << ": " << text;
      if (cut == text.size()) break;
    }
  }
}

// Buttons in the examples say type="button", as the forms and hover lessons teach: a button
// that sends nothing when it sits in a form.
// Every string inside a JSON tree, in order.
void strings_of(const json& node, std::vector<std::string>& out) {
  if (node.is_string()) out.push_back(node.get<std::string>());
  if (node.is_structured())
    for (const auto& item : node) strings_of(item, out);
}

TEST(ContentLint, EveryButtonSaysItsType) {
  const std::regex bare("<button(?![^>]*type=\"button\")[^>]*>");
  for (const auto& t : docs().help.at("topics")) {
    if (t.value("kind", "") == "list" && !t.contains("lang")) continue;  // a table names the tag itself
    std::vector<std::string> texts;
    strings_of(t, texts);
    for (const auto& text : texts) {
      std::smatch m;
      EXPECT_FALSE(std::regex_search(text, m, bare)) << t.value("id", "") << ": " << m.str();
    }
  }
}

// One spelling everywhere, the one the CSS words use (color, center, gray): these never show.
// Search words (keywords) may hold them, so that a search for colour still finds color.
const char* const SPELLINGS_NOT_USED[] = {"colour", "centre", "grey", "favourite", "programme", "cosy",
                                          "tyre",   "harbour", "maths", "metre",    "litre"};

TEST(ContentLint, OneSpellingEverywhere) {
  std::vector<std::pair<std::string, json>> records;
  for (const auto& t : docs().help.at("topics")) {
    json shown = t;
    shown.erase("keywords");
    records.emplace_back(t.value("id", ""), shown);
  }
  for (const auto& t : docs().templates) records.emplace_back(t.value("id", ""), t);
  for (const auto& t : docs().samples) records.emplace_back(t.value("id", ""), t);
  for (const auto& [id, record] : records) {
    std::vector<std::string> texts;
    strings_of(record, texts);
    for (const auto& text : texts)
      for (const char* word : SPELLINGS_NOT_USED)
        EXPECT_EQ(lint::lower_ascii(text).find(word), std::string::npos) << id << " says " << word << ": " << text.substr(0, 200);
  }
}

TEST(ContentLint, StarterPagesAreTheTemplateFilledIn) {
  const json& projects = docs().starters.at("projects");
  const std::string page = HTML_PAGE;
  const auto fill = [&](const std::string& link) {
    std::string text = std::regex_replace(page, std::regex("\\{\\{link\\}\\}"), link);
    return std::regex_replace(text, std::regex("\\{\\{title\\}\\}"), "My new page");
  };
  EXPECT_EQ(projects.at("file").at(0).value("code", ""), fill("    <link rel=\"stylesheet\" href=\"style.css\">\n"));
  const std::string inline_page = std::regex_replace(fill(""), std::regex("    <h1>My new page</h1>"),
                                                     "    <h1 style=\"color: teal;\">My new page</h1>");
  EXPECT_EQ(projects.at("inline").at(0).value("code", ""), inline_page);
  for (const auto& [style, files] : projects.items())
    for (const auto& f : files) EXPECT_FALSE(f.value("hidden", true)) << style << " " << f.value("name", "");
}

// Every lesson has exactly these keys: the Help panel and Try it use them all.
const std::set<std::string> LESSON_KEYS = {"bar",    "code", "explain", "files",  "group", "id",    "insert", "keywords",
                                           "kind",   "legend", "more",  "result", "short", "title", "turn"};

// The seven built-in pictures; a lesson's pictures are named in FACTS with Check::Pictures.
const std::set<std::string> BUILT_IN_PICTURES = {"my-picture.jpg", "stars.jpg", "saturn.jpg", "mars.jpg",
                                                 "tree.jpg",       "sun.jpg",   "boat.jpg"};
const std::set<std::string> LESSONS_WITH_PICTURES = {"pictures", "web-pictures", "backgrounds", "fits-a-phone",
                                                     "filters"};

// How many lessons each document holds, and of which groups.
const struct {
  const char* document;
  size_t lessons;
  std::set<std::string> groups;
} LESSON_DOCUMENTS[] = {
    {"help.json", 27, {"start", "html", "ways", "css"}},
    {"help-design.json", 10, {"design"}},
    {"help-effects.json", 16, {"effects"}},
};

// Word look-ups the tests name, by the Help panel's rule for lessons: the first lesson whose keywords hold the
// word, else the first whose title or keywords do. An empty id: no lesson may hold the word at all.
const char* const LOOKUPS[][2] = {
    {"a", "links"}, {"table", "tables"}, {"margin", "give-room"}, {"highlight", ""}, {"hotpink", ""}, {"xyz", ""},
};

// Searching "color" matches title and keywords as text: these lessons, and 16 topics once all 100 exist.
const char* const COLOR_LESSONS = "colors backgrounds color-jobs rainbow filters";
const size_t COLOR_TOPICS = 16;

std::vector<const json*> all_lessons() {
  std::vector<const json*> out;
  for (const auto& topic : docs().help.at("topics"))
    if (topic.value("kind", "") == "lesson") out.push_back(&topic);
  return out;
}

std::string without_marks(std::string text) {
  for (size_t at; (at = text.find("**")) != std::string::npos;) text.erase(at, 2);
  return text;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The words of a text as the Help panel cuts them: runs of a to z, 0 to 9 and the hyphen.
std::set<std::string> words_of(const std::string& text) {
  std::set<std::string> out;
  const std::string low = lower(text);
  const std::regex word("[a-z0-9-]+");
  for (auto it = std::sregex_iterator(low.begin(), low.end(), word); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

// Braces of style text come in pairs, each closed after it opens.
bool braces_pair(const std::string& text) {
  int depth = 0;
  for (const char c : text) {
    depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    if (depth < 0) return false;
  }
  return depth == 0;
}

std::string search_text(const json& topic) {
  return lower(topic.value("title", "") + " " + topic.value("keywords", ""));
}

TEST(ContentLint, LessonsSitInTheirDocumentsBeforeTheListsAndRecipes) {
  size_t total = 0;
  for (const auto& d : LESSON_DOCUMENTS) {
    const json doc = json::parse(source_file(d.document));
    size_t lessons = 0;
    bool past_lessons = false;
    for (const auto& topic : doc.at("topics")) {
      const bool lesson = topic.value("kind", "") == "lesson";
      if (!lesson) past_lessons = true;
      if (!lesson) continue;
      ++lessons;
      EXPECT_FALSE(past_lessons) << d.document << ": " << topic.value("id", "") << " comes after a list or recipe";
      EXPECT_TRUE(d.groups.count(topic.value("group", ""))) << d.document << ": " << topic.value("id", "");
    }
    EXPECT_EQ(lessons, d.lessons) << d.document;
    total += lessons;
  }
  EXPECT_EQ(total, 53u);
  EXPECT_EQ(all_lessons().size(), 53u);
}

TEST(ContentLint, EveryLessonKeepsTheLessonRules) {
  const std::regex keywords("[a-z0-9.@-]+( [a-z0-9.@-]+)*");
  const std::regex https("https://[a-z0-9.-]+\\.[a-z]+/\\S+");
  const std::regex named("(?:src=\"|url\\(\")([^\"]+)\"");
  for (const json* lesson : all_lessons()) {
    const json& t = *lesson;
    const std::string id = t.value("id", "");
    std::set<std::string> keys;
    for (const auto& item : t.items()) keys.insert(item.key());
    EXPECT_EQ(keys, LESSON_KEYS) << id;
    for (const char* key : {"id", "group", "title", "short", "keywords", "explain", "turn", "bar", "more"})
      ASSERT_TRUE(t.contains(key) && t.at(key).is_string() && !t.at(key).get<std::string>().empty())
          << id << " " << key;
    EXPECT_TRUE(std::regex_match(t.value("keywords", ""), keywords)) << id << ": keywords";
    EXPECT_TRUE(std::regex_match(t.value("more", ""), https)) << id << ": more";

    // The example: one html block (style-file: html, then css); no code text ends in a line feed.
    std::string langs;
    std::vector<std::string> code;
    for (const auto& block : t.at("code")) {
      langs += (langs.empty() ? "" : " ") + block.value("lang", "?");
      code.push_back(block.value("text", ""));
    }
    EXPECT_EQ(langs, id == "style-file" ? "html css" : "html") << id;
    EXPECT_EQ(t.at("insert").value("lang", ""), "html") << id;
    code.push_back(t.at("insert").value("text", ""));
    for (const auto& text : code) EXPECT_TRUE(!text.empty() && !text.ends_with("\n")) << id << ": " << text;
    code.pop_back();

    // The bar is the turn with marks, in pairs; the plain texts have none.
    const std::string bar = t.value("bar", "");
    EXPECT_EQ(without_marks(bar), t.value("turn", "")) << id;
    const size_t marks = count_of(bar, "**");
    EXPECT_TRUE(marks >= 2 && marks % 2 == 0) << id << ": marks come in pairs";
    EXPECT_EQ(count_of(t.value("explain", "") + t.value("turn", ""), "**"), 0u) << id;

    // The legend: tints a or b, words that the example holds, meanings without marks.
    EXPECT_FALSE(t.at("legend").empty()) << id;
    for (const auto& entry : t.at("legend")) {
      const std::string word = entry.value("word", "");
      EXPECT_EQ(entry.size(), 3u) << id << " " << word;
      EXPECT_TRUE(entry.value("tint", "") == "a" || entry.value("tint", "") == "b") << id << " " << word;
      EXPECT_EQ(count_of(entry.value("means", ""), "**"), 0u) << id << " " << word;
      const auto holds = [&](const std::string& c) { return c.find(word) != std::string::npos; };
      EXPECT_TRUE(std::any_of(code.begin(), code.end(), holds)) << id << ": the legend word " << word
                                                                << " is not in the example";
    }

    // The practice project: shown text files ending in one line feed, hidden built-in pictures.
    std::set<std::string> names, pictures;
    for (const auto& file : t.at("files")) {
      const std::string name = file.value("name", "");
      const std::string where = id + "/" + name;
      EXPECT_TRUE(names.insert(name).second) << where << " twice";
      if (file.value("picture", false)) {
        pictures.insert(name);
        EXPECT_TRUE(BUILT_IN_PICTURES.count(name)) << where;
        EXPECT_TRUE(file.value("hidden", false)) << where;
        EXPECT_FALSE(file.contains("code")) << where;
        EXPECT_TRUE(LESSONS_WITH_PICTURES.count(id)) << where;
        continue;
      }
      EXPECT_FALSE(file.contains("picture")) << where;
      EXPECT_FALSE(file.value("hidden", true)) << where;
      const std::string text = file.value("code", "");
      EXPECT_TRUE(text.ends_with("\n") && !text.ends_with("\n\n")) << where;
      if (!name.ends_with(".html")) continue;
      EXPECT_TRUE(text.starts_with("<!doctype html>\n")) << where;
      EXPECT_EQ(count_of(text, "<meta charset=\"utf-8\">"), 1u) << where;
      EXPECT_EQ(unbalanced(text), "") << where;
      for (const char* part : {"<html lang=\"en\">", "<head>", "<body>", "</body>", "</head>", "</html>"})
        EXPECT_EQ(count_of(text, part), 1u) << where << " " << part;
    }
    for (const auto& file : t.at("files")) {
      const std::string text = file.value("code", "");
      for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(names.count((*it)[1])) << id << ": " << (*it)[1] << " is not in the project";
    }
    // Add to my code brings along the pictures its code names, which are the project's; and code
    // with a picture is a piece of the example the lesson shows.
    const std::string insert = t.at("insert").value("text", "");
    bool insert_names_a_file = false;
    for (auto it = std::sregex_iterator(insert.begin(), insert.end(), named); it != std::sregex_iterator(); ++it) {
      insert_names_a_file = true;
      EXPECT_TRUE(pictures.count((*it)[1])) << id << ": the insert names " << (*it)[1] << ", no picture of the project";
    }
    if (insert_names_a_file) {
      const auto shows = [&](const std::string& c) { return c.find(insert) != std::string::npos; };
      EXPECT_TRUE(std::any_of(code.begin(), code.end(), shows)) << id << ": the insert is not in the example: " << insert;
    }
    for (const auto& file : t.at("files")) EXPECT_TRUE(braces_pair(file.value("code", ""))) << id;
    for (const auto& text : code) {
      EXPECT_TRUE(braces_pair(text)) << id << ": " << text;
      if (text.find('<') != std::string::npos) {
        EXPECT_EQ(unbalanced(text), "") << id << ": " << text;
      }
    }

    // The result frames: html files of the project, one each (style-file: its two pages), 42 to 424 high.
    const json& result = t.at("result");
    if (id == "style-file") {
      EXPECT_EQ(result.at("files"), json::parse(R"(["home.html", "planets.html"])"));
    } else {
      EXPECT_EQ(result.at("files").size(), 1u) << id;
    }
    for (const auto& frame : result.at("files"))
      EXPECT_TRUE(names.count(frame.get<std::string>()) && frame.get<std::string>().ends_with(".html")) << id;
    ASSERT_TRUE(result.at("height").is_number_integer()) << id;
    const int height = result.at("height");
    EXPECT_TRUE(height >= 42 && height <= 424) << id << ": height " << height;
  }
}

TEST(ContentLint, HeadingsAndBonesShowWhatTheTestsLookFor) {
  const json& headings = *by_id(docs().help.at("topics"), "headings");
  EXPECT_EQ(headings.at("code"), json::parse(R"([{"lang": "html",
      "text": "<h1>My pets</h1>\n<h2>My dog</h2>\n<p>She loves long walks.</p>"}])"));
  EXPECT_EQ(headings.at("legend"), json::parse(R"([{"word": "h1", "tint": "a", "means": "is the biggest heading"},
      {"word": "h2", "tint": "b", "means": "is a smaller heading"},
      {"word": "<p>", "tint": "a", "means": "is a paragraph"}])"));
  EXPECT_EQ(headings.at("result"), json::parse(R"({"files": ["my-page.html"], "height": 174})"));
  EXPECT_EQ(headings.at("insert"),
            json::parse(R"({"lang": "html", "text": "<h2>A new heading</h2>\n<p>Write something here.</p>"})"));
  const json& bones = *by_id(docs().help.at("topics"), "bones");
  const std::string charset = "<meta charset=\"utf-8\">";
  EXPECT_NE(bones.at("code").at(0).value("text", "").find(charset), std::string::npos);
  bool in_legend = false;
  for (const auto& entry : bones.at("legend")) in_legend |= entry.value("word", "").find(charset) != std::string::npos;
  EXPECT_TRUE(in_legend);
  // The page's language: shown in the example and the legend, and in the new page to copy.
  const std::string lang = "<html lang=\"en\">";
  EXPECT_NE(bones.at("code").at(0).value("text", "").find(lang), std::string::npos);
  bool lang_in_legend = false;
  for (const auto& entry : bones.at("legend"))
    lang_in_legend |= entry.value("word", "") == "lang=\"en\"" && !entry.value("means", "").empty();
  EXPECT_TRUE(lang_in_legend);
  const json& how_html = *by_id(docs().help.at("topics"), "how-html");
  EXPECT_NE(how_html.at("rows").at(0).value("code", "").find(lang), std::string::npos);
}

TEST(ContentLint, WordLookUpsReachTheLessonsTheTestsName) {
  const auto lessons = all_lessons();
  for (const auto& [word, want] : LOOKUPS) {
    const json* found = nullptr;
    for (const json* t : lessons)
      if (!found && words_of(t->value("keywords", "")).count(word)) found = t;
    for (const json* t : lessons)
      if (!found && words_of(search_text(*t)).count(word)) found = t;
    EXPECT_EQ(found ? found->value("id", "") : "", want) << word;
  }
  // hotpink must fall through the recipes too, to the colour list.
  for (const auto& topic : docs().help.at("topics")) {
    if (topic.value("kind", "") == "recipe") {
      EXPECT_FALSE(words_of(search_text(topic)).count("hotpink")) << topic["id"];
    }
  }
}

TEST(ContentLint, SearchingColorFindsTheColorTopics) {
  std::string lessons;
  size_t topics = 0;
  for (const auto& topic : docs().help.at("topics")) {
    if (search_text(topic).find("color") == std::string::npos) continue;
    ++topics;
    if (topic.value("kind", "") == "lesson") lessons += (lessons.empty() ? "" : " ") + topic.value("id", "");
  }
  EXPECT_EQ(lessons, COLOR_LESSONS);
  if (docs().help.at("topics").size() == 100) {
    EXPECT_EQ(topics, COLOR_TOPICS);
  }
  bool inline_found = false;
  for (const json* t : all_lessons()) inline_found |= search_text(*t).find("inline") != std::string::npos;
  EXPECT_TRUE(inline_found);
}

// The recipes, in store order: their section, id and title. The "Effects" ones close help-effects.json;
// the rest close help.json.
const char* const RECIPES[][3] = {
    {"Text", "want-red-text", "Make my text red"},
    {"Text", "want-bigger-text", "Make my text bigger"},
    {"Text", "want-text-middle", "Put my text in the middle"},
    {"Text", "want-bold-italic", "Make my text bold or italic"},
    {"Text", "want-font", "Change the font"},
    {"Text", "want-new-line", "Start a new line in my text"},
    {"Text", "want-heading", "Make a big heading"},
    {"Text", "want-page-name", "Give my page a name"},
    {"Colors", "want-page-color", "Give my whole page a color"},
    {"Colors", "want-color-behind", "Put color behind my text"},
    {"Colors", "want-picture-behind", "Put a picture behind my page"},
    {"Pictures", "want-add-picture", "Add a picture"},
    {"Pictures", "want-picture-size", "Make my picture smaller"},
    {"Pictures", "want-round-corners", "Make round corners"},
    {"Pictures", "want-picture-middle", "Put my picture in the middle"},
    {"Pictures", "want-picture-link", "Make a picture into a link"},
    {"Links", "want-link-page", "Link to my other page"},
    {"Links", "want-link-web", "Link to a website"},
    {"Links", "want-link-no-line", "Take the line off my links"},
    {"Links", "want-link-button", "Make a link look like a button"},
    {"Links", "want-hover", "Change the color when the mouse is on it"},
    {"Lists and tables", "want-list", "Make a list"},
    {"Lists and tables", "want-table", "Make a table"},
    {"Boxes and layout", "want-border", "Put a border around something"},
    {"Boxes and layout", "want-space", "Put space around something"},
    {"Boxes and layout", "want-side-by-side", "Put things side by side"},
    {"Boxes and layout", "want-grid", "Make neat rows of boxes"},
    {"Boxes and layout", "want-some-things", "Style only some things"},
    {"Other things", "want-use-style-file", "Use a style file"},
    {"Other things", "want-line-across", "Add a line across my page"},
    {"Other things", "want-button", "Add a button"},
    {"Other things", "want-note", "Write a note that does not show"},
    {"Other things", "want-special-signs", "Write special signs"},
    {"Other things", "want-fold-code", "Hide part of my code for a while"},
    {"Other things", "want-find-code", "Find the code for something on my page"},
    {"Other things", "want-see-boxes", "See the boxes on my page"},
    {"Effects", "want-fade-in", "Make something fade in"},
    {"Effects", "want-grow-hover", "Make it grow when the mouse is on it"},
    {"Effects", "want-spin", "Make something spin"},
    {"Effects", "want-glow", "Make my text glow"},
    {"Effects", "want-rainbow-text", "Make rainbow text"},
};

// Recipes that show no result and open no practice project; want-note alone has no lesson behind it.
const std::set<std::string> RECIPES_WITHOUT_RESULT = {"want-page-name",  "want-picture-link", "want-use-style-file",
                                                      "want-note",       "want-fold-code",    "want-find-code",
                                                      "want-see-boxes"};
const std::set<std::string> RECIPES_WITHOUT_LEARN = {"want-note"};
const std::set<std::string> RECIPES_WITH_PICTURES = {"want-picture-behind", "want-add-picture", "want-picture-size",
                                                     "want-round-corners",  "want-picture-middle", "want-grow-hover",
                                                     "want-spin"};
// The engine check must read enough snippets: this many recipe steps with code at least.
const size_t MIN_RECIPE_SNIPPETS = 114;

// What each document holds, kind by kind, in this order.
const struct {
  const char* document;
  const char* kinds;  // runs of one kind, in order
  size_t lessons, lists, recipes;
} DOCUMENT_TOPICS[] = {
    {"help.json", "lesson list recipe", 27, 6, 36},
    {"help-design.json", "lesson", 10, 0, 0},
    {"help-effects.json", "lesson recipe", 16, 0, 5},
};

// The six look-up lists, in order: title, language ("" for a two-column table), rows, rows with a tip.
const struct {
  const char* id;
  const char* title;
  const char* lang;
  size_t rows;
  size_t tips;
} LISTS[] = {
    {"how-html", "How do I... in HTML", "html", 17, 12},
    {"how-css", "How do I... in CSS", "css", 21, SIZE_MAX},
    {"html-tags", "HTML tags", "", 31, 0},
    {"css-words", "CSS words", "", 26, 0},
    {"color-names", "Color names", "", 32, 0},
    {"keyboard-shortcuts", "Keyboard shortcuts", "", 35, 0},
};

// The Help panel's word look-up over all topics: a lesson whose keywords hold the word, else a lesson,
// recipe or list (in that order) whose title or keywords do. An empty id: no topic holds it.
const char* const WORD_LOOKUPS[][2] = {
    {"a", "links"},     {"table", "tables"},        {"margin", "give-room"},
    {"highlight", "want-color-behind"}, {"hotpink", "color-names"}, {"xyz", ""},
};

// Searches the tests type: the text, how many topics it finds (SIZE_MAX: any) and the first of them
// (recipes come first), or a topic it must find.
const struct {
  const char* query;
  size_t count;
  const char* first;
  const char* finds;
} SEARCHES[] = {
    {" COLOR ", 16, "want-red-text", "color-names"},
    {"red", SIZE_MAX, "want-red-text", "want-red-text"},
    {"inline", SIZE_MAX, "", "inline-style"},
    {"MARGIN", SIZE_MAX, "", "box"},
    {"xyz", 0, "", ""},
};

std::vector<const json*> topics_of_kind(const char* kind) {
  std::vector<const json*> out;
  for (const auto& topic : docs().help.at("topics"))
    if (topic.value("kind", "") == kind) out.push_back(&topic);
  return out;
}

std::string trimmed(const std::string& text) {
  const size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// A page's file rules, shared by lessons and recipes: shown text files ending in one line feed, complete
// pages with one charset line and balanced tags, hidden built-in pictures, every src and url() in the project.
void expect_practice_files(const std::string& id, const json& files, bool pictures_allowed) {
  const std::regex named("(?:src=\"|url\\(\")([^\"]+)\"");
  std::set<std::string> names;
  for (const auto& file : files) {
    const std::string name = file.value("name", "");
    const std::string where = id + "/" + name;
    EXPECT_TRUE(names.insert(name).second) << where << " twice";
    if (file.value("picture", false)) {
      EXPECT_TRUE(BUILT_IN_PICTURES.count(name)) << where;
      EXPECT_TRUE(file.value("hidden", false)) << where;
      EXPECT_FALSE(file.contains("code")) << where;
      EXPECT_TRUE(pictures_allowed) << where;
      continue;
    }
    EXPECT_FALSE(file.contains("picture")) << where;
    EXPECT_FALSE(file.value("hidden", true)) << where;
    const std::string text = file.value("code", "");
    EXPECT_TRUE(text.ends_with("\n") && !text.ends_with("\n\n")) << where;
    EXPECT_TRUE(braces_pair(text)) << where;
    if (!name.ends_with(".html")) continue;
    EXPECT_TRUE(text.starts_with("<!doctype html>\n")) << where;
    EXPECT_EQ(count_of(text, "<meta charset=\"utf-8\">"), 1u) << where;
    EXPECT_EQ(unbalanced(text), "") << where;
    for (const char* part : {"<html lang=\"en\">", "<head>", "<body>", "</body>", "</head>", "</html>"})
      EXPECT_EQ(count_of(text, part), 1u) << where << " " << part;
  }
  for (const auto& file : files) {
    const std::string text = file.value("code", "");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(names.count((*it)[1])) << id << ": " << (*it)[1] << " is not in the project";
  }
}

// Marks come in pairs: an even number of "**".
bool marks_pair(const std::string& text) { return count_of(text, "**") % 2 == 0; }

TEST(ContentLint, TheStoreHoldsAHundredTopicsInDocumentOrder) {
  for (const auto& d : DOCUMENT_TOPICS) {
    const json doc = json::parse(source_file(d.document));
    std::string runs;
    size_t counts[3] = {0, 0, 0};
    const char* const kinds[] = {"lesson", "list", "recipe"};
    for (const auto& topic : doc.at("topics")) {
      const std::string kind = topic.value("kind", "");
      if (!runs.ends_with(kind)) runs += (runs.empty() ? "" : " ") + kind;
      for (size_t k = 0; k < 3; ++k) counts[k] += kind == kinds[k];
    }
    EXPECT_EQ(runs, d.kinds) << d.document;
    EXPECT_EQ(counts[0], d.lessons) << d.document;
    EXPECT_EQ(counts[1], d.lists) << d.document;
    EXPECT_EQ(counts[2], d.recipes) << d.document;
  }
  EXPECT_EQ(docs().help.at("topics").size(), 100u);
  EXPECT_EQ(topics_of_kind("lesson").size(), 53u);
  EXPECT_EQ(topics_of_kind("recipe").size(), 41u);
  EXPECT_EQ(topics_of_kind("list").size(), 6u);
}

TEST(ContentLint, RecipesSitInTheirSectionsInOrder) {
  const auto recipes = topics_of_kind("recipe");
  ASSERT_EQ(recipes.size(), std::size(RECIPES));
  std::vector<std::string> sections;
  for (size_t i = 0; i < recipes.size(); ++i) {
    const json& r = *recipes[i];
    EXPECT_EQ(r.value("section", ""), RECIPES[i][0]) << i;
    EXPECT_EQ(r.value("id", ""), RECIPES[i][1]) << i;
    EXPECT_EQ(r.value("title", ""), RECIPES[i][2]) << i;
    EXPECT_EQ(r.value("group", ""), "recipes") << RECIPES[i][1];
    if (sections.empty() || sections.back() != RECIPES[i][0]) sections.push_back(RECIPES[i][0]);
  }
  // Each section is one run: the panel shows 8 sub-headings.
  EXPECT_EQ(sections.size(), 8u);
  EXPECT_EQ(std::set<std::string>(sections.begin(), sections.end()).size(), 8u);
  // The Effects recipes are the ones in help-effects.json.
  const json effects = json::parse(source_file("help-effects.json"));
  for (const auto& topic : effects.at("topics"))
    if (topic.value("kind", "") == "recipe") {
      EXPECT_EQ(topic.value("section", ""), "Effects") << topic["id"];
    }
}

TEST(ContentLint, EveryRecipeKeepsTheRecipeRules) {
  const std::set<std::string> allowed = {"id",   "group", "kind", "section", "title", "short",  "keywords",
                                         "explain", "ways", "tip", "learn",  "result", "files"};
  const std::regex keywords("[a-z0-9.@-]+( [a-z0-9.@-]+)*");
  std::set<std::string> lesson_ids;
  for (const json* l : topics_of_kind("lesson")) lesson_ids.insert(l->value("id", ""));
  size_t snippets = 0;
  for (const json* recipe : topics_of_kind("recipe")) {
    const json& r = *recipe;
    const std::string id = r.value("id", "");
    EXPECT_TRUE(id.starts_with("want-")) << id;
    for (const auto& item : r.items()) EXPECT_TRUE(allowed.count(item.key())) << id << " has " << item.key();
    for (const char* key : {"section", "title", "short", "keywords", "explain"})
      EXPECT_TRUE(r.contains(key) && r.at(key).is_string() && !r.at(key).get<std::string>().empty())
          << id << " " << key;
    EXPECT_TRUE(std::regex_match(r.value("keywords", ""), keywords)) << id << ": keywords";
    EXPECT_TRUE(marks_pair(r.value("explain", "")) && marks_pair(r.value("tip", ""))) << id << ": marks";
    if (r.contains("tip")) {
      EXPECT_FALSE(r.value("tip", "").empty()) << id;
    }

    // learn: every recipe but want-note, and always a lesson.
    EXPECT_EQ(r.contains("learn"), !RECIPES_WITHOUT_LEARN.count(id)) << id << ": learn";
    if (r.contains("learn")) {
      EXPECT_TRUE(lesson_ids.count(r.value("learn", ""))) << id << ": learn " << r["learn"];
    }

    // The ways: a title and steps; a step says something and may carry html or css code.
    ASSERT_TRUE(r.contains("ways") && r.at("ways").is_array() && !r.at("ways").empty()) << id;
    for (const auto& way : r.at("ways")) {
      EXPECT_FALSE(way.value("title", "").empty()) << id;
      ASSERT_TRUE(way.contains("steps") && !way.at("steps").empty()) << id;
      for (const auto& step : way.at("steps")) {
        const std::string say = step.value("say", "");
        EXPECT_FALSE(say.empty()) << id;
        EXPECT_TRUE(marks_pair(say)) << id << ": " << say;
        EXPECT_EQ(step.contains("lang"), step.contains("text")) << id << ": " << say;
        for (const auto& item : step.items())
          EXPECT_TRUE(item.key() == "say" || item.key() == "lang" || item.key() == "text") << id << " " << item.key();
        if (!step.contains("text")) continue;
        ++snippets;
        const std::string lang = step.value("lang", "");
        const std::string text = step.value("text", "");
        EXPECT_TRUE(lang == "html" || lang == "css") << id << ": " << lang;
        EXPECT_TRUE(!text.empty() && !text.ends_with("\n")) << id << ": " << text;
        EXPECT_TRUE(braces_pair(text)) << id << ": " << text;
      }
    }

    // Result frames and the practice project, except on the seven without.
    const bool without = RECIPES_WITHOUT_RESULT.count(id);
    EXPECT_EQ(r.contains("result"), !without) << id << ": result";
    EXPECT_EQ(r.contains("files"), r.contains("result")) << id << ": files go with result";
    if (!r.contains("result")) continue;
    const json& result = r.at("result");
    ASSERT_EQ(result.at("files").size(), 1u) << id;
    const std::string frame = result.at("files").at(0);
    EXPECT_TRUE(frame.ends_with(".html") && file_named(r.at("files"), frame)) << id << ": " << frame;
    ASSERT_TRUE(result.at("height").is_number_integer()) << id;
    const int height = result.at("height");
    EXPECT_TRUE(height >= 42 && height <= 424) << id << ": height " << height;
    expect_practice_files(id, r.at("files"), RECIPES_WITH_PICTURES.count(id));
  }
  EXPECT_GE(snippets, MIN_RECIPE_SNIPPETS);
}

TEST(ContentLint, ListsHaveTheirRowsAndKinds) {
  const auto lists = topics_of_kind("list");
  ASSERT_EQ(lists.size(), std::size(LISTS));
  for (size_t i = 0; i < lists.size(); ++i) {
    const json& l = *lists[i];
    const auto& want = LISTS[i];
    const std::string id = want.id;
    EXPECT_EQ(l.value("id", ""), id) << i;
    EXPECT_EQ(l.value("group", ""), "lookup") << id;
    EXPECT_EQ(l.value("title", ""), want.title) << id;
    EXPECT_EQ(l.value("lang", ""), want.lang) << id;
    EXPECT_FALSE(l.value("short", "").empty()) << id;
    EXPECT_FALSE(l.value("keywords", "").empty()) << id;
    const json& rows = l.at("rows");
    EXPECT_EQ(rows.size(), want.rows) << id;
    size_t tips = 0;
    for (const auto& row : rows) {
      const std::string code = row.value("code", "");
      EXPECT_TRUE(!code.empty() && !code.ends_with("\n")) << id << ": " << code;
      EXPECT_FALSE(row.value("means", "").empty()) << id << ": " << code;
      EXPECT_EQ(count_of(row.value("means", ""), "**"), 0u) << id << ": " << code;
      ASSERT_TRUE(row.contains("color") && (row.at("color").is_null() || row.at("color").is_string())) << id;
      if (row.contains("tip")) {
        ++tips;
        EXPECT_TRUE(marks_pair(row.value("tip", ""))) << id << ": " << code;
      }
      if (*want.lang) {
        EXPECT_TRUE(row.at("color").is_null()) << id << ": " << code;
        EXPECT_TRUE(braces_pair(code)) << id << ": " << code;
      }
      // The colour list gives each row its own name as its swatch; no other list has swatches.
      if (id == "color-names") {
        EXPECT_EQ(row.value("color", json()), json(code)) << code;
      } else {
        EXPECT_TRUE(row.at("color").is_null()) << id << ": " << code;
      }
    }
    if (want.tips != SIZE_MAX) {
      EXPECT_EQ(tips, want.tips) << id;
    }
  }
  // The colour list's keywords: "color list" and then its names.
  const json& colors = *by_id(docs().help.at("topics"), "color-names");
  std::string words = "color list";
  for (const auto& row : colors.at("rows")) words += " " + row.value("code", "");
  EXPECT_EQ(colors.value("keywords", ""), words);
}

// What the code editor knows, asked of its own modules (the keymaps of its teaching states and
// the colour-picker's named-colour table), by a small node script.
struct EditorFacts {
  std::set<std::string> keys;
  std::set<std::string> colors;
};

EditorFacts editor_facts(const json& names) {
  std::string command = std::string("cd '") + TRELVIK_SOURCE_DIR + "' && node tests/node/editor-facts.mjs";
  for (const auto& name : names) command += " '" + name.get<std::string>() + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  const json facts = json::parse(out, nullptr, false);
  if (!facts.is_object()) return {};
  return {facts.at("keys").get<std::set<std::string>>(), facts.at("colors").get<std::set<std::string>>()};
}

// A key as "ctrl+alt+shift+key": the modifiers in one order, the key in lower case.
std::string canonical_key(const std::string& text, char separator) {
  bool ctrl = false, alt = false, shift = false;
  std::string rest = text;
  for (size_t at; (at = rest.find(separator)) != std::string::npos && at + 1 < rest.size();) {
    const std::string mod = rest.substr(0, at);
    if (mod == "Ctrl" || mod == "Mod" || mod == "CmdOrCtrl" || mod == "Cmd") ctrl = true;
    else if (mod == "Alt") alt = true;
    else if (mod == "Shift") shift = true;
    else return "?" + text;
    rest = rest.substr(at + 1);
  }
  std::string key = lower(rest);
  if (key.starts_with("arrow")) key = key.substr(5);
  return std::string(ctrl ? "ctrl+" : "") + (alt ? "alt+" : "") + (shift ? "shift+" : "") + key;
}

TEST(ContentLint, EveryKeyboardShortcutIsARealKey) {
  std::set<std::string> menu_keys;
  for (const auto& menu : trelvik::menu_layout())
    for (const auto& section : menu.sections)
      for (const auto& entry : section)
        if (entry.accelerator) menu_keys.insert(canonical_key(entry.accelerator, '+'));
  ASSERT_GT(menu_keys.size(), 20u);
  const EditorFacts facts = editor_facts(json::array());
  ASSERT_FALSE(facts.keys.empty()) << "node could not read the editor's keymaps";
  std::set<std::string> editor_keys;
  for (const auto& key : facts.keys) editor_keys.insert(canonical_key(key, '-'));
  std::set<std::string> seen;
  for (const auto& row : by_id(docs().help.at("topics"), "keyboard-shortcuts")->at("rows")) {
    const std::string code = row.value("code", "");
    const std::string key = canonical_key(code, '+');
    EXPECT_TRUE(seen.insert(key).second) << code << " twice";
    EXPECT_TRUE(menu_keys.count(key) || editor_keys.count(key)) << code << " is bound by neither the menu bar nor the editor";
  }
}

TEST(ContentLint, ColorNamesAreNamesTheEditorKnows) {
  json names = json::array();
  for (const auto& row : by_id(docs().help.at("topics"), "color-names")->at("rows")) names.push_back(row.at("code"));
  const EditorFacts facts = editor_facts(names);
  for (const auto& name : names) EXPECT_TRUE(facts.colors.count(name.get<std::string>())) << name;
}

TEST(ContentLint, WordLookUpsOverAllTopicsOpenTheTopicsTheTestsName) {
  const auto& topics = docs().help.at("topics");
  for (const auto& [word, want] : WORD_LOOKUPS) {
    const json* found = nullptr;
    for (const auto& t : topics)
      if (!found && t.value("kind", "") == "lesson" && words_of(t.value("keywords", "")).count(word)) found = &t;
    for (const char* kind : {"lesson", "recipe", "list"})
      for (const auto& t : topics)
        if (!found && t.value("kind", "") == kind && words_of(search_text(t)).count(word)) found = &t;
    EXPECT_EQ(found ? found->value("id", "") : "", want) << word;
  }
  // hotpink is the colour list's alone.
  for (const auto& t : topics)
    if (t.value("id", "") != "color-names") {
      EXPECT_FALSE(words_of(search_text(t)).count("hotpink")) << t["id"];
    }
}

TEST(ContentLint, SearchesFindRecipesFirst) {
  std::vector<const json*> order = topics_of_kind("recipe");
  for (const auto& t : docs().help.at("topics"))
    if (t.value("kind", "") != "recipe") order.push_back(&t);
  for (const auto& s : SEARCHES) {
    const std::string query = lower(trimmed(s.query));
    std::vector<std::string> found;
    for (const json* t : order)
      if (search_text(*t).find(query) != std::string::npos) found.push_back(t->value("id", ""));
    if (s.count != SIZE_MAX) {
      EXPECT_EQ(found.size(), s.count) << s.query;
    }
    if (*s.first) {
      EXPECT_TRUE(!found.empty() && found[0] == s.first) << s.query;
    }
    if (*s.finds) {
      EXPECT_TRUE(std::find(found.begin(), found.end(), s.finds) != found.end()) << s.query;
    }
  }
}

}  // namespace

// The gallery name rule: a stem of a-z, 0-9 and hyphens, one full stop, and jpg, png or webp.
bool gallery_picture_name(const std::string& name) {
  return std::regex_match(name, std::regex("[a-z0-9-]+\\.(jpg|png|webp)"));
}

// The pixel size a WebP file states (lossy, lossless or extended), or 0 x 0 when it is no WebP file.
std::pair<unsigned, unsigned> webp_size(const std::string& b) {
  const auto u8 = [&](size_t i) { return i < b.size() ? static_cast<unsigned>(static_cast<unsigned char>(b[i])) : 0u; };
  if (b.size() < 30 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WEBP") != 0) return {0, 0};
  const std::string chunk = b.substr(12, 4);
  if (chunk == "VP8X") return {1 + (u8(24) | u8(25) << 8 | u8(26) << 16), 1 + (u8(27) | u8(28) << 8 | u8(29) << 16)};
  if (chunk == "VP8 ") return {(u8(26) | u8(27) << 8) & 0x3fff, (u8(28) | u8(29) << 8) & 0x3fff};
  if (chunk == "VP8L" && u8(20) == 0x2f) {
    const unsigned bits = u8(21) | u8(22) << 8 | u8(23) << 16 | u8(24) << 24;
    return {1 + (bits & 0x3fff), 1 + ((bits >> 14) & 0x3fff)};
  }
  return {0, 0};
}

const std::set<std::string> CATEGORIES = {"fun", "professional", "industrial", "creative", "science", "effects"};

// What every template keeps: the keys the gallery shows, its files in their order, its pictures,
// thumbnail and preview on disk, and pages that are whole, each with its menu marking itself.
TEST(ContentLint, EveryTemplateKeepsTheGalleryRules) {
  const json& templates = docs().templates;
  const auto read = trelvik::read_samples(gallery_file("templates.json"));
  ASSERT_TRUE(std::holds_alternative<std::vector<trelvik::Sample>>(read)) << std::get<std::string>(read);
  std::set<std::string> ids, categories;
  size_t most_pictures = 0;
  for (const auto& t : templates) {
    const std::string id = t.value("id", "");
    EXPECT_TRUE(ids.insert(id).second) << id << " twice";
    EXPECT_TRUE(std::regex_match(id, std::regex("template-[a-z0-9-]+"))) << id;
    const std::string name = id.substr(std::min<size_t>(9, id.size()));
    EXPECT_EQ(t.value("group", ""), "template") << id;
    EXPECT_EQ(t.value("style", ""), "file") << id;
    categories.insert(t.value("category", ""));
    EXPECT_TRUE(CATEGORIES.contains(t.value("category", ""))) << id << " " << t.value("category", "");
    EXPECT_TRUE(std::regex_match(t.value("accent", ""), std::regex("#[0-9a-f]{6}"))) << id;
    for (const char* key : {"title", "name", "blurb", "layout"}) EXPECT_NE(t.value(key, ""), "") << id << " " << key;
    for (const char* key : {"shows", "needs"}) {
      EXPECT_FALSE(t.value(key, json::array()).empty()) << id << " " << key;
      for (const auto& line : t.value(key, json::array())) EXPECT_NE(line.get<std::string>(), "") << id << " " << key;
    }
    for (const char* folder : {"thumbs", "previews"}) {
      const auto [w, h] = webp_size(gallery_file(std::string(folder) + "/" + name + ".webp"));
      const bool thumb = std::string(folder) == "thumbs";
      EXPECT_EQ(w, thumb ? 160u : 960u) << id << " " << folder;
      EXPECT_EQ(h, thumb ? 100u : 600u) << id << " " << folder;
    }

    // index.html, style.css, the other pages, then the pictures, hidden.
    const json& files = t.at("files");
    ASSERT_GE(files.size(), 3u) << id;
    EXPECT_EQ(files[0].value("name", ""), "index.html") << id;
    EXPECT_EQ(files[1].value("name", ""), "style.css") << id;
    std::vector<std::string> pages;
    size_t pictures = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string file = files[i].value("name", "");
      const bool picture = files[i].value("picture", false);
      EXPECT_EQ(files[i].value("hidden", false), picture) << id << "/" << file << ": only pictures are hidden";
      if (picture) {
        ++pictures;
        EXPECT_TRUE(gallery_picture_name(file)) << id << "/" << file;
        EXPECT_TRUE(gallery_file("pictures/" + file).starts_with("\xFF\xD8\xFF")) << id << "/" << file << " missing";
        continue;
      }
      EXPECT_EQ(pictures, 0u) << id << "/" << file << " comes after a picture";
      if (file.ends_with(".html")) pages.push_back(file);
      else EXPECT_EQ(i, 1u) << id << "/" << file;
    }
    most_pictures = std::max(most_pictures, pictures);

    const std::string css = files[1].value("code", "");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(css, first, std::regex(":root\\s*\\{\\s*(--[a-z-]+)\\s*:\\s*([^;]*);"))) << id;
    EXPECT_TRUE(std::regex_match(first[2].str(), std::regex("#[0-9a-f]{6}"))) << id << ": " << first[1] << " is no colour";

    for (const auto& page : pages) {
      const std::string where = id + "/" + page;
      const std::string code = file_named(files, page)->value("code", "");
      EXPECT_TRUE(code.starts_with("<!doctype html>\n")) << where;
      EXPECT_EQ(count_of(code, "<meta charset=\"utf-8\">"), 1u) << where;
      EXPECT_EQ(count_of(code, "<h1"), 1u) << where;
      EXPECT_EQ(unbalanced(code), "") << where;
      EXPECT_EQ(count_of(code, "<link rel=\"stylesheet\" href=\"style.css\">"), 1u) << where;
      EXPECT_EQ(count_of(code, "aria-current=\"page\""), 1u) << where;
      EXPECT_NE(code.find("<a href=\"" + page + "\" aria-current=\"page\">"), std::string::npos)
          << where << ": the menu does not mark this page";
      for (const auto& other : pages) EXPECT_NE(code.find("<a href=\"" + other + "\""), std::string::npos) << where << " " << other;
      EXPECT_TRUE(std::regex_search(code, std::regex(" id=\"[a-z0-9-]+\""))) << where << ": no element with an id";
      std::smatch img;
      for (auto it = code.cbegin(); std::regex_search(it, code.cend(), img, std::regex("<img src=\"([^\"]*)\""));
           it = img[0].second)
        EXPECT_NE(file_named(files, img[1].str()), nullptr) << where << " shows " << img[1] << " it does not hold";
    }
  }
  EXPECT_EQ(categories, CATEGORIES);
  EXPECT_GE(most_pictures, 2u) << "no template has several pictures";
}

// ---- Words a reader can read: the contrast of every colour of words on what lies behind it ----

namespace {

// Where words lie on a built-in picture, the colour they meet: the sky at the top of the hills,
// the faint band across the stars.
const lint::Pictures PICTURE_COLORS = {
    {"my-picture.jpg", lint::Color{124, 178, 236}},
    {"stars.jpg", lint::Color{49, 45, 82}},
};

// The words of the templates and what lies behind them: for every template (scope ""), for the
// templates of one frame, or for one template ("template:NAME"). `words` and `back` list selectors,
// the first that the style sheet gives a colour (or a background) wins, with that selector's last
// rule; when none does, the body's. See-through words (opacity) count as they look. Large words
// are 24 px and up, or bold and 18.7 px and up.
const struct TextRole {
  const char* scope;
  const char* what;
  const char* words;
  const char* back;
  bool large;
} TEXT_ROLES[] = {
    {"", "the words", "body", "body", false},
    {"", "the words on a card", ".card|body", ".card", false},
    {"", "the words on a note", ".note|body", ".note", false},
    {"", "a link", "a", "body", false},
    {"", "a link on a card", "a", ".card", false},
    {"", "the big heading", "h1", "body", true},
    {"", "a button", ".button", ".button", false},
    {"", "the footer", "footer|body", "body", false},
    {"bar", "the site name", ".top .site|.site", ".top", true},
    {"bar", "the menu", ".menu a", ".top", false},
    {"bar", "the page the menu marks", ".menu a[aria-current=\"page\"]", ".menu a[aria-current=\"page\"]", false},
    {"side", "the site name", ".site", ".top", true},
    {"side", "the menu", ".menu a", ".top", false},
    {"side", "the page the menu marks", ".menu a[aria-current=\"page\"]", ".menu a[aria-current=\"page\"]", false},
    {"poster", "the site name", ".site|body", "body", false},
    {"poster", "the menu", ".menu a", "body", false},
    {"poster", "the page the menu marks", ".menu a[aria-current=\"page\"]", ".menu a[aria-current=\"page\"]", false},
    {"column", "the site name", ".site|body", "body", true},
    {"column", "the menu", ".menu a", "body", false},
    {"column", "the page the menu marks", ".menu a[aria-current=\"page\"]", "body", false},
    // Rules of a template's own.
    {"template:comic", "words in a panel", "body", ".panel", false},
    {"template:comic", "a speech bubble", "body", ".bubble", false},
    {"template:comic", "the sound word in a panel", ".boom", ".panel", true},
    {"template:football-club", "a win in the table", ".win", "body", false},
    {"template:football-club", "a shirt number on a card", ".shirt", ".card", true},
    {"template:treasure-hunt", "a clue", "body", ".clue", false},
    {"template:joke-book", "a joke's question on a card", "summary", ".card", false},
    {"template:joke-book", "a joke's question", "summary", "body", false},
    {"template:game-reviews", "the stars on a card", ".stars", ".card", true},
    {"template:portfolio", "a tag", ".tag", ".tag", false},
    {"template:book-shop", "an author on a card", ".author|body", ".card", false},
    {"template:wind-farm", "a big number on a card", ".number", ".card", true},
    {"template:art-gallery", "a framed picture", "body", ".frame", true},
    {"template:poem-book", "the poet's note", ".poet-note|body", "body", false},
    {"template:science-fair", "a bar of the chart", ".bar", ".bar", false},
    {"template:ocean", "the sunlit zone", ".sunlit|.zone", ".sunlit", false},
    {"template:ocean", "the twilight zone", ".twilight|.zone", ".twilight", false},
    {"template:ocean", "the deep zone", ".deep|.zone", ".deep", false},
    {"template:flip-cards", "the front of a card", ".side-a|body", ".side-a", false},
    {"template:flip-cards", "the back of a card", ".side-b|body", ".side-b", false},
    {"template:gradient-sky", "words in the sunrise", ".sunrise|.sky", ".sunrise", false},
    {"template:gradient-sky", "words in the noon sky", ".noon|.sky", ".noon", false},
    {"template:gradient-sky", "words in the night sky", ".night|.sky", ".night", false},
    {"template:shadow-play", "the long shadow word", ".long", "body", true},
    {"template:frosted-glass", "words on the glass", "body", ".glass", false},
};

// Rules of a template that colour a shape with no words in it.
const char* const NO_WORDS[][2] = {
    {"factory-tour", ".stripes"},  {"wind-farm", ".blade"}, {"shipyard", ".waves"},
    {"volcano", ".lava"},          {"bouncing-loader", ".dots span"},
};

// Pairs the Parts give word for word, so they stay as they are.
const char* const GIVEN_PAIRS[][3] = {
    {"want-red-text", "red", "white"},
};

struct TemplateStyle {
  std::vector<lint::StyleRule> rules;
  lint::Vars vars;
};

TemplateStyle template_style(const json& t) {
  TemplateStyle s{lint::css_rules(file_named(t.at("files"), "style.css")->value("code", "")), {}};
  for (const auto& r : s.rules)
    if (r.selector == ":root")
      for (const auto& [p, v] : r.declarations)
        if (p.starts_with("--")) s.vars[p] = v;
  return s;
}

std::vector<std::string> alternatives(const char* list) { return lint::split_outside(list, '|'); }

// The last value the first of `selectors` gives one of `properties`, else the body's, else empty.
std::string role_value(const TemplateStyle& s, const char* selectors, std::initializer_list<const char*> properties) {
  auto options = alternatives(selectors);
  options.push_back("body");
  for (const auto& selector : options) {
    std::string found;
    for (const auto& r : s.rules) {
      if (r.selector != selector) continue;
      for (const auto& [p, v] : r.declarations)
        for (const char* want : properties)
          if (p == want) found = v;
    }
    if (!found.empty()) return found;
  }
  return "";
}

bool role_applies(const TextRole& role, const json& t, const std::string& frame) {
  const std::string scope = role.scope;
  if (scope.empty()) return true;
  if (scope.starts_with("template:")) return "template-" + scope.substr(9) == t.value("id", "");
  return scope == frame;
}

// A template's frame, read from its style sheet: the one whose rules it holds.
std::string frame_of(const TemplateStyle& s) {
  for (const auto& r : s.rules) {
    if (r.selector == "body" && r.value("display") == "grid") return "side";
    if (r.selector == ".top" && r.value("display") == "flex") return "bar";
    if (r.selector == ".top" && r.value("text-align") == "center") return "poster";
    if (r.selector == ".top" && !r.value("border-bottom").empty()) return "column";
  }
  return "";
}

TEST(ContentLint, EveryTemplateWordIsReadableOnWhatLiesBehindIt) {
  size_t checked = 0;
  for (const auto& t : docs().templates) {
    const std::string name = t.value("id", "").substr(9);
    const TemplateStyle s = template_style(t);
    const std::string frame = frame_of(s);
    EXPECT_NE(frame, "") << name << ": no frame found";
    for (const auto& role : TEXT_ROLES) {
      if (!role_applies(role, t, frame)) continue;
      const std::string words = role_value(s, role.words, {"color"});
      const std::string back = role_value(s, role.back, {"background", "background-color"});
      const auto word_colors = lint::colors_in(words, s.vars);
      auto back_colors = lint::colors_in(back, s.vars);
      std::erase_if(back_colors, [](const lint::Color& c) { return c.a == 0; });
      ASSERT_FALSE(word_colors.empty() || back_colors.empty()) << name << ": " << role.what << " has no colours";
      const lint::Color paper = lint::colors_in(role_value(s, "body", {"background", "background-color"}), s.vars).back();
      double opacity = 1;
      for (const auto& selector : alternatives(role.words))
        for (const auto& r : s.rules)
          if (r.selector == selector && !r.value("opacity").empty() && std::stod(r.value("opacity")) > 0)
            opacity = std::stod(r.value("opacity"));
      for (auto w : word_colors) {
        w.a *= opacity;
        for (const auto& b : back_colors) {
          const lint::Color solid = lint::over(b, paper);
          const double ratio = lint::contrast(w, solid);
          ++checked;
          EXPECT_GE(ratio, lint::least_contrast(role.large))
              << name << ": " << role.what << " (" << words << " on " << back << ", " << lint::hex_of(lint::over(w, solid))
              << " on " << lint::hex_of(solid) << ") is " << lint::ratio_text(ratio) << ", wants "
              << lint::ratio_text(lint::least_contrast(role.large));
        }
      }
    }
  }
  EXPECT_GE(checked, 42u * 11);
}

// Every rule of a template's style sheet that colours words or what lies behind them is in the
// table above, so that no colour escapes it.
TEST(ContentLint, EveryTemplateColourIsInTheTableOfWords) {
  for (const auto& t : docs().templates) {
    const std::string name = t.value("id", "").substr(9);
    const TemplateStyle s = template_style(t);
    const std::string frame = frame_of(s);
    std::set<std::string> known;
    for (const auto& role : TEXT_ROLES)
      if (role_applies(role, t, frame))
        for (const char* list : {role.words, role.back})
          for (const auto& selector : alternatives(list)) known.insert(selector);
    for (const auto& [where, selector] : NO_WORDS)
      if (name == where) known.insert(selector);
    for (const auto& r : s.rules) {
      if (r.selector == ":root") continue;
      bool colours = !r.value("color").empty();
      for (const char* p : {"background", "background-color"})
        colours |= !lint::colors_in(r.value(p), s.vars).empty();
      EXPECT_TRUE(!colours || known.count(r.selector)) << name << ": " << r.selector << " colours words the table does not know";
    }
  }
}

bool given_pair(const std::string& id, const lint::TextPair& p) {
  for (const auto& [topic, words, back] : GIVEN_PAIRS)
    if (id == topic && p.words == words && p.back == back) return true;
  return false;
}

// Every colour pair a lesson, recipe, look-up row or sample shows. A topic's example blocks are read
// together, and so are its practice files; its "Add to my code" alone; each look-up row alone; each way
// of a recipe with the ways before it, which it may build on.
TEST(ContentLint, EveryExampleColourPairIsReadable) {
  size_t checked = 0;
  const auto expect_readable = [&](const std::string& id, const std::vector<lint::Piece>& pieces) {
    for (const auto& p : lint::text_pairs(pieces, PICTURE_COLORS)) {
      ++checked;
      if (given_pair(id, p)) continue;
      EXPECT_GE(p.ratio, lint::least_contrast(p.large))
          << id << ": " << p.what << " " << p.words << " on " << p.back << " is " << lint::ratio_text(p.ratio)
          << ", wants " << lint::ratio_text(lint::least_contrast(p.large)) << (p.large ? " (large words)" : "");
    }
  };
  const auto files_of = [](const json& record) {
    std::vector<lint::Piece> out;
    for (const auto& file : record.value("files", json::array()))
      if (!file.value("picture", false))
        out.push_back({file.value("name", "").ends_with(".css") ? "css" : "html", file.value("code", "")});
    return out;
  };
  const auto piece = [](const json& block) { return lint::Piece{block.value("lang", ""), block.value("text", "")}; };
  for (const auto& t : docs().help.at("topics")) {
    const std::string id = t.value("id", "");
    std::vector<lint::Piece> code;
    for (const auto& block : t.value("code", json::array())) code.push_back(piece(block));
    expect_readable(id, code);
    if (t.contains("insert")) expect_readable(id, {piece(t.at("insert"))});
    std::vector<lint::Piece> ways;
    for (const auto& way : t.value("ways", json::array())) {
      for (const auto& step : way.at("steps"))
        if (step.contains("text")) ways.push_back(piece(step));
      expect_readable(id, ways);
    }
    if (t.contains("lang"))
      for (const auto& row : t.at("rows")) expect_readable(id, {{t.value("lang", ""), row.value("code", "")}});
    expect_readable(id, files_of(t));
  }
  for (const auto& sample : docs().samples) expect_readable(sample.value("id", ""), files_of(sample));
  EXPECT_GE(checked, 100u);
}

}  // namespace
