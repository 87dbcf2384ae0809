/*
 * Turns each SDL event into what it means. A close or the quit key ends the program, and window
 * changes ask for a redraw. Keys become window commands, the director's keys or the show's keys.
 * Pointer motion and left clicks go to the pointer, the director and the title menu. The director
 * sees every event first and may keep it.
 */
#include "host/window/WindowEvents.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "host/messages/ProgramMessages.h"

namespace zavro {

UserEnd WindowEvents::Handle(const SDL_Event& event, WindowScreen& screen, const Frame* shown, bool& redraw) {
    // An event the director claims goes no further, whatever its type.
    if (director_ != nullptr && director_->Handle(event, screen)) return UserEnd::None;
    switch (event.type) {
        case SDL_QUIT: return UserEnd::Closed;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return UserEnd::Closed;
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                // Passing nullopt tells each of them that the pointer is no longer over the
                // window.
                if (director_ != nullptr) director_->PointerAt(screen, std::nullopt);
                if (titleMenu_ != nullptr) titleMenu_->Moved(screen, std::nullopt);
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redraw = true;
            }
            return UserEnd::None;
        case SDL_KEYDOWN:
            return HandleKey({event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0}, screen, shown);
        case SDL_TEXTINPUT:
            // The text of a key the window kept is not the show's.
            if (std::exchange(textIsWindowKey_, false) || director_ != nullptr) return UserEnd::None;
            // One text may give several show keys, and each reaches the inbox in order.
            for (std::string& key : ShowKeysForText(event.text.text)) inbox_.PushKey(std::move(key));
            return UserEnd::None;
        case SDL_MOUSEMOTION:
            pointer_.Moved(screen);
            if (director_ != nullptr) director_->PointerAt(screen, WindowPoint{event.motion.x, event.motion.y});
            if (titleMenu_ != nullptr) titleMenu_->Moved(screen, std::pair{event.motion.x, event.motion.y});
            return UserEnd::None;
        case SDL_MOUSEBUTTONDOWN:
            pointer_.Moved(screen);
            // Only the left button chooses a menu line; other buttons reach only the resting
            // pointer.
            if (titleMenu_ != nullptr && event.button.button == SDL_BUTTON_LEFT) {
                titleMenu_->Clicked(screen, event.button.x, event.button.y);
            }
            return UserEnd::None;
        case SDL_AUDIODEVICEREMOVED:
            // The show's music goes on in its own eyes; the user hears why it went quiet.
            if (event.adevice.iscapture == 0 && audio_.CloseIfRemoved(event.adevice.which)) {
                Say("the sound device went away; the show goes on without music");
            }
            return UserEnd::None;
        default: return UserEnd::None;
    }
}

UserEnd WindowEvents::HandleKey(const KeyPress& press, WindowScreen& screen, const Frame* shown) {
    const WindowCommand command = WindowCommandFor(press);
    // A window command's key may also arrive as SDL_TEXTINPUT. This flag makes that next text
    // event be dropped, so the key does not reach the show as well.
    textIsWindowKey_ = command != WindowCommand::None && PressTypesText(press);
    // Quit ends the program as an interruption and never reaches commands_.
    if (command == WindowCommand::Quit) return UserEnd::Interrupted;
    if (command != WindowCommand::None) {
        commands_.Carry(command, screen, shown);
        return UserEnd::None;
    }
    // With the director, keys that are not window commands are its own and never reach the inbox.
    if (director_ != nullptr) {
        director_->Carry(press, screen, shown);
        return UserEnd::None;
    }
    // A press that maps to no show key is dropped.
    if (auto key = ShowKeyForPress(press)) inbox_.PushKey(std::move(*key));
    return UserEnd::None;
}

}  // namespace zavro
