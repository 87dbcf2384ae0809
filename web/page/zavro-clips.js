// The director's clips: "Save clip" saves the GIF of a range, by default the scene on show up to
// 10 s, and "Save palette timeline" the PNG of the scene on show. Each is made in a worker with a
// show of its own (zavro-clip-worker.js), so the page's show never waits for it; a bar shows how
// far it has come. The range is marked on the timeline from the retrace shown, and drawn over it.

import { createClipRange, sceneAt } from './zavro-clip-range.js';

// `show`: scenes, files (the data files), key() the title key, position() the retrace shown,
// end (the show's last retrace) and said(retrace) the scene and time a screen reader hears.
export function createClips(element, timeline, show) {
  const range = createClipRange(show.scenes);
  const progress = element('clip-progress');
  const status = element('clip-status');
  const buttons = ['save-clip', 'save-timeline'].map(element);
  const band = document.createElement('span');
  band.id = 'clip-band';
  band.hidden = true;
  timeline.append(band);
  const saved = [];
  let working = false;

  function showRange() {
    const marked = range.marked();
    band.hidden = !marked;
    if (marked) {
      band.style.left = `${(100 * marked.first) / (show.end + 1)}%`;
      band.style.width = `${(100 * (marked.last - marked.first + 1)) / (show.end + 1)}%`;
    }
    const { first, last } = range.at(show.position());
    element('clip-range').textContent = `Clip: ${show.said(first)} to ${show.said(last)}`;
  }

  function download(blob, name) {
    saved.push({ name, blob });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
  }

  function make(job, name, what) {
    if (working) return;
    working = true;
    for (const button of buttons) button.disabled = true;
    progress.value = 0;
    progress.hidden = false;
    status.textContent = `Making the ${what}…`;
    const worker = new Worker(new URL('./zavro-clip-worker.js', import.meta.url), { type: 'module' });
    const done = (line) => {
      worker.terminate();
      working = false;
      for (const button of buttons) button.disabled = false;
      progress.hidden = true;
      status.textContent = line;
    };
    worker.onmessage = ({ data }) => {
      if (data.progress) {
        progress.value = data.progress[0] / data.progress[1];
      } else if (data.blob) {
        download(data.blob, name);
        done(`Saved ${name} (${Math.ceil(data.blob.size / 1024)} KB).`);
      } else {
        done(`The ${what} could not be made: ${data.failed}`);
      }
    };
    worker.onerror = (event) => done(`The ${what} could not be made: ${event.message}`);
    worker.postMessage({ files: show.files, key: show.key(), ...job });
  }

  function saveClip() {
    const { first, last } = range.at(show.position());
    const scene = sceneAt(show.scenes, first);
    make({ kind: 'gif', first, last, width: 0, height: 0 }, `zavro-${scene.name}-${first}-${last}.gif`, 'clip');
  }
  function saveTimeline() {
    const scene = sceneAt(show.scenes, show.position());
    make({ kind: 'timeline', first: scene.first, last: scene.last, scene: scene.name },
         `zavro-${scene.name}-palette.png`, 'palette timeline');
  }

  element('clip-from').addEventListener('click', () => { range.markFrom(show.position()); showRange(); });
  element('clip-until').addEventListener('click', () => { range.markUntil(show.position()); showRange(); });
  element('clip-scene').addEventListener('click', () => { range.clear(); showRange(); });
  element('save-clip').addEventListener('click', saveClip);
  element('save-timeline').addEventListener('click', saveTimeline);
  window.addEventListener('keydown', (event) => {
    if ((event.key !== 'g' && event.key !== 'G') || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    if (!event.repeat) saveClip();
  });

  return {
    // The show stands somewhere else: the default range follows it.
    shown: showRange,
    // What tests read: the files saved so far, each { name, blob }.
    saved,
  };
}
