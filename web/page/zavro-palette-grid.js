// The palette inspector's grid: the DAC of the frame on show as 16 x 16 swatches under hex
// labels, the entries the last retrace changed marked in a corner, one entry outlined. An entry
// under the mouse, tapped (until the next tap), or chosen with the arrow keys while the grid has
// the focus, is picked; to a screen reader the grid is a slider over the entries.

const kSwatch = 10;
const kColumns = 16;
const kGridSize = (kColumns + 1) * kSwatch;
const kMarkerSize = 4;

const hex = (value) => value.toString(16).toUpperCase();
const swatchOrigin = (entry) => [((entry % kColumns) + 1) * kSwatch, (Math.floor(entry / kColumns) + 1) * kSwatch];

// `onPick(entry)` hears of every entry picked, null when none is.
export function createGrid(grid, onPick) {
  const context = grid.getContext('2d', { alpha: false });
  grid.width = kGridSize;
  grid.height = kGridSize;
  // The swatches are a 16 x 16 picture, one pixel an entry, drawn scaled into the grid.
  const swatches = document.createElement('canvas');
  swatches.width = kColumns;
  swatches.height = kColumns;
  const swatchContext = swatches.getContext('2d');
  const swatchImage = swatchContext.createImageData(kColumns, kColumns);
  let chosen = 0;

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

  const entryUnder = (event) => {
    const box = grid.getBoundingClientRect();
    const column = Math.floor(((event.clientX - box.left) / box.width) * (kColumns + 1)) - 1;
    const row = Math.floor(((event.clientY - box.top) / box.height) * (kColumns + 1)) - 1;
    return column >= 0 && column < kColumns && row >= 0 && row < kColumns ? row * kColumns + column : null;
  };
  // A tap has no hover: the entry it lands on stays picked until the next tap.
  let tapped = null;
  grid.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse') return;
    tapped = entryUnder(event);
    if (tapped !== null) chosen = tapped;
    onPick(tapped);
  });
  grid.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') onPick(entryUnder(event));
  });
  grid.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'mouse') onPick(document.activeElement === grid ? chosen : tapped);
  });

  // The arrows are the grid's while it has the focus: they seek nothing.
  const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -kColumns, ArrowDown: kColumns };
  grid.addEventListener('keydown', (event) => {
    const step = steps[event.key];
    if (step === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    chosen = (chosen + step + 256) % 256;
    onPick(chosen);
  });
  grid.addEventListener('focus', () => onPick(chosen));
  grid.addEventListener('blur', () => onPick(tapped));

  return {
    // Picks `entry` as a tap does, as if chosen there.
    choose(entry) {
      tapped = entry;
      chosen = entry;
      onPick(entry);
    },
    // `colors`: r, g, b, a an entry; `changed`: a digit an entry, 1 for a change.
    draw(colors, changed, outlined) {
      swatchImage.data.set(colors);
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
    },
    // What a screen reader says of the entry picked.
    say(entry, words) {
      grid.setAttribute('aria-valuenow', entry);
      grid.setAttribute('aria-valuetext', words);
    },
  };
}
