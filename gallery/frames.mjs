// The style sheets of the gallery templates: each template's own colours and fonts
// at the top, then the rules of its page frame, then the rules only it has.

// Rules every frame shares: text, links, cards, pictures, tables and notes.
const COMMON = `
* {
  box-sizing: border-box;
}

body {
  margin: 0;
  background: var(--paper);
  color: var(--ink);
  font-family: var(--font);
  font-size: 18px;
  line-height: 1.5;
}

h1, h2, h3 {
  font-family: var(--heading-font);
  line-height: 1.2;
}

h1 {
  color: var(--accent-text);
  font-size: 2.4em;
  margin: 0 0 0.4em;
}

a {
  color: var(--accent-text);
}

img {
  max-width: 100%;
  height: auto;
  border-radius: 8px;
}

.big {
  font-size: 1.2em;
}

.cards {
  display: grid;
  grid-template-columns: repeat(auto-fit, minmax(200px, 1fr));
  gap: 16px;
  margin: 20px 0;
}

.card {
  background: var(--soft);
  border-radius: 12px;
  padding: 16px;
}

.card h2, .card h3 {
  margin-top: 0;
}

.note {
  border-left: 6px solid var(--accent);
  background: var(--soft);
  padding: 10px 16px;
}

.button {
  display: inline-block;
  background: var(--accent-text);
  color: var(--paper);
  padding: 10px 18px;
  border-radius: 24px;
  text-decoration: none;
  font-weight: bold;
}

table {
  border-collapse: collapse;
  width: 100%;
}

th, td {
  border-bottom: 2px solid var(--soft);
  padding: 8px;
  text-align: left;
}

footer {
  text-align: center;
  font-size: 0.85em;
  padding: 20px;
  opacity: 0.8;
}
`;

const FRAMES = {
  // A bar across the top with the site name on the left and the menu on the right.
  bar: `
.top {
  display: flex;
  flex-wrap: wrap;
  align-items: center;
  justify-content: space-between;
  gap: 12px;
  background: var(--accent);
  padding: 12px 24px;
}

.site {
  margin: 0;
  color: var(--paper);
  font-family: var(--heading-font);
  font-size: 1.4em;
  font-weight: bold;
}

.menu {
  display: flex;
  gap: 8px;
}

.menu a {
  color: var(--paper);
  text-decoration: none;
  padding: 6px 12px;
  border-radius: 6px;
}

.menu a[aria-current="page"] {
  background: var(--paper);
  color: var(--accent-text);
}

main {
  max-width: 860px;
  margin: 0 auto;
  padding: 28px 24px;
}
`,
  // The menu down the left side, the page beside it.
  side: `
body {
  display: grid;
  grid-template-columns: 220px 1fr;
  grid-template-rows: 1fr auto;
  min-height: 100vh;
}

.top {
  grid-row: span 2;
  background: var(--soft);
  padding: 24px 16px;
  border-right: 4px solid var(--accent);
}

.site {
  margin: 0 0 20px;
  font-family: var(--heading-font);
  font-size: 1.3em;
  font-weight: bold;
  color: var(--accent-text);
}

.menu {
  display: flex;
  flex-direction: column;
  gap: 6px;
}

.menu a {
  color: var(--ink);
  text-decoration: none;
  padding: 8px 12px;
  border-radius: 8px;
}

.menu a[aria-current="page"] {
  background: var(--accent-text);
  color: var(--paper);
}

main {
  padding: 28px 36px;
  max-width: 760px;
}

footer {
  grid-column: 2;
}
`,
  // A big centred title area with round menu buttons under the site name.
  poster: `
.top {
  text-align: center;
  padding: 28px 16px 8px;
}

.site {
  margin: 0 0 14px;
  font-family: var(--heading-font);
  font-size: 1.1em;
  letter-spacing: 0.2em;
  text-transform: uppercase;
}

.menu {
  display: flex;
  flex-wrap: wrap;
  justify-content: center;
  gap: 10px;
}

.menu a {
  border: 3px solid var(--accent);
  color: var(--accent-text);
  text-decoration: none;
  padding: 6px 16px;
  border-radius: 30px;
  font-weight: bold;
}

.menu a[aria-current="page"] {
  background: var(--accent-text);
  color: var(--paper);
}

main {
  max-width: 820px;
  margin: 0 auto;
  padding: 20px 24px;
  text-align: center;
}

main .cards, main table, main ol, main ul {
  text-align: left;
}

h1 {
  font-size: 3em;
}
`,
  // A narrow column like a paper page, the menu as words with a line under the current one.
  column: `
.top {
  max-width: 680px;
  margin: 0 auto;
  padding: 24px 24px 0;
  border-bottom: 2px solid var(--accent);
}

.site {
  margin: 0 0 10px;
  font-family: var(--heading-font);
  font-size: 1.2em;
  font-weight: bold;
}

.menu {
  display: flex;
  gap: 20px;
}

.menu a {
  color: var(--ink);
  text-decoration: none;
  padding-bottom: 8px;
  border-bottom: 4px solid transparent;
}

.menu a[aria-current="page"] {
  border-bottom-color: var(--accent);
  color: var(--accent-text);
}

main {
  max-width: 680px;
  margin: 0 auto;
  padding: 24px;
}
`,
};

export const FRAME_NAMES = Object.keys(FRAMES);

export function styleSheet(t) {
  const c = t.colors;
  const head = `/* ${t.title}: change these colors and fonts, and every page follows.
   --accent colors lines and bars. --accent-text colors words and buttons,
   so keep it easy to read on --paper. */
:root {
  --accent: ${c.accent};
  --accent-text: ${c.accentText ?? c.accent};
  --paper: ${c.paper};
  --ink: ${c.ink};
  --soft: ${c.soft};
  --font: ${t.fonts?.body ?? 'sans-serif'};
  --heading-font: ${t.fonts?.heading ?? 'sans-serif'};
}
`;
  const frame = FRAMES[t.frame];
  if (!frame) throw new Error(t.name + ': no frame called ' + t.frame);
  const own = t.css ? '\n/* Only on this site */\n' + t.css.trim() + '\n' : '';
  return head + COMMON + frame + own;
}
