// Own rows for projects with pages and style sheets in subfolders: a style tab
// feeds only the pages whose links name it, and a page of another folder shows
// at its own address, with its own pictures and style.
import { compareWithFresh, withFreshLoads } from './self-test-morph.js';

const bytesOf = (text) => [...new TextEncoder().encode(text)];

const BLUE = 'rgb(0, 0, 255)';
const GREEN = 'rgb(0, 128, 0)';
const RED = 'rgb(255, 0, 0)';

// A saved project: index.html and style.css at the top, blog/ with its own
// style.css, a page and a picture.
async function blogSite(h) {
  const saved = await h.disk(null, [
    ['index.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Home</h1>\n<p><a href="blog/post.html">Post</a></p>\n'],
    ['style.css', `h1 { color: ${BLUE}; }\n`],
  ]);
  const folder = saved.folder;
  h.assert(await h.invoke('test_make_folder', { path: folder + '/blog' }), 'blog/ was not made');
  const files = [
    ['blog/style.css', `h1 { color: ${GREEN}; }\n`],
    ['blog/post.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Post</h1>\n<img src="sun.svg" alt="Sun">\n<p><a href="../index.html">Home</a></p>\n'],
    ['blog/sun.svg', '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="gold"/></svg>\n'],
  ];
  for (const [name, text] of files) {
    h.assert(await h.invoke('test_write_bytes', { path: folder + '/' + name, bytes: bytesOf(text) }), name + ' was not made');
  }
  return folder;
}

// Runs `body(folder, fresh)` on a new blog site with a frame for fresh loads.
const onBlogSite = async (h, body) => {
  const folder = await blogSite(h);
  return withFreshLoads(h, (fresh) => body(folder, fresh));
};

const tabAt = (h, path) => h.S.tabs.find((tab) => tab.path === path);

// The page shown is `name` at its own address, styled by `color`, equal to a fresh load.
// A page shown by a link has no tab: its text is the file's.
async function showsAtItsAddress(h, fresh, folder, name, color) {
  const answer = await h.probe('h1', 'color');
  const path = new URL(answer.url).pathname;
  h.assert(decodeURIComponent(path).endsWith(folder + '/' + name), name + ' shows at ' + answer.url);
  h.eq(answer.value, color, 'the heading colour of ' + name);
  const tab = tabAt(h, folder + '/' + name) ?? { path: folder + '/' + name, text: await h.readDisk(folder + '/' + name) };
  const problem = await compareWithFresh(h, fresh, tab);
  if (problem) throw new Error(name + ': ' + problem);
}

export async function folderTests(h) {
  const { t } = h;

  await t('a subfolder page reached by a link takes its own style sheet, not the top tab of that name', () =>
    onBlogSite(h, async (folder, fresh) => {
      await h.flows.__openList([folder + '/index.html', folder + '/style.css']);
      h.switchTo(folder + '/style.css');
      h.replace(BLUE, RED);
      h.switchTo(folder + '/index.html');
      h.eq((await h.probe('h1', 'color')).value, RED, 'the heading of the top page with its unsaved style');
      await h.clickLink('a[href="blog/post.html"]');
      await showsAtItsAddress(h, fresh, folder, 'blog/post.html', GREEN);
      await h.until(async () => (await h.probe('img')).natural === 40, 'the picture of the post');
    }));

  await t('typing in the top page after a link to a subfolder page shows the top page at its own address', () =>
    onBlogSite(h, async (folder, fresh) => {
      await h.flows.__openList([folder + '/index.html']);
      await h.clickLink('a[href="blog/post.html"]');
      await showsAtItsAddress(h, fresh, folder, 'blog/post.html', GREEN);
      h.typeAfter('<h1>Home', ' page');
      await showsAtItsAddress(h, fresh, folder, 'index.html', BLUE);
      h.eq((await h.probe('h1')).text, 'Home page', 'the heading');
    }));

  await t('blog/style.css typed while the top page is open leaves that page its own style', () =>
    onBlogSite(h, async (folder, fresh) => {
      await h.flows.__openList([folder + '/index.html', folder + '/blog/style.css']);
      const blogStyle = await h.until(() => tabAt(h, folder + '/blog/style.css'), 'the blog style tab');
      h.switchTo(folder + '/index.html');
      await showsAtItsAddress(h, fresh, folder, 'index.html', BLUE);
      h.switchTo(blogStyle.path);
      h.replace(GREEN, RED);
      h.switchTo(folder + '/index.html');
      await showsAtItsAddress(h, fresh, folder, 'index.html', BLUE);
      await h.clickLink('a[href="blog/post.html"]');
      await showsAtItsAddress(h, fresh, folder, 'blog/post.html', RED);
    }));
}
