// libopenmpt's WebAssembly build (from the chiptune3 package) on the page's thread: the show's
// sound kit asks it to decode the module and to mix the next frames, as it asks the system's
// libopenmpt natively. It is loaded on first use only, so a silent show never fetches it.

const kProbeModulesAndContainers = 3n;
const kErrorOutOfMemory = 256 + 21;
const kRenderStereoSeparation = 2;
const kRenderInterpolationTaps = 3;
const kRenderVolumeRamping = 4;
// SndLoadModule's statuses.
const kCorrupt = 1;
const kOutOfMemory = 4;

let library = null;
let loading = null;
let scratch = { pointer: 0, bytes: 0 };

function copyIn(bytes) {
  const pointer = library._malloc(Math.max(bytes.length, 1));
  library.HEAPU8.set(bytes, pointer);
  return pointer;
}

function withText(text, use) {
  const pointer = copyIn(new TextEncoder().encode(text + '\0'));
  try {
    return use(pointer);
  } finally {
    library._free(pointer);
  }
}

function scratchOf(bytes) {
  if (scratch.bytes < bytes) {
    library._free(scratch.pointer);
    scratch = { pointer: library._malloc(bytes), bytes };
  }
  return scratch.pointer;
}

export const music = {
  async ready() {
    loading ??= import('./libopenmpt.worklet.js').then((factory) => factory.default()).then((instance) => {
      library = instance;
    });
    await loading;
    return 1;
  },

  probeSize() {
    return library._openmpt_probe_file_header_get_recommended_size();
  },

  // The library's verdict: 1 a module, 0 none, -1 more bytes needed.
  probe(bytes, fileSize) {
    const pointer = copyIn(bytes);
    try {
      return library._openmpt_probe_file_header(kProbeModulesAndContainers, pointer, bytes.length, BigInt(fileSize),
                                                0, 0, 0, 0, 0, 0);
    } finally {
      library._free(pointer);
    }
  },

  load(bytes) {
    const pointer = copyIn(bytes);
    const error = library._malloc(8);
    library.HEAP32[error >> 2] = 0;
    library.HEAP32[(error >> 2) + 1] = 0;
    try {
      const module = library._openmpt_module_create_from_memory2(pointer, bytes.length, 0, 0, 0, 0, error, error + 4, 0);
      const code = library.HEAP32[error >> 2];
      const messagePointer = library.HEAP32[(error >> 2) + 1];
      const why = messagePointer ? library.UTF8ToString(messagePointer) : '';
      if (messagePointer) library._openmpt_free_string(messagePointer);
      if (!module) return { handle: 0, status: code === kErrorOutOfMemory ? kOutOfMemory : kCorrupt, why };
      // The show's music loops for ever from its start.
      library._openmpt_module_set_repeat_count(module, -1);
      // A seek places the samples playing at the new position too, not only the notes to come.
      withText('seek.sync_samples', (name) => library._openmpt_module_ctl_set_boolean(module, name, 1));
      return { handle: module, status: 0, why: '' };
    } finally {
      library._free(error);
      library._free(pointer);
    }
  },

  text(module, key) {
    const pointer = withText(key, (keyPointer) => library._openmpt_module_get_metadata(module, keyPointer));
    if (!pointer) return '';
    const text = library.UTF8ToString(pointer);
    library._openmpt_free_string(pointer);
    return text;
  },

  number(module, what) {
    switch (what) {
      case 'orders': return library._openmpt_module_get_num_orders(module);
      case 'patterns': return library._openmpt_module_get_num_patterns(module);
      case 'instruments': return library._openmpt_module_get_num_instruments(module);
      case 'samples': return library._openmpt_module_get_num_samples(module);
      case 'channels': return library._openmpt_module_get_num_channels(module);
      case 'speed': return library._openmpt_module_get_current_speed(module);
      case 'tempo': return library._openmpt_module_get_current_tempo(module);
      case 'duration': return library._openmpt_module_get_duration_seconds(module);
      case 'order': return library._openmpt_module_get_current_order(module);
      default: throw new Error(`no module number '${what}'`);
    }
  },

  configure(module, taps, separation, ramping) {
    library._openmpt_module_set_render_param(module, kRenderInterpolationTaps, taps);
    library._openmpt_module_set_render_param(module, kRenderStereoSeparation, separation);
    library._openmpt_module_set_render_param(module, kRenderVolumeRamping, ramping);
  },

  rewind(module) {
    library._openmpt_module_set_position_order_row(module, 0, 0);
  },

  setTempoFactor(module, factor) {
    withText('play.tempo_factor', (name) => library._openmpt_module_ctl_set_floatingpoint(module, name, factor));
  },

  // Each lands on the row at or after the position and returns its time in seconds.
  seekSeconds(module, seconds) {
    return library._openmpt_module_set_position_seconds(module, seconds);
  },

  seekOrder(module, order) {
    return library._openmpt_module_set_position_order_row(module, order, 0);
  },

  // Mixes into `into` (interleaved floats); returns the frames mixed.
  render(module, rate, channels, into) {
    const frames = into.length / channels;
    const pointer = scratchOf(into.length * 4);
    const done = channels === 1
      ? library._openmpt_module_read_float_mono(module, rate, frames, pointer)
      : library._openmpt_module_read_interleaved_float_stereo(module, rate, frames, pointer);
    into.set(library.HEAPF32.subarray(pointer >> 2, (pointer >> 2) + done * channels));
    return done;
  },

  free(module) {
    library._openmpt_module_destroy(module);
  },
};
