// Logs made for the page's tests and its benchmark.
const BANDS = ['1.9', '3.5', '7', '14', '21', '28', '50', '144', '430', '1200', '2400', '5600'];
// 120000 zLog lines, 10000 on each band, calls from a fixed sequence with repeats, so
// there are duplicates to name and groups of every first character.
export function bigLog() {
  const lines = ['mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\r\n'];
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  for (let i = 0; i < 120000; i++) {
    const band = BANDS[i % 12];
    const r = next();
    const call = 'J' + letters[r % 26] + (r % 10) + letters[(r >> 5) % 26] + letters[(r >> 10) % 26] +
        (r % 7 === 0 ? '/' + (r % 10) : '');
    const mode = r % 3 === 0 ? 'SSB' : 'CW';
    lines.push(`12 20 ${String(i % 2400).padStart(4, '0')} ${call.padEnd(13)} 599100       599110M      110M  ${band.padStart(5)}  ${mode.padEnd(4)} 1\r\n`);
  }
  return lines.join('');
}
// One QSO more on 1.9 MHz than a band may hold: the program refuses the log.
export function limitLog() {
  let t = 'C\r\n';
  for (let n = 0; n < 10000; n++) t += `a b c d K${String(n).padStart(4, '0')}60\r\n`;
  return t + 'a b c d K000060\r\n';
}
