// Headless Chromium driven over its DevTools protocol on a pair of pipes
// (--remote-debugging-pipe): node's own child_process, no WebSocket and no package.
//
//   const browser = await launch({ chromium, profile });
//   const page = await browser.newPage();      // { session, send(method, params), on(event, fn) }
//   await browser.close();
import { spawn } from 'node:child_process';
import process from 'node:process';

export async function launch({ chromium, profile, extraArgs = [] }) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--remote-debugging-pipe', `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (d) => { log = (log + d).slice(-20000); });
  const toBrowser = child.stdio[3];
  const fromBrowser = child.stdio[4];
  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  let buffered = Buffer.alloc(0);
  fromBrowser.on('data', (chunk) => {
    buffered = Buffer.concat([buffered, chunk]);
    let end;
    while ((end = buffered.indexOf(0)) >= 0) {
      const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
      buffered = buffered.subarray(end + 1);
      if (message.id && waiting.has(message.id)) {
        const { resolve, reject, method } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of listeners) l(message);
      }
    }
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  exited.then(() => {
    for (const { reject, method } of waiting.values())
      reject(new Error(`${method}: the browser ended\n${log}`));
    waiting.clear();
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, { resolve, reject, method });
    toBrowser.write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + '\0');
  });
  const on = (fn) => listeners.push(fn);

  return {
    send,
    on,
    log: () => log,
    async newPage() {
      const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
      const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
      const events = [];
      const page = {
        sessionId,
        targetId,
        send: (method, params) => send(method, params, sessionId),
        // Resolves on the first event of `method` in this page for which `test` holds.
        waitFor(method, test = () => true, timeoutMs = 30000) {
          return new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
            events.push((m) => {
              if (m.method === method && test(m.params)) {
                clearTimeout(timer);
                resolve(m.params);
                return true;
              }
              return false;
            });
          });
        },
      };
      on((m) => {
        if (m.sessionId !== sessionId) return;
        for (let i = events.length - 1; i >= 0; i--) if (events[i](m)) events.splice(i, 1);
      });
      return page;
    },
    async close() {
      try {
        await Promise.race([send('Browser.close'), exited]);
      } catch {
        // It may end before it answers.
      }
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    },
  };
}
