/*
 * Plays the show's routines in a fixed order: the warning, glyph capture and setup screen first,
 * then the music if sound was chosen, then the picture scenes from a table. Before each step runs,
 * it is announced as a "scene" trace event on the active host.
 */
#include "driver/RunDemo.h"

#include <string>

#include "scenes/Scenes.h"
#include "scenes/SetupScreen.h"
#include "sound/Music.h"
#include "video/Machine.h"

namespace zavro {
namespace {

template <typename Routine>
void RunStep(const char* name, Routine&& routine) {
    ActiveHost().Trace(TraceEvent{"scene", {}}.With("name", std::string(name)));
    routine();
}

struct Step {
    const char* name;
    void (*routine)();
};

// The picture scenes, from the first reveal to the closing text.
constexpr Step kPictureScenes[] = {
    {"RevealScene", RevealScene},
    {"WipeScene", WipeScene},
    {"ChomperScene", ChomperScene},
    {"ScrollerScene", ScrollerScene},
    {"BallScene", BallScene},
    {"CounterScene", CounterScene},
    {"DotsScene", DotsScene},
    {"NoiseScene", NoiseScene},
    {"FractalScene", FractalScene},
    {"FakeCrashScene", FakeCrashScene},
    {"EndTextScene", EndTextScene},
};

}  // namespace

void RunDemo() {
    RunStep("WarningScreen", WarningScreen);
    RunStep("CaptureGlyphs", CaptureGlyphs);
    SoundChoice choice;
    RunStep("SetupScreen", [&choice] { choice = SetupScreen(); });
    // With no sound chosen, the music is never started, so a recording of that run has no
    // StartMusic event.
    if (!choice.SoundOff) {
        RunStep("StartMusic", [&choice] {
            std::int16_t outputByte = 1;
            StartMusic("ZAVRO.004", choice.DriverOffset, outputByte);
        });
    }
    for (const Step& step : kPictureScenes) RunStep(step.name, step.routine);
}

}  // namespace zavro
