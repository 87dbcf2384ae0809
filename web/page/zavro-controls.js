// The director's buttons and keys. Each names a command: a move of the show's code
// ("forward", "back", "next-scene", "previous-scene", "start", "slower", "faster") or one of
// the page's ("play", "end", "palette", "index-view"), which `command(name)` carries out. The
// speed and the title-screen key are chosen from lists; Mute silences the music.

const kKeys = {
  ' ': 'play', ArrowRight: 'forward', ArrowLeft: 'back', PageDown: 'next-scene', PageUp: 'previous-scene', Home: 'start',
  End: 'end', '[': 'slower', ']': 'faster', i: 'palette', I: 'palette', x: 'index-view', X: 'index-view',
};
// The buttons' ids are the commands they give.
const kButtons = ['play', 'back', 'forward', 'next-scene', 'previous-scene'];

// `on`: command(name), slowdown(slowdown), titleKey(key).
export function createControls(element, audio, on) {
  const playButton = element('play');
  const speed = element('speed');
  const mute = element('mute');

  window.addEventListener('keydown', (event) => {
    const name = kKeys[event.key];
    const control = event.target.closest?.('button, select');
    if (!name || event.ctrlKey || event.altKey || event.metaKey || (control && event.key === ' ')) return;
    if (event.target.tagName === 'SELECT' && event.key.startsWith('Arrow')) return;
    event.preventDefault();
    if (!event.repeat || event.key.startsWith('Arrow')) on.command(name);
  });
  for (const id of kButtons) element(id).addEventListener('click', () => on.command(id));
  speed.addEventListener('change', () => on.slowdown(Number(speed.value)));
  mute.addEventListener('click', () => {
    audio.muted = !audio.muted;
    mute.setAttribute('aria-pressed', String(audio.muted));
  });
  element('sound-key').addEventListener('change', (event) => on.titleKey(event.target.value));

  return {
    showKey(key) {
      element('sound-key').value = key;
    },
    showPaused(paused) {
      playButton.setAttribute('aria-label', paused ? 'Play' : 'Pause');
      playButton.innerHTML = paused ? '&#9654;' : '&#10074;&#10074;';
    },
    showSlowdown(slowdown) {
      speed.value = String(slowdown);
    },
  };
}
