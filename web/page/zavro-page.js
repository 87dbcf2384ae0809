// The page: fetches the data files beside it into the show's data folder, starts the show
// compiled to WebAssembly, shows its frames on the canvas and hands it the keys. With ?test=1
// it runs the show in virtual time instead, with the keys of &keys= (as zavro-record --keys
// takes them), and reports the frame hashes at the retraces of &hashes= and the sound kit's
// calls; with &tap=T it first shows the frame of retrace T and takes the title's key from a tap
// or a button there, then runs with that key pressed at T, as often as keys are chosen. With
// ?director it opens the director's cut (zavro-director.js) under the picture. While the title
// waits for its key, its menu takes taps and clicks (zavro-title-menu.js).

import createZavro from './zavro-web.js';
import { fetchDataFiles, putDataFiles } from './zavro-data-files.js';
import { music } from './zavro-music.js';
import { createTitleMenu } from './zavro-title-menu.js';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const statusLine = document.getElementById('status');
const params = new URLSearchParams(location.search);
const directing = document.documentElement.classList.contains('director');

// What tests and measurements read.
const stats = { firstFrameAt: null, framesShown: 0, exitStatus: null, errors: [] };
window.zavroStats = stats;

// --- Presentation: the newest frame, drawn at the display's own rate -----------------------

let pendingFrame = null;
let drawScheduled = false;
let image = null;

// The picture takes the fit the show's code gives it on the stage: whole pixels where they fit
// and the stage is larger than a phone's.
// The director's cut, the title's buttons and the bar lie beside or below it, never over it.
function fitCanvas(zavro) {
  const ratio = window.devicePixelRatio || 1;
  const stage = document.getElementById('stage');
  // The stage's exact size, not rounded up: the picture never reaches past it.
  const box = stage.getBoundingClientRect();
  // On a phone-sized stage whole factors would leave the picture small: it fills the stage at 4:3.
  const fill = box.width < 640 || box.height < 480;
  const fit = zavro._zavro_fit_picture(Math.floor(box.width * ratio), Math.floor(box.height * ratio), fill ? 1 : 0);
  const [, , fitWidth, fitHeight] = new Int32Array(zavro.HEAPU8.buffer, fit, 4);
  canvas.style.width = `${fitWidth / ratio}px`;
  canvas.style.height = `${fitHeight / ratio}px`;
}

function present(rgba, width, height) {
  if (!image || image.width !== width || image.height !== height) image = new ImageData(width, height);
  image.data.set(rgba);
  pendingFrame = image;
  // The page draws only when there is something new: an unchanged screen costs nothing.
  if (!drawScheduled) {
    drawScheduled = true;
    requestAnimationFrame(drawNewest);
  }
}

function drawNewest() {
  drawScheduled = false;
  if (pendingFrame) {
    if (canvas.width !== pendingFrame.width || canvas.height !== pendingFrame.height) {
      canvas.width = pendingFrame.width;
      canvas.height = pendingFrame.height;
    }
    context.putImageData(pendingFrame, 0, 0);
    pendingFrame = null;
    stats.framesShown += 1;
    stats.firstFrameAt ??= performance.now();
  }
}

// Full screen on a phone turns the picture sideways where the browser lets a page lock the
// orientation; where it does not, the page says nothing of it.
function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
    return;
  }
  document.documentElement.requestFullscreen()
    .then(() => screen.orientation?.lock?.('landscape'))
    .catch(() => {});
}

// --- Waiting, for the show's retrace and key waits ----------------------------------------

let wakeForKey = null;
const yieldChannel = new MessageChannel();
const yieldWaiters = [];
yieldChannel.port1.onmessage = () => yieldWaiters.shift()?.();

function sleepUntil(deadline, wakeOnKey) {
  return new Promise((resolve) => {
    // An endless deadline waits for the wake alone.
    const timer = Number.isFinite(deadline) ? setTimeout(done, Math.max(0, deadline - performance.now())) : null;
    function done() {
      clearTimeout(timer);
      wakeForKey = null;
      resolve();
    }
    if (wakeOnKey) wakeForKey = done;
  });
}

function yieldToPage() {
  return new Promise((resolve) => {
    yieldWaiters.push(resolve);
    yieldChannel.port2.postMessage(null);
  });
}

// --- Sound ------------------------------------------------------------------------------

const audio = {
  context: null,
  node: null,
  analyser: null,
  channels: 2,
  rate: 0,
  // The director's replays open the device again and again: it stays open between them,
  // for a new one would wait for the visitor's gesture again.
  keepOpen: false,
  muted: false,

  available() {
    return typeof AudioContext === 'function' && typeof AudioWorkletNode === 'function';
  },

  async open(rate, channels) {
    if (this.keepOpen && this.node && this.rate === rate && this.channels === channels) {
      this.stop();
      return true;
    }
    this.close();
    try {
      const audioContext = new AudioContext({ sampleRate: rate, latencyHint: 'interactive' });
      this.context = audioContext;
      await audioContext.audioWorklet.addModule('zavro-audio-worklet.js');
      if (this.context !== audioContext) return false;
      this.node = new AudioWorkletNode(audioContext, 'zavro-output', {
        numberOfInputs: 0,
        outputChannelCount: [2],
        processorOptions: { channels },
      });
      this.analyser = audioContext.createAnalyser();
      this.node.connect(this.analyser);
      this.analyser.connect(audioContext.destination);
      this.channels = channels;
      this.rate = rate;
      return true;
    } catch (error) {
      console.error('zavro: no sound device:', error);
      this.close();
      return false;
    }
  },

  // The first AudioContext of a page starts the browser's audio service, a third of a second
  // on a machine with no sound card; those after it take milliseconds. Called ahead of need,
  // this pays that start while nothing waits for it.
  prepare() {
    if (this.context || !this.available()) return;
    new AudioContext().close().catch(() => {});
  },

  start() {
    this.context?.resume().catch(() => {});
  },

  stop() {
    this.node?.port.postMessage({ stop: true });
  },

  close() {
    if (this.keepOpen) {
      this.stop();
      return;
    }
    if (!this.context) return;
    this.node?.disconnect();
    this.context.close().catch(() => {});
    this.context = this.node = this.analyser = null;
  },

  play(samples) {
    if (!this.node || this.muted) return;
    const floats = new Float32Array(samples.length);
    for (let i = 0; i < samples.length; ++i) floats[i] = samples[i] / 32768;
    this.node.port.postMessage({ samples: floats }, [floats.buffer]);
  },

  // The loudness of what reaches the speakers now, as the root mean square of the signal.
  level() {
    if (!this.analyser) return 0;
    const signal = new Float32Array(this.analyser.fftSize);
    this.analyser.getFloatTimeDomainData(signal);
    return Math.sqrt(signal.reduce((sum, value) => sum + value * value, 0) / signal.length);
  },

  state() {
    return this.context ? this.context.state : 'none';
  },
};
window.zavroAudio = audio;

function reportError(line) {
  stats.errors.push(line);
  console.error(`zavro: ${line}`);
  statusLine.textContent = line;
}

// --- Start ------------------------------------------------------------------------------

// The bytes ReadKey returns for a key named as zavro-record --keys names it.
function scriptedKeyBytes(name) {
  const characters = { esc: 27, enter: 13, space: 32, comma: 44, tab: 9, backspace: 8 };
  const scanCodes = { up: 72, down: 80, left: 75, right: 77 };
  if (name.length === 1) return [name.charCodeAt(0)];
  if (name in characters) return [characters[name]];
  if (name in scanCodes) return [0, scanCodes[name]];
  const functionKey = /^f([1-9]|1[0-2])$/.exec(name);
  if (functionKey) {
    const number = Number(functionKey[1]);
    return [0, number <= 10 ? 58 + number : 122 + number];
  }
  throw new Error(`unknown key '${name}'`);
}

function scriptKeys(zavro, keys) {
  for (const item of keys) {
    const at = item.length > 1 ? item.lastIndexOf('@') : -1;
    const name = at > 0 ? item.slice(0, at) : item;
    const bytes = scriptedKeyBytes(name);
    const pointer = zavro._malloc(bytes.length);
    zavro.HEAPU8.set(bytes, pointer);
    zavro.ccall('zavro_script_key', null, ['number', 'number', 'number'],
                [pointer, bytes.length, at > 0 ? Number(item.slice(at + 1)) : -1]);
    zavro._free(pointer);
  }
}

const runVirtual = (zavro) =>
  zavro.ccall('zavro_run_virtual', 'string', ['string'], [params.get('hashes') ?? ''], { async: true });

// The frame of retrace `retrace` on the canvas, and for each key the title's menu takes there
// a run with it pressed at that retrace: window.zavroTestKeys has the keys as taken,
// window.zavroTestRuns each run's key and result.
async function runTaps(zavro, retrace, titleMenu) {
  const keys = [];
  const runs = [];
  window.zavroTestKeys = keys;
  window.zavroTestRuns = runs;
  let taken = null;
  titleMenu.press = (key) => {
    keys.push(key);
    taken?.(key);
  };
  const shown = await zavro.ccall('zavro_show_virtual', 'number', ['number'], [retrace], { async: true });
  if (!shown) throw new Error(`the show did not reach retrace ${retrace}`);
  window.zavroTestReady = true;
  for (;;) {
    const key = await new Promise((resolve) => { taken = resolve; });
    taken = null;
    scriptKeys(zavro, [`${key}@${retrace}`]);
    runs.push({ key, text: await runVirtual(zavro) });
    // The next key is chosen on the same title screen.
    titleMenu.waits(true);
  }
}

async function runTest(zavro, titleMenu) {
  if (params.has('tap')) return runTaps(zavro, Number(params.get('tap')), titleMenu);
  scriptKeys(zavro, params.get('keys') ? params.get('keys').split(',') : []);
  // &sound=FROM-TO keeps the sound's frames FROM to TO (at the device's rate) of the run.
  const soundSpan = params.get('sound')?.split('-').map(Number);
  if (soundSpan) zavro.ccall('zavro_capture_sound', null, ['number', 'number'], soundSpan);
  const text = await runVirtual(zavro);
  const result = document.getElementById('result');
  result.textContent = text;
  result.hidden = false;
  if (soundSpan) {
    const pointer = zavro.ccall('zavro_captured_samples', 'number', [], []);
    const count = zavro.ccall('zavro_captured_sample_count', 'number', [], []);
    window.zavroTestSound = Array.from(new Int16Array(zavro.HEAPU8.buffer, pointer, count));
  }
  window.zavroTestResult = text;
}

const pressKey = (zavro, key, ctrl = false, alt = false, shift = false, meta = false, altGraph = false) =>
  zavro.ccall('zavro_press_key', 'number', ['string', 'number', 'number', 'number', 'number', 'number'],
              [key, ctrl, alt, shift, meta, altGraph]);

async function play(zavro, titleMenu) {
  // A tap on the menu is the gesture that lets the browser start the sound the key opens.
  titleMenu.press = (key) => {
    pressKey(zavro, key);
    wakeForKey?.();
  };
  window.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.altKey) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    const taken = pressKey(zavro, event.key, event.ctrlKey, event.altKey, event.shiftKey, event.metaKey,
                           event.getModifierState('AltGraph'));
    if (!taken) return;
    event.preventDefault();
    wakeForKey?.();
  });
  // What measurements read: the retraces the show was too late for.
  window.zavroMissed = () => zavro._zavro_missed_retraces();
  // &unpaced=N, for tests: the show runs unseen and unpaced up to retrace N.
  const unpacedUntil = Number(params.get('unpaced') ?? 0);
  stats.exitStatus = await zavro.ccall('zavro_play', 'number', ['number'], [unpacedUntil], { async: true });
  audio.close();
  statusLine.textContent = stats.exitStatus === 0 ? 'The show has ended.' : `The show ended with status ${stats.exitStatus}.`;
}

async function main() {
  if (directing) {
    document.getElementById('cut-link').textContent = 'Plain show';
    document.getElementById('cut-link').href = './';
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  // What chooses the sound on this device: taps where there is no mouse to hover with.
  if (matchMedia('(hover: none) and (pointer: coarse)').matches) {
    document.getElementById('hint').textContent = 'On the title screen, tap your sound: a line of the menu or a button.';
  }
  // Closing the page silences the music at once.
  window.addEventListener('pagehide', () => {
    audio.keepOpen = false;
    audio.close();
  });

  // The data files come while the show's code compiles.
  const dataFiles = fetchDataFiles();
  const director = directing ? import('./zavro-director.js') : null;
  const page = {
    present, sleepUntil, yieldToPage, reportError, audio, wake: () => wakeForKey?.(),
    titleWaits(waiting) {
      titleMenu?.waits(waiting);
      // The sound device opens right after the key: the browser's audio starts meanwhile.
      if (waiting && !params.has('test')) setTimeout(() => audio.prepare());
    },
  };
  let titleMenu = null;
  const zavro = await createZavro({ zavroPage: page, zavroMusic: music });
  // The director's cut answers the title screen itself.
  if (!director) {
    const menu = createTitleMenu(zavro, canvas, document.getElementById('menu'), (key) => titleMenu.press(key));
    titleMenu = { waits: menu.waits, press: () => {} };
  }
  const fit = () => fitCanvas(zavro);
  fit();
  window.addEventListener('resize', fit);
  // The director's panel takes its final height only once its timeline is filled in.
  if (directing) new ResizeObserver(fit).observe(document.getElementById('stage'));
  document.addEventListener('fullscreenchange', fit);
  // The director's clips put them in a show of their own.
  page.dataFiles = await dataFiles;
  putDataFiles(zavro, page.dataFiles);
  if (params.get('test') === '1') await runTest(zavro, titleMenu);
  else if (director) await (await director).direct(zavro, page, params);
  else await play(zavro, titleMenu);
}

main().catch((error) => reportError(String(error)));
