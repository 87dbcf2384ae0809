// The director's cut on the page: a moment's address opens on the recorder's frame of that
// retrace, paused; the timeline and the scene keys land where the native scene list says; the
// music plays from a moment sought, and mutes; and slow motion plays at its fraction of 70
// retraces a second.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { check, nativeScenes, openDirectorAt, run, site, withPage } from './support.mjs';

const recorder = process.env.ZAVRO_RECORD;
const kSoundKey = '1';

// The native recorder's scenes and its frame hashes at `retraces`.
function nativeRun(retraces) {
  const scenes = nativeScenes(recorder, kSoundKey);
  const wanted = [...retraces, ...scenes.map((scene) => scene.first)];
  const folder = mkdtempSync(join(tmpdir(), 'zavro-native-'));
  try {
    const hashes = join(folder, 'hashes.txt');
    execFileSync(recorder, ['--data', site, '--keys', kSoundKey, '--until', String(Math.max(...wanted)),
                            '--hashes', hashes], { stdio: 'pipe' });
    const byRetrace = new Map(readFileSync(hashes, 'utf8').trim().split('\n').map((line) => line.split(' ')));
    return { scenes, byRetrace };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const openAt = (page, url, at, retrace) => openDirectorAt(page, url, kSoundKey, at, retrace);

// Presses `key` on the page and returns the retrace of the frame shown once the seek is over,
// how long the frame took to reach the canvas in milliseconds of page time, and what the
// timeline tells a screen reader.
async function seekAndWait(page, key) {
  return page.evaluate(async (name) => {
    const director = window.zavroDirector;
    const start = performance.now();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true }));
    // The frame reaches the canvas at the animation frame after it is handed over.
    while (director.state.sought !== null && performance.now() - start < 20000) {
      await new Promise(requestAnimationFrame);
    }
    await new Promise(requestAnimationFrame);
    const milliseconds = performance.now() - start;
    return { retrace: director.state.shown, milliseconds, said: document.getElementById('timeline').getAttribute('aria-valuetext'),
             position: document.getElementById('position').textContent };
  }, key);
}

run('director', async () => {
  check(recorder, 'ZAVRO_RECORD must name the native zavro-record');
  const times = { '2:08.57': 9000, chomper: null, '0:00.01': 1 };
  const native = nativeRun([9000, 9001, 20000]);
  const middles = native.scenes.map((scene) => Math.round((scene.first + scene.last) / 2));
  times.chomper = native.scenes.find((scene) => scene.name === 'chomper').first;
  const latencies = [];
  await withPage(async ({ page, url, errors }) => {
    // The first retrace and the middle of every scene, and moments named by time and scene.
    const moments = [...native.scenes.map((scene) => [scene.first, scene.first]),
                     ...middles.map((retrace) => [retrace, retrace]), [9001, 9001], [20000, 20000],
                     ...Object.entries(times)];
    for (const [at, retrace] of moments) {
      await openAt(page, url, at, retrace);
      const hash = await page.evaluate(() => window.zavroDirector.frameHash());
      check(hash === native.byRetrace.get(String(retrace)),
            `at=${at}: the frame hash ${hash} of retrace ${retrace} is not the recorder's ` +
            `${native.byRetrace.get(String(retrace))}`);
      const address = await page.evaluate(() => location.search);
      check(address === `?director&sound=${kSoundKey}&at=${retrace}`, `at=${at}: the address is ${address}`);
    }
    console.log(`${moments.length} moments open on the recorder's frames`);

    // At a phone's width, a small tablet's and a desktop's, the timeline is one row and the
    // panel lies below the picture, never over it.
    for (const [width, height] of [[390, 844], [480, 800], [1280, 720]]) {
      await page.setViewport({ width, height });
      await openAt(page, url, 9000, 9000);
      const layout = await page.evaluate(() => {
        const box = (element) => element.getBoundingClientRect();
        const segments = [...document.querySelectorAll('#timeline > div:not(#playhead)')];
        return {
          rows: new Set(segments.map((segment) => box(segment).top)).size,
          overflow: document.getElementById('timeline').scrollWidth - document.getElementById('timeline').clientWidth,
          gap: box(document.getElementById('director')).top - box(document.getElementById('screen')).bottom,
          top: box(document.getElementById('screen')).top,
          right: Math.max(...segments.map((segment) => box(segment).right)) - window.innerWidth,
        };
      });
      check(layout.rows === 1 && layout.overflow <= 0 && layout.right <= 0,
            `at ${width} px the timeline is not one row in the window: ${JSON.stringify(layout)}`);
      check(layout.gap >= 0, `at ${width} px the panel covers the picture by ${-layout.gap} px`);
      check(layout.top >= 0, `at ${width} px the picture begins ${-layout.top} px above the window`);

      // The palette inspector and the text it shows move nothing.
      const screenBox = () => page.$eval('#screen', (screen) => JSON.stringify(screen.getBoundingClientRect()));
      const before = await screenBox();
      await page.keyboard.press('i');
      await page.focus('#palette-grid');
      await page.keyboard.press('ArrowRight');
      await page.waitForFunction(() => document.getElementById('palette-readout').textContent !== '', { timeout: 5000 });
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const after = await screenBox();
      check(after === before, `at ${width} px the inspector's text moved the picture from ${before} to ${after}`);
    }

    // The desktop's keys, paused in the middle of a scene: Page Down and Page Up land on the
    // native scene starts, End and Home on the ends, the arrows a frame away. The seeks back
    // from the end replay the whole show.
    const middle = Math.round((native.scenes[3].first + native.scenes[3].last) / 2);
    await openAt(page, url, middle, middle);
    const last = native.scenes.at(-1).last;
    for (const [key, target] of [['PageDown', native.scenes[4].first], ['PageDown', native.scenes[5].first],
                                 ['PageUp', native.scenes[4].first], ['PageUp', native.scenes[3].first],
                                 ['End', last], ['ArrowRight', last], ['PageDown', last], ['ArrowLeft', last - 1],
                                 ['Home', 0], ['ArrowRight', 1]]) {
      const { retrace, milliseconds, said, position } = await seekAndWait(page, key);
      latencies.push(milliseconds);
      check(retrace === target, `${key} landed on ${retrace}, not on ${target}`);
      check(position.endsWith(`(retrace ${target})`), `after ${key} the position reads '${position}'`);
      const address = `?director&sound=${kSoundKey}&at=${target}`;
      await page.waitForFunction((search) => location.search === search, { timeout: 5000 }, address)
        .catch(() => check(false, `after ${key} the address is not ${address}`));
      const start = native.scenes.find((scene) => scene.first === target);
      if (start) check(said === `${start.title}, ${start.from}`, `at the start of ${start.name} the timeline says '${said}'`);
    }

    // Playing, a move forward stops at the show's last retrace, where the show pauses.
    await openAt(page, url, last - 100, last - 100);
    const ending = await page.evaluate(async () => {
      const director = window.zavroDirector;
      director.setPaused(false);
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
      const start = performance.now();
      while (!director.state.paused && performance.now() - start < 20000) await new Promise(requestAnimationFrame);
      await new Promise((resolve) => setTimeout(resolve, 300));
      await new Promise(requestAnimationFrame);
      return { shown: director.state.shown, paused: director.state.paused, position: document.getElementById('position').textContent,
               button: document.getElementById('play').getAttribute('aria-label') };
    });
    check(ending.shown === last && ending.paused && ending.button === 'Play' && ending.position.endsWith(`(retrace ${last})`),
          `a move forward while playing near the end ended as ${JSON.stringify(ending)}, not paused at ${last}`);

    // A click on a scene's segment of the timeline lands inside that scene, and so does a
    // drag that ends on it, through many seeks back and forth; the address follows.
    const centreOf = (index) => page.evaluate((i) => {
      const { left, top, width, height } = document.querySelectorAll('#timeline > div')[i].getBoundingClientRect();
      return { x: left + width / 2, y: top + height / 2 };
    }, index);
    for (const [from, index] of [[null, 1], [null, native.scenes.length - 2], [null, 0], [2, 8], [9, 6]]) {
      const to = await centreOf(index);
      if (from === null) {
        await page.mouse.click(to.x, to.y);
      } else {
        const start = await centreOf(from);
        await page.mouse.move(start.x, start.y);
        await page.mouse.down();
        await page.mouse.move(to.x + 40, to.y, { steps: 30 });
        await page.mouse.move(to.x, to.y, { steps: 5 });
        await page.mouse.up();
      }
      await page.waitForFunction(() => window.zavroDirector.state.sought === null, { timeout: 20000 });
      const retrace = await page.evaluate(() => window.zavroDirector.state.shown);
      const scene = native.scenes[index];
      check(retrace >= scene.first && retrace <= scene.last,
            `a ${from === null ? 'click' : 'drag'} to ${scene.name} landed on ${retrace}, outside ${scene.first} to ` +
            `${scene.last}`);
      await page.waitForFunction((search) => location.search === search, { timeout: 5000 },
                                 `?director&sound=${kSoundKey}&at=${retrace}`)
        .catch(() => check(false, `after a seek to ${retrace} the address is not at it`));
    }

    // Play, pressed with the mouse (the gesture sound needs), plays the music from a moment
    // sought; Mute silences it and pressing it again brings it back.
    await openAt(page, url, '2:08.57', 9000);
    await page.click('#play');
    await page.waitForFunction(() => window.zavroAudio.level() > 0.002, { timeout: 10000, polling: 100 });
    await page.click('#mute');
    check(await page.$eval('#mute', (button) => button.getAttribute('aria-pressed')) === 'true', 'Mute is not pressed');
    await page.waitForFunction(() => window.zavroAudio.level() < 0.0002, { timeout: 10000, polling: 100 });
    await page.click('#mute');
    await page.waitForFunction(() => window.zavroAudio.level() > 0.002, { timeout: 10000, polling: 100 });
    check(await page.$eval('#play', (button) => button.getAttribute('aria-label')) === 'Pause',
          'the play button does not offer to pause while the show plays');

    // At half speed the show plays 35 retraces a second, on the page's own clock, and the music
    // plays on.
    const advance = await page.evaluate(async () => {
      const director = window.zavroDirector;
      director.setSlowdown(2);
      director.setPaused(false);
      await new Promise((resolve) => setTimeout(resolve, 200));
      const from = { retrace: director.state.shown, time: performance.now() };
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const retraces = director.state.shown - from.retrace;
      const seconds = (performance.now() - from.time) / 1000;
      const audio = { state: window.zavroAudio.state(), level: window.zavroAudio.level() };
      director.setPaused(true);
      return { retraces, seconds, audio };
    });
    const expected = advance.seconds * 35;
    check(Math.abs(advance.retraces - expected) <= 3,
          `at half speed ${advance.seconds.toFixed(2)} s played ${advance.retraces} retraces, not about ${expected}`);
    check(advance.audio.state === 'running' && advance.audio.level > 0.002,
          `at half speed the music is ${advance.audio.state} at level ${advance.audio.level}`);
    check(errors.length === 0, `the page reported errors: ${errors.join('; ')}`);
  });
  // A moment the show does not have, or a key the title screen does not take, is reported,
  // and the page opens at the start.
  const wrongValues = [['at=9:99', "'9:99' is not a time"], ['at=nowhere', "no scene called 'nowhere'"],
                       ['sound=9', "'9' is not a key"],
                       ['at=99999', `retrace 99999 is past the show's end at retrace ${native.scenes.at(-1).last}`]];
  await withPage(async ({ page, url, errors }) => {
    for (const [moment, why] of wrongValues) {
      await page.goto(`${url}?director&${moment}`);
      await page.waitForFunction(() => window.zavroDirector?.state.shown === 0, { timeout: 60000 });
      const status = await page.$eval('#status', (line) => line.textContent);
      check(status.includes(why), `${moment}: the page says '${status}'`);
    }
    check(errors.length === wrongValues.length,
          `the page reported ${errors.length} errors for ${wrongValues.length} wrong values: ${errors.join('; ')}`);
  });
  latencies.sort((a, b) => a - b);
  console.log(`seek to frame on the canvas: median ${latencies[latencies.length >> 1].toFixed(0)} ms, ` +
              `worst ${latencies.at(-1).toFixed(0)} ms`);
});
