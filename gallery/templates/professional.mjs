// Professional templates: shops, services and portfolios.
export const templates = [
  {
    name: 'bakery',
    title: 'Bakery',
    project: 'My bakery',
    blurb: 'A bakery with a menu, pictures of cakes and opening hours.',
    site: 'The Golden Crumb',
    footer: 'The Golden Crumb, 4 Mill Lane. Fresh bread every morning.',
    frame: 'bar',
    colors: { accent: '#a0522d', paper: '#fffaf3', ink: '#3b2a1e', soft: '#f6e7d3' },
    fonts: { body: 'Georgia, serif', heading: 'Georgia, serif' },
    shows: ['Three pictures in a row', 'Prices lined up on the right', 'An opening-hours table'],
    layout: 'A brown bar on top, pictures in cards, then a price list.',
    needs: ['display: flex'],
    pictures: ['bakery-cake.jpg', 'bakery-bread.jpg', 'bakery-cupcake.jpg'],
    css: `
.price-list li {
  display: flex;
  justify-content: space-between;
  border-bottom: 1px dotted var(--accent);
  padding: 6px 0;
}

.price-list {
  list-style: none;
  padding: 0;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'The Golden Crumb',
        h1: 'Baked fresh every day',
        body: `
<p class="big">Warm bread, soft cakes and the best cupcakes in town.</p>
<div class="cards">
  <figure class="card" id="cake"><img src="bakery-cake.jpg" alt="A pink layer cake"><figcaption>Party cakes</figcaption></figure>
  <figure class="card" id="bread"><img src="bakery-bread.jpg" alt="A round loaf of bread"><figcaption>Bread</figcaption></figure>
  <figure class="card" id="cupcake"><img src="bakery-cupcake.jpg" alt="A chocolate cake"><figcaption>Chocolate treats</figcaption></figure>
</div>`,
      },
      {
        file: 'menu.html',
        menu: 'Menu',
        title: 'Our menu',
        h1: 'What we bake',
        body: `
<ul class="price-list" id="prices">
  <li><span>Sourdough loaf</span><span>$4</span></li>
  <li><span>Cinnamon roll</span><span>$2</span></li>
  <li><span>Cupcake</span><span>$1.50</span></li>
  <li><span>Birthday cake</span><span>$20</span></li>
</ul>`,
      },
      {
        file: 'visit.html',
        menu: 'Visit us',
        title: 'Visit us',
        h1: 'Come and visit',
        body: `
<table id="hours">
  <tr><th>Day</th><th>Open</th></tr>
  <tr><td>Monday to Friday</td><td>7 am to 6 pm</td></tr>
  <tr><td>Saturday</td><td>8 am to 2 pm</td></tr>
  <tr><td>Sunday</td><td>Closed</td></tr>
</table>
<p class="note">Order a birthday cake two days before.</p>`,
      },
    ],
  },
  {
    name: 'portfolio',
    title: 'Portfolio',
    project: 'My portfolio',
    blurb: 'Show your best work, who you are and how to reach you.',
    site: 'Jo Rivers',
    footer: 'Made by Jo Rivers with HTML and CSS.',
    frame: 'column',
    colors: { accent: '#0b6e69', paper: '#ffffff', ink: '#1f2a2a', soft: '#e2f1ef' },
    fonts: { body: 'Verdana, sans-serif', heading: 'Georgia, serif' },
    shows: ['A calm, narrow column', 'Project cards', 'A contact list'],
    layout: 'One column with a line under the menu.',
    css: `
.tag {
  display: inline-block;
  background: var(--soft);
  color: var(--accent-text);
  padding: 2px 10px;
  border-radius: 10px;
  font-size: 0.8em;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'About',
        title: 'Jo Rivers',
        h1: 'Hi, I am Jo',
        body: `
<p class="big">I make web pages, drawings and small games.</p>
<p id="skills"><span class="tag">HTML</span> <span class="tag">CSS</span> <span class="tag">Drawing</span></p>`,
      },
      {
        file: 'work.html',
        menu: 'Work',
        title: 'My work',
        h1: 'Things I made',
        body: `
<div class="cards">
  <div class="card" id="weather"><h3>Weather page</h3><p>A page that shows the week's weather.</p></div>
  <div class="card" id="quiz"><h3>Animal quiz</h3><p>Ten questions about animals.</p></div>
</div>`,
      },
      {
        file: 'contact.html',
        menu: 'Contact',
        title: 'Contact',
        h1: 'Say hello',
        body: `
<ul id="contact">
  <li>Email: jo@example.com</li>
  <li>Art club: Tuesdays after school</li>
</ul>`,
      },
    ],
  },
  {
    name: 'bike-shop',
    title: 'Bike repair shop',
    project: 'My bike shop',
    blurb: 'A repair shop with services, prices and tips.',
    site: 'Spoke and Chain',
    footer: 'Spoke and Chain: we fix it, you ride it.',
    frame: 'side',
    colors: { accent: '#e63946', accentText: '#cf1a28', paper: '#f8f9fa', ink: '#1d3557', soft: '#e7ecf3' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Arial Black", sans-serif' },
    shows: ['A side menu', 'Service cards', 'A list of tips'],
    layout: 'A menu column on the left and service cards on the right.',
    needs: ['display: flex'],
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Spoke and Chain',
        h1: 'Flat tire? We can help.',
        body: `
<p class="big">We fix bikes of every size, from tiny to tall.</p>
<p id="start"><a class="button" href="services.html">See what we fix</a></p>`,
      },
      {
        file: 'services.html',
        menu: 'Services',
        title: 'Services',
        h1: 'What we fix',
        body: `
<div class="cards">
  <div class="card" id="tire"><h3>Tires</h3><p>New tube in 20 minutes.</p></div>
  <div class="card" id="brakes"><h3>Brakes</h3><p>Safe stops again.</p></div>
  <div class="card" id="chain"><h3>Chains</h3><p>Cleaned and oiled.</p></div>
</div>`,
      },
      {
        file: 'tips.html',
        menu: 'Tips',
        title: 'Bike tips',
        h1: 'Tips for riders',
        body: `
<ol id="tips">
  <li>Squeeze your tires. They should feel hard.</li>
  <li>Check both brakes before you ride.</li>
  <li>Always wear a helmet.</li>
</ol>`,
      },
    ],
  },
  {
    name: 'cafe',
    title: 'Cafe menu',
    project: 'My cafe',
    blurb: 'A cozy cafe with drinks, snacks and a story.',
    site: 'Cozy Cup Cafe',
    footer: 'Cozy Cup Cafe. Free cocoa refill on rainy days.',
    frame: 'poster',
    colors: { accent: '#6f4e37', paper: '#fdf8f2', ink: '#33261b', soft: '#efe3d3' },
    fonts: { body: 'Georgia, serif', heading: '"Brush Script MT", cursive' },
    shows: ['A fancy heading font', 'Menu cards', 'A centered page'],
    layout: 'A centered title with round buttons, then menu cards.',
    pages: [
      {
        file: 'index.html',
        menu: 'Welcome',
        title: 'Cozy Cup Cafe',
        h1: 'Cozy Cup Cafe',
        body: `
<p class="big">Hot cocoa, warm muffins and comfy chairs.</p>
<p class="note" id="today">Today's special: banana bread with honey.</p>`,
      },
      {
        file: 'drinks.html',
        menu: 'Drinks',
        title: 'Drinks',
        h1: 'Drinks',
        body: `
<div class="cards">
  <div class="card" id="cocoa"><h3>Hot cocoa</h3><p>With little marshmallows.</p></div>
  <div class="card" id="juice"><h3>Apple juice</h3><p>Cold and fresh.</p></div>
  <div class="card" id="milk"><h3>Strawberry milk</h3><p>Pink and sweet.</p></div>
</div>`,
      },
      {
        file: 'story.html',
        menu: 'Our story',
        title: 'Our story',
        h1: 'How we started',
        body: `
<p>Grandma Rosa baked muffins for the whole street. Everyone asked for more.</p>
<p id="opened">So in 2015 she opened a little cafe on the corner.</p>`,
      },
    ],
  },
  {
    name: 'tutoring',
    title: 'Homework club',
    project: 'My homework club',
    blurb: 'A club that helps with math, reading and science.',
    site: 'Homework Heroes',
    footer: 'Homework Heroes meets in the library.',
    frame: 'bar',
    colors: { accent: '#2a6fdb', accentText: '#2365ce', paper: '#ffffff', ink: '#1b2533', soft: '#e4eefc' },
    fonts: { body: 'Verdana, sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['A timetable', 'Subject cards', 'A note box'],
    layout: 'A blue bar on top, then a wide column.',
    needs: ['display: flex'],
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Homework Heroes',
        h1: 'Stuck on homework?',
        body: `
<p class="big">Big kids help small kids, every week, for free.</p>
<div class="cards">
  <div class="card" id="math"><h3>Math</h3><p>Times tables and fractions.</p></div>
  <div class="card" id="reading"><h3>Reading</h3><p>Books and spelling.</p></div>
</div>`,
      },
      {
        file: 'times.html',
        menu: 'Times',
        title: 'Club times',
        h1: 'When we meet',
        body: `
<table id="timetable">
  <tr><th>Day</th><th>Subject</th></tr>
  <tr><td>Monday</td><td>Math</td></tr>
  <tr><td>Wednesday</td><td>Reading</td></tr>
  <tr><td>Thursday</td><td>Science</td></tr>
</table>`,
      },
      {
        file: 'helpers.html',
        menu: 'Helpers',
        title: 'Our helpers',
        h1: 'Our helpers',
        body: `
<p>Our helpers are in year 8. They were helped here too!</p>
<p class="note" id="join-us">Want to be a helper? Ask at the library desk.</p>`,
      },
    ],
  },
  {
    name: 'vet-clinic',
    title: 'Vet clinic',
    project: 'My vet clinic',
    blurb: 'An animal doctor with a team page and care tips.',
    site: 'Happy Tails Vet',
    footer: 'Happy Tails Vet. For emergencies, call any time.',
    frame: 'column',
    colors: { accent: '#2e9e6e', accentText: '#237854', paper: '#f7fdfa', ink: '#17322a', soft: '#dff3ea' },
    fonts: { body: '"Trebuchet MS", sans-serif', heading: '"Trebuchet MS", sans-serif' },
    shows: ['A column page', 'Team cards', 'Round corners'],
    layout: 'One column, with the menu underlined.',
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'Happy Tails Vet',
        h1: 'Caring for your pets',
        body: `
<p class="big">Dogs, cats, birds and even snakes: we care for them all.</p>
<p class="note" id="new">New here? Bring your pet's passport.</p>`,
      },
      {
        file: 'team.html',
        menu: 'Our team',
        title: 'Our team',
        h1: 'Meet the team',
        body: `
<div class="cards">
  <div class="card" id="dr-lee"><h3>Dr Lee</h3><p>Loves rabbits.</p></div>
  <div class="card" id="nurse-ben"><h3>Nurse Ben</h3><p>Gentle with shy cats.</p></div>
</div>`,
      },
      {
        file: 'care.html',
        menu: 'Pet care',
        title: 'Pet care',
        h1: 'Pet care tips',
        body: `
<ul id="care">
  <li>Give fresh water every day.</li>
  <li>Brush long fur once a week.</li>
  <li>Play together, every single day.</li>
</ul>`,
      },
    ],
  },
  {
    name: 'book-shop',
    title: 'Book shop',
    project: 'My book shop',
    blurb: 'A little shop with new books, a reading club and events.',
    site: 'The Reading Nook',
    footer: 'The Reading Nook: every book is an adventure.',
    frame: 'side',
    colors: { accent: '#7b2cbf', paper: '#fcfaff', ink: '#241a33', soft: '#efe6fa' },
    fonts: { body: 'Georgia, serif', heading: 'Georgia, serif' },
    shows: ['A side menu', 'Book cards', 'An events table'],
    layout: 'A purple menu column, then the pages beside it.',
    needs: ['display: flex'],
    css: `
.author {
  font-style: italic;
  opacity: 0.8;
}`,
    pages: [
      {
        file: 'index.html',
        menu: 'Home',
        title: 'The Reading Nook',
        h1: 'Find your next book',
        body: `
<div class="cards">
  <div class="card" id="dragon"><h3>The Paper Dragon</h3><p class="author">by A. Stone</p></div>
  <div class="card" id="island"><h3>Island of Clocks</h3><p class="author">by M. Park</p></div>
</div>`,
      },
      {
        file: 'club.html',
        menu: 'Reading club',
        title: 'Reading club',
        h1: 'Reading club',
        body: `
<p>Read one book a month, then talk about it with cake.</p>
<p class="note" id="this-month">This month: The Paper Dragon.</p>`,
      },
      {
        file: 'events.html',
        menu: 'Events',
        title: 'Events',
        h1: 'Coming soon',
        body: `
<table id="events">
  <tr><th>Date</th><th>Event</th></tr>
  <tr><td>March 3</td><td>Story time for small kids</td></tr>
  <tr><td>March 17</td><td>Meet an author</td></tr>
</table>`,
      },
    ],
  },
];
