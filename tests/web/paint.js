// The menu's first paint against the same links as plain HTML, in Chromium over http with the
// cache off, and how often a view of the menu fetches its description. Run by build/bench/bench_paint.
// The third page writes the same links from a small script that it loads after the description
// script, as the menu page loads the player: what any menu drawn by a script pays before its own work.
// A page's links count as painted at the end of the first frame drawn once one of them is laid out
// (Chromium makes no paint entry for the menu page), measured the same way on both pages.
//   node paint.js <site folder with flashmenu.htm, plain.htm and scripted.htm> [views]
'use strict';
const lib = require('./lib');

const [root, viewsArg] = process.argv.slice(2);
const views = Number(viewsArg) || 15;

function median(list) {
  const s = list.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

(async () => {
  const browser = await lib.launchChromium();
  const server = await lib.serve(root);
  // One view in a fresh context with the cache off: when the page first painted content, and what
  // it asked the server for.
  const view = async (file) => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await page.addInitScript(() => {
      window.tvnrPainted = 0;
      const look = () => {
        const a = document.querySelector('nav a');
        if (!a || !a.getBoundingClientRect().width) return false;
        requestAnimationFrame(() => setTimeout(() => { window.tvnrPainted = performance.now(); }, 0));
        return true;
      };
      const watch = new MutationObserver(() => { if (look()) watch.disconnect(); });
      watch.observe(document, { childList: true, subtree: true });
    });
    const before = server.requests.length;
    await page.goto(server.url(file));
    if (file === 'flashmenu.htm' && !await lib.menuFrame(page)) throw new Error('the menu was not drawn');
    const painted = await lib.waitFor(() => page.evaluate(() => window.tvnrPainted));
    const asked = server.requests.slice(before);
    await context.close();
    return { painted, asked };
  };
  const menu = [], plain = [], scripted = [], fetches = [];
  await view('flashmenu.htm');
  await view('plain.htm');
  await view('scripted.htm');
  for (let i = 0; i < views; ++i) {
    const m = await view('flashmenu.htm');
    menu.push(m.painted);
    fetches.push(m.asked.filter((p) => /\/flashmenu\.xml(\.js)?$/.test(p)));
    plain.push((await view('plain.htm')).painted);
    scripted.push((await view('scripted.htm')).painted);
  }
  await browser.close();
  await server.close();
  const perView = fetches.map((f) => f.length);
  console.log('links painted, median of ' + views + ' views each, Chromium over http, cache off:');
  console.log('menu page (flashmenu.htm) ' + median(menu).toFixed(1) + ' ms, the same links as plain HTML ' +
              median(plain).toFixed(1) + ' ms, ratio ' + (median(menu) / median(plain)).toFixed(2));
  console.log('the same links written by a small script after the description script ' +
              median(scripted).toFixed(1) + ' ms, ratio ' + (median(scripted) / median(plain)).toFixed(2) +
              ' (the floor of a menu that a script draws)');
  console.log('fetches of the description per view: ' + Math.min(...perView) + '..' + Math.max(...perView) +
              ' (' + [...new Set(fetches.flat())].join(', ') + ')');
})().catch((e) => { console.log(e.stack); process.exit(1); });
