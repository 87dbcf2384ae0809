#include "driver/Program.h"

#include "driver/DemoState.h"
#include "driver/RunDemo.h"
#include "sound/FarHeap.h"
#include "sound/Music.h"
#include "sound/SoundKit.h"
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
    ResetSoundKit();
    ResetFarHeap();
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
        if (MusicOn != 0) MusicStopSequence();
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
