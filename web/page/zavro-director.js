// The director's cut under the picture, put together from the timeline (zavro-timeline.js), the
// controls (zavro-controls.js), the address (zavro-address.js), the palette inspector
// (zavro-palette.js) and the clips (zavro-clips.js). The show's code opens it for the address's key and moment, reaches every
// moment by replay, carries out the moves and says where the show stands (DirectorMain.cpp);
// this module routes the page's events to it and its answers to the parts that draw them.

import { createAddress, inspectorOf } from './zavro-address.js';
import { createClips } from './zavro-clips.js';
import { createControls } from './zavro-controls.js';
import { createPalette } from './zavro-palette.js';
import { createTimeline } from './zavro-timeline.js';

export async function direct(zavro, page, params) {
  const element = (id) => document.getElementById(id);
  // While the show waits, ccall would defer its answer until the wait ends: the exports
  // themselves answer at once, and text goes to them through the show's memory.
  const text = (pointer) => zavro.UTF8ToString(pointer);
  const withText = (value, call) => {
    const bytes = new TextEncoder().encode(`${value}\0`);
    const pointer = zavro._malloc(bytes.length);
    zavro.HEAPU8.set(bytes, pointer);
    try {
      return call(pointer);
    } finally {
      zavro._free(pointer);
    }
  };
  const scenes = [];
  // shown: the retrace on the canvas; sought: the one a seek is on its way to, else null.
  const state = { shown: -1, sought: null, paused: true, slowdown: 1 };
  const position = () => zavro._zavro_director_position();
  let parts = null;

  function showPosition() {
    parts.positionScheduled = false;
    const retrace = position();
    parts.timeline.show(retrace, text(zavro._zavro_director_scene_and_time(retrace)));
    element('position').textContent = text(zavro._zavro_director_whereabouts(retrace));
    parts.clips.shown();
  }
  function schedulePosition() {
    if (parts.positionScheduled) return;
    parts.positionScheduled = true;
    requestAnimationFrame(showPosition);
  }

  // A command's answer: the retrace it seeks, or -1 for none.
  function follow(sought) {
    if (sought < 0) return;
    state.sought = sought;
    page.audio.stop();
    page.wake();
    if (state.paused) parts.address.keep();
    schedulePosition();
  }
  const seek = (retrace) => follow(zavro._zavro_director_seek(retrace));

  function showPaused(paused) {
    state.paused = paused;
    parts.controls.showPaused(paused);
    if (paused) parts.address.keep();
  }
  function setPaused(paused) {
    follow(zavro._zavro_director_pause(paused ? 1 : 0));
    page.wake();
    // Sound may start only after the visitor's gesture, such as this one.
    if (!paused) page.audio.start();
    showPaused(paused);
  }
  function showSlowdown() {
    state.slowdown = zavro._zavro_director_slowdown();
    parts.controls.showSlowdown(state.slowdown);
  }
  function setSlowdown(slowdown) {
    zavro._zavro_director_set_slowdown(slowdown);
    showSlowdown();
  }
  function command(name) {
    const own = { play: () => setPaused(!state.paused), end: () => seek(parts.end), palette: parts.palette.toggle,
                  'index-view': parts.palette.toggleIndexView }[name];
    if (own) return own();
    follow(withText(name, (pointer) => zavro._zavro_director_move(pointer)));
    showSlowdown();
  }

  function opened({ key, first, end }) {
    state.sought = first;
    parts = {
      end,
      positionScheduled: false,
      address: createAddress(key, position, () => parts.palette.state()),
      timeline: createTimeline(element('timeline'), scenes, end, seek),
      palette: createPalette(zavro, element, () => parts.address.keep()),
      controls: createControls(element, page.audio, {
        command, slowdown: setSlowdown, titleKey: (otherKey) => parts.address.openWithKey(otherKey),
      }),
    };
    parts.clips = createClips(element, element('timeline'), {
      scenes, end, files: page.dataFiles, key: () => key, position,
      said: (retrace) => text(zavro._zavro_director_scene_and_time(retrace)),
    });
    parts.controls.showKey(key);
    // The first frame after the title screen opens the sound device: the browser's audio
    // starts while the visitor looks at the first frame, not then.
    parts.audioPrepared = key === '0';
    // What tests read.
    window.zavroDirector = {
      scenes, state, end, seek, setPaused, setSlowdown, frameHash: () => text(zavro._zavro_director_frame_hash()),
      savedClips: parts.clips.saved,
    };
    const inspector = inspectorOf(params);
    for (const error of inspector.errors) page.reportError(error);
    parts.palette.open(inspector);
    parts.address.keep();
    showPosition();
  }

  function shown(retrace, paused) {
    if (!parts.audioPrepared) {
      parts.audioPrepared = true;
      setTimeout(() => page.audio.prepare());
    }
    state.shown = retrace;
    if (state.sought === retrace) state.sought = null;
    // The show pauses by itself at its last retrace.
    if (paused !== state.paused) showPaused(paused);
    schedulePosition();
    parts.palette.shown(retrace);
  }

  page.director = { scene: (scene) => scenes.push(scene), opened, shown };
  page.audio.keepOpen = true;
  await zavro.ccall('zavro_direct', 'number', ['string', 'string'], [params.get('sound'), params.get('at')],
                    { async: true });
}
