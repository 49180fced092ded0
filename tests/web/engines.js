// A right-to-left caption in the engines we cannot drive over a protocol, and in Firefox, set to a
// minimum font size of 24 px as a visitor who reads large text sets it, every main button whole:
// the browser opens a probe page of the loopback server, which loads the published page, measures
// the menu and posts the answer back.
//   node engines.js <sites folder> firefox|webkit
'use strict';
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const lib = require('./lib');

const [root, engine] = process.argv.slice(2);
const CAPTION = '\u05e6\u05d5\u05e8 \u05e7\u05e9\u05e8!';

function firefox(url, profile) {
  const exe = lib.firstExisting(['/usr/bin/firefox-esr', '/usr/bin/firefox']);
  if (!exe) lib.skip('Firefox is not installed (Debian package firefox-esr)');
  return spawn(exe, ['--headless', '--no-remote', '--new-instance', '--profile', profile, url],
               { detached: true, stdio: 'ignore', env: { ...process.env, MOZ_HEADLESS: '1' } });
}

function webkit(url) {
  const python = '/usr/bin/python3';
  const probe = spawnSync(python, ['-c', "import gi; gi.require_version('WebKit2', '4.1'); from gi.repository import WebKit2"]);
  if (probe.status !== 0) lib.skip('WebKitGTK for Python is not installed (Debian packages gir1.2-webkit2-4.1, python3-gi)');
  const env = { ...process.env, WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1', WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  const open = [python, path.join(__dirname, 'webkit-open.py'), url];
  if (env.DISPLAY) return spawn(open[0], open.slice(1), { detached: true, stdio: 'ignore', env });
  if (!lib.firstExisting(['/usr/bin/xvfb-run'])) lib.skip('no display and no xvfb-run for WebKitGTK');
  return spawn('/usr/bin/xvfb-run', ['-a', '-s', '-screen 0 1400x900x24', ...open], { detached: true, stdio: 'ignore', env });
}

(async () => {
  const site = lib.sites(root, (s) => s.design === 'world' && s.kind === 0)[0];
  const server = await lib.serve(root);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tvnr-firefox-'));
  fs.writeFileSync(path.join(profile, 'user.js'), 'user_pref("font.minimum-size.x-western", 24);\n');
  const ask = 'function (m) { return { bang: m.bangAtLeft(' + JSON.stringify(CAPTION) + '), cut: m.entries().filter(' +
    'function (e) { return !e.closest(".tvnr-submenu"); }).map(m.unreachable).filter(function (f) { return f; }) }; }';
  const url = server.url('__/probe.htm') + '?page=' + encodeURIComponent('/' + site.page) + '&ask=' + encodeURIComponent(ask);
  const browser = engine === 'firefox' ? firefox(url, profile) : engine === 'webkit' ? webkit(url) : null;
  if (!browser) throw new Error('no engine ' + engine);
  try {
    const report = await server.report(90000);
    const where = engine + ', ' + site.name;
    if (lib.check(report, where, 'no answer from the page') && lib.check(!report.error, where, report.error)) {
      const r = report.answer.bang;
      console.log(engine + ': ' + report.agent);
      lib.check(!report.answer.cut.length, where, 'main buttons are cut: ' + report.answer.cut.join('; '));
      if (lib.check(r.found, where, 'no caption ' + CAPTION))
        lib.check(r.atLeft, where, '"!" of "' + CAPTION + '" is drawn at its right end: text ' + r.left.toFixed(1) + '..' + r.right.toFixed(1) +
                  ', its letters ' + r.restLeft.toFixed(1) + '..' + r.restRight.toFixed(1));
    }
  } finally {
    try { process.kill(-browser.pid, 'SIGTERM'); } catch (e) {}
    await new Promise((r) => (browser.exitCode !== null ? r() : browser.on('exit', r)));
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  lib.finish();
})().catch((e) => { console.log(e.stack); process.exit(1); });
