// The page plays in real time: after a few seconds the canvas, letterboxed at 4:3, shows the
// warning screen with its red "WARNING!" heading centred at the top.

import { check, run, withPage } from './support.mjs';

run('warning', async () => {
  await withPage(async ({ page, url, errors }) => {
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(url);
    await page.waitForFunction(() => window.zavroStats.framesShown > 0, { timeout: 20000 });
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const box = await (await page.$('#screen')).boundingBox();
    check(Math.abs(box.width * 3 - box.height * 4) <= 4, `the canvas is ${box.width} x ${box.height}, not 4:3`);
    check(box.width % 320 === 0, `the canvas is ${box.width} wide, no whole multiple of 320 pixels`);

    // Reads the screenshot's pixels back through a canvas of the page itself.
    const shot = await page.screenshot({ clip: box, encoding: 'base64' });
    const red = await page.evaluate(async (png) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const scratch = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      scratch.drawImage(bitmap, 0, 0);
      const { data, width, height } = scratch.getImageData(0, 0, bitmap.width, bitmap.height);
      let left = width, right = -1, top = height, bottom = -1, count = 0;
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const at = (y * width + x) * 4;
          if (data[at] > 160 && data[at + 1] < 110 && data[at + 2] < 110) {
            left = Math.min(left, x); right = Math.max(right, x);
            top = Math.min(top, y); bottom = Math.max(bottom, y);
            ++count;
          }
        }
      }
      return { left, right, top, bottom, count, width, height };
    }, shot);
    check(red.count > 0, 'no red on the canvas: the warning is not shown');
    const centre = (red.left + red.right) / 2 / red.width;
    check(Math.abs(centre - 0.5) < 0.05, `the red heading is not centred (its middle is at ${centre.toFixed(3)})`);
    check(red.bottom / red.height < 0.08, `the red heading is not at the top (it reaches ${red.bottom} of ${red.height})`);
    const widthShare = (red.right - red.left + 1) / red.width;
    check(widthShare > 0.1 && widthShare < 0.4, `the red heading is ${widthShare.toFixed(2)} of the width, not a word`);
    const firstFrame = await page.evaluate(() => window.zavroStats.firstFrameAt);
    console.log(`first frame ${firstFrame.toFixed(0)} ms after the page started loading; heading at ` +
                `${red.left}..${red.right} x ${red.top}..${red.bottom} of ${red.width} x ${red.height}`);
    check(errors.length === 0, `the page reported errors: ${errors.join('; ')}`);
  });
});
