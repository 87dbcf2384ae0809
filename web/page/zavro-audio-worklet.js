// The page's sound device: plays the samples the show renders at each retrace, in order, a
// few retraces behind so the page's timers may run late without a gap. When the page could
// not deliver for a while (it was in the background), what piled up beyond that delay is
// dropped, so the music stays with the show.

const kRetracesPerSecond = 70;
const kDelayRetraces = 3;
const kMostRetracesQueued = 12;

class ZavroOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.channels = options.processorOptions.channels;
    this.delayFrames = Math.round((sampleRate * kDelayRetraces) / kRetracesPerSecond);
    this.mostFrames = Math.round((sampleRate * kMostRetracesQueued) / kRetracesPerSecond);
    this.clear();
    this.port.onmessage = ({ data }) => {
      if (data.samples) this.queue(data.samples);
      if (data.stop) this.clear();
    };
  }

  clear() {
    this.chunks = [];
    this.offset = 0;  // frames of the first chunk played already
    this.queuedFrames = 0;
    this.playing = false;
  }

  queue(samples) {
    this.chunks.push(samples);
    this.queuedFrames += samples.length / this.channels;
    while (this.queuedFrames > this.mostFrames && this.chunks.length > 1) {
      this.queuedFrames -= this.chunks[0].length / this.channels - this.offset;
      this.chunks.shift();
      this.offset = 0;
    }
  }

  process(inputs, outputs) {
    const output = outputs[0];
    if (!this.playing && this.queuedFrames < this.delayFrames) return true;
    this.playing = true;
    const frames = output[0].length;
    for (let frame = 0; frame < frames; ++frame) {
      if (this.chunks.length === 0) {
        // Ran dry: wait for the delay to fill again rather than stutter.
        this.playing = false;
        break;
      }
      const chunk = this.chunks[0];
      for (let channel = 0; channel < output.length; ++channel) {
        output[channel][frame] = chunk[this.offset * this.channels + Math.min(channel, this.channels - 1)];
      }
      --this.queuedFrames;
      if (++this.offset * this.channels >= chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    return true;
  }
}

registerProcessor('zavro-output', ZavroOutput);
