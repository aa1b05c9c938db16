import { html } from '@codemirror/lang-html';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';

export const legacy = false;
// Plain typing: no list-continuation keys, no tag completion, no link magic on paste.
export const support = () => markdown({
  base: markdownLanguage,
  addKeymap: false,
  completeHTMLTags: false,
  pasteURLAsLink: false,
  htmlTagLanguage: html({ matchClosingTags: false, autoCloseTags: false }),
});
