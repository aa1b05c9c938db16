// Science templates: posters, planets, weather, nature and experiments.
export const templates = [
  {
    name: 'science-fair',
    title: 'Science fair poster',
    project: 'My science fair project',
    blurb: 'A fair project with a question, a method and results.',
    site: 'Do Plants Like Music?',
    footer: 'A science fair project by Year 6.',
    frame: 'poster',
    colors: { accent: '#2b9348', accentText: '#23793b', paper: '#f8fff4', ink: '#1a2e1e', soft: '#dff5d8' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['Poster boxes in a grid', 'A bar chart made of boxes', 'A results table'],
    layout: 'A centered poster title, then boxes for each part.',
    css: `
.bar {
  background: var(--accent-text);
  color: var(--paper);
  padding: 4px 8px;
  margin: 6px 0;
  border-radius: 4px;
  text-align: left;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Question',
        title: 'Do plants like music?',
        h1: 'Do plants like music?',
        body: `
<div class="cards">
  <div class="card" id="question"><h2>Question</h2><p>Do plants grow faster with music?</p></div>
  <div class="card" id="guess"><h2>My guess</h2><p>Yes, a little faster.</p></div>
</div>`,
      },
      {
        file: 'method.html',
        menu: 'Method',
        title: 'Method',
        h1: 'What I did',
        body: `
<ol id="method">
  <li>I planted six bean seeds in the same soil.</li>
  <li>Three beans heard music every day. Three did not.</li>
  <li>I measured them every morning for two weeks.</li>
</ol>`,
      },
      {
        file: 'results.html',
        menu: 'Results',
        title: 'Results',
        h1: 'What happened',
        body: `
<p class="bar" style="width: 80%;" id="music">With music: 12 cm</p>
<p class="bar" style="width: 70%;" id="quiet">Without music: 10.5 cm</p>
<p class="note">The beans with music grew a bit taller.</p>`,
      },
    ],
  },
  {
    name: 'solar-system',
    title: 'Solar system',
    project: 'My solar system',
    blurb: 'The planets, one page at a time, with a picture.',
    site: 'Around the Sun',
    footer: 'Around the Sun. Keep looking up!',
    frame: 'side',
    colors: { accent: '#ffb703', paper: '#0b1026', ink: '#e8ecff', soft: '#1b2448' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['A dark space look', 'A picture of a ringed planet', 'A planet table'],
    layout: 'A dark page with a menu column on the left.',
    needs: ['display: flex'],
    pictures: ['planet.jpg'],
    css: `
.menu a[aria-current="page"] {
  color: var(--paper);
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Around the Sun',
        h1: 'Our solar system',
        body: `
<img src="planet.jpg" alt="A purple planet with rings" id="planet">
<p class="big">Eight planets go around the Sun. Earth is number three.</p>`,
      },
      {
        file: 'planets.html',
        menu: 'Planets',
        title: 'The planets',
        h1: 'The planets',
        body: `
<table id="planet-table">
  <tr><th>Planet</th><th>Fun fact</th></tr>
  <tr><td>Mercury</td><td>The closest to the Sun</td></tr>
  <tr><td>Jupiter</td><td>The biggest of all</td></tr>
  <tr><td>Saturn</td><td>Has bright rings</td></tr>
</table>`,
      },
      {
        file: 'moon.html',
        menu: 'The Moon',
        title: 'The Moon',
        h1: 'The Moon',
        body: `
<p>The Moon goes around Earth about once a month.</p>
<p class="note" id="footprints">Footprints on the Moon can stay for millions of years.</p>`,
      },
    ],
  },
  {
    name: 'volcano',
    title: 'Volcano report',
    project: 'My volcano report',
    blurb: 'How volcanoes work, with a glowing lava heading.',
    site: 'Fire Mountain',
    footer: 'A report about volcanoes.',
    frame: 'bar',
    colors: { accent: '#d00000', paper: '#fff8f0', ink: '#2a1410', soft: '#ffe1cc' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Impact, "Arial Black", sans-serif' },
    shows: ['A lava gradient', 'Numbered steps', 'Fact cards'],
    layout: 'A red bar on top, then the report.',
    needs: ['display: flex', 'background: linear-gradient(red, orange)'],
    css: `
.lava {
  height: 40px;
  border-radius: 20px 20px 0 0;
  background: linear-gradient(90deg, #d00000, #ff7b00, #ffd000);
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Fire Mountain',
        h1: 'What is a volcano?',
        body: `
<div class="lava" id="lava"></div>
<p class="big">A volcano is an opening in the ground where hot melted rock comes out.</p>`,
      },
      {
        file: 'how.html',
        menu: 'How it erupts',
        title: 'How it erupts',
        h1: 'How a volcano erupts',
        body: `
<ol id="erupt">
  <li>Deep down, rock melts into magma.</li>
  <li>Magma rises and pushes up.</li>
  <li>It bursts out as lava, ash and gas.</li>
</ol>`,
      },
      {
        file: 'facts.html',
        menu: 'Facts',
        title: 'Volcano facts',
        h1: 'Hot facts',
        body: `
<div class="cards">
  <div class="card" id="hot"><h3>Very hot</h3><p>Lava can be as hot as 1,100 &deg;C.</p></div>
  <div class="card" id="many"><h3>So many</h3><p>There are about 1,350 active volcanoes.</p></div>
</div>`,
      },
    ],
  },
  {
    name: 'weather-station',
    title: 'Weather station',
    project: 'My weather station',
    blurb: 'A school weather station with a week of readings.',
    site: 'Our Weather Station',
    footer: 'Measured every morning by Class 5.',
    frame: 'column',
    colors: { accent: '#0096c7', accentText: '#007197', paper: '#f6fcff', ink: '#102a36', soft: '#d9f1fa' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['A readings table', 'Instrument cards', 'A clean column'],
    layout: 'One column, with a table of the week.',
    pages: [
      {
        file: 'index.html',
        menu: 'This week',
        title: 'This week',
        h1: 'Weather this week',
        body: `
<table id="week">
  <tr><th>Day</th><th>Temperature</th><th>Rain</th></tr>
  <tr><td>Monday</td><td>14 &deg;C</td><td>2 mm</td></tr>
  <tr><td>Tuesday</td><td>17 &deg;C</td><td>0 mm</td></tr>
  <tr><td>Wednesday</td><td>12 &deg;C</td><td>8 mm</td></tr>
</table>`,
      },
      {
        file: 'tools.html',
        menu: 'Our tools',
        title: 'Our tools',
        h1: 'Our tools',
        body: `
<div class="cards">
  <div class="card" id="thermometer"><h3>Thermometer</h3><p>Measures how warm it is.</p></div>
  <div class="card" id="rain-gauge"><h3>Rain gauge</h3><p>Catches the rain to measure it.</p></div>
  <div class="card" id="vane"><h3>Wind vane</h3><p>Points where the wind comes from.</p></div>
</div>`,
      },
      {
        file: 'clouds.html',
        menu: 'Clouds',
        title: 'Clouds',
        h1: 'Name that cloud',
        body: `
<ul id="clouds">
  <li>Cumulus: fluffy, like cotton wool.</li>
  <li>Stratus: a flat gray sheet.</li>
  <li>Cirrus: thin wisps high up.</li>
</ul>`,
      },
    ],
  },
  {
    name: 'bug-hunt',
    title: 'Bug hunt',
    project: 'My bug hunt',
    blurb: 'Minibeasts found in the garden, with a tally.',
    site: 'Garden Bug Hunt',
    footer: 'We put every bug back where we found it.',
    frame: 'bar',
    colors: { accent: '#606c38', paper: '#fefae0', ink: '#283618', soft: '#e9edc9' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Georgia, serif' },
    shows: ['A tally table', 'Bug cards', 'An earthy color scheme'],
    layout: 'An olive bar on top, then bug cards.',
    needs: ['display: flex'],
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Garden Bug Hunt',
        h1: 'What lives in the garden?',
        body: `
<p class="big">We looked under stones, leaves and logs. Here is what we found.</p>
<div class="cards">
  <div class="card" id="ladybird"><h3>Ladybird</h3><p>Red with black spots.</p></div>
  <div class="card" id="snail"><h3>Snail</h3><p>Carries its house.</p></div>
</div>`,
      },
      {
        file: 'tally.html',
        menu: 'Tally',
        title: 'Tally',
        h1: 'How many we found',
        body: `
<table id="tally">
  <tr><th>Bug</th><th>How many</th></tr>
  <tr><td>Ants</td><td>40</td></tr>
  <tr><td>Woodlice</td><td>12</td></tr>
  <tr><td>Worms</td><td>5</td></tr>
</table>`,
      },
      {
        file: 'rules.html',
        menu: 'Bug rules',
        title: 'Bug rules',
        h1: 'Be kind to bugs',
        body: `
<ol id="rules">
  <li>Move slowly and gently.</li>
  <li>Use a soft brush, not your fingers.</li>
  <li>Put every bug back home.</li>
</ol>`,
      },
    ],
  },
  {
    name: 'kitchen-lab',
    title: 'Kitchen lab',
    project: 'My kitchen lab',
    blurb: 'Safe experiments with things from the kitchen.',
    site: 'Kitchen Lab',
    footer: 'Always ask a grown-up before an experiment.',
    frame: 'side',
    colors: { accent: '#7209b7', paper: '#faf7ff', ink: '#231236', soft: '#ebe0fa' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Courier New", monospace' },
    shows: ['Experiment cards', 'A warning note', 'A side menu'],
    layout: 'A purple menu column, then the experiments.',
    needs: ['display: flex'],
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Kitchen Lab',
        h1: 'Science in the kitchen',
        body: `
<p class="big">You do not need a real lab. A kitchen is full of science!</p>
<p class="note" id="safety">Ask a grown-up, and never taste an experiment.</p>`,
      },
      {
        file: 'volcano.html',
        menu: 'Fizzy volcano',
        title: 'Fizzy volcano',
        h1: 'Fizzy volcano',
        body: `
<ol id="fizz">
  <li>Put two spoons of baking soda in a cup.</li>
  <li>Add a drop of food coloring.</li>
  <li>Pour in vinegar and watch it fizz!</li>
</ol>`,
      },
      {
        file: 'rainbow.html',
        menu: 'Rainbow milk',
        title: 'Rainbow milk',
        h1: 'Rainbow milk',
        body: `
<p>Drip food colors onto milk in a plate, then touch it with soapy cotton.</p>
<p class="note" id="why">The soap pushes the fat in the milk, so the colors swirl.</p>`,
      },
    ],
  },
  {
    name: 'ocean',
    title: 'Ocean life',
    project: 'My ocean page',
    blurb: 'Life in the sea from the top to the deep, with a picture.',
    site: 'Under the Waves',
    footer: 'Under the Waves: keep our seas clean.',
    frame: 'poster',
    colors: { accent: '#0077b6', accentText: '#006da7', paper: '#eef9ff', ink: '#03254c', soft: '#caf0f8' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['A picture of a fish', 'Zones from light to dark', 'Centered poster text'],
    layout: 'A centered title, then the sea from top to bottom.',
    pictures: ['fish.jpg'],
    css: `
.zone {
  color: white;
  padding: 14px;
  margin: 0;
}

.sunlit {
  background: #48cae4;
  color: var(--ink);
}

.twilight {
  background: #0077b6;
}

.deep {
  background: #03045e;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Under the Waves',
        h1: 'Under the waves',
        body: `
<img src="fish.jpg" alt="An orange fish under water" id="fish">
<p class="big">The sea covers most of our planet, and it is full of life.</p>`,
      },
      {
        file: 'zones.html',
        menu: 'Zones',
        title: 'Ocean zones',
        h1: 'From top to bottom',
        body: `
<p class="zone sunlit" id="sunlit">Sunlit zone: dolphins and turtles.</p>
<p class="zone twilight" id="twilight">Twilight zone: squid and jellyfish.</p>
<p class="zone deep" id="deep">Midnight zone: fish that make their own light.</p>`,
      },
      {
        file: 'help.html',
        menu: 'Help the sea',
        title: 'Help the sea',
        h1: 'How to help',
        body: `
<ul id="help">
  <li>Take your rubbish home from the beach.</li>
  <li>Use a bottle you can fill again.</li>
  <li>Learn about the sea and tell your friends.</li>
</ul>`,
      },
    ],
  },
];
