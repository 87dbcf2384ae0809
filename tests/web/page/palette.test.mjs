// The palette inspector on the page's director's cut: its grid holds the recorder's DAC of the
// frame on show and marks the entries that retrace changed; the pointer on the picture reads
// the recorder's pixel; a grid entry picks out its pixels until the pointer leaves; the index
// view draws each index in one colour of its own, and the picture comes back after; the strip
// holds the recorder's DACs of the retraces up to the frame on show.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { check, nativeScenes, openDirectorAt, run, site, withPage } from './support.mjs';

const recorder = process.env.ZAVRO_RECORD;
const kSoundKey = '1';
const kWidth = 320;
const kHeight = 200;
const kVideoMemoryAt = 8;
const kDacAt = kVideoMemoryAt + 65536;
// The picture's pixels the pointer visits: corners, the middle, odd places.
const kProbes = [[0, 0], [319, 199], [160, 100], [37, 151], [251, 23]];
const kMomentsTested = 4;
// The retraces stepped through with the strip open, the strip's length, and how far a seek
// with the strip open goes ahead: less than the strip, whose columns then move left.
const kSteps = 3;
const kHistoryRetraces = 210;
const kSeekAhead = 100;

const expand = (component) => (component << 2) | (component >> 4);
const hex = (value) => value.toString(16).toUpperCase().padStart(2, '0');

// The recorder's frames at `retraces`, from raw dumps, by retrace.
function nativeFrames(retraces) {
  const folder = mkdtempSync(join(tmpdir(), 'zavro-palette-'));
  try {
    execFileSync(recorder, ['--data', site, '--keys', kSoundKey, '--until', String(Math.max(...retraces)),
                            ...retraces.flatMap((retrace) => ['--dump', `${retrace}:${join(folder, `${retrace}.zvd`)}`])],
                 { stdio: 'pipe' });
    return new Map(retraces.map((retrace) => {
      const dump = readFileSync(join(folder, `${retrace}.zvd`));
      return [retrace, { graphics: dump[4] === 0, pixels: dump.subarray(kVideoMemoryAt, kVideoMemoryAt + kWidth * kHeight),
                         dac: [...dump.subarray(kDacAt, kDacAt + 768)] }];
    }));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The recorder's frames at the middle of each scene, the retrace before and kSteps after.
function nativeMoments() {
  const middles = nativeScenes(recorder, kSoundKey).map(({ first, last }) => Math.round((first + last) / 2));
  const frames = nativeFrames(middles.flatMap((retrace) => [...Array(kSteps + 2).keys()].map((step) => retrace - 1 + step)));
  return middles.map((retrace) => ({
    retrace, before: frames.get(retrace - 1), frame: frames.get(retrace),
    after: [...Array(kSteps).keys()].map((step) => frames.get(retrace + 1 + step)),
  }));
}

const retracesUpTo = (last) => [...Array(kHistoryRetraces).keys()].map((age) => last - age).filter((retrace) => retrace >= 0);

const colorOf = (dac, entry) => [0, 1, 2].map((channel) => expand(dac[entry * 3 + channel]));
const changedEntries = (before, after) =>
  [...Array(256).keys()].filter((entry) => [0, 1, 2].some((c) => before[entry * 3 + c] !== after[entry * 3 + c]));

// The page's grid: each swatch's colour at its centre, which carry the changed marker (the
// yellow no 6-bit colour expands to) inside their top left corner, and which are outlined,
// white at the edge and black inside.
function readGrid(page) {
  return page.evaluate(async () => {
    await new Promise(requestAnimationFrame);
    await new Promise(requestAnimationFrame);
    const grid = document.getElementById('palette-grid');
    const data = grid.getContext('2d').getImageData(0, 0, grid.width, grid.height).data;
    const swatch = grid.width / 17;
    const at = (x, y) => [...data.subarray((y * grid.width + x) * 4, (y * grid.width + x) * 4 + 3)];
    const swatches = [];
    for (let entry = 0; entry < 256; entry += 1) {
      const x = ((entry % 16) + 1) * swatch;
      const y = (Math.floor(entry / 16) + 1) * swatch;
      const marker = at(x + 1, y + 1);
      const edge = at(x + swatch / 2, y);
      const inside = at(x + swatch / 2, y + 1);
      swatches.push({ color: at(x + swatch / 2, y + swatch / 2),
                      marked: marker[0] === 255 && marker[1] === 221 && marker[2] === 68,
                      outlined: edge.every((c) => c === 255) && inside.every((c) => c === 0) });
    }
    return swatches;
  });
}

// The canvas with id `id` as its width, height and [r, g, b] a pixel, row after row, once
// what was handed over last is drawn.
async function readCanvas(page, id) {
  const { width, height, data } = await page.evaluate(async (id) => {
    await new Promise(requestAnimationFrame);
    await new Promise(requestAnimationFrame);
    const canvas = document.getElementById(id);
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, data: [...image.data] };
  }, id);
  const pixels = [];
  for (let i = 0; i < data.length; i += 4) pixels.push([data[i], data[i + 1], data[i + 2]]);
  return { width, height, pixels };
}

// The picture on the canvas as [r, g, b] a pixel.
async function readPicture(page) {
  return (await readCanvas(page, 'screen')).pixels;
}

// The strip's columns, the oldest first, as 256 [r, g, b] each.
async function readStrip(page) {
  const { width, height, pixels } = await readCanvas(page, 'palette-strip');
  return [...Array(width).keys()].map((x) => [...Array(height).keys()].map((y) => pixels[y * width + x]));
}

// The page's point at the centre of picture pixel (x, y), the canvas being scaled to 4:3.
function pointOnPicture(page, x, y) {
  return page.evaluate((px, py, width, height) => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return { x: box.left + ((px + 0.5) * box.width) / width, y: box.top + ((py + 0.5) * box.height) / height };
  }, x, y, kWidth, kHeight);
}

const sameColor = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const brightness = (color) => color[0] + color[1] + color[2];
const readout = (page) => page.$eval('#palette-readout', (element) => element.textContent);

async function waitForReadout(page, start) {
  await page.waitForFunction((text) => document.getElementById('palette-readout').textContent.startsWith(text),
                             { timeout: 5000 }, start)
    .catch(async () => check(false, `the readout is '${await readout(page)}', not '${start}...'`));
}

// An entry of the picture bright enough to see, that shares the picture with other colours.
function entryToPickOut({ pixels, dac }) {
  const counts = new Map();
  for (const entry of pixels) counts.set(entry, (counts.get(entry) ?? 0) + 1);
  return [...counts.keys()].find((entry) => counts.get(entry) < pixels.length / 2 &&
                                            Math.max(...colorOf(dac, entry)) >= 0x80 &&
                                            pixels.some((other) => other !== entry && brightness(colorOf(dac, other)) > 0));
}

run('palette', async () => {
  check(recorder, 'ZAVRO_RECORD must name the native zavro-record');
  const everyScene = nativeMoments();
  const moments = everyScene.filter(({ frame, before }) => frame.graphics && before.graphics).slice(0, kMomentsTested);
  check(moments.length === kMomentsTested, `the show has only ${moments.length} scenes on the graphics screen`);
  check(everyScene.some(({ before, frame }) => changedEntries(before.dac, frame.dac).length > 0),
        'no moment tested changes the DAC: the marks would go untested');
  await withPage(async ({ page, url, errors }) => {
    const openAt = (retrace) => openDirectorAt(page, url, kSoundKey, retrace);
    // Room for the picture at twice its size: a pixel of it is more than one of the page's.
    await page.setViewport({ width: 1280, height: 1000 });

    // In the middle of every scene the grid holds the recorder's DAC, and marks the entries
    // that retrace changed.
    for (const { retrace, before, frame } of everyScene) {
      await openAt(retrace);
      await page.keyboard.press('i');
      const swatches = await readGrid(page);
      const wrong = swatches.findIndex((swatch, entry) => !sameColor(swatch.color, colorOf(frame.dac, entry)));
      check(wrong < 0, `at ${retrace} entry ${wrong} shows ${swatches[wrong]?.color}, not the recorder's ` +
                       `${colorOf(frame.dac, wrong)}`);
      const marked = swatches.flatMap((swatch, entry) => (swatch.marked ? [entry] : []));
      const changed = changedEntries(before.dac, frame.dac);
      check(marked.join() === changed.join(), `at ${retrace} the marks are on [${marked}], the changes on [${changed}]`);
    }

    for (const { retrace, frame } of moments) {
      await openAt(retrace);
      const picture = await readPicture(page);
      check(picture.every((color, i) => sameColor(color, colorOf(frame.dac, frame.pixels[i]))),
            `at ${retrace} the picture is not the recorder's frame`);

      // I opens the inspector where its room was kept: the picture stays where it was.
      const canvasBox = () => page.$eval('#screen', (screen) => JSON.stringify(screen.getBoundingClientRect()));
      const boxBefore = await canvasBox();
      await page.keyboard.press('i');
      check(await page.$eval('#palette-toggle', (button) => button.getAttribute('aria-pressed')) === 'true',
            'I does not press the Palette button');
      check(await canvasBox() === boxBefore, `opening the inspector moved the picture: ${boxBefore} to ${await canvasBox()}`);

      for (const [x, y] of kProbes) {
        const point = await pointOnPicture(page, x, y);
        await page.mouse.move(point.x, point.y);
        const entry = frame.pixels[y * kWidth + x];
        const sixBits = [0, 1, 2].map((channel) => frame.dac[entry * 3 + channel]);
        await waitForReadout(page, `x ${x} y ${y}\n`);
        const said = await readout(page);
        const expected = `x ${x} y ${y}\nindex ${entry} (${hex(entry)})\n6-bit ${sixBits.join(' ')}\n` +
                         `8-bit ${sixBits.map(expand).join(' ')}`;
        check(said === expected, `at ${retrace} over (${x}, ${y}) the readout says '${said}', not '${expected}'`);
        const outlined = (await readGrid(page)).flatMap((swatch, e) => (swatch.outlined ? [e] : []));
        check(outlined.join() === String(entry), `at ${retrace} over (${x}, ${y}) the grid outlines [${outlined}], not ${entry}`);
      }

      // An entry of the grid under the pointer picks out its pixels; off the grid the picture is back.
      const picked = entryToPickOut(frame);
      check(picked !== undefined, `at ${retrace} no entry of the picture can be picked out`);
      const gridBox = await page.$eval('#palette-grid', (grid) => JSON.parse(JSON.stringify(grid.getBoundingClientRect())));
      const swatchSize = gridBox.width / 17;
      await page.mouse.move(gridBox.x + ((picked % 16) + 1.5) * swatchSize, gridBox.y + (Math.floor(picked / 16) + 1.5) * swatchSize);
      const pickedOut = await readPicture(page);
      const kept = pickedOut.every((color, i) => frame.pixels[i] !== picked || sameColor(color, picture[i]));
      const dimmed = pickedOut.every((color, i) => frame.pixels[i] === picked || brightness(color) <= brightness(picture[i]));
      const darker = pickedOut.filter((color, i) => brightness(color) < brightness(picture[i])).length;
      check(kept && dimmed && darker > 0,
            `at ${retrace} entry ${picked} is not picked out: its pixels kept ${kept}, the rest dimmed ${dimmed}, ${darker} darker`);
      await page.mouse.move(gridBox.x + gridBox.width + 200, gridBox.y + gridBox.height / 2);
      const after = await readPicture(page);
      check(after.every((color, i) => sameColor(color, picture[i])), `at ${retrace} the picture did not come back`);
    }

    // The index view, on the last moment: one colour an index, index 0 black, other colours
    // than the DAC's; and the DAC's picture again after.
    const { frame } = moments.at(-1);
    const picture = await readPicture(page);
    await page.keyboard.press('x');
    check(await page.$eval('#index-view', (button) => button.getAttribute('aria-pressed')) === 'true',
          'X does not press the Index view button');
    const indexed = await readPicture(page);
    const colorOfIndex = new Map();
    const consistent = indexed.every((color, i) => {
      const entry = frame.pixels[i];
      if (!colorOfIndex.has(entry)) colorOfIndex.set(entry, color);
      return sameColor(colorOfIndex.get(entry), color);
    });
    check(consistent, 'the index view draws one index in more than one colour');
    check(!colorOfIndex.has(0) || sameColor(colorOfIndex.get(0), [0, 0, 0]), 'the index view draws index 0 in colour');
    check(indexed.some((color, i) => !sameColor(color, picture[i])), 'the index view draws the DAC\'s colours');
    await page.click('#index-view');
    check(await page.$eval('#index-view', (button) => button.getAttribute('aria-pressed')) === 'false',
          'the Index view button stays pressed');
    const back = await readPicture(page);
    check(back.every((color, i) => sameColor(color, picture[i])), 'after the index view the picture did not come back');

    // The strip holds the recorder's DACs of the retraces up to the frame on show, one column a
    // retrace: at a moment opened, after steps forward through a fade or a cycle, after a seek
    // that carries the run under way forward, and after a step back, which replays.
    const moving = moments.find(({ frame: first, after }) =>
      [first, ...after].every((step, i, steps) => i === 0 || changedEntries(steps[i - 1].dac, step.dac).length > 0));
    check(moving, 'no moment tested changes the DAC at every step: the strip would go untested');
    const { retrace } = moving;
    const ahead = retrace + kSeekAhead;
    const past = nativeFrames([...new Set([retrace, retrace + kSteps, ahead, ahead - 1].flatMap(retracesUpTo))]);
    const checkStrip = async (last) => {
      const columns = await readStrip(page);
      columns.forEach((column, i) => {
        const shownThere = last - (columns.length - 1) + i;
        const expected = [...Array(256).keys()]
          .map((entry) => (shownThere >= 0 ? colorOf(past.get(shownThere).dac, entry) : [0, 0, 0]));
        const entry = expected.findIndex((color, e) => !sameColor(color, column[e]));
        check(entry < 0, `the strip at ${last}, column of retrace ${shownThere}: entry ${entry} is ${column[entry]}, ` +
                         `not ${expected[entry]}`);
      });
    };
    await openAt(retrace);
    await page.keyboard.press('i');
    await checkStrip(retrace);
    for (let step = 1; step <= kSteps; step += 1) {
      await page.keyboard.press('ArrowRight');
      await page.waitForFunction((r) => window.zavroDirector.state.shown === r, { timeout: 20000 }, retrace + step);
    }
    await checkStrip(retrace + kSteps);
    await page.evaluate((r) => window.zavroDirector.seek(r), ahead);
    await page.waitForFunction((r) => window.zavroDirector.state.shown === r, { timeout: 20000 }, ahead);
    await checkStrip(ahead);
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction((r) => window.zavroDirector.state.shown === r, { timeout: 20000 }, ahead - 1);
    await checkStrip(ahead - 1);

    // The arrow keys choose an entry of the grid with the focus, which a screen reader hears as
    // a slider's value, and seek nothing.
    const shown = await page.evaluate(() => window.zavroDirector.state.shown);
    await page.focus('#palette-grid');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    await waitForReadout(page, 'index 17 (11)\n');
    const heard = await page.accessibility.snapshot({ root: await page.$('#palette-grid') });
    const valueText = await page.$eval('#palette-grid', (grid) => grid.getAttribute('aria-valuetext'));
    const seen = (await readout(page)).replaceAll('\n', ', ');
    check(heard?.role === 'slider' && heard.name.startsWith('Palette entry') && heard.value === 17 && valueText === seen,
          `a screen reader hears the grid as ${JSON.stringify(heard)} at '${valueText}', not as a slider at '${seen}'`);
    check(await page.evaluate(() => window.zavroDirector.state.shown) === shown, 'the arrows on the grid moved the show');
    check(errors.length === 0, `the page reported errors: ${errors.join('; ')}`);
  });
  console.log(`the grid and its marks in ${everyScene.length} scenes; ${kMomentsTested} moments: ${kProbes.length} pointer ` +
              `readings and a picked entry each; ` +
              `the strip at a moment, over ${kSteps} steps, a seek ahead and a step back`);
});
