// The browser build side by side with the native one-thread run, on the 120000-line log
// the page's tests use: the native program, the wasm under node, and the page in
// headless Chromium (from disk), each the median of RUNS runs; how soon the page is
// interactive; the sizes of the wasm and its glue.
//
//   node bench/web.mjs --native build-release/tarvik --wasm-build build-wasm [--runs 20]
//
// Needs chromium; a benchmark, not a test: it judges nothing, it prints the figures.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import zlib from 'node:zlib';
import { pathToFileURL } from 'node:url';
import { launch } from '../tests/browser/cdp.mjs';
import { bigLog } from '../tests/browser/logs.mjs';

const opts = { runs: '20' };
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!opts.native || !opts['wasm-build']) {
  console.error('usage: node bench/web.mjs --native TARVIK --wasm-build DIR [--runs N]');
  process.exit(2);
}
const runs = Number(opts.runs);
const build = path.resolve(opts['wasm-build']);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvik-web-bench-'));
const log = path.join(scratch, 'BIGLOG.TXT');
fs.writeFileSync(log, bigLog());
const words = ['--dupes', '--html', 'BIGLOG.TXT'];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function timed(program) {
  const took = [];
  for (let i = 0; i < runs; i++) {
    for (const name of fs.readdirSync(scratch)) if (name !== 'BIGLOG.TXT') fs.rmSync(path.join(scratch, name));
    const start = process.hrtime.bigint();
    const r = spawnSync(program[0], [...program.slice(1), ...words], {
      cwd: scratch, env: { PATH: process.env.PATH }, maxBuffer: 1 << 28,
    });
    took.push(Number(process.hrtime.bigint() - start) / 1e6);
    if (r.status !== 0) throw new Error(`${program.join(' ')}: status ${r.status}`);
  }
  return median(took);
}

const native = timed([path.resolve(opts.native)]);
const node = timed([path.join(build, 'tarvik-node')]);

const page = path.join(build, `tarvik-1.11-web`, 'index.html');
const browser = await launch({ chromium: 'chromium', profile: path.join(scratch, 'profile') });
const inPage = [];
let interactive = [];
try {
  for (let load = 0; load < 5; load++) {
    const p = await browser.newPage();
    await p.send('Page.enable');
    const loaded = p.waitFor('Page.loadEventFired');
    await p.send('Page.navigate', { url: pathToFileURL(page).href });
    await loaded;
    const value = async (expression) => (await p.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
    interactive.push(await value(`performance.getEntriesByType('navigation')[0].domInteractive`));
    if (load > 0) continue;
    for (let i = 0; i < runs; i++) {
      const before = Number(await value(`document.body.dataset.runs || 0`));
      const { result } = await p.send('Runtime.evaluate', { expression: `document.getElementById('log')` });
      await p.send('DOM.setFileInputFiles', { files: [log], objectId: result.objectId });
      while (Number(await value(`document.body.dataset.runs || 0`)) === before) await new Promise((r) => setTimeout(r, 5));
      inPage.push(await value(`state.took`));
    }
  }
} finally {
  await browser.close();
}

const size = (file) => fs.statSync(file).size;
const gz = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const wasm = path.join(build, 'tarvik.wasm');
const webJs = path.join(build, 'tarvik-web.js');
// The worker's glue alone: the web program less its inlined wasm (base64, 4 bytes for 3).
const glue = size(webJs) - Math.ceil(size(wasm) / 3) * 4;
const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
console.log(`120000-line log, --dupes --html, one thread, median of ${runs} runs`);
console.log(`  native                 ${native.toFixed(1)} ms`);
console.log(`  wasm in node           ${node.toFixed(1)} ms   (${(node / native).toFixed(2)}x, process start included)`);
console.log(`  wasm in the page       ${median(inPage).toFixed(1)} ms   (${(median(inPage) / native).toFixed(2)}x, handing over and back included)`);
console.log(`page interactive (domInteractive, median of 5 loads from disk): ${median(interactive).toFixed(0)} ms`);
console.log(`wasm ${kb(size(wasm))} + glue ${kb(glue)} = ${kb(size(wasm) + glue)}; gzip -9: wasm ${kb(gz(wasm))}`);
console.log(`index.html (everything inlined) ${kb(size(page))}, gzip -9 ${kb(gz(page))}`);
fs.rmSync(scratch, { recursive: true, force: true });
