// The page: takes a log, runs the program on it in a worker and shows what it made.
'use strict';

const TEXTS = {
  en: {
    tagline: 'Dupe sheets for contest logs, made here in your browser: the log never leaves this machine.',
    switchTo: '日本語',
    chooseHeading: 'Your log',
    dropHere: 'Drop a log here, or choose a file (any format Tarvik reads, binary saves too)',
    options: 'Sheets',
    perLine: 'Stations per line (NUM, 8 when empty)',
    chosen: 'Given: {names}',
    modesApart: 'Each mode apart (m)',
    utf8: 'Sheets in UTF-8 instead of Shift_JIS',
    dupes: 'List the duplicate QSOs',
    htmlPage: 'A page of the sheets to print (HTML)',
    runAgain: 'Run again with these settings',
    running: 'Making the sheets of {name}…',
    waiting: '{names}: waiting for its turn.',
    stillRunning: '{name}: still working, {s} s.',
    numFirst: 'Waiting for a NUM the program takes: {names}.',
    resultOf: 'Result: {name}',
    dupesCount: '{shown} of {count} shown.',
    more: 'Show {count} more',
    showSheets: 'Show the sheets ({size} MB: the browser may take a moment)',
    done: '{name}: done in {ms} ms (exit status {status}).',
    refused: '{name}: Tarvik refused this log (exit status {status}); its words are below.',
    broken: 'The program could not run: {why}',
    noWorker: 'This browser gave the page no worker: {why}',
    resultHeading: 'Result',
    report: 'Report',
    notes: 'Notes',
    dupesHeading: 'Duplicate QSOs',
    files: 'Files',
    zipAll: 'Download all as one .zip',
    sheets: 'Sheets',
    print: 'Print the sheets (one band a page)',
    bytes: '{count} bytes',
    privacy: 'Tarvik runs in this page only. Nothing is uploaded; it works offline.',
  },
  ja: {
    tagline: 'コンテストログからデュープシートを作ります。処理はこのブラウザーの中だけで行い、ログはどこにも送りません。',
    switchTo: 'English',
    chooseHeading: 'ログ',
    dropHere: 'ここにログをドロップするか、ファイルを選んでください（Tarvik が読む形式ならどれでも、バイナリー保存も可）',
    options: 'シートの設定',
    perLine: '1行の局数（NUM、空なら8）',
    chosen: '選んだファイル：{names}',
    modesApart: 'モードごとに分ける（m）',
    utf8: 'シートを Shift_JIS ではなく UTF-8 で',
    dupes: '重複交信の一覧',
    htmlPage: '印刷用のシートのページ（HTML）',
    runAgain: 'この設定でもう一度',
    running: '{name} のシートを作成中…',
    waiting: '{names}：順番待ちです。',
    stillRunning: '{name}：処理中（{s} 秒）',
    numFirst: 'NUM を直すと実行します：{names}',
    resultOf: '結果：{name}',
    dupesCount: '{count} 件のうち {shown} 件を表示',
    more: 'さらに {count} 件を表示',
    showSheets: 'シートを表示（{size} MB、表示に少し時間がかかることがあります）',
    done: '{name}：完了（{ms} ミリ秒、終了ステータス {status}）',
    refused: '{name}：Tarvik はこのログを受け付けませんでした（終了ステータス {status}）。理由は下のとおりです。',
    broken: 'プログラムを実行できませんでした：{why}',
    noWorker: 'このブラウザーではワーカーを使えませんでした：{why}',
    resultHeading: '結果',
    report: 'レポート',
    notes: 'メッセージ',
    dupesHeading: '重複交信',
    files: 'ファイル',
    zipAll: 'すべてを1つの .zip でダウンロード',
    sheets: 'シート',
    print: 'シートを印刷（1バンド1ページ）',
    bytes: '{count} バイト',
    privacy: 'Tarvik はこのページの中だけで動きます。何もアップロードせず、オフラインでも使えます。',
  },
};

// The words that give the --html page's labels the page's own language.
function pageLanguageWords(language) {
  return ['--lang', language];
}

const $ = (id) => document.getElementById(id);

function preferredLanguage() {
  for (const tag of navigator.languages || [navigator.language || '']) {
    const primary = String(tag).toLowerCase().split('-')[0];
    if (primary === 'ja') return 'ja';
    if (primary === 'en') return 'en';
  }
  return 'en';
}

// How the page paces itself, in one place (the tests shorten the wait for the progress line).
const PACE = {
  progressAfterMs: 1000,  // a run longer than this shows a progress line
  linesPerSlice: 1500,  // terminal lines put in at a time, between which the page answers input
  dupesPage: 500,  // duplicates listed at once; the rest on the operator's asking
  sheetsAtOnce: 1 << 20,  // a sheets page larger than this waits for "Show the sheets"
};

const state = {
  language: preferredLanguage(),
  worker: null,
  queue: [],  // logs given, waiting their turn: { name, bytes (a promise) }
  current: null,  // the log being run
  results: new Map(),  // the log's name -> its shown result (one section each)
  last: null,  // the result shown last
  busy: false,
  status: null,  // [key, values]
  warnings: [],
  chosen: [],
  progressTimer: null,
};

// ---- What the page remembers, on this device only ------------------------------

const REMEMBERED = 'tarvik.settings';
const SETTINGS = ['num', 'modes', 'utf8', 'dupes', 'html'];

function recalled() {
  try {
    return JSON.parse(localStorage.getItem(REMEMBERED) || '{}') || {};
  } catch (e) {
    return {};  // a page from disk where the browser keeps nothing: the defaults
  }
}

function remember(change) {
  try {
    localStorage.setItem(REMEMBERED, JSON.stringify({ ...recalled(), ...change }));
  } catch (e) {
    // Not kept where the browser allows no storage; the page works the same.
  }
}

function restoreSettings() {
  const kept = recalled();
  for (const id of SETTINGS) {
    if (!(id in kept)) continue;
    if (id === 'num') $('num').value = String(kept.num);
    else $(id).checked = Boolean(kept[id]);
  }
  if (kept.language === 'en' || kept.language === 'ja') state.language = kept.language;
}

// ---- The report as a terminal shows it ----------------------------------------

const COLOURS = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];

// The bytes as text: the program writes UTF-8 or ASCII; Shift_JIS where a log's own
// bytes come through.
function decode(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (e) {
    return new TextDecoder('shift_jis').decode(bytes);
  }
}

// One line through a small terminal: SGR colours, CR back to the start of the line
// (what follows overwrites), tabs to every eighth column, BEL as a flash. Gives the
// line's [text, style] runs; the style carries into the next line as on a console.
function terminalLine(textIn, carried) {
  const line = [];  // cells: { ch, style }
  let col = 0;
  let style = carried.style;
  const put = (ch) => {
    while (line.length < col) line.push({ ch: ' ', style: '' });
    line[col] = { ch, style };
    col++;
  };
  for (let i = 0; i < textIn.length; i++) {
    const ch = textIn[i];
    if (ch === '\x1b' && textIn[i + 1] === '[') {
      let j = i + 2;
      while (j < textIn.length && /[0-9;?]/.test(textIn[j])) j++;
      const params = textIn.slice(i + 2, j);
      if (textIn[j] === 'm') style = sgr(params, style);
      i = j;
    } else if (ch === '\r') {
      col = 0;
    } else if (ch === '\t') {
      const to = (Math.floor(col / 8) + 1) * 8;
      while (col < to) put(' ');
    } else if (ch === '\x07') {
      carried.bell = true;
    } else if (ch >= ' ' || ch > '\x7f') {
      put(ch);
    }
  }
  carried.style = style;
  return line;
}

function sgr(params, style) {
  let colour = style;
  for (const p of (params === '' ? ['0'] : params.split(';'))) {
    const n = Number(p || '0');
    if (n === 0 || n === 39) colour = '';
    else if (n >= 30 && n <= 37) colour = 'fg-' + COLOURS[n - 30];
    else if (n >= 90 && n <= 97) colour = 'fg-bright-' + COLOURS[n - 90];
  }
  return colour;
}

function runs(cells) {
  const out = [];
  for (const cell of cells) {
    const last = out[out.length - 1];
    if (last && last[1] === cell.style) last[0] += cell.ch;
    else out.push([cell.ch, cell.style]);
  }
  return out;
}

// Lets the browser paint and answer input before the next slice of work.
const breather = () => new Promise((resolve) => setTimeout(resolve, 0));

// The text as a terminal shows it, put in a slice of lines at a time, so that a long
// text never holds the page for long. The last line counts only if it shows something.
async function showTerminal(element, textIn) {
  const pieces = textIn.split('\n');
  const carried = { style: '', bell: false };
  element.textContent = '';
  element.classList.remove('bell');
  let first = true;
  for (let at = 0; at < pieces.length; at += PACE.linesPerSlice) {
    if (at > 0) await breather();
    const part = document.createDocumentFragment();
    for (let n = at; n < Math.min(at + PACE.linesPerSlice, pieces.length); n++) {
      const cells = terminalLine(pieces[n], carried);
      if (cells.length === 0 && n === pieces.length - 1) continue;
      if (!first) part.append('\n');
      first = false;
      for (const [t, style] of runs(cells)) {
        if (style) {
          const span = document.createElement('span');
          span.className = style;
          span.textContent = t;
          part.append(span);
        } else {
          part.append(t);
        }
      }
    }
    element.append(part);
  }
  if (carried.bell) {
    void element.offsetWidth;  // so the flash starts again for a second log
    element.classList.add('bell');
  }
}

// The report ends with its "normal termination..." line; the lines after it are the
// duplicates the run names, shown as their own list.
const REPORT_END = 'normal termination...\n';

function reportPart(reportText) {
  const at = reportText.lastIndexOf(REPORT_END);
  return at < 0 ? reportText : reportText.slice(0, at + REPORT_END.length);
}

function duplicatesOf(reportText) {
  const at = reportText.lastIndexOf(REPORT_END);
  if (at < 0) return [];
  return reportText.slice(at + REPORT_END.length).split('\n').filter((l) => l !== '');
}

// The notes' warnings, shown beside the status: what the run says of the log.
function warningsOf(notesText) {
  return notesText.split('\n').map((l) => l.replace(/\x1b\[[0-9;]*m/g, '').replace(/\r$/, ''))
    .filter((l) => l.startsWith('tarvik: warning:'));
}

// ---- Files, one by one and as one .zip ---------------------------------------

function download(record, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
  record.links.push(url);
  return url;
}

function forgetLinks(record) {
  for (const url of record.links) URL.revokeObjectURL(url);
  record.links = [];
}

function showFiles(record) {
  forgetLinks(record);
  const list = record.section.querySelector('.files');
  list.textContent = '';
  for (const file of record.result.files) {
    const item = document.createElement('li');
    const a = document.createElement('a');
    a.href = download(record, file.bytes);
    a.download = file.name;
    a.textContent = file.name;
    item.append(a, ' ', text('bytes', { count: file.bytes.length }));
    list.append(item);
  }
  record.section.querySelector('.zip').disabled = record.result.files.length === 0;
}

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A .zip of the files as they are, each stored (not compressed): sheets are small,
// and every unzip tool reads stored members. Names are ASCII or flagged UTF-8;
// the date is the run's, in local time as the format keeps it.
function zipOf(files, when) {
  const encoder = new TextEncoder();
  const dosTime = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
  const dosDate = ((when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
  const parts = [];
  const central = [];
  let offset = 0;
  const header = (size) => {
    const b = new Uint8Array(size);
    return [b, new DataView(b.buffer)];
  };
  for (const file of files) {
    const name = encoder.encode(file.name);
    const crc = crc32(file.bytes);
    const [local, l] = header(30);
    l.setUint32(0, 0x04034b50, true);
    l.setUint16(4, 20, true);
    l.setUint16(6, 0x0800, true);  // the name is UTF-8
    l.setUint16(8, 0, true);  // stored
    l.setUint16(10, dosTime, true);
    l.setUint16(12, dosDate, true);
    l.setUint32(14, crc, true);
    l.setUint32(18, file.bytes.length, true);
    l.setUint32(22, file.bytes.length, true);
    l.setUint16(26, name.length, true);
    l.setUint16(28, 0, true);
    parts.push(local, name, file.bytes);
    const [entry, c] = header(46);
    c.setUint32(0, 0x02014b50, true);
    c.setUint16(4, 20, true);
    c.setUint16(6, 20, true);
    c.setUint16(8, 0x0800, true);
    c.setUint16(10, 0, true);
    c.setUint16(12, dosTime, true);
    c.setUint16(14, dosDate, true);
    c.setUint32(16, crc, true);
    c.setUint32(20, file.bytes.length, true);
    c.setUint32(24, file.bytes.length, true);
    c.setUint16(28, name.length, true);
    c.setUint32(42, offset, true);
    central.push(entry, name);
    offset += 30 + name.length + file.bytes.length;
  }
  const centralSize = central.reduce((n, p) => n + p.length, 0);
  const [end, e] = header(22);
  e.setUint32(0, 0x06054b50, true);
  e.setUint16(8, files.length, true);
  e.setUint16(10, files.length, true);
  e.setUint32(12, centralSize, true);
  e.setUint32(16, offset, true);
  return new Blob([...parts, ...central, end], { type: 'application/zip' });
}

function zipName(logName) {
  const dot = logName.lastIndexOf('.');
  return (dot > 0 ? logName.slice(0, dot) : logName) + '.zip';
}

// ---- The words on the page ------------------------------------------------------

function text(key, values) {
  let t = TEXTS[state.language][key];
  for (const [name, value] of Object.entries(values || {})) t = t.split('{' + name + '}').join(value);
  return t;
}

function applyLanguage() {
  document.documentElement.lang = state.language;
  for (const el of document.querySelectorAll('[data-text]')) el.textContent = text(el.dataset.text);
  for (const el of document.querySelectorAll('[data-label]')) el.setAttribute('aria-label', text(el.dataset.label));
  const other = state.language === 'ja' ? 'en' : 'ja';
  $('language').textContent = TEXTS[state.language].switchTo;
  $('language').lang = other;
  showStatus();
  showChosen();
  for (const record of state.results.values()) {
    if (!record.result) continue;
    labelResult(record);
    showFiles(record);
  }
}

function setStatus(key, values) {
  state.status = [key, values];
  showStatus();
}

// The run's state, and which logs wait their turn.
function showStatus() {
  const parts = [];
  if (state.status) parts.push(text(...state.status));
  const waiting = state.queue.map((q) => q.name).join(', ');
  if (waiting) parts.push(text(numProblem() && !state.busy ? 'numFirst' : 'waiting', { names: waiting }));
  $('status').textContent = parts.join(' ');
  showWarnings($('warnings'), state.warnings);
}

function showWarnings(list, warnings) {
  list.textContent = '';
  for (const w of warnings) {
    const item = document.createElement('li');
    item.textContent = w;
    list.append(item);
  }
  list.hidden = warnings.length === 0;
}

function showChosen() {
  $('chosen').textContent = state.chosen.length ? text('chosen', { names: state.chosen.join(', ') }) : '';
}

// ---- NUM, checked before a run ------------------------------------------------------

const LEAST_PER_LINE = 1;
const MOST_PER_LINE = 32767;

// The program's own words for a NUM it refuses, without its "tarvik: "; null when the
// program takes it (empty: its default).
function numProblem() {
  const typed = $('num').value.trim();
  if (typed === '') return null;
  if (/^[0-9]+$/.test(typed) && Number(typed) >= LEAST_PER_LINE && Number(typed) <= MOST_PER_LINE) return null;
  return `${typed} stations per line: give a number from ${LEAST_PER_LINE} to ${MOST_PER_LINE}`;
}

function showNumProblem() {
  const problem = numProblem();
  $('num-message').textContent = problem || '';
  $('num').setAttribute('aria-invalid', problem ? 'true' : 'false');
  return problem;
}

// ---- The run ------------------------------------------------------------------

function makeWorker() {
  if (state.worker) return state.worker;
  // From the page's own text: a page opened from disk may start no worker from a file.
  const source = $('worker-source').textContent;
  const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  state.worker = new Worker(url);
  state.worker.onmessage = (event) => finished(event.data);
  state.worker.onerror = (event) => {
    event.preventDefault();
    finished({ failed: event.message || String(event) });
  };
  return state.worker;
}

function words(name) {
  const w = [];
  if ($('utf8').checked) w.push('--utf8');
  if ($('dupes').checked) w.push('--dupes');
  if ($('html').checked) w.push('--html', ...pageLanguageWords(state.language));
  // After "--" a name that starts with "-" is still the log's.
  w.push('--', name);
  const num = $('num').value.trim();
  if (num !== '') w.push(num);
  if ($('modes').checked) w.push('m');
  return w;
}

function countRun() {
  // How many runs have finished, for whoever waits on the page (its tests).
  document.body.dataset.runs = String(Number(document.body.dataset.runs || 0) + 1);
}

function canRunAgain() {
  $('again').disabled = state.busy || (state.queue.length === 0 && state.results.size === 0);
}

// Takes the next log that waits, when nothing runs and NUM is one the program takes.
async function pump() {
  if (state.busy || state.queue.length === 0) return;
  if (showNumProblem()) {
    showStatus();
    return;
  }
  let worker;
  try {
    worker = makeWorker();
  } catch (e) {
    setStatus('noWorker', { why: String(e && e.message ? e.message : e) });
    return;
  }
  const next = state.queue.shift();
  state.busy = true;
  canRunAgain();
  state.current = { name: next.name, words: words(next.name), language: state.language };
  setStatus('running', { name: next.name });
  document.body.classList.add('busy');
  startProgress(next.name);
  state.current.bytes = await next.bytes;
  state.started = performance.now();
  worker.postMessage({
    name: next.name,
    bytes: state.current.bytes.slice(0),
    words: state.current.words,
    // Colours as a console shows them; the date of the sheets is today's.
    environment: { CLICOLOR_FORCE: '1' },
  });
}

function startProgress(name) {
  const started = performance.now();
  const tick = () => {
    $('progress').hidden = false;
    $('progress').textContent = text('stillRunning', { name, s: Math.round((performance.now() - started) / 1000) });
    state.progressTimer = setTimeout(tick, 1000);
  };
  state.progressTimer = setTimeout(tick, PACE.progressAfterMs);
}

function stopProgress() {
  clearTimeout(state.progressTimer);
  $('progress').hidden = true;
  $('progress').textContent = '';
}

async function finished(result) {
  const job = state.current;
  stopProgress();
  if (result.failed) {
    // A worker that fails is not used again: the next run starts a new one.
    if (state.worker) state.worker.terminate();
    state.worker = null;
    state.busy = false;
    document.body.classList.remove('busy');
    state.warnings = [];
    setStatus('broken', { why: result.failed });
    countRun();
    canRunAgain();
    pump();
    return;
  }
  // From the log's handing over to the worker to its files back in the page.
  const took = performance.now() - state.started;
  const record = sectionFor(job.name);
  forgetLinks(record);
  Object.assign(record, { bytes: job.bytes, words: job.words, result, when: new Date(), took });
  record.reportText = decode(result.out);
  record.notesText = decode(result.err);
  record.dupes = job.words.includes('--dupes') ? duplicatesOf(record.reportText) : [];
  record.warnings = warningsOf(record.notesText);
  record.dupesShown = 0;
  state.last = record;
  state.warnings = record.warnings;
  setStatus(result.status === 0 ? 'done' : 'refused', { name: job.name, status: result.status, ms: Math.round(took) });
  await showResult(record);
  record.paintedMs = performance.now() - state.started;
  state.busy = false;
  document.body.classList.remove('busy');
  canRunAgain();
  countRun();
  pump();
}

// The section of a log's result: a log given again takes its own section's place.
function sectionFor(name) {
  let record = state.results.get(name);
  if (record) return record;
  const section = $('result-template').content.firstElementChild.cloneNode(true);
  record = { name, section, links: [] };
  const heading = section.querySelector('.result-heading');
  heading.id = 'result-' + (state.results.size + 1);
  section.setAttribute('aria-labelledby', heading.id);
  section.querySelector('.more').addEventListener('click', () => moreDupes(record));
  section.querySelector('.zip').addEventListener('click', () => zipAll(record));
  section.querySelector('.print').addEventListener('click', () => printSheets(record));
  section.querySelector('.show-sheets').addEventListener('click', () => showSheets(record));
  state.results.set(name, record);
  $('results').append(section);
  applyLanguageTo(section);
  return record;
}

function applyLanguageTo(root) {
  for (const el of root.querySelectorAll('[data-text]')) el.textContent = text(el.dataset.text);
  for (const el of root.querySelectorAll('[data-label]')) el.setAttribute('aria-label', text(el.dataset.label));
}

// The words of a result that depend on the language.
function labelResult(record) {
  const { section, result } = record;
  section.querySelector('.result-heading').textContent = text('resultOf', { name: record.name });
  section.querySelector('.summary').textContent = text(result.status === 0 ? 'done' : 'refused',
    { name: record.name, status: result.status, ms: Math.round(record.took) });
  section.querySelector('.dupes-count').textContent =
    text('dupesCount', { shown: record.dupesShown, count: record.dupes.length });
  const more = section.querySelector('.more');
  more.textContent = text('more', { count: Math.min(PACE.dupesPage, record.dupes.length - record.dupesShown) });
  more.hidden = record.dupesShown >= record.dupes.length;
  const page = record.page;
  if (page) {
    section.querySelector('.show-sheets').textContent =
      text('showSheets', { size: (page.bytes.length / 1048576).toFixed(1) });
  }
  section.querySelector('.sheets').title = text('sheets');
}

async function showResult(record) {
  const { section, result } = record;
  section.querySelector('.dupes-list').textContent = '';
  section.querySelector('.dupes-part').hidden = record.dupes.length === 0;
  record.page = result.files.find((f) => /\.html$/i.test(f.name));
  const frame = section.querySelector('.sheets');
  frame.srcdoc = '';
  frame.hidden = true;
  section.querySelector('.sheets-part').hidden = !record.page;
  section.querySelector('.files-part').hidden = result.files.length === 0;
  showWarnings(section.querySelector('.warnings'), record.warnings);
  section.querySelector('.notes-part').hidden = result.err.length === 0;
  moreDupes(record);
  showFiles(record);
  const large = record.page && record.page.bytes.length > PACE.sheetsAtOnce;
  section.querySelector('.show-sheets').hidden = !large;
  if (record.page && !large) showSheets(record);
  const heading = section.querySelector('.result-heading');
  await showTerminal(section.querySelector('.report'), reportPart(record.reportText));
  fitReport(section.querySelector('.report'));
  heading.focus();
  await showTerminal(section.querySelector('.notes'), record.notesText);
}

// The next page of the duplicates: a list of thousands is put in as the operator asks.
function moreDupes(record) {
  const list = record.section.querySelector('.dupes-list');
  const part = document.createDocumentFragment();
  const end = Math.min(record.dupesShown + PACE.dupesPage, record.dupes.length);
  for (let n = record.dupesShown; n < end; n++) {
    const item = document.createElement('li');
    item.textContent = record.dupes[n];
    part.append(item);
  }
  list.append(part);
  record.dupesShown = end;
  if (record.result) labelResult(record);
}

// The sheets in a frame without the page's origin: the browser lays them out apart from
// the page (in a process of its own where it isolates such frames), so even a large
// page of sheets does not hold up this one.
function showSheets(record) {
  const frame = record.section.querySelector('.sheets');
  frame.srcdoc = decode(record.page.bytes);
  frame.hidden = false;
  record.section.querySelector('.show-sheets').hidden = true;
}

// Printing needs a frame the page may reach: one made for the print and dropped after.
function printSheets(record) {
  const frame = document.createElement('iframe');
  frame.sandbox = 'allow-same-origin allow-modals';
  frame.className = 'for-print';
  frame.title = text('sheets');
  frame.addEventListener('load', () => {
    frame.contentWindow.addEventListener('afterprint', () => frame.remove());
    frame.contentWindow.print();
  }, { once: true });
  frame.srcdoc = decode(record.page.bytes);
  document.body.append(frame);
}

function zipAll(record) {
  const a = document.createElement('a');
  a.href = download(record, zipOf(record.result.files, record.when));
  a.download = zipName(record.name);
  document.body.append(a);
  a.click();
  a.remove();
}

// A report wider than its box is made smaller to fit, down to a size still read: on a
// phone the 61 columns fit the screen rather than scroll inside the box.
function fitReport(element) {
  element.style.fontSize = '';
  const style = getComputedStyle(element);
  const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  let size = parseFloat(style.fontSize);
  // Text does not scale quite in proportion (hinting): a few steps down to be sure.
  for (let step = 0; step < 8 && element.scrollWidth > element.clientWidth && size > 7; step++) {
    const ratio = (element.clientWidth - padding) / (element.scrollWidth - padding);
    size = Math.max(7, Math.floor(size * Math.min(ratio, 0.99) * 20) / 20);
    element.style.fontSize = size + 'px';
  }
}

function take(files) {
  const given = [...files].filter(Boolean);
  if (given.length === 0) return;
  state.chosen = given.map((f) => f.name);
  showChosen();
  for (const file of given) state.queue.push({ name: file.name, bytes: file.arrayBuffer() });
  showStatus();
  canRunAgain();
  pump();
}

// Every log shown runs again with the settings as they are now; a log still waiting
// runs first.
function runAgain() {
  if (state.busy) return;
  if (state.queue.length === 0) {
    for (const record of state.results.values()) {
      if (record.bytes) state.queue.push({ name: record.name, bytes: Promise.resolve(record.bytes) });
    }
  }
  showStatus();
  pump();
}

// ---- Served over http(s): an app that opens offline and opens log files ----------

function becomeAnApp() {
  if (location.protocol !== 'http:' && location.protocol !== 'https:') return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  // A log file opened with the installed app.
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer(async (params) => {
      if (params.files && params.files.length) take(await Promise.all(params.files.map((h) => h.getFile())));
    });
  }
}

// ---- Wiring -------------------------------------------------------------------

function wire() {
  restoreSettings();
  applyLanguage();
  showNumProblem();
  $('language').addEventListener('click', () => {
    state.language = state.language === 'ja' ? 'en' : 'ja';
    remember({ language: state.language });
    applyLanguage();
  });
  $('log').addEventListener('change', () => {
    take($('log').files);
    // The same file picked again is a change too.
    $('log').value = '';
  });
  const drop = $('drop');
  for (const type of ['dragenter', 'dragover']) {
    drop.addEventListener(type, (e) => {
      e.preventDefault();
      drop.classList.add('over');
    });
  }
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    take(e.dataTransfer.files);
  });
  // A file dropped beside the target must not make the browser open it instead.
  for (const type of ['dragover', 'drop']) window.addEventListener(type, (e) => e.preventDefault());
  $('num').addEventListener('input', () => {
    remember({ num: $('num').value });
    showNumProblem();
    showStatus();
  });
  $('num').addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      runAgain();
    }
  });
  for (const id of SETTINGS.slice(1)) $(id).addEventListener('change', () => remember({ [id]: $(id).checked }));
  $('again').addEventListener('click', runAgain);
  window.addEventListener('resize', () => {
    for (const record of state.results.values()) fitReport(record.section.querySelector('.report'));
  });
  becomeAnApp();
  // Started now, so the first log does not wait for the program to load.
  try {
    makeWorker();
  } catch (e) {
    setStatus('noWorker', { why: String(e && e.message ? e.message : e) });
  }
}

wire();
