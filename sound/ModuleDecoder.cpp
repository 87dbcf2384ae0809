/*
 * Wraps a libopenmpt module behind ModuleDecoder. Load checks the whole buffer against the
 * library's format probe, then builds the library object. The constructor reads the facts, sets
 * endless looping and makes seeks carry the sounding samples along. Configure turns MixSettings
 * into render parameters and mutes channels past the voice count. Render then pulls float frames
 * at the configured rate, while the seek and position helpers move or read the order and row.
 */
#include "sound/ModuleDecoder.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <cmath>
#include <new>
#include <sstream>

namespace zavro {
namespace {

constexpr int kLoopForever = -1;

// Maps the library's -1..1 panning onto 0..15: -1 gives 0, 0 gives 7.5, which rounds away from
// zero to 8, and 1 gives 15.
int PanPosition(double panning) { return static_cast<int>(std::lround((std::clamp(panning, -1.0, 1.0) + 1) * 7.5)); }

ModuleFacts ReadFacts(openmpt::module_ext& module) {
    ModuleFacts facts;
    facts.title = module.get_metadata("title");
    facts.format = module.get_metadata("type");
    facts.tracker = module.get_metadata("tracker");
    facts.artist = module.get_metadata("artist");
    facts.orders = module.get_num_orders();
    facts.patterns = module.get_num_patterns();
    facts.instruments = module.get_num_instruments();
    facts.samples = module.get_num_samples();
    // Read straight after construction, before any play, so these are the module's starting speed
    // and tempo.
    facts.speed = module.get_current_speed();
    facts.tempo = module.get_current_tempo();
    facts.lengthSeconds = module.get_duration_seconds();
    // Without this interface every channel is reported at the centre position 8.
    auto* panning = static_cast<openmpt::ext::interactive2*>(module.get_interface(openmpt::ext::interactive2_id));
    for (std::int32_t channel = 0; channel < module.get_num_channels(); ++channel) {
        facts.channelPans.push_back(panning != nullptr ? PanPosition(panning->get_channel_panning(channel)) : 8);
    }
    return facts;
}

}  // namespace

struct ModuleDecoder::Library {
    Library(std::span<const std::uint8_t> bytes, std::ostream& log) : module(bytes.data(), bytes.size(), log) {}
    openmpt::module_ext module;
};

ModuleDecoder::ModuleDecoder(std::unique_ptr<Library> library)
    : library_(std::move(library)), facts_(ReadFacts(library_->module)) {
    // With endless repeats the library keeps producing frames past the song's end.
    library_->module.set_repeat_count(kLoopForever);
    // A seek places the samples playing at the new position too, not only the notes to come.
    library_->module.ctl_set_boolean("seek.sync_samples", true);
}

ModuleDecoder::~ModuleDecoder() = default;

std::size_t ModuleDecoder::ProbeSize() { return openmpt::probe_file_header_get_recommended_size(); }

std::int16_t ModuleDecoder::Probe(std::span<const std::uint8_t> prefix, std::uint64_t fileSize) {
    // An empty prefix is refused without asking the library.
    if (prefix.empty()) return kModuleTypeUnknown;
    const int probe =
        openmpt::probe_file_header(openmpt::probe_file_header_flags_default2, prefix.data(), prefix.size(), fileSize);
    // A prefix that is too short to tell is no refusal; the whole file decides.
    return probe == openmpt::probe_file_header_result_failure ? kModuleTypeUnknown : kModuleLoaded;
}

std::int16_t ModuleDecoder::Load(std::span<const std::uint8_t> bytes, std::unique_ptr<ModuleDecoder>& decoder,
                                 std::string& why) {
    // Cleared first so `decoder` is empty on every non-zero return.
    decoder.reset();
    if (bytes.empty()) return kModuleTypeUnknown;
    // The whole buffer is passed as the file size, so the probe can decide; unlike Probe, only a
    // definite success is accepted here.
    const int probe =
        openmpt::probe_file_header(openmpt::probe_file_header_flags_default2, bytes.data(), bytes.size(), bytes.size());
    if (probe != openmpt::probe_file_header_result_success) return kModuleTypeUnknown;
    // The library's notes about the file are of no use to someone watching the show.
    std::ostringstream log;
    try {
        // The library's constructor throws for a recognised module it cannot load; the bad_alloc
        // handler must come before the std::exception one, because bad_alloc derives from it.
        decoder.reset(new ModuleDecoder(std::make_unique<Library>(bytes, log)));
    } catch (const std::bad_alloc&) {
        return kModuleOutOfMemory;
    } catch (const std::exception& error) {
        why = error.what();
        return kModuleCorrupt;
    }
    return kModuleLoaded;
}

void ModuleDecoder::Configure(const MixSettings& settings) {
    settings_ = settings;
    openmpt::module_ext& module = library_->module;
    module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, settings.interpolationTaps);
    module.set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, settings.stereoSeparation);
    // Strength -1 asks for the library's default ramping and 0 turns it off.
    module.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, settings.volumeRamping ? -1 : 0);
    auto* interactive = static_cast<openmpt::ext::interactive*>(module.get_interface(openmpt::ext::interactive_id));
    if (interactive != nullptr) {
        for (std::int32_t channel = 0; channel < module.get_num_channels(); ++channel) {
            // With 8 voices on a 16-channel module, channels 8..15 are muted; if the interface is
            // absent, nothing is muted.
            interactive->set_channel_mute_status(channel, channel >= settings.voices);
        }
    }
}

void ModuleDecoder::Rewind() { library_->module.set_position_order_row(0, 0); }

void ModuleDecoder::Render(std::span<float> interleaved) {
    const auto channels = static_cast<std::size_t>(settings_.channels);
    // A trailing partial frame is not mixed; for example, 10 floats in stereo make 5 frames.
    const std::size_t frames = interleaved.size() / channels;
    openmpt::module_ext& module = library_->module;
    const std::size_t done = channels == 1 ? module.read(settings_.rate, frames, interleaved.data())
                                           : module.read_interleaved_stereo(settings_.rate, frames, interleaved.data());
    // Silence fills whatever the library did not produce: asked for 512 stereo frames and given
    // 300, floats 600 onwards become 0.
    std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(done * channels), interleaved.end(), 0.0f);
}

double ModuleDecoder::SeekToSeconds(double seconds) { return library_->module.set_position_seconds(seconds); }

double ModuleDecoder::SeekToPatternStart(std::int32_t order) {
    return library_->module.set_position_order_row(order, 0);
}

std::int32_t ModuleDecoder::Order() const { return library_->module.get_current_order(); }

MusicPosition ModuleDecoder::Position() const {
    const openmpt::module_ext& module = library_->module;
    // The library gives tempo as a floating value, so the fraction is cut off here.
    return {module.get_current_order(), module.get_current_row(), module.get_current_speed(),
            static_cast<int>(module.get_current_tempo())};
}

void ModuleDecoder::SetTempoFactor(double factor) {
    // Set only when it changes, so the module at its own tempo is never touched.
    if (factor == tempoFactor_) return;
    library_->module.ctl_set_floatingpoint("play.tempo_factor", factor);
    tempoFactor_ = factor;
}

}  // namespace zavro
