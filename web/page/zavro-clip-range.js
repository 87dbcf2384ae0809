// The range a clip is made of: by default the scene on show, up to its first 10 s; or the one
// marked on the timeline, from a retrace and up to another.

// 10 s of retraces at 70 a second.
export const kDefaultClipRetraces = 700;

export function sceneAt(scenes, retrace) {
  return scenes.find((scene) => scene.first <= retrace && retrace <= scene.last) ?? scenes.at(-1);
}

function opening(scene) {
  return { first: scene.first, last: Math.min(scene.last, scene.first + kDefaultClipRetraces - 1) };
}

export function createClipRange(scenes) {
  let marked = null;
  return {
    // The range a clip made with the show at `position` covers.
    at: (position) => marked ?? opening(sceneAt(scenes, position)),
    marked: () => marked,
    // A mark at `retrace`; the other end stays where it was when it still can, else it is the
    // default's end in that retrace's scene.
    markFrom(retrace) {
      const last = marked && marked.last >= retrace ? marked.last
        : Math.min(sceneAt(scenes, retrace).last, retrace + kDefaultClipRetraces - 1);
      marked = { first: retrace, last };
    },
    markUntil(retrace) {
      const first = marked && marked.first <= retrace ? marked.first
        : Math.max(sceneAt(scenes, retrace).first, retrace - kDefaultClipRetraces + 1);
      marked = { first, last: retrace };
    },
    clear() {
      marked = null;
    },
  };
}
