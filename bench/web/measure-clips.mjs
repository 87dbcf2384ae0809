// Measures the clips where people meet them. In the page's director's cut (headless Chromium):
// how long "Save clip" takes for the disc's scene, its first 10 s, from the click to the file,
// and how large the page's GIF is beside the recorder's of the same range. Then whether the
// recorder's GIF, APNG and WebP of the disc's first 3 s animate: as an <img> in a page in
// headless Chromium and Firefox, screenshots of it taken one after the other over 2 s, and in
// mpv (GIF and APNG), whose frames are written out over 1 s; each counts the different
// pictures it saw.
// Needs a web build (scripts/build-web), the native recorder in ZAVRO_RECORD, firefox-esr and
// mpv.
// usage: ZAVRO_RECORD=build/release/bin/zavro-record node bench/web/measure-clips.mjs

import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { nativeScenes, openDirectorAt, puppeteer, serve, site, withPage } from '../../tests/web/page/support.mjs';

const recorder = process.env.ZAVRO_RECORD;
if (!recorder) throw new Error('ZAVRO_RECORD must name the native zavro-record');
const kSoundKey = '1';
const kScene = 'chomper';
const kPageClipRetraces = 700;
const kPlaybackRetraces = 210;
const folder = mkdtempSync(join(tmpdir(), 'zavro-clip-bench-'));
const scene = nativeScenes(recorder, kSoundKey).find(({ name }) => name === kScene);

function record(first, last, outputs) {
  execFileSync(recorder, ['--data', site, '--keys', kSoundKey, '--from', String(first), '--until', String(last),
                          ...outputs], { stdio: 'pipe' });
}

async function pageClip() {
  const first = scene.first;
  const last = Math.min(scene.last, first + kPageClipRetraces - 1);
  const name = `zavro-${kScene}-${first}-${last}.gif`;
  return withPage(async ({ page, url }) => {
    await openDirectorAt(page, url, kSoundKey, first);
    const start = Date.now();
    await page.click('#save-clip');
    await page.waitForFunction((n) => window.zavroDirector.savedClips.some((file) => file.name === n),
                               { timeout: 120000, polling: 20 }, name);
    const seconds = (Date.now() - start) / 1000;
    const bytes = await page.evaluate((n) => window.zavroDirector.savedClips.find((file) => file.name === n).blob.size, name);
    record(first, last, ['--gif', join(folder, 'native-scene.gif')]);
    return { seconds, bytes, nativeBytes: statSync(join(folder, 'native-scene.gif')).size, retraces: last - first + 1 };
  });
}

// The different pictures an <img> of `file` shows over 2 s in the browser `launch` opens.
async function distinctInBrowser(launch, file) {
  const server = await serve(folder);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    writeFileSync(join(folder, 'clip.html'), `<!doctype html><img id="clip" src="${file}">`);
    await page.goto(`http://127.0.0.1:${server.address().port}/clip.html`);
    await page.waitForFunction(() => document.getElementById('clip').complete);
    // Screenshots, as the browser paints the page: what a reader of the page sees.
    const seen = new Set();
    const clip = await page.$('#clip');
    const until = Date.now() + 2000;
    while (Date.now() < until) seen.add(createHash('sha1').update(await clip.screenshot()).digest('hex'));
    return seen.size;
  } finally {
    await browser.close();
    server.close();
  }
}

function distinctInMpv(file) {
  const frames = join(folder, `mpv-${file}`);
  execFileSync('mpv', ['--no-config', '--no-audio', '--really-quiet', '--length=1', '--vo=image',
                       '--vo-image-format=png', `--vo-image-outdir=${frames}`, join(folder, file)]);
  return new Set(readdirSync(frames).map((name) => createHash('sha1').update(readFileSync(join(frames, name))).digest('hex'))).size;
}

try {
  const clip = await pageClip();
  console.log(`page: "Save clip" of ${kScene}'s first ${clip.retraces} retraces in ${clip.seconds.toFixed(2)} s; ` +
              `its GIF ${clip.bytes} bytes, the recorder's ${clip.nativeBytes} bytes`);

  record(scene.first, scene.first + kPlaybackRetraces - 1,
         ['--gif', join(folder, 'bite.gif'), '--apng', join(folder, 'bite.apng'), '--webp', join(folder, 'bite.webp')]);
  const browsers = {
    chromium: () => puppeteer.launch({ executablePath: process.env.ZAVRO_CHROMIUM ?? '/usr/bin/chromium', headless: true,
                                       args: ['--no-sandbox', '--disable-gpu'] }),
    firefox: () => puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true }),
  };
  for (const file of ['bite.gif', 'bite.apng', 'bite.webp']) {
    const seen = [];
    for (const [name, launch] of Object.entries(browsers)) seen.push(`${name} ${await distinctInBrowser(launch, file)}`);
    if (!file.endsWith('.webp')) seen.push(`mpv ${distinctInMpv(file)}`);
    console.log(`${file} (${statSync(join(folder, file)).size} bytes): different pictures seen: ${seen.join(', ')}`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
