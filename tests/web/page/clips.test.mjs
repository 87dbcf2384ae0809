// The director's clips on the page: the GIF of a range marked on the timeline decodes to the same
// frames and delays as the recorder's --gif of that range, and the palette timeline of the scene
// on show has the pixels of the recorder's --palette-timeline for the scene; the show answers a
// seek while a clip is being made.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { check, nativeScenes, openDirectorAt, run, site, withPage } from './support.mjs';

const recorder = process.env.ZAVRO_RECORD;
const kSoundKey = '1';
// A palette-only effect, short enough to replay quickly; the range ends in a group of one retrace.
const kScene = 'reveal';
const kFromAfterStart = 100;
const kRangeRetraces = 141;

// The RGB pixels of every frame a file decodes to, one after the other, as FFmpeg decodes it.
const decodedPixels = (file) =>
  execFileSync('ffmpeg', ['-v', 'error', '-i', file, '-fps_mode', 'passthrough', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'],
               { maxBuffer: 1 << 30 });
// Each frame's delay in seconds, as FFprobe reads them (older versions name it the packet's).
const frameDelays = (file) =>
  JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v', '-show_entries',
                                      'frame=duration_time,pkt_duration_time', '-of', 'json', file], { encoding: 'utf8' }))
    .frames.map((frame) => Number(frame.duration_time ?? frame.pkt_duration_time));
const sizeOf = (file) =>
  execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v', '-show_entries', 'stream=width,height', '-of', 'csv=p=0', file],
               { encoding: 'utf8' }).trim();

// The bytes of the file the page saved under `name`.
async function savedFile(page, name) {
  await page.waitForFunction((n) => window.zavroDirector.savedClips.some((file) => file.name === n), { timeout: 60000 }, name);
  const dataUrl = await page.evaluate(async (n) => {
    const { blob } = window.zavroDirector.savedClips.find((file) => file.name === n);
    return new Promise((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsDataURL(blob);
    });
  }, name);
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

function sameDecoding(pageFile, nativeFile, what) {
  check(sizeOf(pageFile) === sizeOf(nativeFile), `${what}: ${sizeOf(pageFile)} against the recorder's ${sizeOf(nativeFile)}`);
  check(decodedPixels(pageFile).equals(decodedPixels(nativeFile)), `${what}: the pixels differ from the recorder's`);
}

run('clips', () => withPage(async ({ page, url, errors }) => {
  const folder = mkdtempSync(join(tmpdir(), 'zavro-clips-'));
  try {
    const scene = nativeScenes(recorder, kSoundKey).find(({ name }) => name === kScene);
    const first = scene.first + kFromAfterStart;
    const last = first + kRangeRetraces - 1;
    await openDirectorAt(page, url, kSoundKey, first);
    await page.click('#clip-from');
    await page.evaluate((r) => window.zavroDirector.seek(r), last);
    await page.waitForFunction((r) => window.zavroDirector.state.shown === r, { timeout: 60000 }, last);
    await page.click('#clip-until');

    await page.click('#save-clip');
    const gifName = `zavro-${kScene}-${first}-${last}.gif`;
    writeFileSync(join(folder, 'page.gif'), await savedFile(page, gifName));
    execFileSync(recorder, ['--data', site, '--keys', kSoundKey, '--from', String(first), '--until', String(last),
                            '--gif', join(folder, 'native.gif')], { stdio: 'pipe' });
    sameDecoding(join(folder, 'page.gif'), join(folder, 'native.gif'), 'the GIF');
    const delays = frameDelays(join(folder, 'page.gif'));
    check(JSON.stringify(delays) === JSON.stringify(frameDelays(join(folder, 'native.gif'))),
          `the GIF's delays ${delays} differ from the recorder's`);
    const total = delays.reduce((sum, delay) => sum + delay, 0);
    check(Math.abs(total - kRangeRetraces / 70) <= 0.01, `the GIF lasts ${total} s for ${kRangeRetraces} retraces`);

    await page.click('#save-timeline');
    // The page's show moves on while the worker makes the picture.
    await page.evaluate((r) => window.zavroDirector.seek(r), first);
    await page.waitForFunction((r) => window.zavroDirector.state.shown === r, { timeout: 60000 }, first);
    writeFileSync(join(folder, 'page.png'), await savedFile(page, `zavro-${kScene}-palette.png`));
    execFileSync(recorder, ['--data', site, '--keys', kSoundKey, '--from', kScene, '--until', kScene,
                            '--palette-timeline', join(folder, 'native.png')], { stdio: 'pipe' });
    sameDecoding(join(folder, 'page.png'), join(folder, 'native.png'), 'the palette timeline');
    check(errors.length === 0, `the page reported errors: ${errors.join('; ')}`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}));
