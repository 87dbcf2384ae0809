// The address keeps the director's moment, so a link to it opens on the same frame, paused.
// Browsers refuse a flood of address changes, such as a drag along the timeline makes: the
// address follows at most every kAddressInterval milliseconds, the last change always.

const kAddressInterval = 250;

const addressOf = (key, retrace) => `?director&sound=${key}&at=${retrace}`;

export function createAddress(key, position) {
  let due = 0;
  let timer = null;
  return {
    // Opens the same moment after another title-screen key.
    openWithKey(otherKey) {
      location.search = addressOf(otherKey, position());
    },
    keep() {
      clearTimeout(timer);
      const wait = due - performance.now();
      if (wait > 0) {
        timer = setTimeout(this.keep.bind(this), wait);
        return;
      }
      due = performance.now() + kAddressInterval;
      history.replaceState(null, '', addressOf(key, position()));
    },
  };
}
