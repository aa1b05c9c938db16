// Benchmark, not a test: scanning speed of each reference syntax at 1 MB and
// 5 MB, and a warm reference plan over a generated project of 2,000 files.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/name_forms.h"
#include "project/tag_scanner.h"
#include "refs/reference_plan.h"
#include "refs/scan_references.h"

namespace {

using trelvik::RefSyntax;
using Clock = std::chrono::steady_clock;

// One block of each syntax, repeated to the wanted size; about one line in
// eight names the target.
struct Sample {
  // Printed in the first column and compared with the program's argument byte for byte, so
  // renaming a label changes what can be picked on the command line.
  const char* label;
  RefSyntax syntax;
  // Must not be empty, or grow would add nothing and loop forever.
  std::string block;
  bool one_line;
};

// The page sample has to stay first and keep the label "page": bench_tags takes the front entry,
// and main tests for that word.
std::vector<Sample> samples() {
  return {
      {"page", RefSyntax::Page,
       "<div class=\"card\"><img src=\"images/cat.png\" srcset=\"images/cat.png 1x, big.png 2x\" alt=\"A cat\">\n"
       "<p style=\"color: teal\">Some words about the cat, and a <a href=\"about.html\">link</a>.</p></div>\n"
       "<!-- a comment --><script src=\"js/app.js\"></script>\n",
       false},
      {"css", RefSyntax::Css,
       "/* the card */\n.card { background: url(images/cat.png) no-repeat; color: #333; }\n"
       "@import url(\"print.css\") print;\n.x { margin: 0 auto; padding: 4px 8px }\n",
       false},
      {"css, one line", RefSyntax::Css,
       ".card{background:url(images/cat.png) no-repeat;color:#333}.x{margin:0 auto;padding:4px 8px}"
       "@import url(\"print.css\") print;.y{font:12px/1.4 sans-serif}",
       true},
      {"scss", RefSyntax::Scss,
       "// the card\n@use 'buttons';\n.card { background: url(images/cat.png); &:hover { color: red } }\n", false},
      {"less", RefSyntax::Less,
       "// the card\n@import (reference) 'mixins';\n.card { .rounded(4px); background: url(images/cat.png); }\n",
       false},
      {"script", RefSyntax::Script,
       "import { a } from './lib.js';\nconst re = /\"[a-z]+\"/g; // a comment\n"
       "const url = new URL('images/cat.png', import.meta.url);\nif (a / 2 > 1) { console.log(`x ${a}`); }\n",
       false},
      {"svg", RefSyntax::Svg,
       "<g><use xlink:href=\"images/cat.png#a\"/><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></g>\n", false},
      {"svg, styles", RefSyntax::Svg,
       "<style>.a { fill: url(images/cat.png#p) } .b { stroke: #333 }</style>\n"
       "<g style=\"fill: url(images/cat.png#q); opacity: 0.5\"><rect x=\"1\" y=\"2\" width=\"3\"/></g>\n",
       false},
      {"page, scripts", RefSyntax::Page,
       "<script type=\"module\">\nimport { a } from './lib.js';\nconst pic = new URL('images/cat.png', import.meta.url);\n"
       "if (a / 2 > 1) { console.log(`x ${a}`); } // a comment\n</script>\n<p>Some words about the cat.</p>\n"
       "<script>const re = /\"[a-z]+\"/g; import('./images/cat.png');</script>\n",
       false},
      {"page, char refs", RefSyntax::Page,
       "<a href=\"tom&amp;jerry.html\">Tom &amp; Jerry</a> <img src=\"images/cat.png?a=1&amp;b=2\" alt=\"A &lt;cat&gt;\">\n"
       "<div style=\"background: url(&quot;images/cat.png&quot;)\" title=\"caf&eacute;\"></div>\n",
       false},
      {"markdown", RefSyntax::Markdown,
       "A line about the [cat](images/cat.png \"title\") and some `code [x](y)` words.\n"
       "```\nfenced [z](images/cat.png)\n```\n<img src=\"images/cat.png\">\n",
       false},
      {"markdown, refs", RefSyntax::Markdown,
       "A [cat][c] and a [dog][d] in a line of words.\n\n[c]: images/cat.png \"The cat\"\n[d]: <images/dog.png>\n\n"
       "- A list item\n\n    with more words and [a link](images/cat.png).\n<!-- [old](images/cat.png) -->\n",
       false},
  };
}

// Appends whole blocks only, so no tag or rule is cut at the end. The text may overshoot by less
// than one block, which the reserve allows for: a 300-byte block grown to 1,048,576 bytes takes
// 3,496 copies and gives 1,048,800.
std::string grow(const Sample& s, size_t bytes) {
  std::string text;
  text.reserve(bytes + s.block.size());
  while (text.size() < bytes) text += s.block;
  return text;
}

// The best of several runs: on a busy machine the others measure the neighbours.
double seconds_of(const std::function<void()>& fn, int runs) {
  // Needs at least one run, because the smallest element of an empty list cannot be read.
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    fn();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return *std::min_element(times.begin(), times.end());
}

void bench_scans(const std::string& only) {
  // Folder "images" and name "cat.png" together match the images/cat.png that stands in every
  // block. The scan below passes an empty folder list for the text itself, so that relative path
  // leads to the target.
  const trelvik::ReferenceTarget target{{"images"}, "cat.png", "dog.png", true};
  std::printf("scan_references (best of 5 runs)\n");
  std::printf("%-16s %12s %12s %10s %8s\n", "syntax", "1 MB MB/s", "5 MB MB/s", "5MB/1MB", "spans");
  for (const auto& s : samples()) {
    // The whole label must match: "css" times that sample but not "css, one line". An unknown
    // label leaves just the table head.
    if (!only.empty() && only != s.label) continue;
    double rate[2];
    double time[2];
    size_t spans = 0;
    const size_t sizes[2] = {1u << 20, 5u << 20};
    for (int k = 0; k < 2; ++k) {
      const std::string text = grow(s, sizes[k]);
      // The text is grown before the clock starts, so only scanning is timed. The count is
      // overwritten on each run, so the table shows the spans of the 5 MB text.
      time[k] = seconds_of([&] { spans = trelvik::scan_references(text, s.syntax, {}, target, false).size(); }, 5);
      // Divides by the real size, not the wanted one, since grow may overshoot.
      rate[k] = static_cast<double>(text.size()) / (1 << 20) / time[k];
    }
    // The ratio of the two times shows how the scan scales: about 5 means time grows in line with
    // size, while about 25 would mean it grows with the square.
    std::printf("%-16s %12.0f %12.0f %10.2f %8zu\n", s.label, rate[0], rate[1], time[1] / time[0], spans);
  }
}

// The page reader's tag scan alone, on the page sample: most of a page's time.
void bench_tags() {
  // Has to be a copy: samples() returns a temporary vector, and a reference to its front would
  // dangle after this statement.
  const Sample page = samples().front();
  std::printf("\nscan_tags alone (best of 5 runs)\n%-16s %12s %12s %10s %8s\n", "syntax", "1 MB MB/s", "5 MB MB/s",
              "5MB/1MB", "tags");
  double rate[2];
  double time[2];
  size_t tags = 0;
  const size_t sizes[2] = {1u << 20, 5u << 20};
  for (int k = 0; k < 2; ++k) {
    const std::string text = grow(page, sizes[k]);
    time[k] = seconds_of([&] { tags = trelvik::scan_tags(text).size(); }, 5);
    rate[k] = static_cast<double>(text.size()) / (1 << 20) / time[k];
  }
  std::printf("%-16s %12.0f %12.0f %10.2f %8zu\n", page.label, rate[0], rate[1], time[1] / time[0], tags);
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before put returns. It creates no folders, so the parent must exist already.
void put(const std::filesystem::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void bench_plan() {
  namespace fs = std::filesystem;
  // The process id keeps two benchmarks running at once out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("trelvik-refs-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "css");
  fs::create_directories(root / "js");
  fs::create_directories(root / "pages/deep");
  // The sheet the plan is made for. With the 1,999 files of the loop it makes up the 2,000.
  put(root / "css/style.css", "body { color: teal }\n");
  // 2,000 files with the sheet: pages (some linking the sheet), sheets and scripts of a few KB each.
  for (int i = 0; i < 1999; ++i) {
    const std::string n = std::to_string(i);
    // The remainder by three picks the kind: 667 pages, 666 sheets and 666 scripts.
    if (i % 3 == 0) {
      std::string page = "<!doctype html>\n<link rel=stylesheet href=\"../css/style.css\">\n";
      for (int k = 0; k < 40; ++k) page += "<p>Some text of the page, line " + std::to_string(k) + ".</p>\n";
      // Odd numbers go to pages, where ../css/style.css leads to the sheet, and even ones to
      // pages/deep, where the same link leads to pages/css/style.css, which is not created. So p3
      // links the sheet and p6 does not: 333 pages do, 334 do not.
      put(root / (i % 2 ? "pages" : "pages/deep") / ("p" + n + ".html"), page);
    } else if (i % 3 == 1) {
      // These files lie beside style.css, so the bare name reaches it from all 666 of them.
      std::string sheet = "@import url(style.css);\n";
      for (int k = 0; k < 60; ++k) sheet += ".c" + std::to_string(k) + " { margin: 0 " + std::to_string(k) + "px }\n";
      put(root / "css" / ("s" + n + ".css"), sheet);
    } else {
      // Scripts never name the sheet; they are files the plan has to get through without a hit.
      std::string script = "import { x } from './lib.js';\n";
      for (int k = 0; k < 60; ++k) script += "const v" + std::to_string(k) + " = x(" + std::to_string(k) + ");\n";
      put(root / "js" / ("m" + n + ".js"), script);
    }
  }
  const std::string r = root.string();
  const auto plan_once = [&] { return trelvik::build_reference_plan(r, r + "/css/style.css", "site.css", {}); };
  // Must come before any other plan_once call, or the first run would no longer be cold. The files
  // were just written, so the system may still hold them in memory; cold refers to this process.
  const auto cold = seconds_of([&] { plan_once(); }, 1);
  // This untimed call supplies the counts printed below and is one more warm-up before the nine
  // timed runs.
  const auto plan = plan_once();
  const auto warm = seconds_of([&] { plan_once(); }, 9);
  std::printf("\nfind_references over 2,000 files: %zu files refer to the target, capped %s\n", plan.files.size(),
              plan.capped ? "yes" : "no");
  std::printf("first run %.1f ms, warm, best of 9 runs %.1f ms (goal: at most 150 ms warm)\n", cold * 1000,
              warm * 1000);
  fs::remove_all(root);
}

}  // namespace

// With an argument, only the syntax of that label is timed.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  bench_scans(only);
  // The tag scan uses the page sample, so it runs in a full run or when that label alone is asked
  // for.
  if (only.empty() || only == "page") bench_tags();
  // The plan belongs to no single syntax, so picking a label also skips building the 2,000 files.
  if (!only.empty()) return 0;
  bench_plan();
  return 0;
}
