// The clips' worker: a show of its own, away from the page's thread, so that the page's show
// plays on while a clip is made. The show's code keeps one run's state for its whole instance, so
// a worker makes one clip and is done: it runs the range unpaced and unseen (ClipMain.cpp) and
// encodes what comes out, a GIF with gifenc or the palette's timeline as a PNG by the canvas.
//
// The page sends { files, key, kind: 'gif' | 'timeline', first, last, width, height, scene } and
// hears { progress: [done, total] } as it goes, then { blob } or { failed: why }.

import { GIFEncoder } from './gifenc.esm.js';
import createZavro from './zavro-web.js';
import { putDataFiles } from './zavro-data-files.js';
import { music } from './zavro-music.js';

const rgbOf = (color) => [(color >> 16) & 255, (color >> 8) & 255, color & 255];

// Each frame carries the DAC of its retrace as its colour table where the show's code gives one
// (the first frame's is the file's global table), and none where the global table holds.
function gifEncoder() {
  const gif = GIFEncoder();
  return {
    frame(entries, width, height, palette, centiseconds) {
      gif.writeFrame(entries, width, height,
                     { palette: palette ? Array.from(palette, rgbOf) : undefined, delay: centiseconds * 10, repeat: 0 });
    },
    blob() {
      gif.finish();
      return new Blob([gif.bytesView()], { type: 'image/gif' });
    },
  };
}

async function pngOf(rgb, width, height) {
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let pixel = 0; pixel < width * height; ++pixel) {
    rgba.set(rgb.subarray(pixel * 3, pixel * 3 + 3), pixel * 4);
    rgba[pixel * 4 + 3] = 255;
  }
  const canvas = new OffscreenCanvas(width, height);
  canvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
  return canvas.convertToBlob({ type: 'image/png' });
}

async function make(job) {
  const gif = gifEncoder();
  let picture = null;
  let failure = null;
  const zavroClip = {
    progress: (done, total) => postMessage({ progress: [done, total] }),
    gifFrame: gif.frame,
    picture: (rgb, width, height) => { picture = { rgb, width, height }; },
    failed: (why) => { failure = why; },
  };
  const zavro = await createZavro({ zavroClip, zavroMusic: music });
  putDataFiles(zavro, job.files);
  const status = job.kind === 'gif'
    ? await zavro.ccall('zavro_clip_gif', 'number', ['string', 'number', 'number', 'number', 'number'],
                        [job.key, job.first, job.last, job.width, job.height], { async: true })
    : await zavro.ccall('zavro_clip_palette_timeline', 'number', ['string', 'string', 'number', 'number', 'number'],
                        [job.key, job.scene, job.first, job.last, 1], { async: true });
  if (status !== 0) throw new Error(failure ?? `the clip's run ended with status ${status}`);
  return job.kind === 'gif' ? gif.blob() : pngOf(picture.rgb, picture.width, picture.height);
}

onmessage = ({ data: job }) => {
  make(job).then((blob) => postMessage({ blob }), (error) => postMessage({ failed: String(error.message ?? error) }));
};
