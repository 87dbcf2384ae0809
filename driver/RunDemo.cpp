#include "driver/RunDemo.h"

#include <string>

#include "scenes/Scenes.h"
#include "sound/SetupScreen.h"
#include "video/HostBinding.h"

namespace zavro {
namespace {

struct Step {
    const char* name;
    void (*routine)();
};

void RunStep(const Step& step) {
    ActiveHost().Trace("scene", std::string("\"name\":\"") + step.name + '"');
    step.routine();
}

// The picture scenes, from the first reveal to the closing text.
constexpr Step kPictureScenes[] = {
    {"RevealScene", RevealScene},
};

}  // namespace

void RunDemo() {
    RunStep({"WarningScreen", WarningScreen});
    RunStep({"CaptureGlyphs", CaptureGlyphs});
    RunStep({"SetupScreen", SetupScreen});
    for (const Step& step : kPictureScenes) RunStep(step);
}

}  // namespace zavro
