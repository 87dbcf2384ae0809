// The module decoder of the browser build: libopenmpt's WebAssembly build, loaded by the page
// beside the show (zavro-music.js), decodes and mixes on the page's thread, so the rest of
// the sound kit (driver pack, volume, stop sequence, output stage) runs here exactly as it
// does natively and the mix reaches it at the same points of the retrace grid.
//
// The library's instance is a separate WebAssembly module with a memory of its own: bytes go
// in and mixed frames come out by copying between the two. Its C interface offers no
// channel muting or channel panning (those are in its C++ extension interfaces), so every
// channel plays (voices past the 32 of the channel map exist only in modules with more
// channels than that) and the channel map reports every channel in the middle.

#include <emscripten.h>

#include <algorithm>

#include "sound/ModuleDecoder.h"

// The page loads the library on first use; until it is there, the show waits for it.
EM_ASYNC_JS(int, zavro_music_ready, (), { return await Module.zavroMusic.ready(); });
EM_JS(int, zavro_music_probe_size, (), { return Module.zavroMusic.probeSize(); });
EM_JS(int, zavro_music_probe, (const std::uint8_t* bytes, int size, double fileSize),
      { return Module.zavroMusic.probe(HEAPU8.subarray(bytes, bytes + size), fileSize); });
EM_JS(int, zavro_music_load, (const std::uint8_t* bytes, int size, char* why, int whySize), {
    const result = Module.zavroMusic.load(HEAPU8.subarray(bytes, bytes + size));
    if (result.why) stringToUTF8(result.why, why, whySize);
    return result.handle || -result.status;
});
EM_JS(void, zavro_music_text, (int handle, const char* key, char* into, int size),
      { stringToUTF8(Module.zavroMusic.text(handle, UTF8ToString(key)), into, size); });
EM_JS(double, zavro_music_number, (int handle, const char* what),
      { return Module.zavroMusic.number(handle, UTF8ToString(what)); });
EM_JS(void, zavro_music_configure, (int handle, int taps, int separation, int ramping),
      { Module.zavroMusic.configure(handle, taps, separation, ramping); });
EM_JS(void, zavro_music_rewind, (int handle), { Module.zavroMusic.rewind(handle); });
EM_JS(void, zavro_music_tempo_factor, (int handle, double factor),
      { Module.zavroMusic.setTempoFactor(handle, factor); });
EM_JS(double, zavro_music_seek_seconds, (int handle, double seconds),
      { return Module.zavroMusic.seekSeconds(handle, seconds); });
EM_JS(double, zavro_music_seek_order, (int handle, int order), { return Module.zavroMusic.seekOrder(handle, order); });
EM_JS(int, zavro_music_render, (int handle, int rate, int channels, float* into, int frames), {
    return Module.zavroMusic.render(handle, rate, channels,
                                    HEAPF32.subarray(into >> 2, (into >> 2) + frames * channels));
});
EM_JS(void, zavro_music_free, (int handle), { Module.zavroMusic.free(handle); });

namespace zavro {
namespace {

constexpr int kCentrePan = 8;

std::string Text(int handle, const char* key) {
    char text[256] = {};
    zavro_music_text(handle, key, text, sizeof text);
    return text;
}

int Number(int handle, const char* what) { return static_cast<int>(zavro_music_number(handle, what)); }

ModuleFacts ReadFacts(int handle) {
    ModuleFacts facts;
    facts.title = Text(handle, "title");
    facts.format = Text(handle, "type");
    facts.tracker = Text(handle, "tracker");
    facts.artist = Text(handle, "artist");
    facts.orders = Number(handle, "orders");
    facts.patterns = Number(handle, "patterns");
    facts.instruments = Number(handle, "instruments");
    facts.samples = Number(handle, "samples");
    facts.speed = Number(handle, "speed");
    facts.tempo = Number(handle, "tempo");
    facts.lengthSeconds = zavro_music_number(handle, "duration");
    facts.channelPans.assign(static_cast<std::size_t>(Number(handle, "channels")), kCentrePan);
    return facts;
}

}  // namespace

struct ModuleDecoder::Library {
    explicit Library(int module) : handle(module) {}
    ~Library() { zavro_music_free(handle); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    int handle;
};

ModuleDecoder::ModuleDecoder(std::unique_ptr<Library> library)
    : library_(std::move(library)), facts_(ReadFacts(library_->handle)) {}

ModuleDecoder::~ModuleDecoder() = default;

std::size_t ModuleDecoder::ProbeSize() {
    zavro_music_ready();
    return static_cast<std::size_t>(zavro_music_probe_size());
}

std::int16_t ModuleDecoder::Probe(std::span<const std::uint8_t> prefix, std::uint64_t fileSize) {
    if (prefix.empty()) return kModuleTypeUnknown;
    zavro_music_ready();
    // A prefix that is too short to tell is no refusal; the whole file decides.
    return zavro_music_probe(prefix.data(), static_cast<int>(prefix.size()), static_cast<double>(fileSize)) == 0
               ? kModuleTypeUnknown
               : kModuleLoaded;
}

std::int16_t ModuleDecoder::Load(std::span<const std::uint8_t> bytes, std::unique_ptr<ModuleDecoder>& decoder,
                                 std::string& why) {
    decoder.reset();
    if (bytes.empty()) return kModuleTypeUnknown;
    zavro_music_ready();
    if (zavro_music_probe(bytes.data(), static_cast<int>(bytes.size()), static_cast<double>(bytes.size())) != 1) {
        return kModuleTypeUnknown;
    }
    char reason[256] = {};
    const int handle = zavro_music_load(bytes.data(), static_cast<int>(bytes.size()), reason, sizeof reason);
    if (handle < 0) {
        why = reason;
        return static_cast<std::int16_t>(-handle);
    }
    decoder.reset(new ModuleDecoder(std::make_unique<Library>(handle)));
    return kModuleLoaded;
}

void ModuleDecoder::Configure(const MixSettings& settings) {
    settings_ = settings;
    zavro_music_configure(library_->handle, settings.interpolationTaps, settings.stereoSeparation,
                          settings.volumeRamping ? -1 : 0);
}

void ModuleDecoder::Rewind() { zavro_music_rewind(library_->handle); }

void ModuleDecoder::SetTempoFactor(double factor) {
    // Set only when it changes, so the module at its own tempo is never touched.
    if (factor == tempoFactor_) return;
    zavro_music_tempo_factor(library_->handle, factor);
    tempoFactor_ = factor;
}

double ModuleDecoder::SeekToSeconds(double seconds) { return zavro_music_seek_seconds(library_->handle, seconds); }

double ModuleDecoder::SeekToPatternStart(std::int32_t order) { return zavro_music_seek_order(library_->handle, order); }

std::int32_t ModuleDecoder::Order() const { return Number(library_->handle, "order"); }

void ModuleDecoder::Render(std::span<float> interleaved) {
    const auto channels = static_cast<std::size_t>(settings_.channels);
    const std::size_t frames = interleaved.size() / channels;
    const auto done = static_cast<std::size_t>(zavro_music_render(library_->handle, settings_.rate, settings_.channels,
                                                                  interleaved.data(), static_cast<int>(frames)));
    std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(done * channels), interleaved.end(), 0.0f);
}

}  // namespace zavro
