// Markup as text for innerHTML: escaping, icons and one tab of the tab strip.

export function escapeHtml(value) {
  return String(value)
    .replaceAll('&', '&amp;')
    .replaceAll('<', '&lt;')
    .replaceAll('>', '&gt;')
    .replaceAll('"', '&quot;')
    .replaceAll("'", '&#39;');
}

// id, cls and color are the program's own words, never the learner's: not escaped.
export function icon(id, cls, color) {
  const classes = cls ? `icon ${cls}` : 'icon';
  const style = color ? ` style="color:var(--${color})"` : '';
  return `<svg class="${classes}"${style} aria-hidden="true"><use href="#i-${id}"></use></svg>`;
}

// A page outline with a folded corner and the language's short letters in it.
export function lettersIcon(letters, color) {
  const size = letters.length <= 2 ? 7 : letters.length === 3 ? 6 : 5;
  return (
    `<svg class="icon s24 tab-letters" style="color:var(--${color})" viewBox="0 0 24 24" aria-hidden="true">` +
    '<path d="M5 2.8h9.4l4.8 4.8v13.6H5z" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linejoin="round"/>' +
    `<text x="12.1" y="18.4" font-size="${size}" font-weight="700" text-anchor="middle" fill="currentColor">` +
    `${escapeHtml(letters)}</text></svg>`
  );
}

// A name that another tab has too is followed by its project's name, which
// keeps a part of its own so that a narrow tab still shows which one it is.
function tabNameHtml(row, shown) {
  const lead = `${row.name} (`;
  const label = row.label || '';
  if (!row.name || !label.startsWith(lead) || !label.endsWith(')')) return `<span class="tab-name">${shown}</span>`;
  return (
    `<span class="tab-name"><span class="tab-file">${escapeHtml(row.name)}</span> ` +
    `<span class="tab-project">${escapeHtml(label.slice(row.name.length + 1))}</span></span>`
  );
}

// The mark of a tab whose work is not saved.
export const TAB_DOT_HTML = '<span class="tab-dot" role="img" aria-label="Not saved yet"></span>';

export function tabHtml(row) {
  const shown = escapeHtml(row.label || row.name);
  const path = escapeHtml(row.path);
  const classes = `tab${row.active ? ' active' : ''}${row.dirty ? ' dirty' : ''}`;
  const kind = row.kind ? ` data-kind="${escapeHtml(row.kind)}"` : '';
  const title = row.tooltip ? escapeHtml(row.tooltip) : path;
  const picture = row.letters ? lettersIcon(row.letters, row.kindColor) : icon(row.kindIcon, 's24', row.kindColor);
  const dot = row.dirty ? TAB_DOT_HTML : '';
  return (
    `<div class="${classes}" data-path="${path}"${kind} title="${title}">` +
    `<button class="tab-main" type="button">${picture}${tabNameHtml(row, shown)}</button>` +
    dot +
    `<button class="tab-close" type="button" aria-label="Close ${shown}">${icon('x-bold', 's14')}</button>` +
    '</div>'
  );
}
