// The palette inspector under the picture: the DAC of the frame on show as a 16 x 16 grid of
// swatches, the entries the last retrace changed marked, and what lies under the pointer on
// the picture; an entry of the grid picks out its pixels in the picture, and the index view
// draws the picture in fixed false colours. A strip beside the grid holds the DAC of the last
// three seconds shown, an entry a row, a retrace a column, the newest at the right. The show's code does the drawing (DirectorPalette.cpp).

const kSwatch = 10;
const kColumns = 16;
const kGridSize = (kColumns + 1) * kSwatch;
const kMarkerSize = 4;
const kHistoryRetraces = 3 * 70;

const expand = (component) => (component << 2) | (component >> 4);
const hex = (value) => value.toString(16).toUpperCase();

function parseHexBytes(text) {
  const bytes = new Uint8Array(text.length / 2);
  for (let i = 0; i < bytes.length; i += 1) bytes[i] = parseInt(text.substr(i * 2, 2), 16);
  return bytes;
}

export function createPalette(zavro, element) {
  const text = (pointer) => zavro.UTF8ToString(pointer);
  const panel = element('palette');
  const grid = element('palette-grid');
  const readout = element('palette-readout');
  const strip = element('palette-strip');
  const toggleButton = element('palette-toggle');
  const indexButton = element('index-view');
  const screen = element('screen');
  const context = grid.getContext('2d', { alpha: false });
  grid.width = kGridSize;
  grid.height = kGridSize;
  strip.width = kHistoryRetraces;
  strip.height = 256;
  const stripContext = strip.getContext('2d', { alpha: false });
  const stripImage = stripContext.createImageData(kHistoryRetraces, 256);
  // The DACs of the retraces shown one after another, the oldest first; a jump starts afresh.
  const history = { dacs: [], last: null };
  // probed: the picture's pixel under the pointer; picked: the grid's entry under the pointer
  // or chosen with the keys, whose pixels the picture picks out.
  const state = {
    shown: null, open: false, indexView: false, probed: null, picked: null, chosen: 0, refreshScheduled: false,
  };

  const swatchOrigin = (entry) => [((entry % kColumns) + 1) * kSwatch, (Math.floor(entry / kColumns) + 1) * kSwatch];
  const colorOf = (dac, entry) => [0, 1, 2].map((channel) => dac[entry * 3 + channel]);

  function describe(dac, entry) {
    const sixBits = colorOf(dac, entry);
    return `index ${entry} (${hex(entry).padStart(2, '0')})\n6-bit ${sixBits.join(' ')}\n` +
           `8-bit ${sixBits.map(expand).join(' ')}`;
  }

  // Black inside white: seen on any colour.
  function outline(entry) {
    const [x, y] = swatchOrigin(entry);
    context.strokeStyle = '#000';
    context.lineWidth = 2;
    context.strokeRect(x + 1, y + 1, kSwatch - 2, kSwatch - 2);
    context.strokeStyle = '#fff';
    context.lineWidth = 1;
    context.strokeRect(x + 0.5, y + 0.5, kSwatch - 1, kSwatch - 1);
  }

  function drawGrid(dac, changed, outlined) {
    context.fillStyle = '#000';
    context.fillRect(0, 0, kGridSize, kGridSize);
    context.fillStyle = '#aaa';
    context.font = `${kSwatch - 1}px monospace`;
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    for (let i = 0; i < kColumns; i += 1) {
      context.fillText(hex(i), (i + 1.5) * kSwatch, kSwatch / 2);
      context.fillText(hex(i), kSwatch / 2, (i + 1.5) * kSwatch);
    }
    for (let entry = 0; entry < 256; entry += 1) {
      const [x, y] = swatchOrigin(entry);
      context.fillStyle = `rgb(${colorOf(dac, entry).map(expand).join(',')})`;
      context.fillRect(x, y, kSwatch, kSwatch);
      if (changed[entry] === '1') {
        context.fillStyle = '#fd4';
        context.beginPath();
        context.moveTo(x, y);
        context.lineTo(x + kMarkerSize, y);
        context.lineTo(x, y + kMarkerSize);
        context.fill();
      }
    }
    if (outlined !== null) outline(outlined);
  }

  function drawStrip() {
    const pixels = stripImage.data;
    pixels.fill(0);
    const offset = kHistoryRetraces - history.dacs.length;
    history.dacs.forEach((dac, age) => {
      for (let entry = 0; entry < 256; entry += 1) {
        const at = (entry * kHistoryRetraces + offset + age) * 4;
        for (let channel = 0; channel < 3; channel += 1) pixels[at + channel] = expand(dac[entry * 3 + channel]);
      }
    });
    for (let i = 3; i < pixels.length; i += 4) pixels[i] = 255;
    stripContext.putImageData(stripImage, 0, 0);
  }

  function remember(retrace) {
    if (retrace === history.last) return;
    if (history.last === null || retrace !== history.last + 1) history.dacs = [];
    history.last = retrace;
    history.dacs.push(parseHexBytes(text(zavro._zavro_director_dac())));
    if (history.dacs.length > kHistoryRetraces) history.dacs.shift();
  }

  function say(line) {
    if (readout.textContent !== line) readout.textContent = line;
  }

  function refresh() {
    state.refreshScheduled = false;
    if (!state.open) return;
    const dac = parseHexBytes(text(zavro._zavro_director_dac()));
    const changed = text(zavro._zavro_director_changed_entries());
    let outlined = state.picked;
    if (state.probed) {
      const { x, y } = state.probed;
      const entry = zavro._zavro_director_entry_at(x, y);
      if (entry >= 0) {
        outlined = entry;
        say(`x ${x} y ${y}\n${describe(dac, entry)}`);
      }
    } else if (state.picked !== null) {
      say(describe(dac, state.picked));
    }
    drawGrid(dac, changed, outlined);
    drawStrip();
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
    redrawPicture();
    scheduleRefresh();
  }

  function setOpen(open) {
    state.open = open;
    panel.classList.toggle('closed', !open);
    toggleButton.setAttribute('aria-pressed', String(open));
    if (open && state.shown !== null) remember(state.shown);
    if (!open) {
      state.probed = null;
      pick(null);
      say('');
    }
    scheduleRefresh();
  }

  function setIndexView(indexView) {
    state.indexView = indexView;
    indexButton.setAttribute('aria-pressed', String(indexView));
    redrawPicture();
  }

  // The canvas is scaled to 4:3 whatever the picture's size: the pointer's place in its box
  // is the same fraction of the picture.
  screen.addEventListener('pointermove', (event) => {
    if (!state.open) return;
    const box = screen.getBoundingClientRect();
    const width = zavro._zavro_director_picture_width();
    const height = zavro._zavro_director_picture_height();
    const x = Math.floor(((event.clientX - box.left) / box.width) * width);
    const y = Math.floor(((event.clientY - box.top) / box.height) * height);
    state.probed = x >= 0 && x < width && y >= 0 && y < height ? { x, y } : null;
    scheduleRefresh();
  });
  screen.addEventListener('pointerleave', () => {
    state.probed = null;
    scheduleRefresh();
  });

  const entryUnder = (event) => {
    const box = grid.getBoundingClientRect();
    const column = Math.floor(((event.clientX - box.left) / box.width) * (kColumns + 1)) - 1;
    const row = Math.floor(((event.clientY - box.top) / box.height) * (kColumns + 1)) - 1;
    return column >= 0 && column < kColumns && row >= 0 && row < kColumns ? row * kColumns + column : null;
  };
  grid.addEventListener('pointermove', (event) => pick(entryUnder(event)));
  grid.addEventListener('pointerleave', () => pick(document.activeElement === grid ? state.chosen : null));

  // The keys choose an entry as the pointer does; the arrows are the grid's while it has the focus.
  const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -kColumns, ArrowDown: kColumns };
  grid.addEventListener('keydown', (event) => {
    const step = steps[event.key];
    if (step === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    state.chosen = (state.chosen + step + 256) % 256;
    pick(state.chosen);
  });
  grid.addEventListener('focus', () => pick(state.chosen));
  grid.addEventListener('blur', () => pick(null));

  toggleButton.addEventListener('click', () => setOpen(!state.open));
  indexButton.addEventListener('click', () => setIndexView(!state.indexView));

  return {
    toggle: () => setOpen(!state.open),
    toggleIndexView: () => setIndexView(!state.indexView),
    // The frame of `retrace` is on show.
    shown: (retrace) => {
      state.shown = retrace;
      if (!state.open) return;
      remember(retrace);
      scheduleRefresh();
    },
  };
}
