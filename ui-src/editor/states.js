// Editor states: every part that can change later (indent, typing helpers,
// language, teaching flag) sits in its own compartment, so it can be swapped
// without rebuilding the state or losing its undo history.
import { Compartment, EditorState, Facet, Prec } from '@codemirror/state';
import {
  EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars, keymap,
  lineNumbers, tooltips,
} from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { bracketMatching, indentOnInput, indentUnit, syntaxHighlighting } from '@codemirror/language';
import { closeSearchPanel, search, searchKeymap, searchPanelOpen } from '@codemirror/search';
import { html } from '@codemirror/lang-html';
import { css } from '@codemirror/lang-css';
import { colorPicker } from '@replit/codemirror-css-color-picker';
import { highlighter } from './highlight.js';
import { theme } from './theme.js';
import { helpersFor } from './helpers.js';
import { findMistake, hintHooks, hintsFor, htmlSkip, mistakeOf } from './hints.js';
import { foldingPart, legacyFold } from './fold.js';
import { litLines } from './elements.js';
import { findBar } from './find.js';
import { explanations } from './hover.js';
import { tagPairs } from './pairs.js';
import { languageLoaded, languageModule } from './languages.js';

// Indent width rounded into 2..8 (2 when missing); a tab indent keeps the width as tab size.
export function indentOf(indent) {
  const w = indent?.width;
  const width = typeof w === 'number' && Number.isFinite(w) ? Math.min(8, Math.max(2, Math.round(w))) : 2;
  return { unit: indent?.tabs ? '\t' : ' '.repeat(width), tabSize: width };
}

const indentPart = new Compartment();
const helpersPart = new Compartment();
const measurePart = new Compartment();
const languagePart = new Compartment();
const teachingPart = new Compartment();
const teachingFlag = Facet.define({ combine: (values) => values[0] ?? false });

// Two distinct empty themes: swapping one for the other makes a view measure its lines again.
const measureThemes = [EditorView.theme({}), EditorView.theme({})];

const plainHtml = html({ autoCloseTags: false });
const plainCss = css();

export const isTeaching = (state) => state.facet(teachingFlag);

export function hintActive(state) {
  return mistakeOf(state) != null;
}

// CodeMirror's find keys without the one that selects every match of the
// selection, so that its key stays free for the menu.
const searchKeys = searchKeymap.filter((binding) => binding.key !== 'Mod-Shift-l');

function tooltipRoot() {
  let root = document.getElementById('tooltip-root');
  if (!root) {
    root = document.createElement('div');
    root.id = 'tooltip-root';
    document.body.appendChild(root);
  }
  return root;
}

// The effects that swap a state's measuring theme, forcing a full re-measure.
export function remeasureEffect(state) {
  const next = measurePart.get(state) === measureThemes[0] ? measureThemes[1] : measureThemes[0];
  return measurePart.reconfigure(next);
}

// The state half of an editor instance: options are the createEditor hooks,
// `onCaret` is called when the caret moves or the code gets the focus.
export function stateMaker(options = {}, onCaret = () => {}) {
  let helpersOn = true;
  let shared = null;
  const teachingSets = new Map();

  function sharedPart() {
    if (shared) return shared;
    shared = [
      lineNumbers(),
      highlightActiveLine(),
      highlightActiveLineGutter(),
      highlightSpecialChars(),
      drawSelection(),
      history(),
      indentOnInput(),
      bracketMatching(),
      search({ top: true, literal: true, caseSensitive: false, createPanel: findBar }),
      EditorView.editorAttributes.compute(['selection'], (state) =>
        (state.selection.ranges.some((r) => !r.empty) ? { class: 'has-selection' } : {})),
      Prec.low(keymap.of([{ key: 'Escape', run: (view) => searchPanelOpen(view.state) && closeSearchPanel(view) }])),
      EditorView.lineWrapping,
      syntaxHighlighting(highlighter),
      theme,
      EditorView.contentAttributes.of({
        spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off', 'aria-label': 'Code',
      }),
      typeof document === 'undefined' ? [] : tooltips({ parent: tooltipRoot() }),
      keymap.of([indentWithTab, ...defaultKeymap, ...searchKeys, ...historyKeymap]),
      hintHooks.of(options),
      EditorView.domEventHandlers({ focus: onCaret, keydown: onCaret, mousedown: onCaret }),
      foldingPart,
      EditorView.updateListener.of((update) => {
        options.onUpdate?.(update);
        if (hintActive(update.startState) !== hintActive(update.state)) options.onHintChange?.();
        if ((update.selectionSet || update.focusChanged) && update.view.hasFocus) onCaret();
      }),
    ];
    return shared;
  }

  function teachingSet(language) {
    let set = teachingSets.get(language);
    if (!set) {
      set = language === 'html'
        ? [plainHtml, tagPairs, hintsFor(findMistake, htmlSkip), litLines, explanations(options)]
        : [plainCss, colorPicker, litLines, explanations(options)];
      teachingSets.set(language, set);
    }
    return set;
  }

  function languageExtensions(id, teaching, fileName) {
    if (!languageLoaded(id)) throw new Error(`the language ${id} is not loaded`);
    if (id === 'html' || id === 'css') {
      if (teaching) return teachingSet(id);
      return id === 'html' ? plainHtml : plainCss;
    }
    const mod = languageModule(id);
    if (!mod) return [];
    return [
      mod.support(fileName || ''),
      mod.legacy ? legacyFold : [],
      typeof mod.findMistake === 'function' ? hintsFor(mod.findMistake) : [],
    ];
  }

  return {
    newState(text, language, indent, opts = {}) {
      const teaching = !!opts.teaching;
      const langExt = languageExtensions(language, teaching, opts.fileName);
      const { unit, tabSize } = indentOf(indent);
      return EditorState.create({
        doc: text,
        extensions: [
          indentPart.of([indentUnit.of(unit), EditorState.tabSize.of(tabSize)]),
          helpersPart.of(helpersFor(teaching, helpersOn)),
          measurePart.of(measureThemes[0]),
          languagePart.of(langExt),
          teachingPart.of(teachingFlag.of(teaching)),
          sharedPart(),
        ],
      });
    },

    // Effects that give a state another language; an omitted teaching flag keeps the state's.
    languageEffects(state, id, teaching, fileName) {
      const teach = teaching ?? isTeaching(state);
      return [
        languagePart.reconfigure(languageExtensions(id, teach, fileName)),
        helpersPart.reconfigure(helpersFor(teach, helpersOn)),
        teachingPart.reconfigure(teachingFlag.of(teach)),
      ];
    },

    setHelpersOn(on) {
      helpersOn = !!on;
    },

    helpersEffect(state) {
      return helpersPart.reconfigure(helpersFor(isTeaching(state), helpersOn));
    },
  };
}
