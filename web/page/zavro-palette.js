// The palette inspector under the picture, put together from its grid (zavro-palette-grid.js),
// its readout (zavro-palette-readout.js) and its strip (zavro-palette-strip.js): the DAC of the
// frame on show, what lies under the pointer on the picture, and the DACs of the three seconds
// up to it. An entry picked on the grid picks out its pixels in the picture, and the index view
// draws the picture in fixed false colours. The show's code keeps the DACs, tells the pixels'
// entries, words them and draws the picture's views (DirectorPalette.cpp). `changed()` hears
// of every change of what the address keeps: open, the index view, the entry picked.

import { createGrid } from './zavro-palette-grid.js';
import { createReadout } from './zavro-palette-readout.js';
import { createStrip } from './zavro-palette-strip.js';

export function createPalette(zavro, element, changed) {
  const panel = element('palette');
  const toggleButton = element('palette-toggle');
  const indexButton = element('index-view');
  // picked: the grid's entry under the pointer or chosen with the keys, whose pixels the
  // picture picks out.
  const state = { shown: null, open: false, indexView: false, picked: null, refreshScheduled: false };
  const grid = createGrid(element('palette-grid'), pick);
  const strip = createStrip(zavro, element('palette-strip'));
  const readout = createReadout(zavro, element('palette-readout'), element('screen'), scheduleRefresh);

  function refresh() {
    state.refreshScheduled = false;
    if (!state.open) return;
    let outlined = state.picked;
    if (readout.pointing()) outlined = readout.tellProbed() ?? state.picked;
    else if (state.picked !== null) readout.say(readout.entryLines(state.picked));
    const colors = zavro._zavro_director_colors();
    grid.draw(zavro.HEAPU8.subarray(colors, colors + 256 * 4), zavro.UTF8ToString(zavro._zavro_director_changed_entries()),
              outlined);
    strip.draw();
  }

  function scheduleRefresh() {
    if (state.refreshScheduled) return;
    state.refreshScheduled = true;
    requestAnimationFrame(refresh);
  }

  function redrawPicture() {
    zavro._zavro_director_view(state.indexView ? 1 : 0, state.picked ?? -1);
  }

  function pick(entry) {
    if (entry === state.picked) return;
    state.picked = entry;
    changed();
    if (entry !== null) grid.say(entry, readout.entryLines(entry).replaceAll('\n', ', '));
    redrawPicture();
    scheduleRefresh();
  }

  function setOpen(open) {
    state.open = open;
    panel.classList.toggle('closed', !open);
    toggleButton.setAttribute('aria-pressed', String(open));
    readout.watch(open);
    if (open && state.shown !== null) strip.remember(state.shown);
    if (!open) pick(null);
    changed();
    scheduleRefresh();
  }

  function setIndexView(indexView) {
    state.indexView = indexView;
    indexButton.setAttribute('aria-pressed', String(indexView));
    redrawPicture();
    changed();
  }

  toggleButton.addEventListener('click', () => setOpen(!state.open));
  indexButton.addEventListener('click', () => setIndexView(!state.indexView));

  return {
    // Opens as an address names it: { open, indexView, picked }.
    open({ open, indexView, picked }) {
      if (open) setOpen(true);
      if (indexView) setIndexView(true);
      if (picked !== null) grid.choose(picked);
    },
    state: () => ({ open: state.open, indexView: state.indexView, picked: state.picked }),
    toggle: () => setOpen(!state.open),
    toggleIndexView: () => setIndexView(!state.indexView),
    // The frame of `retrace` is on show.
    shown: (retrace) => {
      state.shown = retrace;
      if (!state.open) return;
      strip.remember(retrace);
      scheduleRefresh();
    },
  };
}
