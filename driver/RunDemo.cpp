#include "driver/RunDemo.h"

#include <array>
#include <string>

#include "scenes/Scenes.h"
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

}  // namespace

void RunDemo() {
    constexpr std::array<Step, 2> kOpening = {{
        {"WarningScreen", WarningScreen},
        {"CaptureGlyphs", CaptureGlyphs},
    }};
    for (const Step& step : kOpening) RunStep(step);
}

}  // namespace zavro
