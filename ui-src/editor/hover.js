// Explanations and picture previews on hover, for the teaching editor.
import { closeHoverTooltips, hoverTooltip } from '@codemirror/view';
import { ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import { parseNamedColor } from '@replit/codemirror-css-color-picker';

export const HOVER_MS = 600;
const TARGET_PARSE_MS = 50;
const PICTURE_EXT = /\.(png|jpe?g|gif|webp|bmp|ico|svg)$/i;
const TAG_PARENTS = new Set(['OpenTag', 'CloseTag', 'SelfClosingTag']);
const STOP_FOR_COLOR = new Set(['Block', 'Styles', 'StyleSheet', 'Attribute']);

// The inside of a quoted text when both quotes match, else null; an unquoted text as it is; both trimmed.
function unquote(text) {
  const first = text[0];
  if (first === '"' || first === "'") {
    if (text.length < 2 || text[text.length - 1] !== first) return null;
    return text.slice(1, -1).trim();
  }
  return text.trim();
}

// The last path segment, without "?" or "#" parts, decoded when it decodes.
export function lastSegment(text) {
  let name = text.slice(text.lastIndexOf('/') + 1).replace(/[?#].*$/s, '');
  try {
    name = decodeURIComponent(name);
  } catch {
    // kept as written
  }
  return name;
}

export function isPictureText(text) {
  if (/^data:/i.test(text)) return /^data:image\//i.test(text);
  const name = lastSegment(text);
  return name !== '' && (!name.includes('.') || PICTURE_EXT.test(name));
}

function inDeclaration(node) {
  for (let n = node.parent; n; n = n.parent) {
    if (n.name === 'Declaration') return true;
    if (STOP_FOR_COLOR.has(n.name)) return false;
  }
  return false;
}

function hasError(node) {
  let found = false;
  node.cursor().iterate((n) => {
    if (n.type.isError) found = true;
    return !found;
  });
  return found;
}

function pictureTarget(state, node) {
  for (let n = node; n; n = n.parent) {
    if (n.name === 'AttributeValue' || n.name === 'UnquotedAttributeValue') {
      const attr = n.parent;
      const name = attr?.getChild('AttributeName');
      if (!name || !/^(src|poster)$/i.test(state.sliceDoc(name.from, name.to))) return null;
      const text = unquote(state.sliceDoc(n.from, n.to));
      return text !== null && isPictureText(text) ? { kind: 'picture', text, from: n.from, to: n.to } : null;
    }
    if (n.name === 'CallLiteral' || n.name === 'CallExpression') {
      const callee = n.getChild('CallTag') ?? n.getChild('Callee');
      if (!callee || state.sliceDoc(callee.from, callee.to).toLowerCase() !== 'url') return null;
      if (!inDeclaration(n) || hasError(n)) return null;
      const open = state.sliceDoc(n.from, n.to).indexOf('(');
      const close = state.sliceDoc(n.to - 1, n.to) === ')' ? n.to - 1 : n.to;
      const text = unquote(state.sliceDoc(n.from + open + 1, close).trim());
      return text !== null && isPictureText(text) ? { kind: 'picture', text, from: n.from, to: n.to } : null;
    }
  }
  return null;
}

// What the pointer rests on: a tag name, a property, a colour name or a picture address, or null.
export function hoverTarget(state, pos, side) {
  const tree = ensureSyntaxTree(state, Math.min(state.doc.length, pos + 1), TARGET_PARSE_MS) ?? syntaxTree(state);
  const node = tree.resolveInner(pos, side);
  const word = (kind) => ({ kind, word: state.sliceDoc(node.from, node.to).toLowerCase(), from: node.from, to: node.to });
  if (node.name === 'TagName' && TAG_PARENTS.has(node.parent?.name)) return word('tag');
  if (node.name === 'PropertyName' && node.parent?.name === 'Declaration') return word('word');
  if (node.name === 'ValueName' && parseNamedColor(state.sliceDoc(node.from, node.to).toLowerCase())
    && inDeclaration(node)) return word('color');
  return pictureTarget(state, node);
}

function el(tag, cls, text) {
  const node = document.createElement(tag);
  if (cls) node.className = cls;
  if (text != null) node.textContent = text;
  return node;
}

function explainCard(row, word, onMore) {
  const dom = el('div', 'explain-tip');
  const head = el('div', 'explain-head');
  if (row.color) {
    const swatch = el('span', 'explain-swatch');
    swatch.style.background = row.color;
    head.appendChild(swatch);
  }
  head.appendChild(el('code', 'explain-code', row.code));
  const more = el('button', 'explain-more', 'More in Help');
  more.type = 'button';
  more.addEventListener('mousedown', (event) => event.preventDefault());
  more.addEventListener('click', () => onMore(word));
  dom.append(head, el('div', 'explain-means', row.means), more);
  return dom;
}

function missingText(text, unsaved) {
  const name = lastSegment(text);
  return unsaved ? `Save your project first. Then put ${name} in its folder.` : `Trelvik cannot find ${name} in this folder.`;
}

function pictureCard(answer, text, inline, close) {
  const dom = el('div', 'picture-tip');
  if (answer.internet) {
    dom.appendChild(el('p', 'picture-msg', 'This picture is on the internet.'));
    return dom;
  }
  if (!answer.url) {
    dom.appendChild(el('p', 'picture-msg', missingText(text, answer.unsaved)));
    return dom;
  }
  const img = el('img', 'picture-img');
  img.alt = '';
  img.draggable = false;
  img.addEventListener('error', () => {
    if (inline) {
      close();
      return;
    }
    img.replaceWith(el('p', 'picture-msg', missingText(text, answer.unsaved)));
  });
  img.src = answer.url;
  dom.appendChild(img);
  return dom;
}

// The look-up rows are asked for once while the answer keeps succeeding; a failure is forgotten.
function rowsKeeper(lookup) {
  let promise = null;
  return () => {
    if (!promise) {
      promise = Promise.resolve().then(() => lookup()).catch((error) => {
        promise = null;
        throw error;
      });
    }
    return promise;
  };
}

const MAPS = { tag: 'tags', word: 'words', color: 'colors' };

export function explanations(options = {}) {
  const rows = options.lookup ? rowsKeeper(options.lookup) : null;
  return hoverTooltip(async (view, pos, side) => {
    const target = hoverTarget(view.state, pos, side);
    if (!target) return null;
    if (target.kind !== 'picture') {
      if (!rows) return null;
      let maps;
      try {
        maps = await rows();
      } catch {
        return null;
      }
      const row = maps?.[MAPS[target.kind]]?.get?.(target.word);
      if (!row) return null;
      return {
        pos: target.from,
        end: target.to,
        above: true,
        create(v) {
          const onMore = (word) => {
            closeTips(v);
            options.onHelpWord?.(word);
          };
          return { dom: explainCard(row, target.word, onMore) };
        },
      };
    }
    const { text } = target;
    const inline = /^data:/i.test(text);
    let answer;
    if (inline) answer = { url: text, inline: true };
    else if (/^https?:/i.test(text)) answer = { internet: true };
    else {
      try {
        answer = await options.pictureFor?.(view, text);
      } catch {
        return null;
      }
    }
    if (!answer || !(answer.internet || answer.url || answer.unsaved)) return null;
    return {
      pos: target.from,
      end: target.to,
      above: true,
      create(v) {
        return { dom: pictureCard(answer, text, inline, () => closeTips(v)) };
      },
    };
  }, { hoverTime: HOVER_MS, hideOnChange: true });
}

function closeTips(view) {
  view.dispatch({ effects: closeHoverTooltips });
}
