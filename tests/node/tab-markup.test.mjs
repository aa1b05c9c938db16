// Markup as text: escaping, icons and the exact markup of one tab.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { escapeHtml, icon, lettersIcon, tabHtml } from '../../ui/files/tab-markup.js';

test('escapeHtml turns the five characters into entities, ampersand first', () => {
  assert.equal(escapeHtml(`<a href="x">Tom & 'Jo'</a>`), '&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jo&#39;&lt;/a&gt;');
  assert.equal(escapeHtml('&lt;'), '&amp;lt;');
  assert.equal(escapeHtml(42), '42');
});

test('icon markup', () => {
  assert.equal(icon('x-bold'), '<svg class="icon" aria-hidden="true"><use href="#i-x-bold"></use></svg>');
  assert.equal(
    icon('files', 's24', 'ink2'),
    '<svg class="icon s24" style="color:var(--ink2)" aria-hidden="true"><use href="#i-files"></use></svg>',
  );
});

test('lettersIcon font size follows the number of letters', () => {
  for (const [letters, size] of [['C', 7], ['JS', 7], ['PHP', 6], ['TOML', 5], ['SASS', 5]]) {
    assert.match(lettersIcon(letters, 'ink2'), new RegExp(`font-size="${size}"`), letters);
  }
  assert.equal(
    lettersIcon('C#', 'ink2'),
    '<svg class="icon s24 tab-letters" style="color:var(--ink2)" viewBox="0 0 24 24" aria-hidden="true">' +
      '<path d="M5 2.8h9.4l4.8 4.8v13.6H5z" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linejoin="round"/>' +
      '<text x="12.1" y="18.4" font-size="7" font-weight="700" text-anchor="middle" fill="currentColor">C#</text></svg>',
  );
});

const row = {
  path: '/w/site/index.html',
  name: 'index.html',
  label: '',
  kind: 'html',
  kindIcon: 'html-file',
  kindColor: 'html',
  letters: '',
  dirty: false,
  active: false,
  tooltip: '',
};

test('tabHtml: the plain tab, exactly', () => {
  assert.equal(
    tabHtml(row),
    '<div class="tab" data-path="/w/site/index.html" data-kind="html" title="/w/site/index.html">' +
      '<button class="tab-main" type="button">' +
      '<svg class="icon s24" style="color:var(--html)" aria-hidden="true"><use href="#i-html-file"></use></svg>' +
      '<span class="tab-name">index.html</span></button>' +
      '<button class="tab-close" type="button" aria-label="Close index.html">' +
      '<svg class="icon s14" aria-hidden="true"><use href="#i-x-bold"></use></svg></button></div>',
  );
});

test('tabHtml: active, dirty, letters, label and no kind', () => {
  const html = tabHtml({ ...row, kind: '', letters: 'PY', kindColor: 'ink2', label: 'Practice', dirty: true, active: true, tooltip: 'index.html, not saved yet' });
  assert.match(html, /^<div class="tab active dirty" data-path="\/w\/site\/index.html" title="index.html, not saved yet">/);
  assert.match(html, /<span class="tab-name">Practice<\/span><\/button><span class="tab-dot" role="img" aria-label="Not saved yet"><\/span><button class="tab-close" type="button" aria-label="Close Practice">/);
  assert.match(html, /tab-letters/);
  assert.doesNotMatch(html, /data-kind/);
});

test('tabHtml: a name shared with another tab keeps its project in a part of its own', () => {
  const html = tabHtml({ ...row, name: 'style.css', label: 'style.css (My <site>)' });
  assert.ok(
    html.includes('<span class="tab-name"><span class="tab-file">style.css</span> <span class="tab-project">(My &lt;site&gt;)</span></span>'),
    html,
  );
  assert.ok(html.includes('aria-label="Close style.css (My &lt;site&gt;)"'));
  // A label that is not the name and a project is one part.
  assert.ok(tabHtml({ ...row, name: 'a.html', label: 'b.html' }).includes('<span class="tab-name">b.html</span>'));
});

test('tabHtml escapes the name and path everywhere they appear', () => {
  const html = tabHtml({ ...row, path: `/w/<a>&"'.html`, name: `<a>&"'.html` });
  const escaped = '&lt;a&gt;&amp;&quot;&#39;.html';
  assert.ok(html.includes(`data-path="/w/${escaped}"`));
  assert.ok(html.includes(`title="/w/${escaped}"`));
  assert.ok(html.includes(`<span class="tab-name">${escaped}</span>`));
  assert.ok(html.includes(`aria-label="Close ${escaped}"`));
  assert.doesNotMatch(html, /<a>/);
});
