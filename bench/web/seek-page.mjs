// Measures seeks in the page's director's cut in headless Chromium: TARGETS random retraces of
// the whole show (30 by default, key 1), sought one after another while paused, each timed from
// the command to its frame drawn on the canvas. A seek back replays the show from its start, a
// seek forward carries on the run under way; the figures are given for all seeks, for the
// seeks back alone and for the first. The targets are the same at every run. Build first
// (scripts/build-web).
// usage: node bench/web/seek-page.mjs [TARGETS [KEY]]

import { withPage } from '../../tests/web/page/support.mjs';

const count = Number(process.argv[2] ?? 30);
const key = process.argv[3] ?? '1';

// A small fixed-seed generator: the same targets at every run, in any JavaScript engine.
function randomRetraces(seed, end) {
  let state = seed >>> 0;
  return Array.from({ length: count }, () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return Math.floor((state / 2 ** 32) * (end + 1));
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const worst = (values) => Math.max(...values);
const summary = (values) => `median ${median(values).toFixed(0)} ms, worst ${worst(values).toFixed(0)} ms`;

await withPage(async ({ page, url }) => {
  await page.goto(`${url}?director&sound=${key}`);
  await page.waitForFunction(() => window.zavroDirector?.state.shown === 0, { timeout: 60000 });
  const end = await page.evaluate(() => window.zavroDirector.end);
  const seeks = [];
  for (const target of randomRetraces(20261214, end)) {
    seeks.push(await page.evaluate(async (retrace) => {
      const director = window.zavroDirector;
      const from = director.state.shown;
      const start = performance.now();
      director.seek(retrace);
      while (director.state.sought !== null) await new Promise(requestAnimationFrame);
      // The frame handed over is on the canvas at the next animation frame.
      await new Promise(requestAnimationFrame);
      return { back: retrace < from, landed: director.state.shown === retrace, milliseconds: performance.now() - start };
    }, target));
  }
  if (!seeks.every((seek) => seek.landed)) throw new Error('a seek did not land on its target');
  const back = seeks.filter((seek) => seek.back).map((seek) => seek.milliseconds);
  console.log(`key ${key}, ${count} random targets of retraces 0 to ${end}, seek to frame on the canvas:`);
  console.log(`  all: ${summary(seeks.map((seek) => seek.milliseconds))}`);
  if (back.length > 0) console.log(`  the ${back.length} seeks back (a replay from the start): ${summary(back)}`);
  console.log(`  the first, which opens the sound device if it passes the title screen: ${seeks[0].milliseconds.toFixed(0)} ms`);
});
