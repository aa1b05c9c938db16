// Fun templates: comics, clubs, parties and games.
export const templates = [
  {
    name: 'comic',
    title: 'Comic book',
    project: 'My comic',
    blurb: 'A comic with a story page and a page of heroes.',
    site: 'Captain Comet Comics',
    footer: 'Drawn and written by me. New pages every week!',
    frame: 'poster',
    colors: { accent: '#d62839', accentText: '#c72535', paper: '#fff8e1', ink: '#1d1d2c', soft: '#ffe8a3' },
    fonts: { body: '"Trebuchet MS", sans-serif', heading: 'Impact, "Arial Black", sans-serif' },
    shows: ['Speech bubbles made with border-radius', 'Comic panels in a grid', 'A tilted sound word'],
    layout: 'A big title, round menu buttons, then panels side by side.',
    needs: ['border-radius: 20px'],
    css: `
.panel {
  border: 4px solid var(--ink);
  background: white;
  padding: 14px;
  border-radius: 4px;
}

.bubble {
  background: white;
  border: 3px solid var(--ink);
  border-radius: 20px;
  padding: 10px 14px;
  font-weight: bold;
}

.boom {
  font-family: var(--heading-font);
  font-size: 2em;
  color: var(--accent-text);
  transform: rotate(-6deg);
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Captain Comet',
        h1: 'Captain Comet',
        body: `
<p class="big">Captain Comet flies faster than light and always saves the day.</p>
<p class="bubble" id="hello">Hello, reader! Are you ready for an adventure?</p>
<p><a class="button" href="story.html">Read the story</a></p>`,
      },
      {
        file: 'story.html',
        menu: 'Story',
        title: 'The story',
        h1: 'The Lost Moon',
        body: `
<div class="cards">
  <div class="panel" id="panel-1">
    <p class="bubble">Oh no! Someone took the Moon!</p>
    <p>The city is dark. Nobody can see the way home.</p>
  </div>
  <div class="panel" id="panel-2">
    <p class="boom">WHOOSH!</p>
    <p>Captain Comet zooms up into the night sky.</p>
  </div>
  <div class="panel" id="panel-3">
    <p class="bubble">Found it, behind a big cloud!</p>
    <p>The Moon shines again. Everyone cheers.</p>
  </div>
</div>`,
      },
      {
        file: 'heroes.html',
        menu: 'Heroes',
        title: 'The heroes',
        h1: 'Meet the heroes',
        body: `
<div class="cards">
  <div class="card" id="comet">
    <h2>Captain Comet</h2>
    <p>Super power: flying very, very fast.</p>
  </div>
  <div class="card" id="pixel">
    <h2>Pixel the cat</h2>
    <p>Super power: seeing in the dark.</p>
  </div>
  <div class="card" id="bolt">
    <h2>Bolt</h2>
    <p>Super power: fixing any robot.</p>
  </div>
</div>`,
      },
    ],
  },
  {
    name: 'football-club',
    title: 'Football club',
    project: 'My football club',
    blurb: 'A team site with matches, players and a picture.',
    site: 'Riverside Rovers',
    footer: 'Riverside Rovers: we play every Saturday at ten.',
    frame: 'bar',
    colors: { accent: '#1b7f3b', accentText: '#1a7b39', paper: '#ffffff', ink: '#15251b', soft: '#e3f4e8' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Arial Black", sans-serif' },
    shows: ['A top bar with the menu on the right', 'A table of results', 'Player cards'],
    layout: 'A green bar on top, then one wide column.',
    needs: ['display: flex'],
    pictures: ['football.jpg'],
    css: `
.win {
  color: var(--accent-text);
  font-weight: bold;
}

.shirt {
  font-size: 2em;
  font-weight: bold;
  color: var(--accent-text);
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Riverside Rovers',
        h1: 'Welcome to the Rovers',
        body: `
<img src="football.jpg" alt="A football on green grass" id="ball">
<p class="big">We are a football club for kids who love to play.</p>
<p class="note">New players can come and try, any Saturday.</p>`,
      },
      {
        file: 'matches.html',
        menu: 'Matches',
        title: 'Our matches',
        h1: 'Our matches',
        body: `
<table id="results">
  <tr><th>Day</th><th>Against</th><th>Score</th></tr>
  <tr><td>May 4</td><td>Hill Town</td><td class="win">3 - 1</td></tr>
  <tr><td>May 11</td><td>Lake City</td><td>2 - 2</td></tr>
  <tr><td>May 18</td><td>Oak Park</td><td class="win">1 - 0</td></tr>
</table>`,
      },
      {
        file: 'players.html',
        menu: 'Players',
        title: 'Our players',
        h1: 'Our players',
        body: `
<div class="cards">
  <div class="card" id="sam"><p class="shirt">7</p><h3>Sam</h3><p>Fast on the wing.</p></div>
  <div class="card" id="ana"><p class="shirt">1</p><h3>Ana</h3><p>Our brave keeper.</p></div>
  <div class="card" id="leo"><p class="shirt">9</p><h3>Leo</h3><p>Scored ten goals.</p></div>
</div>`,
      },
    ],
  },
  {
    name: 'pet-show',
    title: 'Pet show',
    project: 'My pet show',
    blurb: 'A show for pets, with prizes and a sign-up list.',
    site: 'Paws and Claws Show',
    footer: 'All pets welcome, big and small.',
    frame: 'poster',
    colors: { accent: '#8a4fff', accentText: '#7630ff', paper: '#fbf7ff', ink: '#2a2238', soft: '#ece2ff' },
    fonts: { body: '"Trebuchet MS", sans-serif', heading: 'Georgia, serif' },
    shows: ['Round menu buttons', 'Cards that fit any screen', 'A numbered list'],
    layout: 'A centered title with buttons, then cards.',
    css: `
.prize {
  font-size: 2.2em;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Pet show',
        h1: 'The Great Pet Show',
        body: `
<p class="big">Bring your dog, cat, rabbit or fish on Sunday in the park.</p>
<p id="when" class="note">Sunday, June 9, from two to five o'clock.</p>`,
      },
      {
        file: 'prizes.html',
        menu: 'Prizes',
        title: 'Prizes',
        h1: 'Prizes to win',
        body: `
<div class="cards">
  <div class="card" id="fluffy"><p class="prize">&#9733;</p><h3>Fluffiest pet</h3></div>
  <div class="card" id="trick"><p class="prize">&#9733;</p><h3>Best trick</h3></div>
  <div class="card" id="smile"><p class="prize">&#9733;</p><h3>Happiest face</h3></div>
</div>`,
      },
      {
        file: 'join.html',
        menu: 'Join',
        title: 'Join the show',
        h1: 'How to join',
        body: `
<ol id="steps">
  <li>Write your name and your pet's name.</li>
  <li>Pick one prize to try for.</li>
  <li>Come ten minutes early on the day.</li>
</ol>`,
      },
    ],
  },
  {
    name: 'birthday-party',
    title: 'Birthday party',
    project: 'My party',
    blurb: 'An invitation with games, food and a way to say yes.',
    site: 'Mia is turning 11!',
    footer: 'Please tell us by Friday if you can come.',
    frame: 'column',
    colors: { accent: '#ff5d8f', accentText: '#c41e5a', paper: '#fff5f8', ink: '#3b1f2b', soft: '#ffe0ea' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Comic Sans MS", cursive' },
    shows: ['A paper-like column', 'A dashed border', 'Emoji-free decorations made with CSS'],
    layout: 'One narrow column with the menu as words.',
    css: `
.ticket {
  border: 3px dashed var(--accent);
  border-radius: 12px;
  padding: 16px;
  text-align: center;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Invite',
        title: 'Party invitation',
        h1: 'You are invited!',
        body: `
<div class="ticket" id="ticket">
  <p class="big">Saturday at 3 o'clock</p>
  <p>12 Maple Street</p>
</div>`,
      },
      {
        file: 'games.html',
        menu: 'Games',
        title: 'Party games',
        h1: 'Games we will play',
        body: `
<ul id="games">
  <li>Musical chairs</li>
  <li>Treasure hunt in the garden</li>
  <li>Pin the tail on the donkey</li>
</ul>`,
      },
      {
        file: 'food.html',
        menu: 'Food',
        title: 'Party food',
        h1: 'Yummy food',
        body: `
<p>There will be pizza, fruit and a big chocolate cake.</p>
<p class="note" id="allergy">Tell us if you cannot eat something.</p>`,
      },
    ],
  },
  {
    name: 'treasure-hunt',
    title: 'Treasure hunt',
    project: 'My treasure hunt',
    blurb: 'A pirate hunt with clues on every page.',
    site: 'The Pirate Map',
    footer: 'X marks the spot. Good luck, pirates!',
    frame: 'side',
    colors: { accent: '#b5651d', accentText: '#925117', paper: '#fdf3dc', ink: '#3a2a14', soft: '#f3dfb3' },
    fonts: { body: 'Georgia, serif', heading: '"Courier New", monospace' },
    shows: ['A menu down the side', 'Clues in boxes', 'A link to a place on another page'],
    layout: 'A menu column on the left, the clues on the right.',
    needs: ['display: flex'],
    css: `
.clue {
  border: 2px solid var(--accent);
  padding: 12px;
  margin: 12px 0;
  background: white;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Start',
        title: 'Treasure hunt',
        h1: 'Ahoy, treasure hunters!',
        body: `
<p class="big">Follow the clues, one page at a time.</p>
<p id="jump"><a href="clues.html#far">Jump to the last clue</a></p>`,
      },
      {
        file: 'clues.html',
        menu: 'Clues',
        title: 'The clues',
        h1: 'The clues',
        body: `
<p class="clue" id="near">Clue 1: Look under the big old tree.</p>
<p class="clue" id="middle">Clue 2: Count ten steps to the gate.</p>
<p class="clue" id="far">Clue 3: The chest is in the flower bed.</p>`,
      },
      {
        file: 'map.html',
        menu: 'Map',
        title: 'The map',
        h1: 'The map',
        body: `
<table id="map">
  <tr><td>Tree</td><td>Gate</td><td>Shed</td></tr>
  <tr><td>Pond</td><td>Path</td><td>Flowers</td></tr>
</table>`,
      },
    ],
  },
  {
    name: 'joke-book',
    title: 'Joke book',
    project: 'My joke book',
    blurb: 'Jokes that hide their answers until you look.',
    site: 'Giggle Town',
    footer: 'Send us your best joke!',
    frame: 'bar',
    colors: { accent: '#ff8c00', accentText: '#9e5700', paper: '#fffaf2', ink: '#2d2416', soft: '#ffe9c7' },
    fonts: { body: '"Trebuchet MS", sans-serif', heading: '"Comic Sans MS", cursive' },
    shows: ['Answers hidden in a details box', 'A top bar menu', 'Cards with jokes'],
    layout: 'An orange bar on top, then joke cards.',
    needs: ['display: flex'],
    css: `
.top .site, .menu a {
  color: var(--ink);
}

.menu a[aria-current="page"] {
  background: var(--ink);
  color: var(--accent);
}

summary {
  cursor: pointer;
  font-weight: bold;
  color: var(--accent-text);
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Joke book',
        h1: 'Ready to laugh?',
        body: `
<p class="big">Read a joke, guess the answer, then click to check.</p>
<details id="first-joke">
  <summary>Why did the cookie go to the doctor?</summary>
  <p>Because it felt crummy.</p>
</details>`,
      },
      {
        file: 'animals.html',
        menu: 'Animals',
        title: 'Animal jokes',
        h1: 'Animal jokes',
        body: `
<div class="cards">
  <details class="card" id="cow"><summary>Where do cows go on Friday night?</summary><p>To the moo-vies.</p></details>
  <details class="card" id="fish"><summary>What do you call a fish with no eyes?</summary><p>A fsh.</p></details>
</div>`,
      },
      {
        file: 'school.html',
        menu: 'School',
        title: 'School jokes',
        h1: 'School jokes',
        body: `
<div class="cards">
  <details class="card" id="math"><summary>Why was the math book sad?</summary><p>It had too many problems.</p></details>
  <details class="card" id="pencil"><summary>Why did the pencil win?</summary><p>It had the best point.</p></details>
</div>`,
      },
    ],
  },
  {
    name: 'game-reviews',
    title: 'Game reviews',
    project: 'My game reviews',
    blurb: 'Star ratings for board games and video games.',
    site: 'Game Night Reviews',
    footer: 'Reviews by kids, for kids.',
    frame: 'side',
    colors: { accent: '#3d5afe', accentText: '#304ffe', paper: '#f5f7ff', ink: '#1a1f3a', soft: '#e0e6ff' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['Star ratings', 'A side menu', 'Cards in a grid'],
    layout: 'A side menu on the left, review cards on the right.',
    needs: ['display: flex'],
    css: `
.stars {
  color: #b07600;
  font-size: 1.4em;
  letter-spacing: 4px;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Game reviews',
        h1: 'What should we play?',
        body: `
<p class="big">We play every game three times before we give it stars.</p>
<p class="note" id="best">Game of the month: Castle Builders.</p>`,
      },
      {
        file: 'board.html',
        menu: 'Board games',
        title: 'Board games',
        h1: 'Board games',
        body: `
<div class="cards">
  <div class="card" id="castle"><h3>Castle Builders</h3><p class="stars">&#9733;&#9733;&#9733;&#9733;&#9733;</p></div>
  <div class="card" id="train"><h3>Train Race</h3><p class="stars">&#9733;&#9733;&#9733;&#9733;</p></div>
</div>`,
      },
      {
        file: 'video.html',
        menu: 'Video games',
        title: 'Video games',
        h1: 'Video games',
        body: `
<div class="cards">
  <div class="card" id="space"><h3>Space Garden</h3><p class="stars">&#9733;&#9733;&#9733;&#9733;</p></div>
  <div class="card" id="kart"><h3>Snail Kart</h3><p class="stars">&#9733;&#9733;&#9733;</p></div>
</div>`,
      },
    ],
  },
];
