// The recorder's command line on any words: a parse either gives options or a message for
// the user, never anything else.

#include <stdexcept>
#include <string>
#include <vector>

#include "apps/RecordOptions.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Words are separated by zero bytes, as in a process's argument block.
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    try {
        zavro::ParseRecordOptions(arguments);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
