// Measures the web page in headless Chromium: page load to first frame, the compressed sizes
// of the show's code, of the page's own and of the music player, and the CPU the page takes
// (Chromium's own task time for the page, and the CPU time of all of Chromium's processes
// from /proc, over the same span): while the show plays with music, then in the director's cut
// playing the fractal's palette cycling, where every retrace rewrites the DAC, with the palette
// inspector closed and open. Build first (scripts/build-web).
// usage: node bench/web/measure-page.mjs [SECONDS]

import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';

import { site, withPage } from '../../tests/web/page/support.mjs';

const seconds = Number(process.argv[2] ?? 10);
const ticksPerSecond = 100;

function gzipped(name) {
  return gzipSync(readFileSync(join(site, name)), { level: 9 }).length;
}

// CPU seconds of every Chromium process so far.
function chromiumCpuSeconds() {
  let ticks = 0;
  for (const pid of readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      if (!stat.includes('(chromium)') && !readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('chromium')) continue;
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // The process ended meanwhile.
    }
  }
  return ticks / ticksPerSecond;
}

const show = gzipped('zavro-web.js') + gzipped('zavro-web.wasm');
const page = ['zavro-page.js', 'zavro-director.js', 'zavro-palette.js', 'index.html']
  .reduce((sum, name) => sum + gzipped(name), 0);
const player = gzipped('libopenmpt.worklet.js') + gzipped('zavro-music.js') + gzipped('zavro-audio-worklet.js');
console.log(`gzip -9: show ${(show / 1024).toFixed(1)} KiB (zavro-web.js + .wasm), page ${(page / 1024).toFixed(1)} KiB, ` +
            `music player ${(player / 1024).toFixed(1)} KiB`);

// Chromium's task time for the page and the CPU time of all its processes, over `seconds`.
async function measure(tab, what) {
  const devtools = await tab.createCDPSession();
  await devtools.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await devtools.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metrics();
  const cpuBefore = chromiumCpuSeconds();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await metrics();
  const cpuAfter = chromiumCpuSeconds();
  await devtools.detach();
  const span = after.Timestamp - before.Timestamp;
  const share = (name) => ((100 * (after[name] - before[name])) / span).toFixed(1);
  console.log(`${what}, over ${span.toFixed(1)} s: page tasks ${share('TaskDuration')} % of a core (script ` +
              `${share('ScriptDuration')} %), all Chromium processes ` +
              `${((100 * (cpuAfter - cpuBefore)) / span).toFixed(1)} %`);
}

await withPage(async ({ page: tab, url }) => {
  await tab.goto(url);
  await tab.waitForFunction(() => window.zavroStats.framesShown > 0, { timeout: 20000 });
  console.log(`first frame ${(await tab.evaluate(() => window.zavroStats.firstFrameAt)).toFixed(0)} ms after navigation start`);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  await measure(tab, 'warning screen, silent');
  await tab.keyboard.press('1');
  await tab.waitForFunction(() => window.zavroAudio.state() === 'running', { timeout: 90000, polling: 500 });
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await measure(tab, 'first scene, with music');
});

await withPage(async ({ page: tab, url }) => {
  await tab.setViewport({ width: 1280, height: 960 });
  await tab.goto(`${url}?director&sound=1&at=fractal`);
  await tab.waitForFunction(() => window.zavroDirector?.state.sought === null, { timeout: 60000 });
  await tab.click('#play');
  await tab.waitForFunction(() => window.zavroAudio.state() === 'running', { timeout: 20000, polling: 200 });
  // Closed and open in turn, three times each, each from the scene's start, for it lasts 32 s:
  // other work on the machine shows in the spread.
  const fromTheStart = async () => {
    await tab.evaluate(() => {
      const director = window.zavroDirector;
      director.seek(director.scenes.find((scene) => scene.name === 'fractal').first);
    });
    await tab.waitForFunction(() => window.zavroDirector.state.sought === null, { timeout: 20000 });
    await tab.mouse.move(640, 300);
    await new Promise((resolve) => setTimeout(resolve, 1000));
  };
  for (let round = 1; round <= 3; round += 1) {
    await fromTheStart();
    await measure(tab, `director's cut, fractal, playing (${round})`);
    await tab.click('#palette-toggle');
    await fromTheStart();
    await measure(tab, `director's cut, fractal, playing, palette inspector open (${round})`);
    await tab.click('#palette-toggle');
  }
});
