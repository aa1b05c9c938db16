// Creative templates: art, writing, music, film and crafts.
export const templates = [
  {
    name: 'art-gallery',
    title: 'Art gallery',
    project: 'My art gallery',
    blurb: 'Frame your drawings on a wall and tell their stories.',
    site: 'The Little Gallery',
    footer: 'The Little Gallery. Every artist is welcome.',
    frame: 'poster',
    colors: { accent: '#b23a48', paper: '#fbf8f3', ink: '#2c2420', soft: '#efe6da' },
    fonts: { body: 'Georgia, serif', heading: 'Georgia, serif' },
    shows: ['Frames made with borders and shadows', 'A picture wall in a grid', 'Centered text'],
    layout: 'A centered title, then framed art in a grid.',
    needs: ['box-shadow: 0 4px 10px black'],
    css: `
.frame {
  border: 12px solid #6b4f3a;
  box-shadow: 0 6px 14px rgba(0, 0, 0, 0.3);
  background: white;
  padding: 30px 10px;
  font-size: 2.4em;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'The Little Gallery',
        h1: 'Art on the wall',
        body: `
<div class="cards">
  <div class="frame" id="sun-art">&#9728;</div>
  <div class="frame" id="moon-art">&#9790;</div>
  <div class="frame" id="star-art">&#9733;</div>
</div>`,
      },
      {
        file: 'artists.html',
        menu: 'Artists',
        title: 'Artists',
        h1: 'Our artists',
        body: `
<p>Lily paints the sea. Omar draws robots. Zoe makes paper birds.</p>
<p class="note" id="show-yours">Want your art here? Bring it on Monday.</p>`,
      },
      {
        file: 'stories.html',
        menu: 'Stories',
        title: 'Stories',
        h1: 'The stories behind the art',
        body: `
<div class="cards">
  <div class="card" id="sun-story"><h3>The sun</h3><p>Drawn on the hottest day of the year.</p></div>
  <div class="card" id="moon-story"><h3>The moon</h3><p>Painted at a sleepover.</p></div>
</div>`,
      },
    ],
  },
  {
    name: 'poem-book',
    title: 'Poem book',
    project: 'My poems',
    blurb: 'A quiet book of poems, one poem on each page.',
    site: 'Small Words',
    footer: 'Small Words: poems by a young poet.',
    frame: 'column',
    colors: { accent: '#5a4fcf', paper: '#fdfcf7', ink: '#2b2a33', soft: '#ecebf7' },
    fonts: { body: 'Georgia, serif', heading: 'Georgia, serif' },
    shows: ['Lines kept as written with white-space', 'A book-like column', 'Italic notes'],
    layout: 'One narrow column like the page of a book.',
    needs: ['white-space: pre-line'],
    css: `
.poem {
  white-space: pre-line;
  font-size: 1.2em;
  line-height: 1.8;
}

.poet-note {
  font-style: italic;
  opacity: 0.75;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Rain',
        title: 'Rain',
        h1: 'Rain',
        body: `
<p class="poem" id="rain">Tap, tap on the window,
the clouds are playing drums.
I wait inside with cocoa
until the rainbow comes.</p>`,
      },
      {
        file: 'cat.html',
        menu: 'My cat',
        title: 'My cat',
        h1: 'My cat',
        body: `
<p class="poem" id="cat">She sleeps on my homework,
she sits on my chair,
she purrs like a motor,
and leaves lots of hair.</p>`,
      },
      {
        file: 'about.html',
        menu: 'About',
        title: 'About the poet',
        h1: 'About me',
        body: `
<p>I write poems about small things: rain, cats and shoes.</p>
<p class="poet-note" id="favorite">My favorite word is "wobble".</p>`,
      },
    ],
  },
  {
    name: 'band',
    title: 'School band',
    project: 'My band',
    blurb: 'A band with songs, members and concert dates.',
    site: 'The Loud Lemons',
    footer: 'The Loud Lemons. Turn it up!',
    frame: 'bar',
    colors: { accent: '#f9c80e', paper: '#1b1b1f', ink: '#f4f4f4', soft: '#2c2c33' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Impact, "Arial Black", sans-serif' },
    shows: ['Light text on a dark page', 'A song list', 'Concert dates in a table'],
    layout: 'A lemon-yellow bar on a dark page.',
    needs: ['display: flex'],
    css: `
.top .site, .menu a {
  color: var(--paper);
}

.menu a[aria-current="page"] {
  background: var(--paper);
  color: var(--accent-text);
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'The Loud Lemons',
        h1: 'We are the Loud Lemons',
        body: `
<p class="big">Four friends, two guitars, one drum and a lot of noise.</p>
<p id="listen"><a class="button" href="songs.html">Hear our songs</a></p>`,
      },
      {
        file: 'songs.html',
        menu: 'Songs',
        title: 'Songs',
        h1: 'Our songs',
        body: `
<ol id="songs">
  <li>Sour but Sweet</li>
  <li>Homework Blues</li>
  <li>Lemonade Summer</li>
</ol>`,
      },
      {
        file: 'concerts.html',
        menu: 'Concerts',
        title: 'Concerts',
        h1: 'Come and listen',
        body: `
<table id="concerts">
  <tr><th>Date</th><th>Place</th></tr>
  <tr><td>April 12</td><td>School hall</td></tr>
  <tr><td>May 30</td><td>Town fair</td></tr>
</table>`,
      },
    ],
  },
  {
    name: 'photo-diary',
    title: 'Photo diary',
    project: 'My photo diary',
    blurb: 'A trip diary with two pictures and a page for each day.',
    site: 'My Mountain Trip',
    footer: 'Pictures and words from my summer trip.',
    frame: 'column',
    colors: { accent: '#e76f51', accentText: '#bb3a1a', paper: '#fffaf5', ink: '#2a2522', soft: '#fbe6dc' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Georgia, serif' },
    shows: ['Pictures with captions', 'A diary column', 'Rounded picture corners'],
    layout: 'One column with a picture at the top of each day.',
    pictures: ['diary-hills.jpg', 'diary-evening.jpg'],
    css: `
figcaption {
  font-style: italic;
  text-align: center;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Day 1',
        title: 'Day 1',
        h1: 'Day 1: we arrive',
        body: `
<figure id="morning">
  <img src="diary-hills.jpg" alt="Green hills beside a lake">
  <figcaption>The view from our tent.</figcaption>
</figure>
<p>We drove for five hours. The lake was very cold!</p>`,
      },
      {
        file: 'day-2.html',
        menu: 'Day 2',
        title: 'Day 2',
        h1: 'Day 2: the big walk',
        body: `
<figure id="evening">
  <img src="diary-evening.jpg" alt="The hills in the orange evening light">
  <figcaption>The sky went orange at the end of the day.</figcaption>
</figure>
<p>We walked up the hill and saw three deer.</p>`,
      },
      {
        file: 'day-3.html',
        menu: 'Day 3',
        title: 'Day 3',
        h1: 'Day 3: going home',
        body: `
<p>We packed the tent and said goodbye to the lake.</p>
<p class="note" id="best-bit">Best bit: swimming with my brother.</p>`,
      },
    ],
  },
  {
    name: 'film-club',
    title: 'Film club',
    project: 'My film club',
    blurb: 'A film club with a program, reviews and snacks.',
    site: 'Popcorn Club',
    footer: 'Popcorn Club. Films every Friday after school.',
    frame: 'side',
    colors: { accent: '#e63946', accentText: '#eb5d68', paper: '#101418', ink: '#f1faee', soft: '#1e252d' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Arial Black", sans-serif' },
    shows: ['A dark cinema look', 'A side menu', 'Ticket-shaped cards'],
    layout: 'A dark page with a red menu column.',
    needs: ['display: flex'],
    css: `
.ticket {
  border: 2px dashed var(--accent);
  border-radius: 10px;
  padding: 12px;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Popcorn Club',
        h1: 'Lights off, film on',
        body: `
<p class="big">Every Friday we watch a film and share popcorn.</p>
<p class="ticket" id="next">Next film: The Flying Sandwich.</p>`,
      },
      {
        file: 'program.html',
        menu: 'Program',
        title: 'Program',
        h1: 'This month',
        body: `
<div class="cards">
  <div class="card ticket" id="week-1"><h3>Week 1</h3><p>The Flying Sandwich</p></div>
  <div class="card ticket" id="week-2"><h3>Week 2</h3><p>Robots at Sea</p></div>
</div>`,
      },
      {
        file: 'snacks.html',
        menu: 'Snacks',
        title: 'Snacks',
        h1: 'Snack table',
        body: `
<ul id="snacks">
  <li>Popcorn, salty or sweet</li>
  <li>Apple slices</li>
  <li>Water and juice</li>
</ul>`,
      },
    ],
  },
  {
    name: 'craft-corner',
    title: 'Craft corner',
    project: 'My craft corner',
    blurb: 'Things to make from paper, string and boxes.',
    site: 'Craft Corner',
    footer: 'Craft Corner: save your boxes!',
    frame: 'poster',
    colors: { accent: '#ff6b35', accentText: '#c13400', paper: '#fffbf2', ink: '#2e2a24', soft: '#fde6cf' },
    fonts: { body: '"Trebuchet MS", sans-serif', heading: '"Comic Sans MS", cursive' },
    shows: ['Tilted cards made with transform', 'Step lists', 'Round menu buttons'],
    layout: 'A centered title, then craft cards at a slant.',
    needs: ['transform: rotate(-2deg)'],
    css: `
.card:nth-child(odd) {
  transform: rotate(-2deg);
}

.card:nth-child(even) {
  transform: rotate(2deg);
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Craft Corner',
        h1: 'Time to make things!',
        body: `
<div class="cards">
  <div class="card" id="boat"><h3>Paper boat</h3><p>Floats in the bath.</p></div>
  <div class="card" id="owl"><h3>Box owl</h3><p>From a cereal box.</p></div>
  <div class="card" id="bracelet"><h3>String bracelet</h3><p>Three colors.</p></div>
</div>`,
      },
      {
        file: 'paper-boat.html',
        menu: 'Paper boat',
        title: 'Paper boat',
        h1: 'Make a paper boat',
        body: `
<ol id="boat-steps">
  <li>Fold a sheet in half.</li>
  <li>Fold the corners down to make a hat.</li>
  <li>Open it and press it flat into a boat.</li>
</ol>`,
      },
      {
        file: 'tools.html',
        menu: 'Tools',
        title: 'Tools',
        h1: 'What you need',
        body: `
<ul id="tools">
  <li>Scissors with round ends</li>
  <li>Glue stick</li>
  <li>Colored pens</li>
</ul>`,
      },
    ],
  },
  {
    name: 'fashion-sketchbook',
    title: 'Fashion sketchbook',
    project: 'My fashion sketchbook',
    blurb: 'Outfit ideas with color swatches and a lookbook.',
    site: 'Stitch and Style',
    footer: 'Stitch and Style: design your own clothes.',
    frame: 'column',
    colors: { accent: '#c2185b', paper: '#fff7fa', ink: '#2e1a24', soft: '#fbe1ec' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Georgia, serif' },
    shows: ['Color swatches made with boxes', 'A lookbook grid', 'A thin elegant column'],
    layout: 'One column with swatches in a row.',
    css: `
.swatches {
  display: flex;
  gap: 10px;
}

.swatch {
  width: 60px;
  height: 60px;
  border-radius: 50%;
  border: 3px solid white;
  box-shadow: 0 2px 6px rgba(0, 0, 0, 0.2);
}`,
    needs: ['display: flex'],
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Stitch and Style',
        h1: 'My fashion ideas',
        body: `
<p class="big">I draw clothes, then pick the colors.</p>
<div class="swatches" id="colors">
  <div class="swatch" style="background: #c2185b;"></div>
  <div class="swatch" style="background: #ffb74d;"></div>
  <div class="swatch" style="background: #4db6ac;"></div>
</div>`,
      },
      {
        file: 'lookbook.html',
        menu: 'Lookbook',
        title: 'Lookbook',
        h1: 'Lookbook',
        body: `
<div class="cards">
  <div class="card" id="summer"><h3>Summer</h3><p>A yellow dress with pockets.</p></div>
  <div class="card" id="winter"><h3>Winter</h3><p>A teal coat with big buttons.</p></div>
</div>`,
      },
      {
        file: 'fabrics.html',
        menu: 'Fabrics',
        title: 'Fabrics',
        h1: 'Fabrics I like',
        body: `
<ul id="fabrics">
  <li>Cotton: soft and cool</li>
  <li>Wool: warm and cozy</li>
  <li>Denim: strong for jeans</li>
</ul>`,
      },
    ],
  },
];
