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
    modesApart: 'Each mode apart (m)',
    utf8: 'Sheets in UTF-8 instead of Shift_JIS',
    dupes: 'List the duplicate QSOs',
    htmlPage: 'A page of the sheets to print (HTML)',
    runAgain: 'Run again with these settings',
    running: 'Making the sheets of {name}…',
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
    modesApart: 'モードごとに分ける（m）',
    utf8: 'シートを Shift_JIS ではなく UTF-8 で',
    dupes: '重複交信の一覧',
    htmlPage: '印刷用のシートのページ（HTML）',
    runAgain: 'この設定でもう一度',
    running: '{name} のシートを作成中…',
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

const state = {
  language: preferredLanguage(),
  worker: null,
  log: null,  // { name, bytes }
  result: null,
  links: [],
  busy: false,
  status: null,  // [key, values]
};

function text(key, values) {
  let t = TEXTS[state.language][key];
  for (const [name, value] of Object.entries(values || {})) t = t.split('{' + name + '}').join(value);
  return t;
}

function applyLanguage() {
  document.documentElement.lang = state.language;
  for (const el of document.querySelectorAll('[data-text]')) el.textContent = text(el.dataset.text);
  for (const el of document.querySelectorAll('[data-label]')) el.setAttribute('aria-label', text(el.dataset.label));
  $('sheets').title = text('sheets');
  const other = state.language === 'ja' ? 'en' : 'ja';
  $('language').textContent = TEXTS[state.language].switchTo;
  $('language').lang = other;
  if (state.status) setStatus(...state.status);
  if (state.result) showFiles(state.result.files);
}

function setStatus(key, values) {
  state.status = [key, values];
  $('status').textContent = text(key, values);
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

// Runs the text through a small terminal: SGR colours, CR back to the start of the
// line (what follows overwrites), LF, tabs to every eighth column, BEL as a flash.
// Gives the lines as lists of [text, style] runs and whether it rang.
function terminal(textIn) {
  const lines = [];
  let line = [];  // cells: { ch, style }
  let col = 0;
  let style = '';
  let bell = false;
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
    } else if (ch === '\n') {
      lines.push(line);
      line = [];
      col = 0;
    } else if (ch === '\t') {
      const to = (Math.floor(col / 8) + 1) * 8;
      while (col < to) put(' ');
    } else if (ch === '\x07') {
      bell = true;
    } else if (ch >= ' ' || ch > '\x7f') {
      put(ch);
    }
  }
  if (line.length > 0) lines.push(line);
  return { lines: lines.map(runs), bell };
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

function showTerminal(element, bytes) {
  const shown = terminal(decode(bytes));
  element.textContent = '';
  shown.lines.forEach((line, at) => {
    for (const [t, style] of line) {
      if (style) {
        const span = document.createElement('span');
        span.className = style;
        span.textContent = t;
        element.append(span);
      } else {
        element.append(t);
      }
    }
    if (at < shown.lines.length - 1) element.append('\n');
  });
  element.classList.remove('bell');
  if (shown.bell) {
    void element.offsetWidth;  // so the flash starts again for a second log
    element.classList.add('bell');
  }
}

// The lines after the report's end are the duplicates the run names.
function duplicatesOf(reportText) {
  const end = 'normal termination...\n';
  const at = reportText.lastIndexOf(end);
  if (at < 0) return [];
  return reportText.slice(at + end.length).split('\n').filter((l) => l !== '');
}

// ---- Files, one by one and as one .zip ---------------------------------------

function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
  state.links.push(url);
  return url;
}

function forgetLinks() {
  for (const url of state.links) URL.revokeObjectURL(url);
  state.links = [];
}

function showFiles(files) {
  forgetLinks();
  const list = $('files');
  list.textContent = '';
  for (const file of files) {
    const item = document.createElement('li');
    const a = document.createElement('a');
    a.href = download(file.name, file.bytes);
    a.download = file.name;
    a.textContent = file.name;
    item.append(a, ' ', text('bytes', { count: file.bytes.length }));
    list.append(item);
  }
  $('zip').disabled = files.length === 0;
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

function run() {
  if (!state.log || state.busy) return;
  let worker;
  try {
    worker = makeWorker();
  } catch (e) {
    setStatus('noWorker', { why: String(e && e.message ? e.message : e) });
    return;
  }
  state.busy = true;
  $('again').disabled = true;
  setStatus('running', { name: state.log.name });
  state.started = performance.now();
  document.body.classList.add('busy');
  worker.postMessage({
    name: state.log.name,
    bytes: state.log.bytes.slice(0),
    words: words(state.log.name),
    // Colours as a console shows them; the date of the sheets is today's.
    environment: { CLICOLOR_FORCE: '1' },
  });
}

function finished(result) {
  state.busy = false;
  document.body.classList.remove('busy');
  $('again').disabled = !state.log;
  if (result.failed) {
    // A worker that fails is not used again: the next run starts a new one.
    if (state.worker) state.worker.terminate();
    state.worker = null;
    setStatus('broken', { why: result.failed });
    document.body.dataset.runs = String(Number(document.body.dataset.runs || 0) + 1);
    return;
  }
  state.result = result;
  state.when = new Date();
  // From the log's handing over to the worker to its files back in the page.
  state.took = performance.now() - state.started;
  const name = state.log.name;
  setStatus(result.status === 0 ? 'done' : 'refused', { name, status: result.status, ms: Math.round(state.took) });
  $('result').hidden = false;
  showTerminal($('report'), result.out);
  showTerminal($('notes'), result.err);
  $('notes').parentElement.hidden = result.err.length === 0;

  const dupes = $('dupes').checked ? duplicatesOf(decode(result.out)) : [];
  $('dupes-part').hidden = dupes.length === 0;
  $('dupes-list').textContent = '';
  for (const d of dupes) {
    const item = document.createElement('li');
    item.textContent = d;
    $('dupes-list').append(item);
  }

  showFiles(result.files);
  $('files-part').hidden = result.files.length === 0;
  const page = result.files.find((f) => /\.html$/i.test(f.name));
  $('sheets-part').hidden = !page;
  $('sheets').srcdoc = page ? decode(page.bytes) : '';
  // How many runs have finished, for whoever waits on the page (its tests).
  document.body.dataset.runs = String(Number(document.body.dataset.runs || 0) + 1);
}

async function take(file) {
  if (!file || state.busy) return;
  const bytes = await file.arrayBuffer();
  state.log = { name: file.name, bytes };
  run();
}

// ---- Wiring -------------------------------------------------------------------

function wire() {
  applyLanguage();
  $('language').addEventListener('click', () => {
    state.language = state.language === 'ja' ? 'en' : 'ja';
    applyLanguage();
  });
  $('log').addEventListener('change', () => {
    take($('log').files[0]);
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
    take(e.dataTransfer.files[0]);
  });
  // A file dropped beside the target must not make the browser open it instead.
  for (const type of ['dragover', 'drop']) window.addEventListener(type, (e) => e.preventDefault());
  $('again').addEventListener('click', run);
  $('zip').addEventListener('click', () => {
    if (!state.result) return;
    const a = document.createElement('a');
    a.href = download('zip', zipOf(state.result.files, state.when));
    a.download = zipName(state.log.name);
    document.body.append(a);
    a.click();
    a.remove();
  });
  $('print').addEventListener('click', () => $('sheets').contentWindow.print());
  // Started now, so the first log does not wait for the program to load.
  try {
    makeWorker();
  } catch (e) {
    setStatus('noWorker', { why: String(e && e.message ? e.message : e) });
  }
}

wire();
