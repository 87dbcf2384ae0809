// zavro-record: plays the show headless, as fast as the machine allows, for tests and capture.

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/RecordOptions.h"
#include "tools/Recorder.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << zavro::kRecordUsage;
        return 0;
    }
    try {
        zavro::Recorder recorder(zavro::ParseRecordOptions(arguments));
        return recorder.Run(std::cout, std::cerr);
    } catch (const std::invalid_argument& error) {
        std::cerr << "zavro-record: " << error.what() << '\n' << zavro::kRecordUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "zavro-record: " << error.what() << '\n';
        return 1;
    }
}
