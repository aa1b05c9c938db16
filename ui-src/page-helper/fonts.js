// Look-alike fonts for pages previewed off a Mac: font names that beginners copy
// from Mac examples (Helvetica, Menlo ...) would otherwise fall back to the
// browser's default serif here. Each name keeps its own font when it is installed.
import { dom } from './dom.js';

const LOOK_ALIKES = [
  [['Liberation Sans', 'Arimo', 'DejaVu Sans'], [
    'Helvetica', 'Helvetica Neue', 'Arial', 'Verdana', 'Geneva', 'Lucida Grande', 'Tahoma', 'Trebuchet MS',
    '-apple-system', 'BlinkMacSystemFont', 'SF Pro Text', 'SF Pro Display', 'Avenir', 'Avenir Next', 'Futura',
    'Gill Sans', 'Optima',
  ]],
  [['Liberation Serif', 'Tinos', 'DejaVu Serif'], [
    'Times', 'Times New Roman', 'Georgia', 'Palatino', 'Palatino Linotype', 'Baskerville', 'Hoefler Text', 'Didot',
  ]],
  [['Liberation Mono', 'Cousine', 'DejaVu Sans Mono'], ['Menlo', 'Monaco', 'SF Mono', 'Courier', 'Courier New', 'Andale Mono']],
];

const quoted = (name) => '"' + name + '"';

// One face for upright and one for italic text, each over every weight, so the
// installed font's own bold and italic are used rather than drawn slanted or thickened.
export function lookAlikeCss() {
  let css = '';
  for (const [alikes, names] of LOOK_ALIKES) {
    for (const name of names) {
      const src = [name, ...alikes].map((n) => 'local(' + quoted(n) + ')').join(',');
      for (const style of ['normal', 'italic']) {
        css += '@font-face{font-family:' + quoted(name) + ';src:' + src + ';font-weight:100 900;font-style:' + style + '}';
      }
    }
  }
  return css;
}

// Adds the look-alike style to the page, as one of the helper's own nodes.
export function addLookAlikeFonts() {
  const style = dom.create('style');
  style.setAttribute('data-tv-fonts', '');
  style.textContent = lookAlikeCss();
  (dom.head() ?? dom.root()).appendChild(style);
}
