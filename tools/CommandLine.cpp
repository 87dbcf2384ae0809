/*
 * Parses a command line with CLI11 and turns the outcome into an exit status: none to go on, 0
 * after help or the version, kUsageExitCode after a usage error.
 */
#include "tools/CommandLine.h"

#include <stdexcept>

namespace zavro {

std::optional<int> ParseCommandLine(CLI::App& app, const std::vector<std::string>& arguments, std::ostream& out,
                                    std::ostream& err) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    const std::string program = app.get_name();
    try {
        app.parse(reversed);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        err << program << ": " << error.what() << "; try --help\n";
        return kUsageExitCode;
    } catch (const std::invalid_argument& error) {
        err << program << ": " << error.what() << "; try --help\n";
        return kUsageExitCode;
    }
}

}  // namespace zavro
