// The page in a real browser, as an operator uses it: opened from disk and from a local
// server, logs dropped and picked, every result compared byte for byte with the native
// program's run of the same log, downloads and the .zip included; a refused log, both
// languages, a phone's width, and every request the page makes.
//
//   node page_test.mjs --page DIR --native TARVIK --examples DIR --work DIR [--chromium PATH]
//                      [--wasm build-wasm/tarvik-node]
//
// With --wasm, the browser build's program under node runs every log too, and must
// leave what the native program leaves.
// Screenshots of each state go to WORK/screenshots/. Exit status 0 passed, 1 failed,
// 77 skipped (no chromium or no python3 here).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import { pathToFileURL } from 'node:url';
import { launch } from './cdp.mjs';
import { bigLog, limitLog } from './logs.mjs';

const SKIPPED = 77;
const opts = {};
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['page', 'native', 'examples', 'work']) {
  if (!opts[need]) {
    console.error(`page_test: --${need} is missing`);
    process.exit(2);
  }
}
const found = (tool) => spawnSync('sh', ['-c', `command -v "${tool}"`]).status === 0;
const chromium = opts.chromium || 'chromium';
for (const tool of [chromium, 'python3']) {
  if (!found(tool)) {
    console.log(`page_test: skipped: ${tool} not found`);
    process.exit(SKIPPED);
  }
}

const work = path.resolve(opts.work);
fs.rmSync(work, { recursive: true, force: true });
const screenshots = path.join(work, 'screenshots');
fs.mkdirSync(screenshots, { recursive: true });
const pageDir = path.resolve(opts.page);
const children = [];
let failures = 0;
const fail = (what) => {
  failures++;
  console.log(`FAIL ${what}`);
};
const check = (ok, what) => (ok ? true : (fail(what), false));

// The whole test within a bound, whatever hangs.
const deadline = setTimeout(() => {
  console.log('FAIL page_test: not done within 280 s');
  for (const c of children) c.kill('SIGKILL');
  process.exit(1);
}, 280000);

// ---- The logs ------------------------------------------------------------------

const logsDir = path.join(work, 'logs');
fs.mkdirSync(logsDir);
fs.writeFileSync(path.join(logsDir, 'BIGLOG.TXT'), bigLog());
fs.writeFileSync(path.join(logsDir, 'LIMIT.TXT'), limitLog());
for (const name of ['ZLOGDEMO.TXT', 'CCCDEMO.TXT'])
  fs.copyFileSync(path.join(opts.examples, name), path.join(logsDir, name));
// A lower-case name, as a file picked on a phone often has: the base name follows it.
fs.copyFileSync(path.join(opts.examples, 'ZLOGDEMO.TXT'), path.join(logsDir, 'contest.txt'));
// A photo given as a log: the run ends well, and its notes warn that it is no log.
const photo = Buffer.alloc(4096);
Buffer.from('\x89PNG\r\n\x1a\n\0\0\0\rIHDR', 'latin1').copy(photo);
for (let i = 16; i < photo.length; i++) photo[i] = (i * 131) & 0xff;
fs.writeFileSync(path.join(logsDir, 'IMG_0001.JPG'), photo);

const defaults = { num: '', modes: false, utf8: false, dupes: true, html: true };
const RUNS = [
  { name: 'ZLOGDEMO.TXT', via: 'drop', ...defaults },
  { name: 'CCCDEMO.TXT', via: 'pick', ...defaults, num: '5', modes: true, utf8: true, dupes: false },
  { name: 'contest.txt', via: 'pick', ...defaults, num: '3', modes: true },
  { name: 'BIGLOG.TXT', via: 'pick', ...defaults },
  { name: 'LIMIT.TXT', via: 'pick', ...defaults, refused: true },
  { name: 'IMG_0001.JPG', via: 'drop', ...defaults, warned: true },
];

// The command line the page stands for, as an operator would type it: the --html page's
// labels in the page's language.
function commandWords(run) {
  return [...(run.utf8 ? ['--utf8'] : []), ...(run.dupes ? ['--dupes'] : []),
    ...(run.html ? ['--html', '--lang', run.language || 'en'] : []),
    run.name, ...(run.num ? [run.num] : []), ...(run.modes ? ['m'] : [])];
}

function nativeRun(run, epoch, program = [path.resolve(opts.native)], kind = 'native') {
  const dir = path.join(work, kind, run.name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.copyFileSync(path.join(logsDir, run.name), path.join(dir, run.name));
  const result = spawnSync(program[0], [...program.slice(1), ...commandWords(run)], {
    cwd: dir,
    env: { PATH: process.env.PATH, CLICOLOR_FORCE: '1', SOURCE_DATE_EPOCH: String(epoch) },
    maxBuffer: 1 << 28,
  });
  const files = new Map();
  for (const name of fs.readdirSync(dir).sort()) if (name !== run.name) files.set(name, fs.readFileSync(path.join(dir, name)));
  return { status: result.status, out: result.stdout, err: result.stderr, files };
}

// ---- What a terminal shows of the bytes -----------------------------------------

// Escapes taken out, a CR going back to the line's start, tabs to every eighth
// column, BEL not shown: the lines as a terminal leaves them.
function onTerminal(bytes) {
  const text = new TextDecoder().decode(bytes).replace(/\x1b\[[0-9;]*m/g, '').replace(/\x07/g, '');
  const shown = [];
  for (const line of text.split('\n')) {
    let cells = [];
    let col = 0;
    for (const ch of line) {
      if (ch === '\r') { col = 0; continue; }
      const put = ch === '\t' ? ' '.repeat(8 - (col % 8)) : ch;
      for (const c of put) cells[col++] = c;
    }
    shown.push(Array.from(cells, (c) => c ?? ' ').join(''));
  }
  if (shown.length > 0 && shown[shown.length - 1] === '') shown.pop();
  return shown.join('\n');
}

// The text the bytes put in one colour, ESC [ N m to the next ESC [ m, all of it.
const coloured = (bytes, n) => [...bytes.toString('latin1').matchAll(new RegExp(`\x1b\\[${n}m([^\x1b]*)\x1b\\[m`, 'g'))]
  .map((m) => m[1]).join('');

// ---- The page --------------------------------------------------------------------

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// As the operator's own doing (a click counts as one), so the browser lets downloads through.
async function evaluate(page, expression) {
  const r = await page.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails).slice(0, 500)}`);
  return r.result.value;
}

async function until(page, expression, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await evaluate(page, expression)) return;
    await sleep(50);
  }
  throw new Error(`${what}: not within ${timeoutMs} ms`);
}

async function screenshot(page, name) {
  // The whole page, down to a bound: a large log's list of duplicates is long.
  const { cssContentSize } = await page.send('Page.getLayoutMetrics');
  const clip = { x: 0, y: 0, width: cssContentSize.width, height: Math.min(cssContentSize.height, 4000), scale: 1 };
  const { data } = await page.send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true, clip });
  fs.writeFileSync(path.join(screenshots, `${name}.png`), Buffer.from(data, 'base64'));
}

// The result the worker handed the page, as bytes.
// The section of the result shown last, or of the log of that name.
const SECTION = (name) => (name ? `state.results.get(${JSON.stringify(name)})` : 'state.last');
const RESULT = (name) => `(() => {
  const b64 = (u8) => { let s = ''; for (let i = 0; i < u8.length; i += 32768) s += String.fromCharCode(...u8.subarray(i, i + 32768)); return btoa(s); };
  const rec = ${SECTION(name)};
  const r = rec.result;
  const s = rec.section;
  const q = (c) => s.querySelector(c);
  const items = (c) => [...document.querySelectorAll(c)].map((e) => e.textContent);
  return { status: r.status, out: b64(r.out), err: b64(r.err), files: r.files.map((f) => f.name),
    report: q('.report').textContent,
    notes: q('.notes').textContent,
    red: [...s.querySelectorAll('.report .fg-red')].map((e) => e.textContent).join(''),
    cyan: [...s.querySelectorAll('.report .fg-cyan')].map((e) => e.textContent).join(''),
    bell: q('.report').classList.contains('bell'),
    dupes: rec.dupes,
    dupesListed: [...s.querySelectorAll('.dupes-list li')].map((li) => li.textContent),
    dupesShown: !q('.dupes-part').hidden,
    links: [...s.querySelectorAll('.files a')].map((a) => a.download),
    sheets: q('.sheets').srcdoc,
    sheetsShown: !q('.sheets-part').hidden,
    sheetsAsked: !q('.show-sheets').hidden,
    heading: q('.result-heading').textContent,
    focused: document.activeElement === q('.result-heading'),
    warnings: [...q('.warnings').children].map((e) => e.textContent),
    statusWarnings: items('#warnings li'),
    painted: rec.paintedMs,
    status_line: document.getElementById('status').textContent };
})()`;

async function feed(page, run, { wait = true, also = [] } = {}) {
  const files = [run.name, ...also].map((n) => path.join(logsDir, n));
  await evaluate(page, `(() => {
    document.getElementById('num').value = ${JSON.stringify(run.num)};
    for (const [id, on] of Object.entries(${JSON.stringify({ modes: run.modes, utf8: run.utf8, dupes: run.dupes, html: run.html })}))
      document.getElementById(id).checked = on;
  })()`);
  const before = Number(await evaluate(page, `document.body.dataset.runs || 0`));
  if (run.via === 'pick') {
    const { result } = await page.send('Runtime.evaluate', { expression: `document.getElementById('log')` });
    await page.send('DOM.setFileInputFiles', { files, objectId: result.objectId });
  } else {
    const box = await evaluate(page, `(() => { const d = document.getElementById('drop'); d.scrollIntoView({ block: 'center' });
      const r = d.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
    const data = { items: [], files, dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop'])
      await page.send('Input.dispatchDragEvent', { type, x: box.x, y: box.y, data });
  }
  const done = before + files.length;
  if (wait) await until(page, `Number(document.body.dataset.runs || 0) >= ${done}`, `the run of ${run.name}`);
  return done;
}

// The long tasks of the page's main thread, as the browser times them.
const WATCH_LONG_TASKS = `window.longTasks = []; new PerformanceObserver((l) => {
  for (const e of l.getEntries()) longTasks.push(Math.round(e.duration)); }).observe({ type: 'longtask' }); true`;

// The report's own part, to its end line: the duplicates after it are their own list.
function reportBytes(out) {
  const end = 'normal termination...\n';
  const at = out.toString('latin1').lastIndexOf(end);
  return at < 0 ? out : out.subarray(0, at + end.length);
}

const warningLines = (err) => onTerminal(err).split('\n').filter((l) => l.startsWith('tarvik: warning:'));

// A click of the mouse on the element, as the operator makes it.
async function clickOn(page, element) {
  const at = await evaluate(page, `(() => { const e = ${element}; e.scrollIntoView({ block: 'center' });
    const r = e.getBoundingClientRect(); return { x: r.x + Math.min(r.width / 2, 20), y: r.y + r.height / 2 }; })()`);
  for (const type of ['mousePressed', 'mouseReleased'])
    await page.send('Input.dispatchMouseEvent', { type, x: at.x, y: at.y, button: 'left', clickCount: 1 });
}

async function downloads(browser, page, dir, clicks) {
  fs.mkdirSync(dir, { recursive: true });
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
  const done = new Set();
  const started = new Set();
  browser.on((m) => {
    if (m.method === 'Browser.downloadWillBegin') started.add(m.params.guid);
    if (process.env.PAGE_TEST_DEBUG && m.method.startsWith('Browser.download')) console.log(JSON.stringify(m.params).slice(0, 300));
    if (m.method === 'Browser.downloadProgress' && m.params.state === 'completed') done.add(m.params.guid);
  });
  // One after the other, as a hand clicks: each link once the last download is done.
  for (const click of clicks) {
    const before = done.size;
    const begun = started.size;
    await clickOn(page, click);
    // Chromium now and then lets a click in a row of downloads come to nothing; the
    // operator clicks again then, and so does this test, once.
    const quiet = Date.now() + 3000;
    while (started.size === begun && Date.now() < quiet) await sleep(20);
    if (started.size === begun) {
      console.log(`note: ${click} clicked again, no download began`);
      await clickOn(page, click);
    }
    const finished = Date.now() + 10000;
    while (done.size === before && Date.now() < finished) await sleep(20);
  }
  const end = Date.now() + 30000;
  while (done.size < clicks.length && Date.now() < end) await sleep(50);
  check(done.size === clicks.length, `${dir}: ${done.size} of ${clicks.length} downloads completed`);
}

function sameBytes(got, want, what) {
  if (Buffer.compare(Buffer.from(got), Buffer.from(want)) === 0) return true;
  const a = Buffer.from(got);
  const b = Buffer.from(want);
  let at = 0;
  while (at < a.length && at < b.length && a[at] === b[at]) at++;
  fail(`${what}: differs at byte ${at} (${a.length} bytes, native ${b.length})`);
  return false;
}

async function checkRun(browser, page, run, mode) {
  const epoch = Math.floor(Date.now() / 1000);
  await evaluate(page, `longTasks.length = 0`);
  await feed(page, run);
  let got = await evaluate(page, RESULT());
  if (got.sheetsAsked) {
    // A large page of sheets waits for the operator's asking.
    await clickOn(page, `state.last.section.querySelector('.show-sheets')`);
    got = { ...await evaluate(page, RESULT()), focused: got.focused };
  }
  // Whatever the page still puts in after the run (the notes, the frame) counts too.
  await sleep(500);
  const longTasks = await evaluate(page, `longTasks.slice()`);
  check(longTasks.every((d) => d <= 100), `${mode} ${run.name}: long tasks of ${longTasks} ms on the page's main thread`);
  if (run.name === 'BIGLOG.TXT') console.log(`note: ${mode} ${run.name}: report painted ${Math.round(got.painted)} ms after the log went to the worker; long tasks ${JSON.stringify(longTasks)}`);
  const want = nativeRun(run, epoch);
  const what = `${mode} ${run.name}`;
  if (opts.wasm && mode === 'disk') {
    const node = nativeRun(run, epoch, [path.resolve(opts.wasm)], 'node');
    check(node.status === want.status, `node ${run.name}: status ${node.status}, native ${want.status}`);
    sameBytes(node.out, want.out, `node ${run.name}: stdout`);
    sameBytes(node.err, want.err, `node ${run.name}: stderr`);
    check([...node.files.keys()].join() === [...want.files.keys()].join(), `node ${run.name}: files ${[...node.files.keys()]}`);
    for (const [name, bytes] of want.files) if (node.files.has(name)) sameBytes(node.files.get(name), bytes, `node ${run.name}: ${name}`);
  }
  check(got.status === want.status, `${what}: status ${got.status}, native ${want.status}`);
  check(run.refused ? want.status === 1 : want.status === 0, `${what}: native status ${want.status}`);
  sameBytes(Buffer.from(got.out, 'base64'), want.out, `${what}: report bytes`);
  sameBytes(Buffer.from(got.err, 'base64'), want.err, `${what}: notes bytes`);
  check(got.report === onTerminal(reportBytes(want.out)), `${what}: the report as shown differs from a terminal's`);
  check(got.heading.includes(run.name), `${what}: the result's heading "${got.heading}"`);
  check(got.focused, `${what}: the result's heading is not focused`);
  const warned = warningLines(want.err);
  check(JSON.stringify(got.warnings) === JSON.stringify(warned) && JSON.stringify(got.statusWarnings) === JSON.stringify(warned),
        `${what}: warnings beside the status ${JSON.stringify(got.statusWarnings)}, in the result ${JSON.stringify(got.warnings)}, native ${JSON.stringify(warned)}`);
  if (run.warned) check(warned.length > 0, `${what}: the native run gave no warning`);
  check(got.notes === onTerminal(want.err), `${what}: the notes as shown differ`);
  check(got.red === coloured(want.out, '31') && got.cyan === coloured(want.out, '36'),
        `${what}: "${got.red}" in red and "${got.cyan}" in cyan`);
  check(got.bell === want.out.includes(0x07), `${what}: the bell`);
  const names = [...want.files.keys()];
  check(JSON.stringify(got.files) === JSON.stringify(names), `${what}: files ${got.files} , native ${names}`);
  check(JSON.stringify(got.links) === JSON.stringify(names), `${what}: download links ${got.links}`);
  if (run.refused) {
    const last = onTerminal(want.out).split('\n').pop();
    check(last.length > 0 && got.report.endsWith(last), `${what}: the program's message is not shown`);
    check(/refused|受け付け/.test(got.status_line), `${what}: status line "${got.status_line}"`);
  }
  if (run.dupes && !run.refused) {
    const text = want.out.toString('latin1');
    const end = 'normal termination...\n';
    const listed = text.slice(text.lastIndexOf(end) + end.length).split('\n').filter((l) => l);
    check(JSON.stringify(got.dupes) === JSON.stringify(listed), `${what}: duplicates ${got.dupes.length}, native ${listed.length}`);
    check(JSON.stringify(got.dupesListed) === JSON.stringify(listed.slice(0, 500)), `${what}: duplicates listed at first ${got.dupesListed.length}`);
    check(got.dupesShown === listed.length > 0, `${what}: the duplicates part shown`);
    if (listed.length > 500) {
      await clickOn(page, `state.last.section.querySelector('.more')`);
      const more = await evaluate(page, RESULT());
      check(JSON.stringify(more.dupesListed) === JSON.stringify(listed.slice(0, 1000)), `${what}: duplicates listed after "more" ${more.dupesListed.length}`);
    }
  }
  const html = names.find((n) => n.endsWith('.HTML'));
  check(got.sheetsShown === Boolean(html), `${what}: the sheets part shown`);
  if (html) check(got.sheets === new TextDecoder().decode(want.files.get(html)), `${what}: the sheets page in the frame`);
  await screenshot(page, `${mode}-${run.name.replace(/\W/g, '_')}`);

  // Every file one by one, then all as one .zip: the bytes the native run left.
  const dir = path.join(work, 'downloads', mode, run.name);
  await downloads(browser, page, path.join(dir, 'each'),
    names.map((_, i) => `state.last.section.querySelectorAll('.files a')[${i}]`));
  for (const name of names) {
    const file = path.join(dir, 'each', name);
    if (check(fs.existsSync(file), `${what}: download ${name} missing`)) sameBytes(fs.readFileSync(file), want.files.get(name), `${what}: download ${name}`);
  }
  if (names.length === 0) return;
  await downloads(browser, page, path.join(dir, 'zip'), [`state.last.section.querySelector('.zip')`]);
  const zips = fs.readdirSync(path.join(dir, 'zip')).filter((n) => n.endsWith('.zip'));
  if (!check(zips.length === 1, `${what}: zip downloaded: ${zips}`)) return;
  check(zips[0] === run.name.replace(/\.[^.]*$/, '') + '.zip', `${what}: zip named ${zips[0]}`);
  const unpacked = path.join(dir, 'unzipped');
  // Python's zipfile, which checks each member's CRC-32 as it reads it.
  const unzip = spawnSync('python3', ['-c', `import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
if bad: sys.exit('bad CRC: ' + bad)
z.extractall(sys.argv[2])
print('\\n'.join(z.namelist()))`, path.join(dir, 'zip', zips[0]), unpacked], { encoding: 'utf8' });
  if (!check(unzip.status === 0, `${what}: the zip does not unpack: ${unzip.stderr}`)) return;
  check(unzip.stdout.trim().split('\n').join(',') === names.join(','), `${what}: zip members ${unzip.stdout.trim()}`);
  for (const name of names) {
    const file = path.join(unpacked, name);
    if (check(fs.existsSync(file), `${what}: ${name} not in the zip`)) sameBytes(fs.readFileSync(file), want.files.get(name), `${what}: zipped ${name}`);
  }
}

const heading = (page) => evaluate(page, `document.getElementById('choose-heading').textContent`);

async function openPage(browser, url, requests, { language } = {}) {
  const page = await browser.newPage();
  browser.on((m) => {
    if (m.method === 'Target.attachedToTarget' && m.sessionId === page.sessionId) {
      // The worker's own requests count too.
      const worker = m.params.sessionId;
      browser.send('Network.enable', {}, worker).catch(() => {});
      browser.send('Runtime.runIfWaitingForDebugger', {}, worker).catch(() => {});
    }
    if (m.method === 'Network.requestWillBeSent') requests.push(m.params.request.url);
  });
  await page.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true });
  await page.send('Network.enable');
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  if (language) await page.send('Emulation.setUserAgentOverride', { userAgent: 'Mozilla/5.0 tarvik-test', acceptLanguage: language });
  const loaded = page.waitFor('Page.loadEventFired');
  await page.send('Page.navigate', { url });
  await loaded;
  await evaluate(page, WATCH_LONG_TASKS);
  return page;
}

const OWN_FILES = ['', 'index.html', 'sw.js', 'manifest.webmanifest', 'icon.svg', 'LICENSE'];

// Several logs at once, and one given during a run: each runs in turn, with its own
// section, and leaves what the native program leaves.
async function checkSeveral(page, mode) {
  const names = ['ZLOGDEMO.TXT', 'CCCDEMO.TXT', 'contest.txt'];
  for (const via of ['drop', 'pick']) {
    const epoch = Math.floor(Date.now() / 1000);
    await feed(page, { name: names[0], via, ...defaults }, { also: names.slice(1) });
    for (const name of names) {
      const got = await evaluate(page, RESULT(name));
      const want = nativeRun({ name, ...defaults }, epoch);
      check(got.status === want.status, `${mode} ${via} of three: ${name} status ${got.status}`);
      sameBytes(Buffer.from(got.out, 'base64'), want.out, `${mode} ${via} of three: ${name} report bytes`);
      check(got.heading.includes(name), `${mode} ${via} of three: heading "${got.heading}"`);
    }
  }
  // A log given while another runs waits for its turn, and the page says so.
  const before = Number(await evaluate(page, `document.body.dataset.runs || 0`));
  await evaluate(page, `PACE.progressAfterMs = 0; window.progressSeen = ''; new MutationObserver(() => {
    const p = document.getElementById('progress'); if (!p.hidden && p.textContent) progressSeen += p.textContent + '\\n'; })
    .observe(document.getElementById('progress'), { attributes: true, childList: true, subtree: true, characterData: true }); true`);
  await feed(page, { name: 'BIGLOG.TXT', via: 'pick', ...defaults }, { wait: false });
  await feed(page, { name: 'contest.txt', via: 'drop', ...defaults }, { wait: false });
  const waiting = await evaluate(page, `document.getElementById('status').textContent`);
  check(/contest\.txt: waiting for its turn/.test(waiting), `${mode}: a log given during a run: status "${waiting}"`);
  await until(page, `Number(document.body.dataset.runs || 0) >= ${before + 2}`, 'the queued log');
  const order = await evaluate(page, `[...document.querySelectorAll('#results .result-heading')].map((h) => h.textContent)`);
  check(order.some((h) => h.includes('BIGLOG.TXT')) && order.some((h) => h.includes('contest.txt')), `${mode}: sections ${order}`);
  const last = await evaluate(page, RESULT());
  check(last.heading.includes('contest.txt') && last.status === 0, `${mode}: the queued log's result "${last.heading}"`);
  const seen = await evaluate(page, `progressSeen`);
  check(/BIGLOG\.TXT: still working/.test(seen), `${mode}: the progress line "${seen}"`);
  await evaluate(page, `PACE.progressAfterMs = 1000`);
}

// NUM the program would refuse: its own words beside the box and no run; Enter runs.
async function checkNum(page, mode) {
  for (const typed of ['0', 'abc', '40000']) {
    const want = nativeRun({ name: 'ZLOGDEMO.TXT', ...defaults, num: typed }, 0);
    const words = onTerminal(want.err).split('\n').find((l) => l.includes('stations per line')).replace(/^tarvik: /, '');
    const before = Number(await evaluate(page, `document.body.dataset.runs || 0`));
    await evaluate(page, `(() => { const n = document.getElementById('num'); n.value = ''; n.focus(); return true; })()`);
    await page.send('Input.insertText', { text: typed });
    for (const type of ['keyDown', 'keyUp'])
      await page.send('Input.dispatchKeyEvent', { type, key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, ...(type === 'keyDown' ? { text: '\r' } : {}) });
    await sleep(400);
    const shown = await evaluate(page, `({ message: document.getElementById('num-message').textContent,
      invalid: document.getElementById('num').getAttribute('aria-invalid'), runs: Number(document.body.dataset.runs || 0),
      busy: state.busy })`);
    check(shown.message === words, `${mode}: NUM ${typed}: "${shown.message}", the program says "${words}"`);
    check(shown.invalid === 'true' && shown.runs === before && !shown.busy, `${mode}: NUM ${typed}: a run started or the box not marked`);
  }
  // Mended, Enter runs what waits: the logs shown again.
  await evaluate(page, `(() => { const n = document.getElementById('num'); n.value = ''; n.focus(); return true; })()`);
  await page.send('Input.insertText', { text: '4' });
  const waiting = await evaluate(page, `state.queue.length`);
  const before = Number(await evaluate(page, `document.body.dataset.runs || 0`));
  for (const type of ['keyDown', 'keyUp'])
    await page.send('Input.dispatchKeyEvent', { type, key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, ...(type === 'keyDown' ? { text: '\r' } : {}) });
  check(waiting > 0, `${mode}: no log waited for a NUM`);
  await until(page, `Number(document.body.dataset.runs || 0) >= ${before + waiting}`, 'the runs after Enter');
  const message = await evaluate(page, `document.getElementById('num-message').textContent`);
  check(message === '', `${mode}: NUM 4 still shows "${message}"`);
}

// Settings and the language chosen come back on the next visit, from this device.
async function checkRemembered(page, mode) {
  await evaluate(page, `(() => {
    const n = document.getElementById('num'); n.value = '6'; n.dispatchEvent(new Event('input'));
    for (const [id, on] of [['modes', true], ['utf8', true], ['dupes', false], ['html', false]]) {
      const c = document.getElementById(id); c.checked = on; c.dispatchEvent(new Event('change')); }
    document.getElementById('language').click(); return true; })()`);
  const loaded = page.waitFor('Page.loadEventFired');
  await page.send('Page.reload', { ignoreCache: false });
  await loaded;
  await evaluate(page, WATCH_LONG_TASKS);
  const kept = await evaluate(page, `({ num: document.getElementById('num').value,
    on: ['modes', 'utf8', 'dupes', 'html'].map((id) => document.getElementById(id).checked), lang: document.documentElement.lang })`);
  check(JSON.stringify(kept) === JSON.stringify({ num: '6', on: [true, true, false, false], lang: 'ja' }), `${mode}: remembered ${JSON.stringify(kept)}`);
  await evaluate(page, `localStorage.clear(); true`);
  const again = page.waitFor('Page.loadEventFired');
  await page.send('Page.reload', { ignoreCache: false });
  await again;
  await evaluate(page, WATCH_LONG_TASKS);
}

function allowedRequest(url, pageUrl) {
  const folder = pageUrl.slice(0, pageUrl.lastIndexOf('/') + 1);
  return url === pageUrl || OWN_FILES.some((f) => url === folder + f) || url.startsWith('blob:') || url.startsWith('data:') || url === 'about:srcdoc' || url === 'about:blank';
}

async function session(mode, url, serverLog) {
  const browser = await launch({ chromium, profile: path.join(work, `profile-${mode}`) });
  try {
    const requests = [];
    const page = await openPage(browser, url, requests, { language: 'en-US,en' });
    check(await heading(page) === 'Your log', `${mode}: English heading "${await heading(page)}"`);
    // Every control reachable by keyboard and named.
    const unnamed = await evaluate(page, `[...document.querySelectorAll('input, button')].filter((c) =>
      !(c.labels && c.labels.length) && !c.textContent.trim() && !c.getAttribute('aria-label') ||
      c.tabIndex < 0).map((c) => c.id)`);
    check(unnamed.length === 0, `${mode}: controls without a name or out of the tab order: ${unnamed}`);
    await screenshot(page, `${mode}-opened`);
    const policy = await evaluate(page, `document.querySelector('meta[http-equiv=Content-Security-Policy]').content`);
    check(/script-src 'sha256-[A-Za-z0-9+/]{43}='/.test(policy) && !/unsafe-inline[^;]*wasm|script-src[^;]*unsafe-inline/.test(policy),
          `${mode}: the policy lets scripts in by "${/script-src[^;]*/.exec(policy)}"`);
    // No glyph a system may lack: nothing from the emoji and symbol blocks, in the words or the style.
    const glyphs = await evaluate(page, `(document.body.innerText + [...document.styleSheets].flatMap((s) => [...s.cssRules])
      .map((r) => r.cssText).join('')).match(/[\u2300-\u23ff\u2600-\u27bf\u{1f000}-\u{1faff}]/gu)`);
    check(!glyphs, `${mode}: glyphs ${glyphs}`);
    for (const run of RUNS) await checkRun(browser, page, run, mode);
    await checkSeveral(page, mode);
    await checkNum(page, mode);
    await checkRemembered(page, mode);

    // The other language by the switch, and back.
    await evaluate(page, `document.getElementById('language').click()`);
    check(await heading(page) === 'ログ', `${mode}: the switch gives "${await heading(page)}"`);
    check(await evaluate(page, `document.documentElement.lang`) === 'ja', `${mode}: lang after the switch`);
    await screenshot(page, `${mode}-switched-to-japanese`);
    await evaluate(page, `document.getElementById('language').click()`);
    check(await heading(page) === 'Your log', `${mode}: the switch back`);

    // A phone's width: nothing wider than the screen, the report's columns within it,
    // the log's name shown, and the result in view and focused after the run.
    await page.send('Emulation.setDeviceMetricsOverride', { width: 375, height: 800, deviceScaleFactor: 2, mobile: true });
    await sleep(200);
    await evaluate(page, `window.scrollTo(0, 0); true`);
    await feed(page, { name: 'ZLOGDEMO.TXT', via: 'pick', ...defaults });
    const phone = await evaluate(page, `(() => { const s = state.last.section; const r = s.querySelector('.report');
      const h = s.querySelector('.result-heading').getBoundingClientRect();
      return { wide: document.documentElement.scrollWidth, report: r.scrollWidth, room: r.clientWidth,
        chosen: document.getElementById('chosen').textContent, focused: document.activeElement === s.querySelector('.result-heading'),
        top: h.top, bottom: h.bottom, height: innerHeight }; })()`);
    check(phone.wide <= 375, `${mode}: the page is ${phone.wide} px wide on a 375 px screen`);
    check(phone.report <= phone.room, `${mode}: the report is ${phone.report} px in a box of ${phone.room} px`);
    check(phone.chosen.includes('ZLOGDEMO.TXT'), `${mode}: the name picked "${phone.chosen}"`);
    check(phone.focused && phone.top >= 0 && phone.bottom <= phone.height, `${mode}: the result on a phone: ${JSON.stringify(phone)}`);
    await screenshot(page, `${mode}-phone`);

    // A browser that prefers Japanese gets the page in Japanese, on a first visit (the
    // switch above was remembered).
    await evaluate(page, `localStorage.clear(); true`);
    const japanese = await openPage(browser, url, requests, { language: 'ja-JP,ja' });
    check(await heading(japanese) === 'ログ', `${mode}: Japanese preferred gives "${await heading(japanese)}"`);
    await checkRun(browser, japanese, { ...RUNS[0], language: 'ja' }, `${mode}-ja`);
    await screenshot(japanese, `${mode}-japanese`);

    const foreign = requests.filter((r) => !allowedRequest(r, url));
    check(requests.includes(url), `${mode}: the page's own request was not seen`);
    check(foreign.length === 0, `${mode}: requests beside the page's own: ${foreign.slice(0, 5)}`);
    if (serverLog) {
      const paths = [...serverLog().matchAll(/"GET (\S+) HTTP/g)].map((m) => m[1]);
      check(paths.length > 0 && paths.every((p) => OWN_FILES.includes(p.slice(1))), `${mode}: the server was asked for ${paths}`);
    }
    if (serverLog) await checkOffline(browser, url, serverLog);
  } finally {
    await browser.close();
  }
}

// Served, the page keeps its own files: with the server gone it opens and runs again.
async function checkOffline(browser, url, serverLog) {
  const page = await openPage(browser, url, []);
  // Never waiting on a worker that was not registered: each look ends within half a second.
  await until(page, `Promise.race([navigator.serviceWorker.ready.then(() => Boolean(navigator.serviceWorker.controller)),
    new Promise((r) => setTimeout(() => r(false), 500))])`, 'a service worker in control', 20000);
  stopServer();
  const loaded = page.waitFor('Page.loadEventFired');
  await page.send('Page.navigate', { url });
  await loaded;
  await evaluate(page, WATCH_LONG_TASKS);
  check(await heading(page) === 'Your log', `offline: heading "${await heading(page)}"`);
  const epoch = Math.floor(Date.now() / 1000);
  await feed(page, RUNS[0]);
  const got = await evaluate(page, RESULT());
  const want = nativeRun(RUNS[0], epoch);
  check(got.status === want.status, `offline: status ${got.status}`);
  sameBytes(Buffer.from(got.out, 'base64'), want.out, 'offline: report bytes');
  const manifest = await page.send('Page.getAppManifest');
  check(manifest.url.endsWith('/manifest.webmanifest') && manifest.errors.length === 0 && /file_handlers/.test(manifest.data || ''),
        `offline: the manifest ${manifest.url} ${JSON.stringify(manifest.errors)}`);
  await screenshot(page, 'server-offline');
}

let stopServer = () => {};

async function serve() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', pageDir, '0'],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  children.push(server);
  let log = '';
  server.stderr.on('data', (d) => { log += d; });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start within 10 s')), 10000);
    server.stdout.on('data', (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    });
    server.on('exit', () => reject(new Error(`the server ended: ${log}`)));
  });
  return { url: `http://127.0.0.1:${port}/index.html`, log: () => log, stop: () => server.kill() };
}

try {
  await session('disk', pathToFileURL(path.join(pageDir, 'index.html')).href);
  const server = await serve();
  stopServer = server.stop;
  try {
    await session('server', server.url, server.log);
  } finally {
    server.stop();
  }
} catch (e) {
  fail(`page_test: ${e.stack || e}`);
}
clearTimeout(deadline);
console.log(failures === 0 ? 'page_test: passed' : `page_test: ${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
