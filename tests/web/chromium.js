// Published sites in Chromium over its DevTools protocol, served from the loopback address.
//   node chromium.js <sites folder> visitors   touch road, sizes on phones and tablets, zoom, RTL captions and pages, long captions
//   node chromium.js <sites folder> frameset   a long sub-menu in the frameset, wide lists in a frame at the right
//   node chromium.js <sites folder> strangers  a description a stranger wrote
'use strict';
const lib = require('./lib');
const { check, fail, waitFor, menuFrame } = lib;

const [root, group] = process.argv.slice(2);

const DEVICES = [
  { name: 'phone 360x640', viewport: { width: 360, height: 640 } },
  { name: 'phone 640x360', viewport: { width: 640, height: 360 } },
  { name: 'tablet 768x1024', viewport: { width: 768, height: 1024 } },
  { name: 'tablet 1024x768', viewport: { width: 1024, height: 768 } },
];

function centre(b) { return { x: b.x + b.width / 2, y: b.y + b.height / 2 }; }

// Whether the entry with the caption shows within five seconds.
function shown(frame, caption) {
  return waitFor(() => frame.evaluate((c) => window.tvnrMeasure.isShown(c), caption), 5000);
}

// How a document scrolls sideways ('' when it does not); a frame that may not scroll does not.
function scrollsSideways(f) {
  return f.evaluate(() => {
    const d = document.scrollingElement || document.documentElement, fe = window.frameElement;
    const fixed = fe && /^no$/i.test(fe.getAttribute('scrolling') || '');
    return !fixed && d.scrollWidth > d.clientWidth + 1 ? d.scrollWidth + ' > ' + d.clientWidth : '';
  });
}

// Where an entry of the menu frame is on the page, scrolled into view first (a bar may scroll
// within itself), once it stays put from one drawn frame to the next (an opened list may make the
// menu frame grow and the menu be drawn anew).
async function entryPoint(frame, caption) {
  let last = null;
  for (let round = 0; round < 40; ++round) {
    const handle = await frame.evaluateHandle((c) => {
      const e = window.tvnrMeasure.entry(c);
      if (e) e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      return e;
    }, caption);
    const el = handle.asElement();
    const b = el && await el.boundingBox();
    if (!b || !b.width) return null;
    if (last && ['x', 'y', 'width', 'height'].every((k) => Math.abs(last[k] - b[k]) < 0.5)) return centre(b);
    last = b;
    await frame.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }
  return last && centre(last);
}

async function frameOffset(frame) {
  const el = await frame.frameElement().catch(() => null);
  const b = el && await el.boundingBox();
  return b ? { x: b.x, y: b.y } : { x: 0, y: 0 };
}

const TOUCH = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Opens the site in a context of its own and hands its page, menu frame and the paths the page
// asked for to fn; what breaks on the way is a finding of where (told by broke).
async function visit(browser, server, site, options, where, fn, broke = (e) => 'broke off: ' + e.message.split('\n')[0]) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const asked = [];
  page.on('request', (r) => asked.push(decodeURIComponent(new URL(r.url()).pathname)));
  try {
    await page.goto(server.url(site.page));
    const frame = await menuFrame(page);
    if (check(frame, where, 'the menu is not drawn')) return await fn(page, frame, asked);
  } catch (e) {
    fail(where, broke(e));
  } finally {
    await context.close();
  }
  return null;
}

// A visitor's taps: a parent linking into its own window opens its list and the page stays; a tap
// outside closes it; a parent without a link opens and closes; a sub-entry follows its link; a tap
// on an open parent follows the parent's link.
async function tapRoad(browser, server, site, device) {
  const where = site.name + ' on the ' + device.name;
  const dir = '/' + site.name + '/';
  let page, requests;
  const asked = (file) => requests.includes(dir + file);
  const tap = async (frame, caption) => {
    const p = await entryPoint(frame, caption);
    if (!p) throw new Error('"' + caption + '" is not on the page');
    await page.touchscreen.tap(p.x, p.y);
  };
  const hidden = (frame, caption) => waitFor(() => frame.evaluate((c) => !window.tvnrMeasure.isShown(c), caption), 5000);
  // In a frameset the menu frame grows for an open list a moment later, and the list moves under
  // (or beside) its button: what lies where is known once it has.
  const settled = (frame, caption) => waitFor(() => frame.evaluate(([c, horizontal]) => {
    const m = window.tvnrMeasure, b = m.box(m.entry(c)), l = m.box(m.listOf(m.entry(c)));
    return (horizontal ? l.top >= b.bottom - 0.5 : l.left >= b.right - 0.5) &&
      l.bottom <= document.documentElement.clientHeight + 0.5 && l.right <= document.documentElement.clientWidth + 0.5;
  }, [caption, site.horizontal]), 3000);
  await visit(browser, server, site, { viewport: device.viewport, ...TOUCH }, where, async (p, frame, r) => {
    page = p;
    requests = r;
    await frame.evaluate(() => { window.tvnrStays = true; });
    // Each step needs the one before; the first that fails ends the road.
    await tap(frame, 'Products');
    if (!check(await shown(frame, 'Product 1'), where, 'a tap on "Products" (linked, _self) does not show its sub-menu')
        || !check(await frame.evaluate(() => window.tvnrStays === true), where, 'a tap on "Products" left the page')) return;
    await settled(frame, 'Products');
    const outside = await frame.evaluate(() => window.tvnrMeasure.outsidePoint());
    const off = await frameOffset(frame);
    if (!check(outside, where, 'no room outside the menu to tap')) return;
    await page.touchscreen.tap(off.x + outside.x, off.y + outside.y);
    if (!check(await hidden(frame, 'Product 1'), where, 'a tap outside the menu does not close the open sub-menu')) return;
    await tap(frame, 'About');
    if (!check(await shown(frame, 'Team'), where, 'a tap on "About" (no link) does not show its sub-menu')) return;
    await tap(frame, 'About');
    if (!check(await hidden(frame, 'Team'), where, 'a second tap on "About" (no link) does not close its sub-menu')) return;
    if (!check(!asked('products.htm'), where, 'a first tap on "Products" followed its link')) return;
    await tap(frame, 'Products');
    if (!check(await shown(frame, 'Product 2'), where, 'a second visit of "Products" does not show its sub-menu')) return;
    await settled(frame, 'Products');
    await tap(frame, 'Product 2');
    if (!check(await waitFor(() => asked('product-2.htm'), 5000), where, 'a tap on the sub-entry "Product 2" goes nowhere')) return;
    // That page (not found) is shown before the site is opened again.
    await waitFor(() => page.frames().some((f) => f.url().endsWith('/product-2.htm')), 5000);
    await page.waitForLoadState();
    await page.goto(server.url(site.page));
    frame = await menuFrame(page);
    await tap(frame, 'Products');
    if (!check(await shown(frame, 'Product 1'), where, 'after a reload a tap on "Products" does not show its sub-menu')) return;
    await tap(frame, 'Products');
    check(await waitFor(() => asked('products.htm'), 5000), where, 'a tap on the open "Products" does not follow its link');
  }, (e) => (/navigation|detached/.test(e.message) ? 'a tap on the road left the page where the menu was (' + e.message.split('\n')[0] + ')'
    : 'the road broke off: ' + e.message.split('\n')[0]));
}

// Every main button and sub-entry at least 24x24 CSS px, captions at least 12 px, nothing scrolls
// sideways, every document a viewport line.
async function sizes(browser, server, site, device) {
  const where = site.name + ' on the ' + device.name;
  await visit(browser, server, site, { viewport: device.viewport, ...TOUCH }, where, async (page, frame) => {
    const small = await frame.evaluate(() => {
      const m = window.tvnrMeasure, out = [];
      const note = (e) => {
        const s = m.size(e);
        if (s.w < 24 - 0.01 || s.h < 24 - 0.01 || s.font < 12 - 0.01)
          out.push('"' + s.caption + '" ' + s.w.toFixed(1) + 'x' + s.h.toFixed(1) + ' caption ' + s.font.toFixed(1) + ' px');
      };
      m.entries().filter((e) => m.shown(e)).forEach(note);
      m.parents().forEach((p) => {
        p.focus();
        m.entriesOf(p).forEach(note);
        p.blur();
      });
      return out;
    });
    check(!small.length, where, small.length + ' entries smaller than 24x24 CSS px or with captions below 12 px, as ' +
          small.slice(0, 2).join(', '));
    for (const f of page.frames()) {
      const name = f === page.mainFrame() ? 'the page' : 'frame ' + (await f.name());
      const scrolls = await scrollsSideways(f);
      check(!scrolls, where, name + ' scrolls sideways (' + scrolls + ')');
      check(await f.evaluate(() => !!document.querySelector('meta[name="viewport"]')), where,
            name + ' (' + f.url().split('/').pop() + ') has no viewport line');
    }
  });
}

// On the 360x640 phone with the page zoomed to 200%, the lists no longer fit where they open: moved
// into the window, they leave the page nothing to scroll sideways.
async function openLists(browser, server, site) {
  const where = site.name + ' on the phone 360x640 at 200%';
  const options = { ...TOUCH, viewport: { width: 180, height: 320 }, deviceScaleFactor: 4 };
  await visit(browser, server, site, options, where, async (page, frame) => {
    for (const [parent, first] of [['Products', 'Product 1'], ['About', 'Team']]) {
      const p = await entryPoint(frame, parent);
      await page.touchscreen.tap(p.x, p.y);
      if (!check(await shown(frame, first), where, 'a tap on "' + parent + '" does not show its sub-menu')) return;
      await frame.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const scrolls = await scrollsSideways(frame);
      check(!scrolls, where, 'with the list of "' + parent + '" open the page scrolls sideways (' + scrolls + ')');
    }
  });
}

// The 640x360 phone zoomed to 300%: the wrapped bar leaves the window no room under it, nor above it
// for a whole entry. The list of "Products" shows an entry whole at least, and the page scrolls to
// the last one, which a tap follows.
async function shortWindow(browser, server, site) {
  const where = site.name + ' on the phone 640x360 at 300%';
  const options = { ...TOUCH, viewport: { width: 213, height: 120 }, deviceScaleFactor: 6 };
  await visit(browser, server, site, options, where, async (page, frame, asked) => {
    const p = await entryPoint(frame, 'Products');
    await page.touchscreen.tap(p.x, p.y);
    if (!check(await shown(frame, 'Product 1'), where,
               'a tap on "Products" does not show its sub-menu')) return;
    const high = await frame.evaluate(() => window.tvnrMeasure.box(window.tvnrMeasure.listOf(window.tvnrMeasure.entry('Products'))).height);
    check(high >= 24, where, 'the open list of "Products" is ' + high.toFixed(1) + ' px high, less than an entry');
    const q = await entryPoint(frame, 'Product 3');
    await page.touchscreen.tap(q.x, q.y);
    check(await waitFor(() => asked.includes('/' + site.name + '/product-3.htm'), 5000), where, 'a tap on "Product 3" goes nowhere');
  });
}

// The smallest caption of the main buttons in device pixels, at a window of 1280x800 CSS px
// zoomed by the factor (zoom shrinks the CSS px of the window and grows the device px of each).
async function captionDevicePx(browser, server, site, zoom) {
  return visit(browser, server, site, { viewport: { width: 1280 / zoom, height: 800 / zoom }, deviceScaleFactor: zoom },
               site.name + ' at ' + zoom * 100 + '%', (page, frame) => frame.evaluate(() => Math.min(...window.tvnrMeasure
                 .entries().filter((e) => window.tvnrMeasure.shown(e))
                 .map((e) => window.tvnrMeasure.captionPx(e) * devicePixelRatio))));
}

// A hybrid laptop: a tap opens "Products", the keyboard goes into its list, then the mouse hovers
// "About", whose list shows, each button telling whether its list is open.
async function mixedInput(browser, server, site) {
  const where = site.name + ' by touch, keyboard and mouse';
  await visit(browser, server, site, { viewport: { width: 1280, height: 800 }, hasTouch: true }, where, async (page, frame) => {
    const at = (caption) => entryPoint(frame, caption);
    const state = () => frame.evaluate(() => ['Products', 'About'].map((c) => window.tvnrMeasure.entry(c).getAttribute('aria-expanded')));
    const p = await at('Products');
    await page.touchscreen.tap(p.x, p.y);
    if (!check(await shown(frame, 'Product 1'), where,
               'a tap on "Products" does not show its sub-menu')) return;
    await page.keyboard.press(site.horizontal ? 'ArrowDown' : 'ArrowRight');
    if (!check(await waitFor(() => frame.evaluate(() => document.activeElement.textContent.trim() === 'Product 1'), 5000), where,
               'the arrow key does not go into the sub-menu a tap opened')) return;
    const a = await at('About');
    await page.mouse.move(a.x, a.y, { steps: 3 });
    const alone = await waitFor(() => frame.evaluate(() => window.tvnrMeasure.isShown('Team') && !window.tvnrMeasure.isShown('Product 1')), 3000);
    check(alone, where, 'the mouse on "About" does not show its sub-menu alone (the focus was in the one of "Products")');
    const expanded = await state();
    check(expanded.join() === 'false,true', where, 'aria-expanded of "Products" and "About" are ' + expanded.join(' and '));
  });
}

// At 300% zoom the bar wraps, and the list of "Products" opens under the row below it: the mouse
// goes down to "Product 1" across that row and follows its link. The crossing itself is told to the
// page in one go, as a loaded machine could otherwise make the mouse rest on the row.
async function zoomedMouse(browser, server, site) {
  const where = site.name + ' at 300% by mouse';
  const viewport = { width: Math.round(1280 / 3), height: Math.round(800 / 3) };
  await visit(browser, server, site, { viewport, deviceScaleFactor: 3 }, where, async (page, frame, asked) => {
    const p = await entryPoint(frame, 'Products');
    await page.mouse.move(p.x, p.y, { steps: 2 });
    if (!check(await shown(frame, 'Product 1'), where,
               'hovering "Products" does not show its sub-menu')) return;
    // In a frameset the list opens above the bar until the menu frame has grown for it.
    const under = await waitFor(() => frame.evaluate(() => {
      const m = window.tvnrMeasure;
      return m.box(m.listOf(m.entry('Products'))).top >= m.box(m.entry('About')).bottom - 0.5;
    }), 5000);
    if (!check(under, where, 'the list of "Products" does not settle under the wrapped bar')) return;
    const crossed = await frame.evaluate(() => {
      const m = window.tvnrMeasure, from = m.entry('Products'), row = m.entry('About'), to = m.entry('Product 1');
      const move = (out, over) => {
        out.dispatchEvent(new MouseEvent('mouseout', { bubbles: true, relatedTarget: over }));
        over.dispatchEvent(new MouseEvent('mouseover', { bubbles: true, relatedTarget: out }));
      };
      move(from, row);
      const between = row.getAttribute('aria-expanded') === 'false' && m.isShown('Product 1');
      move(row, to);
      return between;
    });
    if (!check(crossed, where, 'on the way down to "Product 1" the mouse opened "About", the button it crossed')) return;
    const q = await entryPoint(frame, 'Product 1');
    await page.mouse.move(q.x, q.y);
    await page.mouse.down();
    await page.mouse.up();
    check(await waitFor(() => asked.includes('/' + site.name + '/product-1.htm'), 5000), where, 'a click on "Product 1" goes nowhere');
  });
}

// "!" of a Hebrew caption is drawn at its left end, as the direction of its text puts it.
async function rightToLeft(browser, server, site) {
  const where = site.name;
  await visit(browser, server, site, { viewport: { width: 1280, height: 800 } }, where, async (page, frame) => {
    const r = await frame.evaluate(() => window.tvnrMeasure.bangAtLeft('\u05e6\u05d5\u05e8 \u05e7\u05e9\u05e8!'));
    if (check(r.found, where, 'no caption "\u05e6\u05d5\u05e8 \u05e7\u05e9\u05e8!"'))
      check(r.atLeft, where, '"!" of "\u05e6\u05d5\u05e8 \u05e7\u05e9\u05e8!" is drawn at its right end: text ' +
            r.left.toFixed(1) + '..' + r.right.toFixed(1) + ', its letters ' + r.restLeft.toFixed(1) + '..' + r.restRight.toFixed(1));
  });
}

// A list holding a caption wider than a phone's window lies inside the window (and inside the menu
// frame, which grows down for it) with every caption whole.
async function wideList(browser, server, site) {
  const where = site.name + ' on a 360x640 window';
  await visit(browser, server, site, { viewport: { width: 360, height: 640 } }, where, async (page, frame) => {
    await frame.evaluate(() => window.tvnrMeasure.entry('Links').focus());
    const cut = () => frame.evaluate(() => {
      const m = window.tvnrMeasure, w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
      return m.entriesOf(m.entry('Links')).map((e) => {
        const r = m.box(e);
        const whole = r.left >= -0.5 && r.right <= w + 0.5 && r.top >= -0.5 && r.bottom <= h + 0.5 && e.scrollWidth <= e.clientWidth + 1;
        return whole ? '' : '"' + e.textContent.trim().slice(0, 30) + '..." ' + JSON.stringify(r) + ' in ' + w + 'x' + h +
          ', caption ' + e.scrollWidth + ' px in ' + e.clientWidth;
      }).filter((f) => f);
    });
    const faults = await waitFor(async () => ((await cut()).length ? null : []), 5000) || await cut();
    faults.forEach((f) => fail(where, 'cut: ' + f));
  });
}

// In a page of a right-to-left site the lists open towards the left: a main button's list from its
// right edge, a further list at the left of its entry, whose arrow points there; the left arrow key
// goes into that list.
async function rightToLeftPage(browser, server, site) {
  const where = site.name;
  await visit(browser, server, site, { viewport: { width: 1280, height: 800 } }, where, async (page, frame) => {
    await frame.evaluate(() => window.tvnrMeasure.entry('\u65e5\u672c\u8a9e').focus());
    await frame.evaluate(() => window.tvnrMeasure.entry('More').focus());
    const faults = () => frame.evaluate(() => {
      const m = window.tvnrMeasure, out = [];
      const world = m.entry('\u65e5\u672c\u8a9e'), more = m.entry('More'), archive = m.entry('Archive');
      if (!m.shown(archive)) return ['"Archive" is not shown with "More" focused'];
      const b = m.box(world), l = m.box(m.listOf(world)), e = m.box(more), n = m.box(m.listOf(more));
      if (Math.abs(l.right - b.right) > 1) out.push('the list of "\u65e5\u672c\u8a9e" does not start at its right edge: ' + JSON.stringify([b, l]));
      if (n.right > e.left + 1) out.push('the list of "More" opens at its right: ' + JSON.stringify([e, n]));
      const arrow = getComputedStyle(more, '::after').content;
      if (arrow !== '"\u25C2"') out.push('the arrow of "More" is ' + arrow);
      return out;
    });
    (await waitFor(async () => ((await faults()).length ? null : []), 5000) || await faults()).forEach((f) => fail(where, f));
    await page.keyboard.press('ArrowLeft');
    check(await waitFor(() => frame.evaluate(() => document.activeElement === window.tvnrMeasure.entry('Archive')), 5000), where,
          'the left arrow key on "More" does not go into its list');
  });
}

// Runs jobs, a few at a time.
async function pool(jobs, width) {
  const queue = jobs.slice();
  await Promise.all(Array.from({ length: width }, async () => {
    while (queue.length) await queue.shift()();
  }));
}

async function visitors(browser, server) {
  const touch = lib.sites(root, (s) => s.design === 'touch');
  const jobs = [];
  for (const site of touch) {
    for (const device of DEVICES) {
      jobs.push(() => tapRoad(browser, server, site, device));
      jobs.push(() => sizes(browser, server, site, device));
    }
    jobs.push(() => openLists(browser, server, site));
    jobs.push(() => mixedInput(browser, server, site));
    if (site.horizontal) {
      jobs.push(() => zoomedMouse(browser, server, site));
      if (site.kind !== 1) jobs.push(() => shortWindow(browser, server, site));
      jobs.push(async () => {
        const at100 = await captionDevicePx(browser, server, site, 1);
        const at200 = await captionDevicePx(browser, server, site, 2);
        if (check(at100 && at200, site.name, 'the menu is not drawn at 100% or 200% zoom'))
          check(at200 >= 1.8 * at100, site.name, 'at 200% zoom the captions grow only from ' + at100.toFixed(1) +
                ' to ' + at200.toFixed(1) + ' device px');
      });
    }
  }
  for (const site of lib.sites(root, (s) => s.design === 'world')) {
    jobs.push(() => rightToLeft(browser, server, site));
    jobs.push(() => wideList(browser, server, site));
  }
  for (const site of lib.sites(root, (s) => s.design === 'rtl'))
    jobs.push(() => rightToLeftPage(browser, server, site));
  await pool(jobs, 4);
}

// The frameset at 1280x800 with the mouse: the menu frame at rest no taller than the design's
// banner; the 25-entry list, opened by hovering its button, inside the frame under that button,
// every entry reachable, no other main button covered; hovering the next button opens its list. At
// 1024x600 a list opened from the last button's scrolling list shows whole at its left.
async function frameset(browser, server) {
  for (const site of lib.sites(root, (s) => s.design === 'long')) {
    const where = site.name;
    await visit(browser, server, site, { viewport: { width: 1280, height: 800 } }, where, async (page, frame) => {
      const frameBox = await waitFor(async () => {
        const b = await (await frame.frameElement()).boundingBox();
        return b.height <= 150 + 4 ? b : null;
      }, 3000) || await (await frame.frameElement()).boundingBox();
      check(frameBox.height <= 150 + 4, where, 'the menu frame at rest is ' + frameBox.height + ' px high for a 150 px banner');
      const at = async (caption) => {
        const p = await entryPoint(frame, caption);
        await page.mouse.move(p.x, p.y, { steps: 4 });
      };
      await at('Main 4');
      const opened = await shown(frame, 'Entry 4.1');
      if (!check(opened, where, 'hovering "Main 4" does not open its list')) return;
      // The frameset grows the menu frame for the open list a moment after it opens; what counts is
      // where the list stays once the frame has its room.
      await waitFor(() => frame.evaluate(() => {
        const m = window.tvnrMeasure, button = m.entry('Main 4');
        return m.box(m.listOf(button)).top >= m.box(button).bottom - 1;
      }), 5000);
      const faults = await frame.evaluate(() => {
        const m = window.tvnrMeasure, out = [];
        const button = m.entry('Main 4'), b = m.box(button), list = m.listOf(button);
        const l = m.box(list);
        if (l.top < b.bottom - 1 || l.left > b.right || l.right < b.left)
          out.push('the list is not under its button: list ' + JSON.stringify(l) + ', button ' + JSON.stringify(b));
        m.entries().filter((e) => /^Main /.test(e.textContent.trim()) && e !== button).forEach((o) => {
          const r = m.box(o);
          const covered = r.left < l.right - 0.5 && r.right > l.left + 0.5 && r.top < l.bottom - 0.5 && r.bottom > l.top + 0.5;
          if (covered) out.push('the list covers "' + o.textContent.trim() + '"');
        });
        m.entriesOf(button).map(m.unreachable).filter((f) => f).forEach((f) => out.push(f));
        return out;
      });
      faults.forEach((f) => fail(where, f));
      await at('Main 5');
      const moved = await waitFor(() => frame.evaluate(() =>
        window.tvnrMeasure.isShown('Entry 5.1') && !window.tvnrMeasure.isShown('Entry 4.1')), 5000);
      check(moved, where, 'hovering "Main 5" with the list of "Main 4" open does not show the list of "Main 5" alone');
    });
    // At 1024x600 the list of the last button scrolls in the frame, and the list of its 24th entry
    // has no room at its right: it opens at its left, whole.
    await visit(browser, server, site, { viewport: { width: 1024, height: 600 } }, where + ' at 1024x600', async (page, frame) => {
      for (const caption of ['Main 12', 'Entry 12.24']) {
        const p = await entryPoint(frame, caption);
        await page.mouse.move(p.x, p.y);
      }
      const deep = () => frame.evaluate(() => {
        const m = window.tvnrMeasure, list = m.entriesOf(m.entry('Entry 12.24'));
        return list.length ? list.map(m.unreachable).filter((f) => f) : ['no list of "Entry 12.24"'];
      });
      (await waitFor(async () => ((await deep()).length ? null : []), 5000) || await deep())
        .forEach((f) => fail(where + ' at 1024x600', f));
    });
  }
}

// A vertical menu in the frame at the right, at 1280x800 with the mouse: opening a list wider than
// the room beside the bar moves no entry from under the pointer, and the next button hovered opens
// its list.
async function rightFrame(browser, server) {
  for (const site of lib.sites(root, (s) => s.design === 'wide')) {
    const where = site.name + ' (menu frame at the right)';
    await visit(browser, server, site, { viewport: { width: 1280, height: 800 } }, where, async (page, frame) => {
      const off = async () => frameOffset(frame);
      for (const [caption, shows] of [['Products', 'Garden'], ['Services', 'Repairs']]) {
        const p = await entryPoint(frame, caption);
        await page.mouse.move(p.x, p.y);
        if (!check(await shown(frame, shows), where,
                   'hovering "' + caption + '" does not show "' + shows + '"')) return;
        // The frameset answers the list's opening a moment later: the pointer stays on the entry.
        const moved = await waitFor(async () => {
          const o = await off();
          return frame.evaluate(([c, x, y]) => {
            const e = window.tvnrMeasure.entry(c), hit = document.elementFromPoint(x, y);
            return !(hit && e.contains(hit)) && 'the pointer is on ' + (hit ? '"' + hit.textContent.trim().slice(0, 30) + '"' : 'nothing');
          }, [caption, p.x - o.x, p.y - o.y]);
        }, 1500);
        if (!check(!moved, where, 'opening the list of "' + caption + '" moved it from under the pointer: ' + moved)) return;
      }
    });
  }
}

// A stranger's description at 1280x800: drawn within the time a visitor waits for a page, its
// caption of markup nested 150,000 deep as its text.
async function strangers(browser, server) {
  for (const site of lib.sites(root, (s) => s.design === 'stranger')) {
    await visit(browser, server, site, { viewport: { width: 1280, height: 800 } }, site.name, async (page, frame) => {
      const caption = await frame.evaluate(() => [...document.querySelectorAll('.tvnr-main')].pop().textContent);
      check(caption === 'Deep', site.name, 'the caption reads ' + JSON.stringify(caption.slice(0, 40)));
    });
  }
}

(async () => {
  const browser = await lib.launchChromium();
  const server = await lib.serve(root);
  try {
    if (group === 'visitors') await visitors(browser, server);
    else if (group === 'frameset') { await frameset(browser, server); await rightFrame(browser, server); }
    else if (group === 'strangers') await strangers(browser, server);
    else throw new Error('no group ' + group);
  } finally {
    await browser.close();
    await server.close();
  }
  lib.finish();
})().catch((e) => { console.log(e.stack); process.exit(1); });
