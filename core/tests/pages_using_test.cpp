// The pages beside a file that use it, index.html first.
#include "refs/pages_using.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "temp_folder.h"

namespace {

using trelvik_test::put;
using trelvik_test::TempFolder;

std::vector<std::string> names_of(const std::vector<std::string>& paths, const TempFolder& t) {
  std::vector<std::string> out;
  // The extra 1 skips the slash after the folder, so every path must lie under t.
  for (const auto& p : paths) out.push_back(p.substr(t.path().size() + 1));
  return out;
}

// Left out are a page that only mentions the name in its text, a link to a page, a page in a
// subfolder, and big.html, whose tag comes first but whose size passes PAGE_READ_LIMIT. About
// before Blog shows that letter case is ignored, as byte order would put the capital first.
TEST(PagesUsing, PagesThatLoadTheFileInPageOrder) {
  TempFolder t;
  put(t / "app.js", "");
  put(t / "about.html", "<script src=app.js></script>");
  put(t / "INDEX.HTML", "<script src=\"./app.js\"></script>");
  put(t / "Blog.html", "<script src=app.js></script>");
  put(t / "mentions.html", "<p>app.js is our script</p>");
  put(t / "big.html", "<script src=app.js></script>" + std::string(trelvik::PAGE_READ_LIMIT, ' '));
  std::filesystem::create_symlink(t / "about.html", t / "linked.html");
  std::filesystem::create_directory(t / "sub");
  put(t / "sub/inner.html", "<script src=../app.js></script>");
  EXPECT_EQ(names_of(trelvik::pages_using(t / "app.js"), t),
            (std::vector<std::string>{"INDEX.HTML", "about.html", "Blog.html"}));
}

// The index page names both style.css and other.html, yet neither gets an answer. A folder with a
// picture's name and a missing file give an empty list too, not an error.
TEST(PagesUsing, QuestionsThatDoNotApply) {
  TempFolder t;
  put(t / "index.html", "<link href=style.css><link href=other.html>");
  put(t / "style.css", "");
  put(t / "other.html", "");
  std::filesystem::create_directory(t / "folder.png");
  for (const char* p : {"style.css", "other.html", "folder.png", "missing.js"})
    EXPECT_TRUE(trelvik::pages_using(t / p).empty()) << p;
}

// The index page leads. Names equal but for case still get a fixed order, capital first, and the
// accented name follows the plain ones.
TEST(PagesUsing, OrderKey) {
  std::vector<std::string> names = {"b.html", "Index.html", "a.html", "A.html", "\xC3\x89t\xC3\xA9.html", "e.html"};
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return trelvik::page_order_key(a) < trelvik::page_order_key(b);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Index.html", "A.html", "a.html", "b.html", "e.html",
                                             "\xC3\x89t\xC3\xA9.html"}));
}

}  // namespace
