// The director's timeline: a segment a scene, as long as the scene, and the playhead on the
// retrace shown or sought. A click or a drag along it seeks to the retrace under the pointer;
// to a screen reader it is a slider over the show's retraces.

export function createTimeline(timeline, scenes, end, seek) {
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

  const seekUnder = (event) => {
    const box = timeline.getBoundingClientRect();
    seek(Math.round(((event.clientX - box.left) / box.width) * (end + 1)));
  };
  timeline.addEventListener('pointerdown', (event) => {
    timeline.setPointerCapture(event.pointerId);
    timeline.focus();
    seekUnder(event);
  });
  timeline.addEventListener('pointermove', (event) => {
    if (timeline.hasPointerCapture(event.pointerId)) seekUnder(event);
  });

  return {
    // The show stands at `retrace`, which a screen reader hears as `said`.
    show(retrace, said) {
      playhead.style.left = `${(100 * retrace) / (end + 1)}%`;
      timeline.setAttribute('aria-valuenow', retrace);
      timeline.setAttribute('aria-valuetext', said);
    },
  };
}
