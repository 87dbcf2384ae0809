// The title screen without a keyboard, on phone-sized pages with touch: each line of the menu,
// tapped where the picture draws it, and each of the seven buttons gives the run of the native
// recorder with that key pressed at the retrace of the tap (the sound kit's calls, which name
// the driver chosen, and the frame hashes of the 70 retraces after); a tap elsewhere presses
// nothing; a tap on "1" starts the sound with no other gesture. The page's virtual-time mode
// takes the taps (?test=1&tap=T) and an unpaced start reaches the title in real time, so no
// test waits out the 54 s warning screen.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { check, run, site, withPage } from './support.mjs';

const recorder = process.env.ZAVRO_RECORD;
// A retrace the title screen waits at, and the retraces compared after it.
const kTap = 3800;
const kFollowing = 70;
const kTitleScreenRetrace = 3795;
// The menu's keys as the picture draws them, top to bottom, and the button words of each.
const kMenuKeys = ['1', '2', '3', '4', '5', '6', '0'];
const kButtonWords = ['Smooth', 'Crisp', 'Warm', 'Radio', 'Lo-fi', 'Beeper', 'Silence'];
const kPhones = [{ width: 390, height: 844 }, { width: 844, height: 390 }];

const followingRetraces = [...Array(kFollowing).keys()].map((i) => kTap + 1 + i);

// "N HASH" lines and "sound {JSON}" lines, as the page's run and the recorder's outputs give them.
function runOf(hashLines, soundCalls) {
  return { hashes: hashLines.join('\n'), sound: JSON.stringify(soundCalls) };
}

function nativeRun(key) {
  const folder = mkdtempSync(join(tmpdir(), 'zavro-touch-'));
  try {
    const hashes = join(folder, 'hashes');
    const trace = join(folder, 'trace');
    execFileSync(recorder, ['--data', site, '--keys', `${key}@${kTap}`, '--until', String(kTap + kFollowing),
                            '--hashes', hashes, '--trace', trace], { stdio: 'pipe' });
    const hashLines = readFileSync(hashes, 'utf8').trim().split('\n').filter((line) => Number(line.split(' ')[0]) > kTap);
    const soundCalls = readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line))
      .filter((event) => event.event === 'sound');
    return runOf(hashLines, soundCalls);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function pageRun(text) {
  const lines = text.trim().split('\n');
  return runOf(lines.filter((line) => /^\d+ /.test(line)),
               lines.filter((line) => line.startsWith('sound ')).map((line) => JSON.parse(line.slice(6))));
}

// The middle of each line of the menu on the page: the rows of the canvas that show the keys'
// yellow, in the picture's lower half (the name's chrome above has yellows too).
function menuLinesOnPage() {
  const canvas = document.getElementById('screen');
  const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  const yellowRow = (y) => {
    for (let x = 0; x < width; x += 1) {
      const at = (y * width + x) * 4;
      if (data[at] === 255 && data[at + 1] === 227 && data[at + 2] === 40) return true;
    }
    return false;
  };
  const box = canvas.getBoundingClientRect();
  const lines = [];
  let start = -1;
  for (let y = Math.floor(height / 2); y <= height; y += 1) {
    const yellow = y < height && yellowRow(y);
    if (yellow && start < 0) start = y;
    if (!yellow && start >= 0) {
      lines.push({ x: box.left + box.width / 2, y: box.top + (((start + y) / 2) / height) * box.height });
      start = -1;
    }
  }
  return lines;
}

async function emulatePhone(page, { width, height }) {
  await page.emulate({
    viewport: { width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: width > height },
    userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
  });
}

// Taps at `point` (or on `handle`) and returns the run the page made with the key taken.
async function tapForRun(page, tap) {
  const before = await page.evaluate(() => window.zavroTestRuns.length);
  await tap();
  await page.waitForFunction((count) => window.zavroTestRuns.length > count && !document.getElementById('menu').hidden,
                             { timeout: 60000, polling: 100 }, before);
  return page.evaluate(() => window.zavroTestRuns.at(-1));
}

function checkSameRun(pageResult, expectedKey, native, what) {
  check(pageResult.key === expectedKey, `${what}: key ${pageResult.key} taken, not ${expectedKey}`);
  const own = pageRun(pageResult.text);
  check(own.sound === native.sound, `${what}: the sound kit's calls differ from the recorder's:\n${own.sound}\n${native.sound}`);
  check(own.hashes === native.hashes, `${what}: the frame hashes differ from the recorder's`);
}

async function checkTitleTaps(page, url, phone, natives) {
  await emulatePhone(page, phone);
  await page.goto(`${url}?test=1&tap=${kTap}&hashes=${followingRetraces.join(',')}`);
  await page.waitForFunction(() => window.zavroTestReady === true, { timeout: 60000 });
  const where = `${phone.width} x ${phone.height}`;

  const buttons = await page.$$eval('#menu button', (all) => all.map((button) => {
    const box = button.getBoundingClientRect();
    return { key: button.dataset.key, name: button.textContent, height: box.height, width: box.width };
  }));
  check(buttons.length === 7, `${where}: ${buttons.length} buttons`);
  buttons.forEach((button, i) => {
    check(button.key === kMenuKeys[i] && button.name.includes(kButtonWords[i]), `${where}: button ${i} is ${button.name}`);
    check(button.height >= 44 && button.width >= 44, `${where}: button ${button.name} is ${button.width} x ${button.height}`);
  });
  // The picture fills the width upright, the height in landscape, at 4:3, and nothing lies over it.
  const [picture, side] = await page.evaluate(() => ['screen', 'side'].map((id) => {
    const { left, top, right, bottom, width, height } = document.getElementById(id).getBoundingClientRect();
    return { left, top, right, bottom, width, height };
  }));
  const filled = phone.width > phone.height ? picture.height : picture.width;
  check(Math.abs(picture.width * 3 - picture.height * 4) < 4 && Math.abs(filled - Math.min(phone.width, phone.height)) <= 1,
        `${where}: the picture is ${picture.width} x ${picture.height}`);
  const apart = side.left >= picture.right || side.top >= picture.bottom;
  check(apart, `${where}: the buttons and the bar lie over the picture`);

  const lines = await page.evaluate(menuLinesOnPage);
  check(lines.length === 7, `${where}: ${lines.length} menu lines found on the canvas`);
  // The heading above the first line is no line: tapped first, it would be the key taken.
  const heading = { x: lines[0].x, y: lines[0].y - (lines[1].y - lines[0].y) * 1.3 };
  await page.touchscreen.tap(heading.x, heading.y);
  for (const [i, line] of lines.entries()) {
    const result = await tapForRun(page, () => page.touchscreen.tap(line.x, line.y));
    checkSameRun(result, kMenuKeys[i], natives.get(kMenuKeys[i]), `${where}, line ${i}`);
  }
  check((await page.evaluate(() => window.zavroTestKeys.join(''))) === kMenuKeys.join(''),
        `${where}: the keys taken were ${await page.evaluate(() => window.zavroTestKeys.join(''))}`);
  for (const [i, key] of kMenuKeys.entries()) {
    const button = (await page.$$('#menu button'))[i];
    const result = await tapForRun(page, () => button.tap());
    checkSameRun(result, key, natives.get(key), `${where}, button ${i}`);
  }
}

// A tap on "1", in real time, is the only gesture the sound needs.
async function checkSoundStartsOnTheTap(page, url) {
  await emulatePhone(page, kPhones[0]);
  await page.goto(`${url}?unpaced=${kTitleScreenRetrace}`);
  // The buttons come with the title's first key poll, its picture with the retrace after.
  await page.waitForFunction(`!document.getElementById('menu').hidden && (${menuLinesOnPage})().length === 7`,
                             { timeout: 60000, polling: 100 });
  check(await page.evaluate(() => window.zavroAudio.state()) === 'none', 'sound before the tap');
  check((await page.$eval('#hint', (hint) => hint.textContent)).includes('tap'), 'the hint does not name taps');
  const lines = await page.evaluate(menuLinesOnPage);
  await page.touchscreen.tap(lines[0].x, lines[0].y);
  await page.waitForFunction(() => window.zavroAudio.state() === 'running', { timeout: 30000, polling: 100 });
  check(await page.$eval('#menu', (menu) => menu.hidden), 'the buttons stay after the key was taken');
}

run('touch', async () => {
  check(recorder, 'ZAVRO_RECORD must name the native zavro-record');
  const natives = new Map(kMenuKeys.map((key) => [key, nativeRun(key)]));
  await withPage(async ({ page, url, errors }) => {
    for (const phone of kPhones) await checkTitleTaps(page, url, phone, natives);
    await checkSoundStartsOnTheTap(page, url);
    check(errors.length === 0, `the page reported errors: ${errors.join('; ')}`);
  });
});
