// The browser show is the native show, frame for frame: in virtual time with scripted keys,
// the page's frame hashes at retraces in every scene equal what the native recorder, built
// from the same tree, writes for the same keys.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { check, run, site, withPage } from './support.mjs';

const recorder = process.env.ZAVRO_RECORD;

// The native recorder's hashes and scene starts for `keys`.
function nativeRun(keys) {
  const folder = mkdtempSync(join(tmpdir(), 'zavro-native-'));
  try {
    const hashes = join(folder, 'hashes.txt');
    const trace = join(folder, 'trace.jsonl');
    try {
      execFileSync(recorder, ['--data', site, '--keys', keys, '--hashes', hashes, '--trace', trace], { stdio: 'pipe' });
    } catch (error) {
      // A show that waits for a key at its end stops with status 3; its output is complete.
      if (error.status !== 3) throw error;
    }
    const byRetrace = new Map(readFileSync(hashes, 'utf8').trim().split('\n').map((line) => line.split(' ')));
    const sceneStarts = readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line))
      .filter((event) => event.event === 'scene').map((event) => event.retrace);
    return { byRetrace, sceneStarts };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Retraces in every scene: its start, just after it, and a few through it, and the last one.
function chosenRetraces({ byRetrace, sceneStarts }) {
  const last = Math.max(...[...byRetrace.keys()].map(Number));
  const ends = [...sceneStarts.slice(1), last];
  const chosen = new Set([last]);
  sceneStarts.forEach((start, i) => {
    for (const part of [0, 0.25, 0.5, 0.75]) chosen.add(Math.round(start + (ends[i] - start) * part));
    chosen.add(Math.min(start + 1, last));
  });
  return [...chosen].sort((a, b) => a - b);
}

run('frames', async () => {
  check(recorder, 'ZAVRO_RECORD must name the native zavro-record');
  await withPage(async ({ page, url, errors }) => {
    // Silence, and a sound device, whose run loads and starts the music.
    for (const keys of ['0', '1']) {
      const native = nativeRun(keys);
      const retraces = chosenRetraces(native);
      await page.goto(`${url}?test=1&keys=${keys}&hashes=${retraces.join(',')}`);
      await page.waitForFunction(() => window.zavroTestResult !== undefined, { timeout: 60000 });
      const lines = (await page.evaluate(() => window.zavroTestResult)).trim().split('\n');
      const browser = new Map(lines.filter((line) => !line.startsWith('exit')).map((line) => line.split(' ')));
      for (const retrace of retraces) {
        check(browser.get(String(retrace)) === native.byRetrace.get(String(retrace)),
              `keys ${keys}, retrace ${retrace}: the page's frame hash ${browser.get(String(retrace))} is not ` +
              `the recorder's ${native.byRetrace.get(String(retrace))}`);
      }
      console.log(`keys ${keys}: ${retraces.length} frames equal, from retrace 0 to ${retraces.at(-1)}`);
    }
    check(errors.length === 0, `the page reported errors: ${errors.join('; ')}`);
  });
});
