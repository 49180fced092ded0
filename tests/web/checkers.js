// The Nu HTML checker on every page of the published sites, as published and as drawn (the
// documents serialized from Chromium after the page script ran), and axe on the framesets.
//   node checkers.js <sites folder>
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const lib = require('./lib');

const [root] = process.argv.slice(2);

// What the checker says of the template text the pages are made from, not of what the program or
// its page script writes: frames (the frameset and its two frame tags), the body's scroll="no" and
// colour attribute that the templates' placeholders fill.
const TEMPLATE_TEXT = [
  /^The “(frameset|frame|noframes)” element is obsolete/,
  /^The “(scrolling|noresize|frameborder|border|framespacing)” attribute on the “(frame|frameset)” element is obsolete/,
  /^Attribute “(scrolling|noresize|frameborder|border|framespacing)” not allowed on element “(frame|frameset)”/,
  /^The “bgcolor” attribute on the “body” element is obsolete/,
  /^Attribute “scroll” not allowed on element “body”/,
];

// axe rules whose findings come from the design the user chose (colours) or from the template
// text (the language of a site is its author's, which the program is not told).
const NOT_OURS = ['color-contrast', 'html-has-lang'];

function vnu(files) {
  const jar = require.resolve('vnu-jar/build/dist/vnu.jar');
  const java = lib.firstExisting(['/usr/bin/java']);
  if (!java) lib.skip('Java is not installed (Debian package default-jre-headless)');
  const run = spawnSync(java, ['-jar', jar, '--format', 'json', '--stdout', '--exit-zero-always', ...files],
                        { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (run.status !== 0) throw new Error('the Nu checker did not run: ' + run.stderr);
  return JSON.parse(run.stdout).messages;
}

// The markup of each document at the moment its menu is drawn, before the first frame shows it.
function keepFirstDrawn() {
  const watch = new MutationObserver(() => {
    if (document.querySelector('div.tvnr-menu[data-state="ready"]')) {
      window.tvnrFirstDrawn = '<!DOCTYPE html>\n' + document.documentElement.outerHTML;
      watch.disconnect();
    }
  });
  watch.observe(document, { subtree: true, attributeFilter: ['data-state'] });
}

// Every document of the page once the menu is drawn, as its markup: as drawn at first and once
// settled.
async function drawn(page) {
  await lib.waitFor(async () => {
    for (const f of page.frames()) {
      if (await f.evaluate(() => !!document.querySelector('div.tvnr-menu:not([data-state="ready"])'))) return false;
    }
    return lib.menuFrame(page, 1);
  }, 15000);
  const out = [];
  for (const f of page.frames()) {
    const name = f === page.mainFrame() ? 'top' : await f.name();
    out.push({ name: name, html: await f.evaluate(() => '<!DOCTYPE html>\n' + document.documentElement.outerHTML) });
    const first = await f.evaluate(() => window.tvnrFirstDrawn);
    if (first) out.push({ name: name + '~first', html: first });
  }
  return out;
}

async function axe(page, where) {
  const source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  for (const f of page.frames()) {
    await f.evaluate(source);
    const found = await f.evaluate(() => window.axe.run(document, { resultTypes: ['violations'], iframes: false })
      .then((r) => r.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.html) }))));
    found.filter((v) => (v.impact === 'serious' || v.impact === 'critical') && !NOT_OURS.includes(v.id))
      .forEach((v) => lib.fail(where + ' (' + (f === page.mainFrame() ? 'top' : 'frame ' + f.name()) + ')',
                               'axe ' + v.impact + ' ' + v.id + ': ' + v.nodes.slice(0, 2).join(' ')));
  }
}

(async () => {
  const check = fs.mkdtempSync(path.join(os.tmpdir(), 'tvnr-nu-'));
  const browser = await lib.launchChromium();
  const server = await lib.serve(root);
  const files = [];
  try {
    for (const site of lib.sites(root, (s) => s.design === 'world')) {
      for (const name of fs.readdirSync(path.join(root, site.name)).filter((n) => /\.htm$/.test(n))) {
        const copy = path.join(check, site.name + '~published~' + name + '.html');
        fs.copyFileSync(path.join(root, site.name, name), copy);
        files.push(copy);
      }
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      await context.addInitScript(keepFirstDrawn);
      const page = await context.newPage();
      try {
        await page.goto(server.url(site.page));
        for (const doc of await drawn(page)) {
          const copy = path.join(check, site.name + '~drawn~' + doc.name + '.html');
          fs.writeFileSync(copy, doc.html);
          files.push(copy);
        }
        if (site.kind === 1) await axe(page, site.name);
      } finally {
        await context.close();
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  // One line for each kind of error in a document (a style sheet in the wrong place is one error
  // for each of its rules), with its count and first place.
  const listed = new Map(), ours = new Map();
  for (const m of vnu(files)) {
    if (m.type !== 'error') continue;
    const where = decodeURIComponent(m.url.split('/').pop()).replace(/\.html$/, '').replace(/~/g, ' ');
    if (TEMPLATE_TEXT.some((t) => t.test(m.message))) { listed.set(m.message, (listed.get(m.message) || 0) + 1); continue; }
    const key = where + '\n' + m.message.replace(/“[^”]*”/g, '“…”');
    const seen = ours.get(key) || { n: 0, first: 'line ' + m.lastLine + ': ' + m.message + ' [' +
                                                   (m.extract || '').replace(/\s+/g, ' ').trim() + ']' };
    seen.n++;
    ours.set(key, seen);
  }
  ours.forEach((seen, key) => lib.fail(key.split('\n')[0], 'Nu, ' + seen.n + ' x: ' + seen.first));
  console.log('checked ' + files.length + ' documents; errors of the template text, left as the pages are made:');
  listed.forEach((n, message) => console.log('  ' + n + ' x ' + message));
  fs.rmSync(check, { recursive: true, force: true });
  lib.finish();
})().catch((e) => { console.log(e.stack); process.exit(1); });
