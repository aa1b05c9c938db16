// Where a Help example goes when the learner adds it with the cursor still at
// the very start: head things before </head>, the rest before </body>, CSS at
// the end. Null means at the cursor.
import { asciiLower } from '../shell/state.js';

const lineStart = (text, at) => text.lastIndexOf('\n', at - 1) + 1;

function indentAt(text, at) {
  const start = lineStart(text, at);
  return /^[ \t]*/.exec(text.slice(start))[0];
}

function block(example, indent) {
  return (
    example
      .split('\n')
      .filter((line) => line !== '')
      .map((line) => indent + line)
      .join('\n') + '\n'
  );
}

const HEAD_EXAMPLE = /^\s*<(title|meta|link|style|base)\b/i;

// doc: the whole text; selection: {from, to}. Gives {at, text} or null.
export function placeForBlock(doc, selection, example, lang) {
  if (selection.from !== 0 || selection.to !== 0 || doc.trim() === '') return null;
  if (lang === 'css') {
    const gap = doc.endsWith('\n\n') ? '' : doc.endsWith('\n') ? '\n' : '\n\n';
    return { at: doc.length, text: gap + block(example, '') };
  }
  if (!/^\s*<(!doctype|html)/i.test(doc)) return null;
  const head = HEAD_EXAMPLE.test(example);
  // Tags are ASCII: a fold that keeps the length keeps the offsets right.
  const lower = asciiLower(doc);
  const end = head ? lower.indexOf('</head>') : lower.lastIndexOf('</body>');
  if (end >= 0) {
    const at = lineStart(doc, end);
    return { at, text: block(example, indentAt(doc, end) + '  ') };
  }
  const html = head ? /<html[\s>]/i.exec(doc) : null;
  if (html) {
    const next = doc.indexOf('\n', html.index);
    const at = next < 0 ? doc.length : next + 1;
    const prefix = next < 0 ? '\n' : '';
    return { at, text: prefix + block(example, indentAt(doc, html.index) + '  ') };
  }
  return null;
}
