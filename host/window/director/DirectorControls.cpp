#include "host/window/director/DirectorControls.h"

#include <SDL.h>

#include <algorithm>
#include <ranges>

#include "host/inspector/IndexColors.h"
#include "host/director/ShowTime.h"

namespace zavro {
namespace {

// A move of Right or Left while the show plays.
constexpr std::int64_t kPlayingMove = 5 * kRetracesPerSecond;

}  // namespace

DirectorCommand DirectorCommandFor(const KeyPress& press) {
    if ((press.modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return DirectorCommand::None;
    switch (press.keycode) {
        case SDLK_SPACE: return press.repeat ? DirectorCommand::None : DirectorCommand::PlayPause;
        case SDLK_RIGHT: return DirectorCommand::Forward;
        case SDLK_LEFT: return DirectorCommand::Back;
        case SDLK_PAGEDOWN: return DirectorCommand::NextScene;
        case SDLK_PAGEUP: return DirectorCommand::PreviousScene;
        case SDLK_HOME: return DirectorCommand::ToStart;
        case SDLK_x: return press.repeat ? DirectorCommand::None : DirectorCommand::ToggleIndexView;
        case SDLK_i: return press.repeat ? DirectorCommand::None : DirectorCommand::TogglePalette;
        case SDLK_LEFTBRACKET: return press.repeat ? DirectorCommand::None : DirectorCommand::Slower;
        case SDLK_RIGHTBRACKET: return press.repeat ? DirectorCommand::None : DirectorCommand::Faster;
        default: return DirectorCommand::None;
    }
}

int DirectorControls::SlowdownAfter(DirectorCommand command, int slowdown) {
    if (command == DirectorCommand::Slower) return std::min(slowdown * 2, kMostSlowdown);
    if (command == DirectorCommand::Faster) return std::max(slowdown / 2, 1);
    return slowdown;
}

std::int64_t DirectorControls::TargetOf(DirectorCommand command, std::int64_t position, bool paused) const {
    const std::int64_t move = paused ? 1 : kPlayingMove;
    switch (command) {
        case DirectorCommand::Forward: return position + move;
        case DirectorCommand::Back: return std::max<std::int64_t>(position - move, 0);
        case DirectorCommand::NextScene: {
            const auto next = std::ranges::find_if(cut_.scenes, [&](const SceneSpan& s) { return s.first > position; });
            return next != cut_.scenes.end() ? next->first : position;
        }
        case DirectorCommand::PreviousScene: {
            const auto before = std::ranges::find_if(cut_.scenes | std::views::reverse,
                                                     [&](const SceneSpan& s) { return s.first < position; });
            return before != std::ranges::rend(cut_.scenes) ? before->first : 0;
        }
        case DirectorCommand::ToStart: return 0;
        case DirectorCommand::PlayPause:
        case DirectorCommand::ToggleIndexView:
        case DirectorCommand::TogglePalette:
        case DirectorCommand::Slower:
        case DirectorCommand::Faster:
        case DirectorCommand::None: return position;
    }
    return position;
}

void DirectorControls::Carry(DirectorCommand command, WindowScreen& screen, const Frame* shown) {
    if (command == DirectorCommand::PlayPause) {
        commands_.Carry(WindowCommand::TogglePause, screen, shown);
        return;
    }
    if (command == DirectorCommand::ToggleIndexView) {
        indexView_ = !indexView_;
        screen.UseColors(indexView_ ? &IndexColors() : nullptr);
        return;
    }
    if (command == DirectorCommand::TogglePalette) {
        palette_.Toggle(screen);
        return;
    }
    if (command == DirectorCommand::Slower || command == DirectorCommand::Faster) {
        inbox_.SetSlowdown(SlowdownAfter(command, inbox_.Slowdown()));
        commands_.ShowStateInTitle(screen);
        return;
    }
    const std::int64_t position = Position();
    const std::int64_t target = TargetOf(command, position, commands_.Paused());
    if (target == position) return;
    sought_ = target;
    inbox_.RequestSeek(target);
    commands_.ShowStateInTitle(screen);
}

std::int64_t DirectorControls::Position() {
    const std::int64_t target = pacer_.ReplayTarget();
    const std::int64_t shown = pacer_.ShownRetrace();
    if (sought_ && (target != *sought_ || shown < 0)) return *sought_;
    return shown >= 0 ? shown : target;
}

std::string DirectorControls::Whereabouts() {
    const std::int64_t retrace = Position();
    const SceneSpan* scene = SceneAt(cut_.scenes, retrace);
    return (scene != nullptr ? scene->title + ", " : std::string()) + ShowTimeText(retrace) + " (retrace " +
           std::to_string(retrace) + ")";
}

}  // namespace zavro
