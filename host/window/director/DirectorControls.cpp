/*
 * Key presses become DirectorCommands, and Carry passes each to Switch, Move or AskForSceneGif by
 * its alternative. A speed change only resets the inbox's slowdown. Any other move computes a
 * target from Position and, if it differs, sends a seek through the inbox and remembers it in
 * sought_. Position then reports that target until the pacer shows a frame of it.
 */
#include "host/window/director/DirectorControls.h"

#include <SDL.h>

#include "host/inspector/IndexColors.h"
#include "host/messages/ProgramMessages.h"

namespace zavro {

DirectorCommand DirectorCommandFor(const KeyPress& press) {
    // Any press with Ctrl, Alt or GUI held maps to nothing, whatever its key.
    if ((press.modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return {};
    // Switches and speeds change once a press, however long it is held.
    const auto once = [&press](DirectorCommand command) { return press.repeat ? DirectorCommand{} : command; };
    switch (press.keycode) {
        case SDLK_SPACE: return once(DirectorSwitch::PlayPause);
        // The moves are not wrapped in `once`, so each repeat of a held arrow, page or Home key is
        // another move.
        case SDLK_RIGHT: return DirectorMove::Forward;
        case SDLK_LEFT: return DirectorMove::Back;
        case SDLK_PAGEDOWN: return DirectorMove::NextScene;
        case SDLK_PAGEUP: return DirectorMove::PreviousScene;
        case SDLK_HOME: return DirectorMove::ToStart;
        case SDLK_x: return once(DirectorSwitch::IndexView);
        case SDLK_i: return once(DirectorSwitch::Palette);
        case SDLK_LEFTBRACKET: return once(DirectorMove::Slower);
        case SDLK_RIGHTBRACKET: return once(DirectorMove::Faster);
        case SDLK_g: return once(SaveSceneGif{});
        default: return {};
    }
}

void DirectorControls::Carry(const DirectorCommand& command, WindowScreen& screen, const Frame* shown) {
    // At most one of the three tests matches; the empty alternative does nothing.
    if (const auto* toggle = std::get_if<DirectorSwitch>(&command)) Switch(*toggle, screen, shown);
    if (const auto* move = std::get_if<DirectorMove>(&command)) Move(*move, screen);
    if (std::holds_alternative<SaveSceneGif>(command)) AskForSceneGif();
}

void DirectorControls::Switch(DirectorSwitch toggle, WindowScreen& screen, const Frame* shown) {
    switch (toggle) {
        case DirectorSwitch::PlayPause: commands_.Carry(WindowCommand::TogglePause, screen, shown); return;
        case DirectorSwitch::IndexView:
            indexView_ = !indexView_;
            screen.UseColors(indexView_ ? &IndexColors() : nullptr);
            return;
        case DirectorSwitch::Palette: palette_.Toggle(screen); return;
    }
}

void DirectorControls::Move(DirectorMove move, WindowScreen& screen) {
    if (ChangesSpeed(move)) {
        // The new slowdown is derived from the current one; no seek is made.
        inbox_.SetSlowdown(SlowdownAfter(move, inbox_.Slowdown()));
        commands_.ShowStateInTitle(screen);
        return;
    }
    const std::int64_t position = Position();
    const std::int64_t target = cut_.timeline.TargetOf(move, position, commands_.Paused());
    // A move that lands where the show already stands sends no seek and leaves sought_ as it was.
    if (target == position) return;
    sought_ = target;
    inbox_.RequestSeek(target);
    commands_.ShowStateInTitle(screen);
}

// The way back counts as a seek: until the show has come back, the title tells where it was.
void DirectorControls::AskForSceneGif() {
    const std::int64_t position = Position();
    const SceneSpan* scene = cut_.timeline.SceneAt(position);
    if (scene == nullptr) {
        Say("no scene is on show at retrace " + std::to_string(position) + ", so no GIF was saved");
        return;
    }
    // The GIF's run ends with a return to this retrace, so the title keeps it meanwhile.
    sought_ = position;
    inbox_.RequestSceneGif({*scene, position});
}

std::int64_t DirectorControls::Position() {
    const std::int64_t target = pacer_.ReplayTarget();
    const std::int64_t shown = pacer_.ShownRetrace();
    // For example, with sought_ 500: a pacer target still 300 gives 500, a target of 500 with no
    // frame yet shown (-1) gives 500, and a target of 500 with 480 shown gives 480.
    if (sought_ && (target != *sought_ || shown < 0)) return *sought_;
    return shown >= 0 ? shown : target;
}

std::string DirectorControls::Whereabouts() { return cut_.timeline.Whereabouts(Position()); }

}  // namespace zavro
