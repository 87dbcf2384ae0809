#include "driver/RunDemo.h"

#include <string>

#include "driver/DemoState.h"
#include "host/TraceJson.h"
#include "scenes/Scenes.h"
#include "sound/Music.h"
#include "sound/SetupScreen.h"
#include "video/HostBinding.h"

namespace zavro {
namespace {

struct Step {
    const char* name;
    void (*routine)();
};

void RunStep(const Step& step) {
    ActiveHost().Trace("scene", "\"name\":" + JsonString(step.name));
    step.routine();
}

void StartChosenMusic() {
    std::int16_t outputByte = 1;
    StartMusic("ZAVRO.004", outputByte);
}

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
    RunStep({"WarningScreen", WarningScreen});
    RunStep({"CaptureGlyphs", CaptureGlyphs});
    RunStep({"SetupScreen", SetupScreen});
    if (SoundOff != 1) RunStep({"StartMusic", StartChosenMusic});
    for (const Step& step : kPictureScenes) RunStep(step);
}

}  // namespace zavro
