// Industrial templates: factories, machines, trains and building sites.
export const templates = [
  {
    name: 'factory-tour',
    title: 'Factory tour',
    project: 'My factory tour',
    blurb: 'A tour of a toy factory, from wood to finished train.',
    site: 'Toybox Works',
    footer: 'Toybox Works. Tours every Friday, hard hats for all.',
    frame: 'bar',
    colors: { accent: '#c1440e', accentText: '#ac3c0c', paper: '#f4f1ec', ink: '#2b2622', soft: '#e6ded3' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Impact, "Arial Black", sans-serif' },
    shows: ['A picture of the factory', 'Numbered steps', 'Warning stripes made with a gradient'],
    layout: 'A rust-red bar on top, then the tour step by step.',
    needs: ['display: flex', 'background: repeating-linear-gradient(45deg, black 0 10px, yellow 10px 20px)'],
    pictures: ['factory.jpg'],
    css: `
.stripes {
  height: 14px;
  background: repeating-linear-gradient(45deg, #222 0 10px, #f4c20d 10px 20px);
  border-radius: 4px;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Toybox Works',
        h1: 'Welcome to the toy factory',
        body: `
<div class="stripes"></div>
<img src="factory.jpg" alt="A red factory with two chimneys" id="factory">
<p class="big">Here we make wooden trains, one piece at a time.</p>`,
      },
      {
        file: 'tour.html',
        menu: 'The tour',
        title: 'The tour',
        h1: 'How a train is made',
        body: `
<ol id="steps">
  <li>The wood is cut into blocks.</li>
  <li>A machine makes the wheels round.</li>
  <li>Painters add bright colors.</li>
  <li>Every train is checked by hand.</li>
</ol>`,
      },
      {
        file: 'safety.html',
        menu: 'Safety',
        title: 'Safety rules',
        h1: 'Safety first',
        body: `
<div class="stripes"></div>
<ul id="rules">
  <li>Wear your hard hat and glasses.</li>
  <li>Stay behind the yellow line.</li>
  <li>Never touch a moving machine.</li>
</ul>`,
      },
    ],
  },
  {
    name: 'robot-workshop',
    title: 'Robot workshop',
    project: 'My robot workshop',
    blurb: 'A workshop that builds robots, with parts and a picture.',
    site: 'Bolt and Gear Robotics',
    footer: 'Bolt and Gear Robotics: beep boop, thank you!',
    frame: 'side',
    colors: { accent: '#00897b', accentText: '#006d62', paper: '#eef2f5', ink: '#1c2630', soft: '#d7e0e8' },
    fonts: { body: '"Courier New", monospace', heading: '"Courier New", monospace' },
    shows: ['A machine-like monospace font', 'A picture of a robot', 'A parts table'],
    layout: 'A steel-gray menu column on the left, the workshop on the right.',
    needs: ['display: flex'],
    pictures: ['robot.jpg'],
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Bolt and Gear Robotics',
        h1: 'We build robots',
        body: `
<img src="robot.jpg" alt="A friendly orange robot" id="robot">
<p class="big">Our robots water plants, sort socks and tell jokes.</p>`,
      },
      {
        file: 'parts.html',
        menu: 'Parts',
        title: 'Robot parts',
        h1: 'Robot parts',
        body: `
<table id="parts">
  <tr><th>Part</th><th>Job</th></tr>
  <tr><td>Motor</td><td>Makes the wheels turn</td></tr>
  <tr><td>Sensor</td><td>Sees what is in front</td></tr>
  <tr><td>Battery</td><td>Gives the power</td></tr>
</table>`,
      },
      {
        file: 'build.html',
        menu: 'Build one',
        title: 'Build a robot',
        h1: 'Build your own',
        body: `
<ol id="build">
  <li>Pick a body: a box is fine.</li>
  <li>Add two motors and wheels.</li>
  <li>Connect the battery last.</li>
</ol>
<p class="note">Ask a grown-up to help with the wires.</p>`,
      },
    ],
  },
  {
    name: 'train-depot',
    title: 'Train depot',
    project: 'My train depot',
    blurb: 'A railway depot with trains, a timetable and jobs.',
    site: 'Northgate Depot',
    footer: 'Northgate Depot. All aboard!',
    frame: 'bar',
    colors: { accent: '#14213d', paper: '#fafafa', ink: '#14213d', soft: '#e5e5e5' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Arial Black", sans-serif' },
    shows: ['A dark top bar', 'A timetable', 'Cards with a colored edge'],
    layout: 'A navy bar on top, then a wide column.',
    needs: ['display: flex'],
    css: `
.card {
  border-top: 6px solid #fca311;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Northgate Depot',
        h1: 'Where trains sleep',
        body: `
<p class="big">At night, forty trains come here to be cleaned and fixed.</p>
<div class="cards">
  <div class="card" id="steam"><h3>Old Steamy</h3><p>Built in 1921.</p></div>
  <div class="card" id="fast"><h3>Silver Arrow</h3><p>Our fastest train.</p></div>
</div>`,
      },
      {
        file: 'timetable.html',
        menu: 'Timetable',
        title: 'Timetable',
        h1: 'Trains today',
        body: `
<table id="trains">
  <tr><th>Time</th><th>Train</th><th>To</th></tr>
  <tr><td>07:10</td><td>Silver Arrow</td><td>Seaport</td></tr>
  <tr><td>09:45</td><td>Hill Line</td><td>Oakridge</td></tr>
</table>`,
      },
      {
        file: 'jobs.html',
        menu: 'Jobs',
        title: 'Depot jobs',
        h1: 'Who works here',
        body: `
<ul id="jobs">
  <li>Drivers drive the trains.</li>
  <li>Fitters fix engines and doors.</li>
  <li>Cleaners make every seat shine.</li>
</ul>`,
      },
    ],
  },
  {
    name: 'recycling',
    title: 'Recycling plant',
    project: 'My recycling plant',
    blurb: 'How bottles and paper get a second life.',
    site: 'Second Life Recycling',
    footer: 'Second Life Recycling. Sort it, then send it!',
    frame: 'poster',
    colors: { accent: '#2d6a4f', paper: '#f1faee', ink: '#1b3022', soft: '#d8f3dc' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['Colored bins made with borders', 'Step cards', 'A centered layout'],
    layout: 'A centered title with round buttons, then bins and steps.',
    css: `
.bin {
  border-bottom: 10px solid var(--accent);
}

.bin.paper {
  border-bottom-color: #1d70b8;
}

.bin.glass {
  border-bottom-color: #f4a261;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Second Life Recycling',
        h1: 'Give rubbish a second life',
        body: `
<div class="cards">
  <div class="card bin" id="plastic"><h3>Plastic</h3><p>Bottles and pots.</p></div>
  <div class="card bin paper" id="paper"><h3>Paper</h3><p>Boxes and newspapers.</p></div>
  <div class="card bin glass" id="glass"><h3>Glass</h3><p>Jars and bottles.</p></div>
</div>`,
      },
      {
        file: 'how.html',
        menu: 'How it works',
        title: 'How it works',
        h1: 'How it works',
        body: `
<ol id="how">
  <li>Trucks bring the bins to the plant.</li>
  <li>Belts and magnets sort everything.</li>
  <li>It is melted or mashed, then made new.</li>
</ol>`,
      },
      {
        file: 'facts.html',
        menu: 'Facts',
        title: 'Facts',
        h1: 'Amazing facts',
        body: `
<p class="note" id="fact-1">One old bottle can become part of a new T-shirt.</p>
<p class="note" id="fact-2">Paper can be recycled about six times.</p>`,
      },
    ],
  },
  {
    name: 'wind-farm',
    title: 'Wind farm',
    project: 'My wind farm',
    blurb: 'A wind farm that makes power, with turning blades.',
    site: 'Breezy Hill Wind Farm',
    footer: 'Breezy Hill Wind Farm. Clean power for 5,000 homes.',
    frame: 'column',
    colors: { accent: '#0077b6', accentText: '#006fa9', paper: '#f5fbff', ink: '#10263a', soft: '#dcefff' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Verdana, sans-serif' },
    shows: ['A spinning blade made with CSS', 'A column page', 'Number cards'],
    layout: 'One column, with a turning wind blade on the home page.',
    needs: ['animation-name: spin', 'transform: rotate(45deg)'],
    css: `
.blade {
  width: 120px;
  height: 120px;
  margin: 20px auto;
  border-radius: 50%;
  background: conic-gradient(var(--accent) 0 20deg, transparent 20deg 120deg, var(--accent) 120deg 140deg, transparent 140deg 240deg, var(--accent) 240deg 260deg, transparent 260deg);
  animation: spin 3s linear infinite;
}

@keyframes spin {
  to {
    transform: rotate(360deg);
  }
}

.number {
  font-size: 2em;
  font-weight: bold;
  color: var(--accent-text);
  margin: 0;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Breezy Hill',
        h1: 'Power from the wind',
        body: `
<div class="blade" id="blade"></div>
<p class="big">When the wind blows, our twelve turbines turn and make electricity.</p>`,
      },
      {
        file: 'numbers.html',
        menu: 'Numbers',
        title: 'Numbers',
        h1: 'Wind farm numbers',
        body: `
<div class="cards">
  <div class="card" id="turbines"><p class="number">12</p><p>turbines</p></div>
  <div class="card" id="height"><p class="number">90 m</p><p>tall</p></div>
  <div class="card" id="homes"><p class="number">5,000</p><p>homes with power</p></div>
</div>`,
      },
      {
        file: 'visit.html',
        menu: 'Visit',
        title: 'Visit',
        h1: 'Visit the hill',
        body: `
<p>Walk the path between the turbines and hear them whoosh.</p>
<p class="note" id="wear">Bring a warm coat: it is always windy!</p>`,
      },
    ],
  },
  {
    name: 'building-site',
    title: 'Building site',
    project: 'My building site',
    blurb: 'A new school being built, week by week.',
    site: 'New School Build',
    footer: 'New School Build. Opening next September.',
    frame: 'bar',
    colors: { accent: '#f4a300', accentText: '#936200', paper: '#fffdf6', ink: '#272014', soft: '#fff0c2' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Impact, "Arial Black", sans-serif' },
    shows: ['A progress bar', 'A machines table', 'A yellow top bar'],
    layout: 'A yellow bar on top, then updates in a wide column.',
    needs: ['display: flex'],
    css: `
.top .site, .menu a {
  color: var(--ink);
}

.menu a[aria-current="page"] {
  background: var(--ink);
  color: var(--accent);
}

progress {
  width: 100%;
  height: 24px;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'New School Build',
        h1: 'Our new school',
        body: `
<p class="big">The walls are up. Next comes the roof!</p>
<label for="done">How much is built:</label>
<progress id="done" max="100" value="60">60%</progress>`,
      },
      {
        file: 'machines.html',
        menu: 'Machines',
        title: 'Machines',
        h1: 'Big machines',
        body: `
<table id="machines">
  <tr><th>Machine</th><th>What it does</th></tr>
  <tr><td>Digger</td><td>Digs the holes</td></tr>
  <tr><td>Crane</td><td>Lifts heavy beams</td></tr>
  <tr><td>Mixer</td><td>Turns and mixes concrete</td></tr>
</table>`,
      },
      {
        file: 'diary.html',
        menu: 'Diary',
        title: 'Build diary',
        h1: 'Week by week',
        body: `
<ul id="weeks">
  <li>Week 1: the ground was made flat.</li>
  <li>Week 6: the floor was poured.</li>
  <li>Week 12: the walls went up.</li>
</ul>`,
      },
    ],
  },
  {
    name: 'shipyard',
    title: 'Shipyard',
    project: 'My shipyard',
    blurb: 'A harbor shipyard with ships, a crane and a quiz.',
    site: 'Harbor Shipyard',
    footer: 'Harbor Shipyard. Ships built by the sea since 1890.',
    frame: 'side',
    colors: { accent: '#1d4e89', paper: '#f3f7fb', ink: '#0f2233', soft: '#d9e6f2' },
    fonts: { body: 'Georgia, serif', heading: '"Arial Black", sans-serif' },
    shows: ['A side menu', 'Wavy water made with a gradient', 'Answers in details boxes'],
    layout: 'A navy menu column, with waves under each page title.',
    needs: ['display: flex', 'background: radial-gradient(circle, red, blue)'],
    css: `
.waves {
  height: 20px;
  background: radial-gradient(circle at 10px -4px, transparent 12px, var(--accent) 13px);
  background-size: 20px 20px;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Harbor Shipyard',
        h1: 'Ships by the sea',
        body: `
<div class="waves" id="waves"></div>
<p class="big">From small fishing boats to giant ferries, we build them here.</p>`,
      },
      {
        file: 'ships.html',
        menu: 'Ships',
        title: 'Our ships',
        h1: 'Our ships',
        body: `
<div class="cards">
  <div class="card" id="ferry"><h3>The Ferry</h3><p>Carries 300 cars.</p></div>
  <div class="card" id="tug"><h3>The Tug</h3><p>Small but very strong.</p></div>
</div>`,
      },
      {
        file: 'quiz.html',
        menu: 'Quiz',
        title: 'Ship quiz',
        h1: 'Ship quiz',
        body: `
<details id="q1"><summary>What is the front of a ship called?</summary><p>The bow.</p></details>
<details id="q2"><summary>What is the back called?</summary><p>The stern.</p></details>`,
      },
    ],
  },
];
