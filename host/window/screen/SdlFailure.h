#pragma once

// How the window's SDL calls fail: one exception that says what could not be done and, when
// SDL gives one, why.

#include <string>

namespace zavro {

// Throws std::runtime_error with `what`, followed by SDL's reason when it has one.
[[noreturn]] void ThrowSdlFailure(const std::string& what);

// Throws as ThrowSdlFailure when an SDL call returned the negative `status` of a failure.
void CheckSdlStatus(int status, const char* what);

}  // namespace zavro
