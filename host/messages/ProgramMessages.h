#pragma once

// The one way the programs speak to their user: a line of text under the program's name,
// "zavro-record: cannot write out.wav: ...", on standard error unless told otherwise. Each
// line is written in one piece and flushed, under one lock, so the lines of the show's, the
// window's and the encoder's threads never run into each other.

#include <ostream>
#include <string>
#include <string_view>

namespace zavro {

// Set once by each program's main, before any other thread may speak; "zavro" until then.
// A name longer than 63 characters is cut there.
void SetProgramName(std::string_view name);
std::string_view ProgramName() noexcept;

// The name and ": " as plain characters that stay put for the life of the process, for a
// line put together where nothing may be allocated or locked, such as in a signal handler.
std::string_view MessagePrefix() noexcept;

// Where Say writes: standard error until set; `out` must outlive every line said to it.
void SetMessageStream(std::ostream& out);
std::ostream& MessageStream();

// The line as said: the name, ": ", `text` and a newline.
std::string MessageLine(std::string_view text);

// Writes MessageLine(text) to `out`, or to the message stream, in one piece, and flushes it.
void Say(std::ostream& out, std::string_view text);
void Say(std::string_view text);

}  // namespace zavro
