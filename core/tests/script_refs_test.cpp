// The script reader: module specifiers and new URL( ), never text that only looks like them.
#include "refs/script_refs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "refs_test_support.h"

namespace {

using trelvik_test::Texts;

// Scans into a fresh list and returns the referenced texts, so a row can be compared without
// offsets.
Texts found(std::string_view text) {
  trelvik::RawReferences refs;
  trelvik::scan_script_references(text, refs);
  return trelvik_test::texts_of(text, refs);
}

// A reference counts when its text is a complete literal: joined strings, escapes and
// substitutions are skipped, as is `require` called on an object. `new URL` needs
// `import.meta.url` as its second argument. The regex rows check the tokenizer: were `/"/` taken
// for a division, its quote would open a string and swallow the `require` after it. An unclosed
// string ends at the line break, so the next line is still read.
TEST(ScriptRefs, WhatIsAReference) {
  const struct {
    const char* text;
    Texts found;
  } cases[] = {
      {"import x from './a.js';", {"./a.js"}},
      {"export * from \"./b.js\";", {"./b.js"}},
      {"import './side.js';", {"./side.js"}},
      {"const c = await import('./c.js');", {"./c.js"}},
      {"const d = require('./d.js', opts);", {"./d.js"}},
      {"const e = new URL('./e.png', import.meta.url);", {"./e.png"}},
      {"const t = import(`./t.js`);", {"./t.js"}},
      {"obj.require('./f.js');", {}},
      {"import('./g' + name);", {}},
      {"require('./h\\x41.js');", {}},
      {"import(`./${name}.js`);", {}},
      {"// import x from './a.js'\n/* require('./b.js') */", {}},
      {"const s = \"import x from './a.js'\";", {}},
      {"new URL('./e.png', base);", {}},
      {"const r = /\"/; require('./a.js');", {"./a.js"}},
      {"x = a / b; y = c / d; require('./a.js');", {"./a.js"}},
      {"return /'/.test(s) && require('./k.js');", {"./k.js"}},
      {"const r = /[/']/g; import('./m.js');", {"./m.js"}},
      {"const s = 'never closed\nrequire('./n.js');", {"./n.js"}},
      {"import x from", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(found(c.text), c.found) << c.text;
}

TEST(ScriptRefs, ModuleFlagAndQuote) {
  const std::string text = "import a from \"./a.js\"; new URL(`b.png`, import.meta.url);";
  trelvik::RawReferences refs;
  trelvik::scan_script_references(text, refs);
  ASSERT_EQ(refs.size(), 2u);
  // An import takes a module specifier, where a bare name means a package; `new URL` takes an
  // ordinary URL, where "b.png" is a relative path. The flag keeps the two apart.
  EXPECT_TRUE(refs[0].module);
  // `delimiters` holds the quote around the text, which differs between the two references here.
  EXPECT_EQ(refs[0].delimiters, "\"");
  EXPECT_FALSE(refs[1].module);
  EXPECT_EQ(refs[1].delimiters, "`");
}

TEST(ScriptRefs, LongScriptsFindEveryPatternWhereverItFalls) {
  // Thousands of tokens: patterns and the "." before a name land on every position of a chunk.
  std::string text;
  // Each round holds two references and one decoy, `o.require`, which must be refused wherever it
  // falls.
  for (int i = 0; i < 1000; ++i) text += "new URL('./e.png', import.meta.url); o.require('./f.js'); require('./g.js');\n";
  const auto refs = found(text);
  // 1000 rounds with two references give 2000. If the decoys were let through, the count would be
  // 3000.
  EXPECT_EQ(refs.size(), 2000u);
  EXPECT_EQ(std::count(refs.begin(), refs.end(), "./e.png"), 1000);
  EXPECT_EQ(std::count(refs.begin(), refs.end(), "./g.js"), 1000);
}

}  // namespace
