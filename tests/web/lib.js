// What the browser scripts share: the published sites, a loopback web server that also takes the
// reports of pages measured in browsers we cannot drive, the browsers themselves, and the verdict.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const SKIPPED = 77;

function skip(reason) {
  console.log('skipped: ' + reason);
  process.exit(SKIPPED);
}

// Findings are collected, printed at the end, and make the exit status.
const findings = [];
function fail(where, what) { findings.push(where + ': ' + what); }
function check(ok, where, what) { if (!ok) fail(where, what); return ok; }
function finish() {
  findings.forEach((f) => console.log('FAIL ' + f));
  console.log(findings.length ? findings.length + ' finding(s)' : 'all held');
  process.exit(findings.length ? 1 : 0);
}

function sites(root, filter) {
  const all = JSON.parse(fs.readFileSync(path.join(root, 'sites.json'), 'utf8'));
  return filter ? all.filter(filter) : all;
}

const TYPES = { '.htm': 'text/html; charset=utf-8', '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.xml': 'text/xml', '.css': 'text/css', '.gif': 'image/gif', '.jpg': 'image/jpeg',
                '.json': 'application/json' };

// Serves root (and this folder's probe pages under /__/) on 127.0.0.1; every request is recorded by
// its path. A POST to /__report hands its JSON body to whoever waits for it.
async function serve(root) {
  const requests = [];
  let reports = [], waiting = null;
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const where = decodeURIComponent(url.pathname);
    requests.push(where);
    if (req.method === 'POST' && where === '/__report') {
      let body = '';
      req.on('data', (c) => { body += c; });
      req.on('end', () => {
        res.writeHead(204, { 'Access-Control-Allow-Origin': '*' });
        res.end();
        reports.push(JSON.parse(body));
        if (waiting) waiting();
      });
      return;
    }
    const file = where.startsWith('/__/') ? path.join(__dirname, where.slice(4)) : path.join(root, where);
    if (where.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    res.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  return {
    requests,
    url: (p) => base + p.split('/').map(encodeURIComponent).join('/'),
    // The next report, or null after ms milliseconds.
    report(ms) {
      return new Promise((resolve) => {
        const timer = setTimeout(() => { waiting = null; resolve(null); }, ms);
        const take = () => { clearTimeout(timer); waiting = null; resolve(reports.shift()); };
        if (reports.length) take(); else waiting = take;
      });
    },
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

function firstExisting(paths) { return paths.find((p) => fs.existsSync(p)) || null; }

async function launchChromium() {
  const executablePath = firstExisting(['/usr/lib/chromium/chromium', '/usr/bin/chromium']);
  if (!executablePath) skip('Chromium is not installed (Debian package chromium)');
  let playwright;
  try { playwright = require('playwright-core'); } catch (e) {
    console.log('playwright-core is missing: scripts/setup-deps installs it into build/web');
    process.exit(1);
  }
  return playwright.chromium.launch({ executablePath, args: ['--no-sandbox', '--disable-gpu'] });
}

// Polls fn (which may throw while a page is still loading) until it gives a true value.
async function waitFor(fn, ms = 10000) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    try { last = await fn(); } catch (e) { last = undefined; }
    if (last || Date.now() > end) return last;
    await new Promise((r) => setTimeout(r, 25));
  }
}

const MEASURE = fs.readFileSync(path.join(__dirname, 'measure.js'), 'utf8');

// The frame of a Playwright page that holds a drawn menu, with the measuring functions in it.
async function menuFrame(page, ms = 15000) {
  return waitFor(async () => {
    for (const f of page.frames()) {
      if (await f.evaluate(() => !!document.querySelector('div.tvnr-menu[data-state="ready"] nav'))) {
        await f.evaluate(MEASURE);
        return f;
      }
    }
    return null;
  }, ms);
}

module.exports = { skip, fail, check, finish, sites, serve, launchChromium, waitFor, menuFrame, firstExisting,
                   MEASURE, SKIPPED };
