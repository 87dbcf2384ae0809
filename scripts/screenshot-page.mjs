// Photographs the page's director's cut in headless Chromium at a desktop's size and at a
// phone's: the fractal's palette cycling paused at retrace 16599, the palette inspector open and
// the pointer on the middle of the picture. Build first (scripts/build-web).
// usage: node scripts/screenshot-page.mjs [FOLDER]   (docs/screenshots by default)

import { join } from 'node:path';

import { withPage } from '../tests/web/page/support.mjs';

const folder = process.argv[2] ?? new URL('../docs/screenshots', import.meta.url).pathname;
const kSizes = [['director-page.png', 1280, 960], ['director-page-phone.png', 390, 844]];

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
  if (errors.length > 0) throw new Error(`the page reported errors: ${errors.join('; ')}`);
});
