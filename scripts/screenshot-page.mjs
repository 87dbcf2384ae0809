// Photographs the page's director's cut in headless Chromium at a desktop's size and at a
// phone's: the fractal's palette cycling paused at retrace 16599, the palette inspector open and
// the pointer on the middle of the picture. Then the plain page on a phone with touch: the title
// screen with its buttons upright, and the show in landscape after the button for key 1.
// Build first (scripts/build-web).
// usage: node scripts/screenshot-page.mjs [FOLDER]   (docs/screenshots by default)

import { join } from 'node:path';

import { withPage } from '../tests/web/page/support.mjs';

const folder = process.argv[2] ?? new URL('../docs/screenshots', import.meta.url).pathname;
const kSizes = [['director-page.png', 1280, 960], ['director-page-phone.png', 390, 844]];
// The page's unpaced start, for the tests, reaches the title screen at once.
const kTitleScreenRetrace = 3795;
const kPhone = 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36';

async function photographPhone(page, url, name, width, height, chooseSound) {
  await page.emulate({ viewport: { width, height, isMobile: true, hasTouch: true, isLandscape: width > height },
                       userAgent: kPhone });
  await page.goto(`${url}?unpaced=${kTitleScreenRetrace}`);
  // The buttons come with the title's first key poll, its picture with the retrace after: its
  // sky's first row is lit.
  await page.waitForFunction(() => {
    const canvas = document.getElementById('screen');
    const sky = canvas.getContext('2d').getImageData(0, 0, 1, 1).data;
    return !document.getElementById('menu').hidden && sky[2] > 0;
  }, { timeout: 60000, polling: 100 });
  if (chooseSound) {
    await (await page.$('#menu button[data-key="1"]')).tap();
    // Two seconds into the first scene.
    await new Promise((resolve) => setTimeout(resolve, 2000));
  }
  const path = join(folder, name);
  await page.screenshot({ path });
  console.log(`${path}: ${width} x ${height}`);
}

await withPage(async ({ page, url, errors }) => {
  for (const [name, width, height] of kSizes) {
    await page.setViewport({ width, height });
    await page.goto(`${url}?director&sound=1&at=16599`);
    await page.waitForFunction(() => window.zavroDirector?.state.shown === 16599, { timeout: 60000 });
    await page.keyboard.press('i');
    const box = await page.$eval('#screen', (screen) => JSON.parse(JSON.stringify(screen.getBoundingClientRect())));
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForFunction(() => document.getElementById('palette-readout').textContent.startsWith('x '),
                               { timeout: 5000 });
    // The readout and the grid are drawn at the next animation frame.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const path = join(folder, name);
    await page.screenshot({ path });
    console.log(`${path}: ${width} x ${height}`);
  }
  await photographPhone(page, url, 'title-phone.png', 390, 844, false);
  await photographPhone(page, url, 'show-landscape.png', 844, 390, true);
  if (errors.length > 0) throw new Error(`the page reported errors: ${errors.join('; ')}`);
});
