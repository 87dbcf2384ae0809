// Measures the page as a mid-range phone runs it: headless Chromium at 390 x 844 with touch,
// its CPU slowed down four times (puppeteer's emulateCPUThrottling). Over RUNS fresh pages:
// navigation to the first frame on the canvas; a tap on the menu's "1" line to the first
// frame after the title screen (reached by the page's unpaced start, as the tests reach it);
// the retraces the show missed over the first 10 s of the first scene after the tap. Then the
// gzipped size of the page's own script, markup and styles. Build first (scripts/build-web).
// usage: node bench/web/measure-phone.mjs [RUNS]

import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { site, withPage } from '../../tests/web/page/support.mjs';

const runs = Number(process.argv[2] ?? 3);
const kTitleScreenRetrace = 3795;
const kSceneSeconds = 10;
const kPhone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
};

async function slowPhone(page) {
  await page.emulate(kPhone);
  await page.emulateCPUThrottling(4);
}

// The middle of the title menu's first line on the page: the first rows of the keys' yellow in
// the picture's lower half.
function firstMenuLine() {
  const canvas = document.getElementById('screen');
  const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  const box = canvas.getBoundingClientRect();
  let first = -1;
  for (let y = Math.floor(height / 2); y < height; y += 1) {
    let yellow = false;
    for (let x = 0; x < width && !yellow; x += 1) {
      const at = (y * width + x) * 4;
      yellow = data[at] === 255 && data[at + 1] === 227 && data[at + 2] === 40;
    }
    if (yellow && first < 0) first = y;
    if (!yellow && first >= 0) return { x: box.left + box.width / 2, y: box.top + ((first + y) / 2 / height) * box.height };
  }
  return null;
}

async function firstFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.zavroStats.firstFrameAt !== null, { timeout: 60000, polling: 50 });
  return page.evaluate(() => window.zavroStats.firstFrameAt);
}

async function tapToScene(page, url) {
  await page.goto(`${url}?unpaced=${kTitleScreenRetrace}`);
  // The buttons come with the title's first key poll, its picture with the retrace after.
  await page.waitForFunction(`!document.getElementById('menu').hidden && (${firstMenuLine})() !== null`,
                             { timeout: 120000, polling: 100 });
  const line = await page.evaluate(firstMenuLine);
  // The page notes when the tap comes, and the first frame drawn after it: the title screen
  // draws nothing while it waits.
  await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    window.zavroTap = new Promise((resolve) => canvas.addEventListener('pointerdown', () => {
      const tappedAt = performance.now();
      const shown = window.zavroStats.framesShown;
      const watch = () => {
        if (window.zavroStats.framesShown > shown) resolve({ tappedAt, frameAt: performance.now() });
        else requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    }, { once: true }));
  });
  await page.touchscreen.tap(line.x, line.y);
  const { tappedAt, frameAt } = await page.evaluate(() => window.zavroTap);
  const missedBefore = await page.evaluate(() => window.zavroMissed());
  await new Promise((resolve) => setTimeout(resolve, kSceneSeconds * 1000));
  const missed = (await page.evaluate(() => window.zavroMissed())) - missedBefore;
  return { tapToFrame: frameAt - tappedAt, missed };
}

const gzipped = (name) => gzipSync(readFileSync(join(site, name)), { level: 9 }).length;

await withPage(async ({ page, url, errors }) => {
  await slowPhone(page);
  for (let i = 0; i < runs; i += 1) {
    const load = await firstFrame(page, url);
    const { tapToFrame, missed } = await tapToScene(page, url);
    console.log(`run ${i + 1}: navigation to first frame ${load.toFixed(0)} ms; tap on "1" to the first frame ` +
                `after the title ${tapToFrame.toFixed(0)} ms; retraces missed in ${kSceneSeconds} s of the first ` +
                `scene: ${missed} of ${kSceneSeconds * 70}`);
  }
  if (errors.length > 0) throw new Error(`the page reported errors: ${errors.join('; ')}`);
});
const own = readdirSync(site).filter((name) => name === 'index.html' || /^zavro-(?!web).*\.js$/.test(name));
console.log(`gzip -9, file by file: the page's own script, markup and styles ${own.reduce((sum, name) => sum + gzipped(name), 0)} bytes ` +
            `(${own.length} files)`);
