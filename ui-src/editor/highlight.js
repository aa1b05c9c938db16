// Syntax classes: the page's style sheet colours them, so the editor and the
// Help panel's code blocks look the same.
import { tagHighlighter, tags as t, highlightTree } from '@lezer/highlight';
import { htmlLanguage } from '@codemirror/lang-html';
import { cssLanguage } from '@codemirror/lang-css';

export const highlighter = tagHighlighter([
  { tag: [t.tagName, t.angleBracket, t.bracket], class: 'c-tag' },
  { tag: t.attributeName, class: 'c-attr' },
  { tag: [t.attributeValue, t.string], class: 'c-str' },
  { tag: [t.comment, t.documentMeta, t.processingInstruction, t.separator, t.punctuation], class: 'c-dim' },
  { tag: [t.propertyName, t.definitionKeyword], class: 'c-prop' },
  { tag: [t.bool, t.null], class: 'c-bool' },
  { tag: t.regexp, class: 'c-re' },
  { tag: [t.number, t.unit, t.color, t.keyword, t.atom, t.literal, t.constant(t.name), t.function(t.variableName),
    t.function(t.propertyName)], class: 'c-val' },
  { tag: [t.className, t.labelName, t.constant(t.className), t.modifier], class: 'c-tag' },
  { tag: t.typeName, class: 'c-type' },
  { tag: t.variableName, class: 'c-var' },
  { tag: t.operator, class: 'c-op' },
  { tag: t.heading, class: 'c-head' },
  { tag: t.emphasis, class: 'c-em' },
  { tag: t.link, class: 'c-link' },
  { tag: t.meta, class: 'c-meta' },
  { tag: [t.content, t.name], class: 'c-text' },
]);

const PARSERS = { html: htmlLanguage.parser, css: cssLanguage.parser };

// Runs of {text, cls} for a code block; html and css are coloured, the rest is one plain run.
export function highlightRuns(code, language) {
  const parser = PARSERS[language];
  if (!parser) return [{ text: code, cls: '' }];
  const runs = [];
  let at = 0;
  const push = (to, cls) => {
    if (to <= at) return;
    const last = runs[runs.length - 1];
    if (last && last.cls === cls) last.text += code.slice(at, to);
    else runs.push({ text: code.slice(at, to), cls });
    at = to;
  };
  highlightTree(parser.parse(code), highlighter, (from, to, cls) => {
    push(from, 'c-text');
    push(to, cls);
  });
  push(code.length, 'c-text');
  return runs;
}
