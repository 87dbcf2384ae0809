// The director's cut under the picture: the timeline of the show for one title-screen key,
// scene by scene, and the controls to play, pause, step, seek and slow it down. The show's
// code reaches every moment by replay (DirectorHost); the address keeps the moment shown, so
// a link to it opens on the same frame, paused. The palette inspector (zavro-palette.js) lies
// below the controls.

import { createPalette } from './zavro-palette.js';

const kRetracesPerSecond = 70;
const kPlayingMove = 5 * kRetracesPerSecond;
const kMostSlowdown = 8;
const kAddressInterval = 250;

function parseScenes(text) {
  return text.trim().split('\n').filter(Boolean).map((line) => {
    const [first, last, name, ...title] = line.split(' ');
    return { first: Number(first), last: Number(last), name, title: title.join(' ') };
  });
}

export async function direct(zavro, page, params) {
  const validKey = /^[0-6]$/.test(params.get('sound') ?? '');
  if (params.has('sound') && !validKey) page.reportError(`sound: '${params.get('sound')}' is not a key from 0 to 6`);
  const key = validKey ? params.get('sound') : '1';
  // While the show waits, ccall would defer its answer until the wait ends: the exports
  // themselves answer at once.
  const text = (pointer) => zavro.UTF8ToString(pointer);
  const scenes = parseScenes(await zavro.ccall('zavro_scene_list', 'string', ['string'], [key], { async: true }));
  const end = scenes.at(-1)?.last ?? 0;
  let first = 0;
  if (params.has('at')) {
    const moment = zavro.ccall('zavro_director_moment', 'string', ['string', 'string'], [key, params.get('at')]);
    if (/^\d+$/.test(moment)) first = Math.min(Number(moment), end);
    else page.reportError(moment);
  }

  const element = (id) => document.getElementById(id);
  const timeline = element('timeline');
  const playButton = element('play');
  const speed = element('speed');
  const mute = element('mute');
  const palette = createPalette(zavro, element);
  const state = { shown: -1, sought: first, paused: true, slowdown: 1 };
  const position = () => state.sought ?? Math.max(state.shown, 0);
  const sceneAt = (retrace) => scenes.findLast((scene) => scene.first <= retrace);

  for (const scene of scenes) {
    const segment = document.createElement('div');
    segment.style.setProperty('--length', scene.last - scene.first + 1);
    segment.textContent = scene.title;
    segment.title = `${scene.title} (${scene.name})`;
    timeline.append(segment);
  }
  const playhead = document.createElement('div');
  playhead.id = 'playhead';
  timeline.append(playhead);
  timeline.setAttribute('aria-valuemax', end);
  element('sound-key').value = key;

  // Browsers refuse a flood of address changes, such as a drag along the timeline makes: the
  // address follows at most every kAddressInterval milliseconds, the last change always.
  let addressDue = 0;
  let addressTimer = null;
  function keepInAddress() {
    clearTimeout(addressTimer);
    const wait = addressDue - performance.now();
    if (wait > 0) {
      addressTimer = setTimeout(keepInAddress, wait);
      return;
    }
    addressDue = performance.now() + kAddressInterval;
    history.replaceState(null, '', `?director&sound=${key}&at=${position()}`);
  }

  let viewScheduled = false;
  function showPosition() {
    viewScheduled = false;
    const retrace = position();
    const time = text(zavro._zavro_show_time(retrace));
    const scene = sceneAt(retrace);
    playhead.style.left = `${(100 * retrace) / (end + 1)}%`;
    timeline.setAttribute('aria-valuenow', retrace);
    timeline.setAttribute('aria-valuetext', `${scene ? `${scene.title}, ` : ''}${time}`);
    element('position').textContent = `${time} · retrace ${retrace}${scene ? ` · ${scene.title}` : ''}`;
  }
  function schedulePosition() {
    if (viewScheduled) return;
    viewScheduled = true;
    requestAnimationFrame(showPosition);
  }

  function seek(retrace) {
    const target = Math.max(0, Math.min(Math.round(retrace), end));
    // The frame on show stays: no frame comes to end the seek.
    if (target === position() && state.sought === null) return;
    state.sought = target;
    zavro._zavro_director_seek(target);
    page.audio.stop();
    page.wake();
    if (state.paused) keepInAddress();
    schedulePosition();
  }

  function setPaused(paused) {
    if (!paused && position() >= end) seek(0);
    state.paused = paused;
    zavro._zavro_director_pause(paused ? 1 : 0);
    page.wake();
    // Sound may start only after the visitor's gesture, such as this one.
    if (!paused) page.audio.start();
    playButton.setAttribute('aria-label', paused ? 'Play' : 'Pause');
    playButton.innerHTML = paused ? '&#9654;' : '&#10074;&#10074;';
    if (paused) keepInAddress();
  }

  function setSlowdown(slowdown) {
    state.slowdown = Math.max(1, Math.min(slowdown, kMostSlowdown));
    speed.value = String(state.slowdown);
    zavro._zavro_director_slowdown(state.slowdown);
  }

  const moves = {
    play: () => setPaused(!state.paused),
    back: () => seek(position() - (state.paused ? 1 : kPlayingMove)),
    forward: () => seek(position() + (state.paused ? 1 : kPlayingMove)),
    nextScene: () => seek(scenes.find((scene) => scene.first > position())?.first ?? position()),
    previousScene: () => seek(scenes.findLast((scene) => scene.first < position())?.first ?? 0),
    start: () => seek(0),
    end: () => seek(end),
    slower: () => setSlowdown(state.slowdown * 2),
    faster: () => setSlowdown(state.slowdown / 2),
    palette: palette.toggle,
    indexView: palette.toggleIndexView,
  };
  const keys = {
    ' ': moves.play, ArrowRight: moves.forward, ArrowLeft: moves.back, PageDown: moves.nextScene,
    PageUp: moves.previousScene, Home: moves.start, End: moves.end, '[': moves.slower, ']': moves.faster,
    i: moves.palette, I: moves.palette, x: moves.indexView, X: moves.indexView,
  };
  window.addEventListener('keydown', (event) => {
    const move = keys[event.key];
    const control = event.target.closest?.('button, select');
    if (!move || event.ctrlKey || event.altKey || event.metaKey || (control && event.key === ' ')) return;
    if (event.target.tagName === 'SELECT' && event.key.startsWith('Arrow')) return;
    event.preventDefault();
    if (!event.repeat || event.key.startsWith('Arrow')) move();
  });
  playButton.addEventListener('click', moves.play);
  element('back').addEventListener('click', moves.back);
  element('forward').addEventListener('click', moves.forward);
  element('next-scene').addEventListener('click', moves.nextScene);
  element('previous-scene').addEventListener('click', moves.previousScene);
  speed.addEventListener('change', () => setSlowdown(Number(speed.value)));
  mute.addEventListener('click', () => {
    page.audio.muted = !page.audio.muted;
    mute.setAttribute('aria-pressed', String(page.audio.muted));
  });
  element('sound-key').addEventListener('change', (event) => {
    location.search = `?director&sound=${event.target.value}&at=${position()}`;
  });

  // A click or a drag along the timeline seeks to the retrace under the pointer.
  const seekUnder = (event) => {
    const box = timeline.getBoundingClientRect();
    seek(((event.clientX - box.left) / box.width) * (end + 1));
  };
  timeline.addEventListener('pointerdown', (event) => {
    timeline.setPointerCapture(event.pointerId);
    timeline.focus();
    seekUnder(event);
  });
  timeline.addEventListener('pointermove', (event) => {
    if (timeline.hasPointerCapture(event.pointerId)) seekUnder(event);
  });

  // The first seek past the title screen opens the sound device: the browser's audio starts
  // while the visitor looks at the first frame, not then.
  let audioPrepared = key === '0';
  page.director = {
    shown(retrace) {
      if (!audioPrepared) {
        audioPrepared = true;
        setTimeout(() => page.audio.prepare());
      }
      state.shown = retrace;
      if (state.sought === retrace) state.sought = null;
      if (!state.paused && retrace >= end) setPaused(true);
      schedulePosition();
      palette.shown(retrace);
    },
  };
  // What tests read.
  window.zavroDirector = {
    scenes, state, end, seek, setPaused, setSlowdown,
    frameHash: () => text(zavro._zavro_director_frame_hash()),
  };
  page.audio.keepOpen = true;
  keepInAddress();
  showPosition();
  await zavro.ccall('zavro_direct', 'number', ['string', 'number', 'number'], [key, first, 1], { async: true });
}
