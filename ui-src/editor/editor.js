// The code editor: one state per tab, one view per shown tab, one visible at a
// time. Languages other than html and css load on first need.
import { Annotation, EditorSelection, Transaction } from '@codemirror/state';
import { EditorView, closeHoverTooltips, hasHoverTooltips, runScopeHandlers } from '@codemirror/view';
import { redo, selectAll, toggleComment, undo } from '@codemirror/commands';
import { ensureSyntaxTree } from '@codemirror/language';
import { closeCompletion } from '@codemirror/autocomplete';
import { findNext, findPrevious, openSearchPanel } from '@codemirror/search';
import { highlightRuns } from './highlight.js';
import { helpersFor } from './helpers.js';
import { findMistake, unfinishedTagAt } from './hints.js';
import { foldHere, tidy, tidyChanges, unfoldEverything, unfoldHere } from './fold.js';
import { countMatches, countText } from './find.js';
import { codePath, cssRuleAt, insidePath, selectRange } from './crumbs.js';
import { alignPage, codeElements, elementAt, selectTagName, setLit } from './elements.js';
import { languageLoaded, loadLanguages } from './languages.js';
import { hintActive, remeasureEffect, stateMaker } from './states.js';

export {
  Transaction, EditorView, ensureSyntaxTree, undo, redo, runScopeHandlers,
  findMistake, unfinishedTagAt, highlightRuns, helpersFor,
  foldHere, unfoldHere, unfoldEverything, tidy, tidyChanges, countMatches, countText,
  insidePath, codePath, selectRange, cssRuleAt,
  codeElements, elementAt, alignPage, setLit, selectTagName,
};

// Marks the text edits that a change of a file's name made.
export const renameEdit = Annotation.define();

const CARET_STILL_MS = 5000;

export function createEditor(host, options = {}) {
  let current = null;
  let caretTimer = 0;

  // The caret stops blinking (style sheet) while the host has "caret-still".
  const caretMoved = () => {
    host.classList.remove('caret-still');
    clearTimeout(caretTimer);
    caretTimer = setTimeout(() => host.classList.add('caret-still'), CARET_STILL_MS);
  };
  const states = stateMaker(options, caretMoved);
  const { newState } = states;

  // Reconfigures a tab through its view when it has one, else its state.
  function reconfigure(tab, effects) {
    if (tab.view) {
      tab.view.dispatch({ effects });
      tab.state = tab.view.state;
    } else {
      tab.state = tab.state.update({ effects }).state;
    }
  }

  function makeView(state, tab, hidden) {
    const box = document.createElement('div');
    box.className = 'editor-box';
    box.hidden = hidden;
    host.appendChild(box);
    const view = new EditorView({ state, parent: box });
    if (tab) view.trelvikTab = tab;
    view.trelvikBox = box;
    return view;
  }

  function bringUp(view) {
    if (view === current) return;
    view.trelvikBox.hidden = false;
    if (current) {
      // Cards live outside the view's box: a hidden view's card would float over the next tab.
      if (hasHoverTooltips(current.state)) current.dispatch({ effects: closeHoverTooltips });
      current.trelvikBox.hidden = true;
    }
    current = view;
  }

  const blank = makeView(newState('', 'html', null, { teaching: true }), null, false);
  current = blank;
  // A hidden box is only clipped away (style sheet), so the Tab key could still
  // reach it: the focus goes to the shown view instead, never into another file.
  // Leaving the shown view (Escape, then Tab or Shift+Tab) it goes on past the
  // code the way it was going, or it could never get out.
  host.addEventListener('focusin', (e) => {
    const box = e.target instanceof Element && e.target.closest('.editor-box[hidden]');
    if (!box) return;
    const from = e.relatedTarget;
    if (from instanceof Node && current.dom.contains(from) && options.focusPast) {
      options.focusPast(host, Boolean(box.compareDocumentPosition(from) & Node.DOCUMENT_POSITION_FOLLOWING));
    } else {
      current.focus();
    }
  });

  return {
    get view() {
      return current;
    },
    newState,
    loadLanguages,
    languageLoaded,
    setLanguage(tab, id, opts = {}) {
      const state = tab.view ? tab.view.state : tab.state;
      reconfigure(tab, states.languageEffects(state, id, opts.teaching, opts.fileName ?? tab.name ?? ''));
      tab.language = id;
    },
    show(tab) {
      if (!tab.view) {
        tab.view = makeView(tab.state, tab, true);
      } else if (tab.view.state !== tab.state) {
        const { scrollTop, scrollLeft } = tab.view.scrollDOM;
        tab.view.setState(tab.state);
        tab.view.scrollDOM.scrollTop = scrollTop;
        tab.view.scrollDOM.scrollLeft = scrollLeft;
      }
      bringUp(tab.view);
    },
    showBlank() {
      bringUp(blank);
    },
    // The editor takes in a change of focus 10 ms after it happens; a switch takes
    // it in at once, so the focused look is drawn in the switch's own frame and no
    // later frame draws the code again.
    settleFocus(views) {
      for (const view of views) {
        if (!view?.dom.isConnected || view.hasFocus === view.dom.classList.contains('cm-focused')) continue;
        try {
          view.update([]);
        } catch {
          // In the middle of the view's own update: its timer takes the focus in.
        }
      }
    },
    drop(tab) {
      const view = tab.view;
      if (!view) return;
      if (view === current) bringUp(blank);
      view.destroy();
      view.trelvikBox.remove();
      tab.view = null;
    },
    setTypingHelpers(on, tabs) {
      states.setHelpersOn(on);
      for (const tab of tabs) {
        // A completion still on its way would come back to a view without its
        // state once the helpers are gone: it is called off first.
        if (!on && tab.view) closeCompletion(tab.view);
        const state = tab.view ? tab.view.state : tab.state;
        if (state) reconfigure(tab, states.helpersEffect(state));
      }
    },
    remeasure(tabs) {
      const views = [blank, ...tabs.map((tab) => tab.view).filter(Boolean)];
      for (const view of views) {
        view.dispatch({ effects: remeasureEffect(view.state) });
        view.requestMeasure();
      }
    },
    setText(state, text) {
      return state.update({ changes: { from: 0, to: state.doc.length, insert: text } }).state;
    },
    hintActive,
  };
}

const isTextField = (el) => el?.tagName === 'TEXTAREA'
  || (el?.tagName === 'INPUT' && /^(text|search|url|email|tel|password|number|)$/i.test(el.type ?? ''));

export function runEdit(view, what) {
  if (typeof document !== 'undefined' && isTextField(document.activeElement)) {
    document.execCommand(what === 'select-all' ? 'selectAll' : what);
    return;
  }
  if (!view.hasFocus) return;
  const command = { undo, redo, 'select-all': selectAll }[what];
  command?.(view);
}

export function runFind(view, what) {
  if (what === 'find-next') {
    findNext(view);
    return;
  }
  if (what === 'find-prev') {
    findPrevious(view);
    return;
  }
  openSearchPanel(view);
  const field = (name) => view.dom.querySelector(`.cm-panels input[name="${name}"]`);
  const search = field('search');
  search?.focus();
  search?.select();
  if (what === 'replace') field('replace')?.focus();
}

// Line comments where the language has them, else one block comment around the whole lines.
export function commentLine(view) {
  toggleComment(view);
}

const WORD = /[A-Za-z0-9-]/;

export function wordAtCursor(state) {
  const sel = state.selection.main;
  if (!sel.empty) {
    const text = state.sliceDoc(sel.from, sel.to);
    return /^[A-Za-z0-9-]+$/.test(text) ? text.toLowerCase() : '';
  }
  const line = state.doc.lineAt(sel.head);
  let a = sel.head - line.from;
  let b = a;
  while (a > 0 && WORD.test(line.text[a - 1])) a--;
  while (b < line.text.length && WORD.test(line.text[b])) b++;
  return line.text.slice(a, b).toLowerCase();
}

// Pastes a block at the cursor, its later lines indented like the cursor's line.
export function insertBlock(view, text) {
  const { state } = view;
  const sel = state.selection.main;
  const indent = /^[ \t]*/.exec(state.doc.lineAt(sel.head).text)[0];
  const insert = text.split('\n').map((line, i) => (i === 0 || line === '' ? line : indent + line)).join('\n');
  view.dispatch({
    changes: { from: sel.from, to: sel.to, insert },
    selection: EditorSelection.cursor(sel.from + insert.length),
    scrollIntoView: true,
    userEvent: 'input.paste',
  });
  view.focus();
}

// A change that puts the text on its own line after line n (counted from 1).
export function insertLineChange(state, n, text) {
  if (n + 1 <= state.doc.lines) return { from: state.doc.line(n + 1).from, insert: `${text}\n` };
  return { from: state.doc.length, insert: `\n${text}` };
}
