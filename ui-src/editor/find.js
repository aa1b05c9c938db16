// The Find bar at the top of the editor, on CodeMirror's find service, with its counted result.
import { runScopeHandlers } from '@codemirror/view';
import {
  SearchQuery, closeSearchPanel, findNext, findPrevious, getSearchQuery, replaceAll, replaceNext, setSearchQuery,
} from '@codemirror/search';

export const MATCH_CAP = 999;

export function countMatches(state, query) {
  const result = { total: 0, at: 0, capped: false };
  if (!query?.valid) return result;
  const main = state.selection.main;
  const cursor = query.getCursor(state);
  for (let next = cursor.next(); !next.done; next = cursor.next()) {
    if (result.total === MATCH_CAP) {
      result.capped = true;
      break;
    }
    result.total++;
    if (next.value.from === main.from && next.value.to === main.to) result.at = result.total;
  }
  return result;
}

export function countText(count, hasSearch) {
  if (!hasSearch) return '';
  if (count.capped) return `${MATCH_CAP}+ found`;
  if (!count.total) return 'Not found';
  if (count.at) return `${count.at} of ${count.total}`;
  return count.total === 1 ? '1 found' : `${count.total} found`;
}

// Both texts taken literally and without regard to letter case.
export const literalQuery = (search, replace) =>
  new SearchQuery({ search, replace, literal: true, caseSensitive: false, regexp: false });

function field(name, label) {
  const input = document.createElement('input');
  input.type = 'text';
  input.className = 'find-field';
  input.name = name;
  input.placeholder = label;
  input.setAttribute('aria-label', label);
  input.spellcheck = false;
  for (const [key, value] of [['autocomplete', 'off'], ['autocorrect', 'off'], ['autocapitalize', 'off']]) {
    input.setAttribute(key, value);
  }
  if (name === 'search') input.setAttribute('main-field', 'true');
  return input;
}

function button(name, text) {
  const el = document.createElement('button');
  el.type = 'button';
  el.className = 'btn btn-secondary find-btn';
  el.name = name;
  el.textContent = text;
  return el;
}

function row(...children) {
  const el = document.createElement('div');
  el.className = 'find-row';
  el.append(...children);
  return el;
}

// The bar itself, made when the find service opens it.
export function findBar(view) {
  let query = getSearchQuery(view.state);
  const search = field('search', 'Find a word');
  const replace = field('replace', 'Change it to');
  search.value = query.search;
  replace.value = query.replace;
  const count = document.createElement('span');
  count.className = 'find-count';
  count.setAttribute('aria-live', 'polite');
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'find-close';
  close.name = 'close';
  close.setAttribute('aria-label', 'Close the Find bar');
  close.title = 'Close (Esc)';
  close.textContent = '\u00D7';
  const dom = document.createElement('div');
  dom.className = 'tv-find';
  dom.setAttribute('role', 'search');
  dom.setAttribute('aria-label', 'Find and change');
  dom.append(
    row(search, button('prev', 'Back'), button('next', 'Next'), count, close),
    row(replace, button('replace', 'Change'), button('replaceAll', 'Change all')),
  );

  function recount() {
    const has = query.search !== '';
    const result = countMatches(view.state, query);
    count.textContent = countText(result, has);
    count.classList.toggle('none', has && result.total === 0);
  }

  function commit() {
    const next = literalQuery(search.value, replace.value);
    if (!next.eq(query)) {
      query = next;
      view.dispatch({ effects: setSearchQuery.of(next) });
    }
  }

  const COMMANDS = { prev: findPrevious, next: findNext, replace: replaceNext, replaceAll, close: closeSearchPanel };
  dom.addEventListener('click', (event) => {
    const name = event.target.closest?.('button')?.name;
    if (!name || !COMMANDS[name]) return;
    commit();
    COMMANDS[name](view);
  });
  dom.addEventListener('input', commit);
  dom.addEventListener('keydown', (event) => {
    if (runScopeHandlers(view, event, 'search-panel')) {
      event.preventDefault();
      return;
    }
    if (event.key !== 'Enter' || event.isComposing) return;
    if (event.target === search) {
      event.preventDefault();
      commit();
      (event.shiftKey ? findPrevious : findNext)(view);
    } else if (event.target === replace) {
      event.preventDefault();
      commit();
      replaceNext(view);
    }
  });

  return {
    dom,
    top: true,
    mount() {
      search.select();
      recount();
    },
    update(update) {
      let changed = false;
      for (const tr of update.transactions) {
        for (const effect of tr.effects) {
          if (!effect.is(setSearchQuery)) continue;
          changed = true;
          if (!effect.value.eq(query)) {
            query = effect.value;
            search.value = query.search;
            replace.value = query.replace;
          }
        }
      }
      if (changed || update.docChanged || update.selectionSet) recount();
    },
  };
}

export { SearchQuery };
