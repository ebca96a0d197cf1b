// The worker's own part, after the program's glue (tarvikProgram): one run of the
// program per message, each in a new instance with a file system of its own.
//
//   in:  { name, bytes (ArrayBuffer), words: [...], environment: {...} }
//   out: { status, out: Uint8Array, err: Uint8Array, files: [{ name, bytes }] }
//        or { failed: text } when the program could not run at all
'use strict';
const RUN_DIR = '/log';

function joined(parts) {
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    all.set(p, at);
    at += p.length;
  }
  return all;
}

self.onmessage = async (event) => {
  const job = event.data;
  const streams = { 1: [], 2: [] };
  let status = null;
  try {
    const program = await tarvikProgram({
      environment: job.environment,
      put: (fd, bytes) => {
        streams[fd].push(bytes);
        return true;
      },
      onExit: (code) => { status = code; },
      // The runtime's own printing would decode the bytes; the program writes through put.
      print: () => {},
      printErr: () => {},
    });
    program.FS.mkdir(RUN_DIR);
    program.FS.chdir(RUN_DIR);
    program.FS.writeFile(job.name, new Uint8Array(job.bytes));
    try {
      const returned = program.callMain(job.words);
      if (status === null && typeof returned === 'number') status = returned;
    } catch (e) {
      // The runtime ends main by throwing its exit; any other throw is a fault.
      if (!(e && e.name === 'ExitStatus')) throw e;
      status = e.status;
    }
    const files = [];
    for (const name of program.FS.readdir(RUN_DIR).sort()) {
      if (name === '.' || name === '..' || name === job.name) continue;
      const path = RUN_DIR + '/' + name;
      if (!program.FS.isFile(program.FS.stat(path).mode)) continue;
      files.push({ name, bytes: program.FS.readFile(path) });
    }
    const out = joined(streams[1]);
    const err = joined(streams[2]);
    self.postMessage({ status, out, err, files },
                     [out.buffer, err.buffer, ...files.map((f) => f.bytes.buffer)]);
  } catch (e) {
    self.postMessage({ failed: String(e && e.stack ? e.stack : e) });
  }
};
