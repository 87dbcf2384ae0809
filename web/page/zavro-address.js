// The address keeps the director's moment and the inspector's state (open, the index view, the
// entry picked), so a link to it opens on the same frame, paused, showing the same. Browsers
// refuse a flood of address changes, such as a drag along the timeline makes: the address
// follows at most every kAddressInterval milliseconds, the last change always.

const kAddressInterval = 250;

// `inspector`: { open, indexView, picked } of the palette inspector, picked null for none.
function addressOf(key, retrace, inspector) {
  let address = `?director&sound=${key}&at=${retrace}`;
  if (inspector.open) address += '&palette';
  if (inspector.indexView) address += '&index';
  if (inspector.open && inspector.picked !== null) address += `&entry=${inspector.picked}`;
  return address;
}

// The inspector's state an address names, and what is wrong in it: { open, indexView, picked,
// errors }. A wrong value opens the page without it.
export function inspectorOf(params) {
  const errors = [];
  const flag = (name) => {
    if (!params.has(name)) return false;
    if (params.get(name) === '') return true;
    errors.push(`${name}: takes no value, not '${params.get(name)}'`);
    return false;
  };
  const state = { open: flag('palette'), indexView: flag('index'), picked: null, errors };
  if (params.has('entry')) {
    const entry = params.get('entry');
    if (!/^\d{1,3}$/.test(entry) || Number(entry) > 255) {
      errors.push(`entry: '${entry}' is not a palette entry from 0 to 255`);
    } else if (!state.open) {
      errors.push('entry: picked on the palette, which the address leaves closed (add &palette)');
    } else {
      state.picked = Number(entry);
    }
  }
  return state;
}

// `inspector()` gives the inspector's state as the address keeps it.
export function createAddress(key, position, inspector) {
  let due = 0;
  let timer = null;
  return {
    // Opens the same moment after another title-screen key.
    openWithKey(otherKey) {
      location.search = addressOf(otherKey, position(), inspector());
    },
    keep() {
      clearTimeout(timer);
      const wait = due - performance.now();
      if (wait > 0) {
        timer = setTimeout(this.keep.bind(this), wait);
        return;
      }
      due = performance.now() + kAddressInterval;
      history.replaceState(null, '', addressOf(key, position(), inspector()));
    },
  };
}
