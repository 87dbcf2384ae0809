// Links keep the inspector: an address with the palette open, the index view and a picked entry
// opens showing them, and the address follows them as they change, in whatever order the page
// writes its parameters; a wrong value is reported and the page opens without it. On a touch
// screen a tap on a grid entry picks it out and a tap on the picture pins the probe to its
// pixel, each until the next tap.

import { check, openDirectorAt, run, withPage } from './support.mjs';

const kAt = 9000;
const kEntry = 202;

const addressParams = (page) => page.evaluate(() => Object.fromEntries(new URLSearchParams(location.search)));
const readout = (page) => page.$eval('#palette-readout', (element) => element.textContent);

// The centre of grid entry `entry`, under the grid's row and column of labels.
async function gridEntryCentre(page, entry) {
  const box = await page.$eval('#palette-grid', (grid) => {
    const { left, top, width, height } = grid.getBoundingClientRect();
    return { left, top, width, height };
  });
  return { x: box.left + ((entry % 16) + 1.5) * (box.width / 17), y: box.top + (Math.floor(entry / 16) + 1.5) * (box.height / 17) };
}

async function checkOpensPicked(page, url) {
  await openDirectorAt(page, url, '1', `${kAt}&palette&entry=${kEntry}`, kAt);
  check(!(await page.$eval('#palette', (panel) => panel.classList.contains('closed'))), 'the palette is closed');
  check((await page.$eval('#palette-grid', (grid) => grid.getAttribute('aria-valuenow'))) === String(kEntry),
        'the grid has not picked the entry');
  await page.waitForFunction((entry) => document.getElementById('palette-readout').textContent.startsWith(`index ${entry}`),
                             { timeout: 5000 }, kEntry);
  const params = await addressParams(page);
  check('palette' in params && params.entry === String(kEntry) && params.at === String(kAt),
        `the address lost the inspector: ${JSON.stringify(params)}`);
  check(!('index' in params), 'the address has the index view');
}

async function checkTapsPick(page) {
  const target = await gridEntryCentre(page, 0x35);
  await page.touchscreen.tap(target.x, target.y);
  await page.waitForFunction(() => new URLSearchParams(location.search).get('entry') === '53', { timeout: 5000 });
  // A tap on the picture pins the probe there; the entry picked stays.
  const picture = await page.$eval('#screen', (canvas) => {
    const { left, top, width, height } = canvas.getBoundingClientRect();
    return { x: left + width / 2, y: top + height / 2 };
  });
  await page.touchscreen.tap(picture.x, picture.y);
  await page.waitForFunction(() => document.getElementById('palette-readout').textContent.startsWith('x 160 y 100'),
                             { timeout: 5000 });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  check((await readout(page)).startsWith('x 160 y 100'), `the probe did not stay: ${await readout(page)}`);
  check((await addressParams(page)).entry === '53', 'the tap on the picture dropped the entry picked');
  await page.click('#index-view');
  await page.waitForFunction(() => new URLSearchParams(location.search).has('index'), { timeout: 5000 });
  await page.click('#palette-toggle');
  await page.waitForFunction(() => !new URLSearchParams(location.search).has('palette'), { timeout: 5000 });
  const params = await addressParams(page);
  check(!('entry' in params) && 'index' in params, `the address after closing: ${JSON.stringify(params)}`);
}

async function checkOrderAndWrongValues(page, url, errors) {
  await page.goto(`${url}?index&entry=7&at=${kAt}&palette&sound=1&director`);
  await page.waitForFunction((r) => window.zavroDirector?.state.shown === r, { timeout: 60000 }, kAt);
  check((await page.$eval('#index-view', (button) => button.getAttribute('aria-pressed'))) === 'true',
        'the index view is off');
  check((await page.$eval('#palette-grid', (grid) => grid.getAttribute('aria-valuenow'))) === '7', 'entry 7 not picked');
  const cases = [
    ['palette&entry=300', "entry: '300' is not a palette entry from 0 to 255"],
    ['palette&entry=x1', "entry: 'x1' is not a palette entry from 0 to 255"],
    ['palette=yes', "palette: takes no value, not 'yes'"],
  ];
  for (const [wrong, said] of cases) {
    errors.length = 0;
    await openDirectorAt(page, url, '1', `${kAt}&${wrong}`, kAt);
    const status = await page.$eval('#status', (line) => line.textContent);
    check(status === said, `${wrong}: the status line says '${status}'`);
    check(errors.some((error) => error.includes(said)), `${wrong}: not reported`);
    check(!('entry' in (await addressParams(page))), `${wrong}: the address keeps the wrong entry`);
  }
  errors.length = 0;
}

run('links', async () => {
  await withPage(async ({ page, url, errors }) => {
    await page.emulate({
      viewport: { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
    });
    await checkOpensPicked(page, url);
    await checkTapsPick(page);
    await checkOrderAndWrongValues(page, url, errors);
    check(errors.length === 0, `the page reported errors: ${errors.join('; ')}`);
  });
});
