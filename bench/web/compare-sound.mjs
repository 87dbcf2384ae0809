// How close the page's sound is to the native sound: the same span of the music, rendered by
// the page in virtual time and by the native recorder (whose --wav is aligned to retraces),
// compared sample by sample. Build first (scripts/build-web, and a native build).
// usage: node bench/web/compare-sound.mjs ZAVRO-RECORD [KEY [FIRST-RETRACE [LAST-RETRACE]]]

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { site, withPage } from '../../tests/web/page/support.mjs';

const [recorder, key = '1', first = '4000', last = '4350'] = process.argv.slice(2);

function readWav(path) {
  const bytes = readFileSync(path);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let rate = 0, channels = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('latin1', at, at + 4);
    const size = view.getUint32(at + 4, true);
    if (id === 'fmt ') {
      channels = view.getUint16(at + 10, true);
      rate = view.getUint32(at + 12, true);
    } else if (id === 'data') {
      return { rate, channels, samples: new Int16Array(bytes.buffer.slice(bytes.byteOffset + at + 8, bytes.byteOffset + at + 8 + size)) };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${path} has no sound`);
}

const folder = mkdtempSync(join(tmpdir(), 'zavro-sound-'));
try {
  const wavPath = join(folder, 'native.wav');
  execFileSync(recorder, ['--data', site, '--keys', key, '--until', last, '--wav', wavPath], { stdio: 'pipe' });
  const native = readWav(wavPath);
  const frameAt = (retrace) => Math.floor((Number(retrace) * native.rate) / 70);
  const [from, to] = [frameAt(first), frameAt(last)];
  const reference = native.samples.subarray(from * native.channels, to * native.channels);

  const browser = await withPage(async ({ page, url }) => {
    await page.goto(`${url}?test=1&keys=${key}&hashes=${last}&sound=${from}-${to}`);
    await page.waitForFunction(() => window.zavroTestResult !== undefined, { timeout: 120000 });
    return Int16Array.from(await page.evaluate(() => window.zavroTestSound));
  });

  let signal = 0, noise = 0, equal = 0, largest = 0;
  for (let i = 0; i < reference.length; ++i) {
    const difference = browser[i] - reference[i];
    signal += reference[i] * reference[i];
    noise += difference * difference;
    if (difference === 0) ++equal;
    largest = Math.max(largest, Math.abs(difference));
  }
  console.log(`key ${key}, retraces ${first} to ${last}: ${native.rate} Hz, ${native.channels} channel(s), ` +
              `${reference.length} samples (page: ${browser.length}); ${((100 * equal) / reference.length).toFixed(2)} % ` +
              `equal, largest difference ${largest}, signal to difference ` +
              `${noise === 0 ? 'infinite' : `${(10 * Math.log10(signal / noise)).toFixed(1)} dB`}`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
