// Effects templates: glows, motion, gradients, shadows and see-through glass.
export const templates = [
  {
    name: 'neon-sign',
    title: 'Neon sign',
    project: 'My neon page',
    blurb: 'Glowing neon words that flicker on a dark wall.',
    site: 'Neon Nights',
    footer: 'Neon Nights: made with text-shadow and keyframes.',
    frame: 'poster',
    colors: { accent: '#ff2bd6', paper: '#0d0221', ink: '#f5f3ff', soft: '#1f0b3f' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['Glowing text with text-shadow', 'A flicker made with keyframes', 'Glowing borders with box-shadow'],
    layout: 'A dark wall with glowing words in the middle.',
    needs: ['text-shadow: 0 0 10px red', 'animation-name: flicker', 'box-shadow: 0 0 10px red'],
    css: `
h1 {
  color: #fff;
  text-shadow: 0 0 6px #fff, 0 0 16px var(--accent), 0 0 32px var(--accent);
  animation: flicker 3s infinite;
}

@keyframes flicker {
  0%, 92%, 100% {
    opacity: 1;
  }
  94% {
    opacity: 0.4;
  }
  96% {
    opacity: 0.9;
  }
}

.menu a {
  box-shadow: 0 0 10px var(--accent);
}

.glow-box {
  border: 3px solid #2de2e6;
  box-shadow: 0 0 14px #2de2e6, inset 0 0 14px #2de2e6;
  border-radius: 14px;
  padding: 16px;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Neon Nights',
        h1: 'OPEN LATE',
        body: `
<p class="big">The sign glows pink, and sometimes it flickers.</p>
<p class="glow-box" id="glow">This box glows blue, inside and out.</p>`,
      },
      {
        file: 'colors.html',
        menu: 'Colors',
        title: 'Neon colors',
        h1: 'Pick a glow',
        body: `
<div class="cards">
  <p class="glow-box" id="blue">Electric blue</p>
  <p class="glow-box" id="pink" style="border-color: #ff2bd6; box-shadow: 0 0 14px #ff2bd6;">Hot pink</p>
</div>`,
      },
      {
        file: 'how.html',
        menu: 'How',
        title: 'How it glows',
        h1: 'How the glow works',
        body: `
<p>A text-shadow with no offset and a big blur looks like light.</p>
<p class="note" id="tip">Stack three shadows, from small to big, for a strong glow.</p>`,
      },
    ],
  },
  {
    name: 'glow-buttons',
    title: 'Glow buttons',
    project: 'My buttons',
    blurb: 'Buttons that grow, glow and press down under the mouse.',
    site: 'Button Lab',
    footer: 'Button Lab: hover over everything!',
    frame: 'bar',
    colors: { accent: '#4361ee', accentText: '#3353ed', paper: '#f7f8ff', ink: '#1b1f3b', soft: '#e1e5ff' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['Hover effects with :hover', 'Smooth changes with transition', 'A pressed look with :active'],
    layout: 'A blue bar on top, then rows of buttons to try.',
    needs: ['display: flex', 'transition: transform 0.2s', 'transform: scale(1.1)'],
    css: `
.button {
  transition: transform 0.2s, box-shadow 0.2s;
  margin: 8px;
}

.button:hover {
  transform: scale(1.1);
  box-shadow: 0 0 16px var(--accent);
}

.button:active {
  transform: scale(0.95);
}

.button.round {
  border-radius: 50%;
  width: 70px;
  height: 70px;
  line-height: 50px;
  text-align: center;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Button Lab',
        h1: 'Hover over me',
        body: `
<p class="big">Move the mouse over a button and watch it change.</p>
<p id="row"><a class="button" href="shapes.html">Grow</a> <a class="button" href="how.html">Glow</a></p>`,
      },
      {
        file: 'shapes.html',
        menu: 'Shapes',
        title: 'Button shapes',
        h1: 'Button shapes',
        body: `
<p id="shapes"><a class="button" href="index.html">Pill</a> <a class="button round" href="index.html">Go</a></p>`,
      },
      {
        file: 'how.html',
        menu: 'How',
        title: 'How it works',
        h1: 'How it works',
        body: `
<ul id="how">
  <li>:hover picks the button under the mouse.</li>
  <li>transition makes the change slow and smooth.</li>
  <li>:active is the moment you press.</li>
</ul>`,
      },
    ],
  },
  {
    name: 'flip-cards',
    title: 'Flip cards',
    project: 'My flip cards',
    blurb: 'Quiz cards that turn over to show the answer.',
    site: 'Flip Quiz',
    footer: 'Flip Quiz: hover a card to turn it over.',
    frame: 'column',
    colors: { accent: '#f3722c', accentText: '#b1450a', paper: '#fffaf5', ink: '#2b1d14', soft: '#ffe3d1' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['3D turns with transform and perspective', 'A hidden back with backface-visibility', 'Cards in a grid'],
    layout: 'One column with a grid of cards that flip.',
    needs: ['perspective: 600px', 'backface-visibility: hidden', 'transform-style: preserve-3d'],
    css: `
.flip {
  perspective: 600px;
  height: 120px;
}

.flip-inner {
  position: relative;
  height: 100%;
  transition: transform 0.6s;
  transform-style: preserve-3d;
}

.flip:hover .flip-inner {
  transform: rotateY(180deg);
}

.side-a, .side-b {
  position: absolute;
  inset: 0;
  backface-visibility: hidden;
  border-radius: 12px;
  padding: 16px;
  margin: 0;
  background: var(--soft);
  transition: opacity 0.3s;
}

.side-b {
  transform: rotateY(180deg);
  background: var(--accent-text);
  color: white;
  opacity: 0;
}

/* The fade shows the right side even where a screen cannot draw in 3D. */
.flip:hover .side-a {
  opacity: 0;
}

.flip:hover .side-b {
  opacity: 1;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Animals',
        title: 'Animal cards',
        h1: 'Animal quiz',
        body: `
<div class="cards">
  <div class="flip" id="legs">
    <div class="flip-inner"><p class="side-a">How many legs has a spider?</p><p class="side-b">Eight.</p></div>
  </div>
  <div class="flip" id="fast">
    <div class="flip-inner"><p class="side-a">The fastest land animal?</p><p class="side-b">The cheetah.</p></div>
  </div>
</div>`,
      },
      {
        file: 'space.html',
        menu: 'Space',
        title: 'Space cards',
        h1: 'Space quiz',
        body: `
<div class="cards">
  <div class="flip" id="hot">
    <div class="flip-inner"><p class="side-a">The hottest planet?</p><p class="side-b">Venus.</p></div>
  </div>
  <div class="flip" id="moons">
    <div class="flip-inner"><p class="side-a">How many moons has Mars?</p><p class="side-b">Two.</p></div>
  </div>
</div>`,
      },
      {
        file: 'make.html',
        menu: 'Make one',
        title: 'Make a card',
        h1: 'Make your own card',
        body: `
<ol id="make">
  <li>Copy a card and change the question.</li>
  <li>Change the answer on the back.</li>
  <li>Hover to test it.</li>
</ol>`,
      },
    ],
  },
  {
    name: 'gradient-sky',
    title: 'Gradient sky',
    project: 'My sky page',
    blurb: 'Skies from sunrise to night, painted with gradients.',
    site: 'Sky Painter',
    footer: 'Sky Painter: no pictures, only gradients.',
    frame: 'bar',
    colors: { accent: '#ff7b54', accentText: '#c42d00', paper: '#fff9f5', ink: '#2d1e2f', soft: '#ffe5d9' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Georgia, serif' },
    shows: ['Linear gradients', 'Radial gradients for a sun', 'Big color panels'],
    layout: 'An orange bar on top, then big panels of sky.',
    needs: ['display: flex', 'background: linear-gradient(red, orange)', 'background: radial-gradient(circle, red, blue)'],
    css: `
.top .site, .menu a {
  color: var(--ink);
}

.menu a[aria-current="page"] {
  background: var(--ink);
  color: var(--accent);
}

.sky {
  height: 160px;
  border-radius: 16px;
  margin: 16px 0;
  padding: 16px;
  color: var(--ink);
  font-weight: bold;
}

.sunrise {
  background: linear-gradient(#ff7b54, #ffd56b);
}

.noon {
  background: radial-gradient(circle at 80% 30%, #fff6a0 0 30px, transparent 32px), linear-gradient(#4aa3ff, #bfe3ff);
}

.night {
  background: linear-gradient(#0b1026, #3a2f6b);
  color: white;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Sunrise',
        title: 'Sunrise',
        h1: 'Sunrise',
        body: `
<div class="sky sunrise" id="sunrise">Good morning!</div>
<p>Two colors, orange and yellow, blend from top to bottom.</p>`,
      },
      {
        file: 'noon.html',
        menu: 'Noon',
        title: 'Noon',
        h1: 'Noon',
        body: `
<div class="sky noon" id="noon">The sun is high.</div>
<p>A small radial gradient paints the sun on top of the blue.</p>`,
      },
      {
        file: 'night.html',
        menu: 'Night',
        title: 'Night',
        h1: 'Night',
        body: `
<div class="sky night" id="night">Sleep well.</div>
<p>Dark blue to purple makes a calm night sky.</p>`,
      },
    ],
  },
  {
    name: 'bouncing-loader',
    title: 'Bouncing loader',
    project: 'My loaders',
    blurb: 'Dots that bounce and rings that spin while you wait.',
    site: 'Loading...',
    footer: 'Loading... made only with CSS.',
    frame: 'poster',
    colors: { accent: '#06d6a0', accentText: '#037a5b', paper: '#f4fffb', ink: '#073b4c', soft: '#d3f8ec' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['Bouncing dots with animation-delay', 'A spinning ring', 'Keyframes that repeat'],
    layout: 'A centered title with the moving parts under it.',
    needs: ['animation-name: bounce', 'animation-delay: 0.2s', 'transform: translateY(-10px)'],
    css: `
.dots span {
  display: inline-block;
  width: 20px;
  height: 20px;
  margin: 6px;
  border-radius: 50%;
  background: var(--accent);
  animation: bounce 0.9s infinite;
}

.dots span:nth-child(2) {
  animation-delay: 0.15s;
}

.dots span:nth-child(3) {
  animation-delay: 0.3s;
}

@keyframes bounce {
  50% {
    transform: translateY(-18px);
  }
}

.ring {
  width: 60px;
  height: 60px;
  margin: 20px auto;
  border: 8px solid var(--soft);
  border-top-color: var(--accent);
  border-radius: 50%;
  animation: turn 1s linear infinite;
}

@keyframes turn {
  to {
    transform: rotate(360deg);
  }
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Dots',
        title: 'Bouncing dots',
        h1: 'Bouncing dots',
        body: `
<p class="dots" id="dots"><span></span><span></span><span></span></p>
<p>Each dot starts a little later, so they bounce like a wave.</p>`,
      },
      {
        file: 'ring.html',
        menu: 'Ring',
        title: 'Spinning ring',
        h1: 'Spinning ring',
        body: `
<div class="ring" id="ring"></div>
<p>One colored edge on a gray ring, turning forever.</p>`,
      },
      {
        file: 'how.html',
        menu: 'How',
        title: 'How it moves',
        h1: 'How it moves',
        body: `
<ul id="how">
  <li>@keyframes says where the dot goes.</li>
  <li>animation says how long and how often.</li>
  <li>animation-delay starts each one later.</li>
</ul>`,
      },
    ],
  },
  {
    name: 'shadow-play',
    title: 'Shadow play',
    project: 'My shadows',
    blurb: 'Soft, hard, long and colored shadows on cards and words.',
    site: 'Shadow Play',
    footer: 'Shadow Play: light from the top left.',
    frame: 'side',
    colors: { accent: '#ef476f', accentText: '#d91342', paper: '#f6f4f8', ink: '#26202b', soft: '#ffffff' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Arial Black", sans-serif' },
    shows: ['Box shadows, soft and hard', 'Text shadows', 'Cards that lift on hover'],
    layout: 'A menu column on the left, shadow cards on the right.',
    needs: ['display: flex', 'box-shadow: 0 4px 10px black', 'text-shadow: 0 0 10px red'],
    css: `
.soft {
  box-shadow: 0 8px 24px rgba(0, 0, 0, 0.15);
}

.hard {
  box-shadow: 6px 6px 0 var(--accent);
}

.lift {
  transition: transform 0.2s, box-shadow 0.2s;
}

.lift:hover {
  transform: translateY(-6px);
  box-shadow: 0 14px 28px rgba(0, 0, 0, 0.2);
}

.long {
  font-size: 2.6em;
  font-weight: bold;
  color: var(--accent-text);
  text-shadow: 3px 3px 0 #ffd166, 6px 6px 0 #06d6a0;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Boxes',
        title: 'Box shadows',
        h1: 'Box shadows',
        body: `
<div class="cards">
  <div class="card soft" id="soft"><h3>Soft</h3><p>A big blur, very light.</p></div>
  <div class="card hard" id="hard"><h3>Hard</h3><p>No blur at all.</p></div>
  <div class="card soft lift" id="lift"><h3>Lift</h3><p>Hover me.</p></div>
</div>`,
      },
      {
        file: 'words.html',
        menu: 'Words',
        title: 'Text shadows',
        h1: 'Text shadows',
        body: `
<p class="long" id="long">POP!</p>
<p>Two shadows of two colors, one behind the other.</p>`,
      },
      {
        file: 'how.html',
        menu: 'How',
        title: 'How shadows work',
        h1: 'The four numbers',
        body: `
<ol id="numbers">
  <li>How far right the shadow goes.</li>
  <li>How far down.</li>
  <li>How blurry it is.</li>
  <li>How much bigger it grows.</li>
</ol>`,
      },
    ],
  },
  {
    name: 'frosted-glass',
    title: 'Frosted glass',
    project: 'My glass page',
    blurb: 'See-through glass cards floating over bright colors.',
    site: 'Frosted',
    footer: 'Frosted: made with backdrop-filter.',
    frame: 'column',
    colors: { accent: '#7b2ff7', accentText: '#5208ca', paper: '#f3efff', ink: '#1e1533', soft: '#ffffff' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['Blurred glass with backdrop-filter', 'See-through colors with rgba', 'Color blobs behind the page'],
    layout: 'One column of glass cards over a colorful background.',
    needs: ['backdrop-filter: blur(10px)', 'background: radial-gradient(circle, red, blue)'],
    css: `
body {
  background: radial-gradient(circle at 20% 20%, #ff9a9e 0 120px, transparent 122px),
    radial-gradient(circle at 80% 60%, #a1c4fd 0 160px, transparent 162px),
    var(--paper);
  background-attachment: fixed;
}

.glass {
  background: rgba(255, 255, 255, 0.35);
  backdrop-filter: blur(10px);
  border: 1px solid rgba(255, 255, 255, 0.6);
  border-radius: 18px;
  padding: 18px;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Frosted',
        h1: 'Frosted glass',
        body: `
<div class="glass" id="glass">
  <p class="big">This card is see-through, but the colors behind it are blurry.</p>
</div>`,
      },
      {
        file: 'cards.html',
        menu: 'Cards',
        title: 'Glass cards',
        h1: 'Glass cards',
        body: `
<div class="cards">
  <div class="glass" id="light"><h3>Light</h3><p>More white, less see-through.</p></div>
  <div class="glass" id="clear" style="background: rgba(255, 255, 255, 0.15);"><h3>Clear</h3><p>Less white, more see-through.</p></div>
</div>`,
      },
      {
        file: 'how.html',
        menu: 'How',
        title: 'How it works',
        h1: 'How the glass works',
        body: `
<ul id="how">
  <li>rgba gives a color that you can see through.</li>
  <li>backdrop-filter blurs what is behind the card.</li>
  <li>A thin light border looks like the glass edge.</li>
</ul>`,
      },
    ],
  },
];
