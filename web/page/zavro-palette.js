// The palette inspector under the picture: the DAC of the frame on show as a 16 x 16 grid of
// swatches, the entries the last retrace changed marked, and what lies under the pointer on
// the picture; an entry of the grid picks out its pixels in the picture, and the index view
// draws the picture in fixed false colours. A strip beside the grid holds the DAC of the three
// seconds of the show up to the frame on show, also when that frame was sought: an entry a
// row, a retrace a column, the newest at the right. The show's code keeps the DACs, tells the
// pixels' entries and draws the picture's views (DirectorPalette.cpp).

const kSwatch = 10;
const kColumns = 16;
const kGridSize = (kColumns + 1) * kSwatch;
const kMarkerSize = 4;
const kHistoryRetraces = 3 * 70;

const expand = (component) => (component << 2) | (component >> 4);
const hex = (value) => value.toString(16).toUpperCase();

// `columns` DACs as the last columns of `width` in RGBA `pixels`, an entry a row; black before
// them, where the show kept no retrace, as at its start.
function paintColumns(pixels, width, columns) {
  for (let i = 3; i < pixels.length; i += 4) pixels[i] = 255;
  const blank = width - columns.length;
  for (let index = 0; index < columns.length; index += 1) {
    const dac = columns[index];
    for (let entry = 0; entry < 256; entry += 1) {
      const at = (entry * width + blank + index) * 4;
      for (let channel = 0; channel < 3; channel += 1) pixels[at + channel] = expand(dac[entry * 3 + channel]);
    }
  }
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
  // The swatches are a 16 x 16 picture, one pixel an entry, drawn scaled into the grid.
  const swatches = document.createElement('canvas');
  swatches.width = kColumns;
  swatches.height = kColumns;
  const swatchContext = swatches.getContext('2d');
  const swatchImage = swatchContext.createImageData(kColumns, kColumns);
  strip.width = kHistoryRetraces;
  strip.height = 256;
  const stripContext = strip.getContext('2d', { alpha: false });
  // The strip shows the retraces up to `last`; `columns` are the DACs still to be drawn at its
  // right, the oldest first, and `whole` says they replace all it shows.
  const history = { last: null, columns: [], whole: false };
  const bytesAt = (at) => zavro.HEAPU8.slice(at, at + 256 * 3);
  const readDac = () => bytesAt(zavro._zavro_director_dac());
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

  function drawLabels() {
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
  }

  function drawGrid(dac, changed, outlined) {
    const pixels = swatchImage.data;
    for (let entry = 0; entry < 256; entry += 1) {
      for (let channel = 0; channel < 3; channel += 1) pixels[entry * 4 + channel] = expand(dac[entry * 3 + channel]);
      pixels[entry * 4 + 3] = 255;
    }
    swatchContext.putImageData(swatchImage, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(swatches, kSwatch, kSwatch, kColumns * kSwatch, kColumns * kSwatch);
    context.fillStyle = '#fd4';
    context.beginPath();
    for (let entry = 0; entry < 256; entry += 1) {
      if (changed[entry] !== '1') continue;
      const [x, y] = swatchOrigin(entry);
      context.moveTo(x, y);
      context.lineTo(x + kMarkerSize, y);
      context.lineTo(x, y + kMarkerSize);
      context.closePath();
    }
    context.fill();
    if (outlined !== null) outline(outlined);
  }

  // Only the columns that came since the last drawing are drawn; the others move left.
  function drawStrip() {
    const { columns, whole } = history;
    history.columns = [];
    history.whole = false;
    const fresh = whole ? kHistoryRetraces : columns.length;
    if (fresh === 0) return;
    if (!whole) stripContext.drawImage(strip, -fresh, 0);
    const image = stripContext.createImageData(fresh, 256);
    paintColumns(image.data, fresh, columns);
    stripContext.putImageData(image, kHistoryRetraces - fresh, 0);
  }

  // The show keeps the DACs of the retraces up to the one shown: those the strip lacks are read
  // now, before the show moves on. Seeks and steps back redraw it whole.
  function remember(retrace) {
    if (retrace === history.last) return;
    const kept = zavro._zavro_director_recent_count();
    const step = history.last === null ? 0 : retrace - history.last;
    // The strip's last column is among the retraces kept: the new ones follow it.
    const follows = step > 0 && step < kept;
    if (!follows) {
      history.columns = [];
      history.whole = true;
    }
    const wanted = follows ? step : kept;
    for (let age = wanted - 1; age >= 0; age -= 1) history.columns.push(bytesAt(zavro._zavro_director_recent_dac(age)));
    history.columns.splice(0, history.columns.length - kHistoryRetraces);
    history.last = retrace;
  }

  function say(line) {
    if (readout.textContent !== line) readout.textContent = line;
  }

  function refresh() {
    state.refreshScheduled = false;
    if (!state.open) return;
    const dac = readDac();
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

  // The grid is a slider over the entries to a screen reader, which reads the entry's colour.
  function pick(entry) {
    if (entry === state.picked) return;
    state.picked = entry;
    if (entry !== null) {
      grid.setAttribute('aria-valuenow', entry);
      grid.setAttribute('aria-valuetext', describe(readDac(), entry).replaceAll('\n', ', '));
    }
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

  drawLabels();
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
