// The palette inspector's strip: the DACs of the retraces up to the frame on show, also when
// that frame was sought: an entry a row, a retrace a column, the newest at the right, black
// where the show kept no retrace, as at its start. The show's code keeps the DACs and says how
// many retraces the strip holds.

// `columns` of colours (r, g, b, a an entry) as the last columns of `width` in RGBA `pixels`.
function paintColumns(pixels, width, columns) {
  for (let i = 3; i < pixels.length; i += 4) pixels[i] = 255;
  const blank = width - columns.length;
  columns.forEach((colors, index) => {
    for (let entry = 0; entry < 256; entry += 1) {
      pixels.set(colors.subarray(entry * 4, entry * 4 + 3), (entry * width + blank + index) * 4);
    }
  });
}

export function createStrip(zavro, strip) {
  const length = zavro._zavro_director_strip_length();
  strip.width = length;
  strip.height = 256;
  const context = strip.getContext('2d', { alpha: false });
  const colorsAt = (pointer) => zavro.HEAPU8.slice(pointer, pointer + 256 * 4);
  // The strip shows the retraces up to `last`; `columns` are those still to be drawn at its
  // right, the oldest first, and `whole` says they replace all it shows.
  const history = { last: null, columns: [], whole: false };

  return {
    // The show keeps the DACs of the retraces up to `retrace`, the one shown: those the strip
    // lacks are read now, before the show moves on. Seeks and steps back redraw it whole.
    remember(retrace) {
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
      for (let age = wanted - 1; age >= 0; age -= 1) {
        history.columns.push(colorsAt(zavro._zavro_director_recent_colors(age)));
      }
      history.columns.splice(0, history.columns.length - length);
      history.last = retrace;
    },
    // Only the columns that came since the last drawing are drawn; the others move left.
    draw() {
      const { columns, whole } = history;
      history.columns = [];
      history.whole = false;
      const fresh = whole ? length : columns.length;
      if (fresh === 0) return;
      if (!whole) context.drawImage(strip, -fresh, 0);
      const image = context.createImageData(fresh, 256);
      paintColumns(image.data, fresh, columns);
      context.putImageData(image, length - fresh, 0);
    },
  };
}
