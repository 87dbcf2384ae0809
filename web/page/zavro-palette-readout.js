// The palette inspector's readout: the words of the show's code for the pixel of the picture
// under the mouse or last tapped (it stays until the next tap), or for the entry picked on the
// grid.

export function createReadout(zavro, readout, screen, onProbe) {
  const text = (pointer) => zavro.UTF8ToString(pointer);
  // The picture's pixel under the pointer, while the inspector is open.
  let probed = null;
  let watching = false;

  // The canvas is scaled to 4:3 whatever the picture's size: the pointer's place in its box
  // is the same fraction of the picture.
  const probeAt = (event) => {
    const box = screen.getBoundingClientRect();
    const width = zavro._zavro_director_picture_width();
    const height = zavro._zavro_director_picture_height();
    const x = Math.floor(((event.clientX - box.left) / box.width) * width);
    const y = Math.floor(((event.clientY - box.top) / box.height) * height);
    probed = x >= 0 && x < width && y >= 0 && y < height ? { x, y } : null;
    onProbe();
  };
  screen.addEventListener('pointermove', (event) => {
    if (watching && event.pointerType === 'mouse') probeAt(event);
  });
  // A tap pins the probe to its pixel.
  screen.addEventListener('pointerdown', (event) => {
    if (watching && event.pointerType !== 'mouse') probeAt(event);
  });
  screen.addEventListener('pointerleave', (event) => {
    if (event.pointerType !== 'mouse') return;
    probed = null;
    onProbe();
  });

  function say(line) {
    if (readout.textContent !== line) readout.textContent = line;
  }

  return {
    watch(open) {
      watching = open;
      if (open) return;
      probed = null;
      say('');
    },
    entryLines: (entry) => text(zavro._zavro_director_entry_lines(entry)),
    // Tells of the pixel under the pointer, and returns its entry; null with none there.
    tellProbed() {
      if (!probed) return null;
      const entry = zavro._zavro_director_entry_at(probed.x, probed.y);
      if (entry < 0) return null;
      say(text(zavro._zavro_director_probe_lines(probed.x, probed.y)));
      return entry;
    },
    pointing: () => probed !== null,
    say,
  };
}
