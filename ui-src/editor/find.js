// Counting matches for the Find bar.
import { SearchQuery } from '@codemirror/search';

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

export { SearchQuery };
