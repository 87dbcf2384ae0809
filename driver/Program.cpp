#include "driver/Program.h"

#include "driver/DemoState.h"
#include "driver/RunDemo.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/HostBinding.h"
#include "video/Keyboard.h"
#include "video/Palette.h"
#include "video/Random.h"
#include "video/RuntimeError.h"

namespace zavro {
void ResetProgramState() {
    ResetDisplay();
    ClearShadowPalette();
    ResetKeyboard();
    ResetProgramEnd();
    CloseAllFiles();
    ResetRandom();
    ResetDemoState();
}

ProgramResult RunProgram(Host& host) {
    BindHost(&host);
    ResetProgramState();
    ProgramResult result;
    try {
        SoundOff = 1;
        BuildSineTable();
        SelectGraphicsScreen();
        RunDemo();
        EndProgram(0);
    } catch (const ProgramExit& exit) {
        result.exitCode = exit.exitCode;
    } catch (const HostStop& stop) {
        result = {stop.exitCode, stop.reason};
    }
    host.Trace("end", "\"exit\":" + std::to_string(result.exitCode));
    return result;
}

}  // namespace zavro
