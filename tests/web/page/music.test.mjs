// With a sound device chosen (key 1) in real time, the page's AudioContext runs and the music
// reaches the speakers; leaving the page closes it. The warning screen's 54 seconds before the
// title screen takes the key run unpaced, through the page's test hook.

import { check, nativeScenes, run, withPage } from './support.mjs';

run('music', async () => {
  const title = nativeScenes(process.env.ZAVRO_RECORD, '1').find((scene) => scene.name === 'warning').last;
  await withPage(async ({ page, url, errors }) => {
    await page.goto(`${url}?unpaced=${title}`);
    await page.waitForFunction(() => window.zavroStats.framesShown > 0, { timeout: 20000 });
    check(await page.evaluate(() => window.zavroAudio.state()) === 'none', 'sound before any key was pressed');
    // A real key press: the user's gesture that lets the page play sound.
    await page.keyboard.press('1');
    await page.waitForFunction(() => window.zavroAudio.state() === 'running', { timeout: 90000, polling: 250 });
    await page.waitForFunction(() => window.zavroAudio.level() > 0.002, { timeout: 10000, polling: 100 });
    const level = await page.evaluate(() => window.zavroAudio.level());

    const state = await page.evaluate(async () => {
      const context = window.zavroAudio.context;
      window.dispatchEvent(new PageTransitionEvent('pagehide'));
      await new Promise((resolve) => setTimeout(resolve, 300));
      return context.state;
    });
    check(state === 'closed', `the sound is ${state} after the page was left`);
    await page.close();
    console.log(`music: level ${level.toFixed(4)} (root mean square) while playing, closed on leaving`);
    check(errors.length === 0, `the page reported errors: ${errors.join('; ')}`);
  });
});
