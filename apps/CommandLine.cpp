/*
 * Sets up, parses and ends the programs' command lines on CLI11. UseConventions must run before
 * options are added, because it sets the defaults they copy. Parse turns CLI11's exceptions, and
 * std::invalid_argument from an option's own parser, into an EarlyEnd. Finish prints that EarlyEnd
 * and returns its status.
 */
#include "apps/CommandLine.h"

#include <iostream>
#include <stdexcept>

#include "host/messages/ProgramMessages.h"

namespace zavro::cli {

const char* ProjectVersion() { return ZAVRO_VERSION; }

void UseConventions(CLI::App& app) {
    app.set_version_flag("--version", app.get_name() + " " + ProjectVersion(), "print the version and exit");
    app.set_help_flag("-h,--help", "print this help and exit");
    // TakeLast keeps the last value of a repeated option, and disable_flag_override refuses a
    // value written to a flag, such as --scenes=true.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->disable_flag_override();
}

CLI::Validator FolderName() {
    return CLI::Validator(
        [](const std::string& text) -> std::string { return text.empty() ? "an empty name names no folder" : ""; }, "");
}

namespace {

// Standard output stays empty, so only the one line on standard error is printed.
EarlyEnd UsageError(const std::string& what) { return {kUsageExitCode, {}, MessageLine(what + "; try --help")}; }

}  // namespace

std::optional<EarlyEnd> Parse(CLI::App& app, const std::vector<std::string>& arguments) {
    // CLI11 takes a list of arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        // CallForHelp carries no text of its own, so the app formats the help, footer included.
        return EarlyEnd{0, app.help(), {}};
    } catch (const CLI::CallForVersion& version) {
        // CLI11 carries the version line as the exception's message, without a line end.
        return EarlyEnd{0, std::string(version.what()) + "\n", {}};
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    } catch (const std::invalid_argument& error) {
        // An option's own check that throws, as the recorder's value parsers do.
        return UsageError(error.what());
    }
}

int Finish(const EarlyEnd& end) {
    std::cout << end.standardOutput << std::flush;
    // Both streams are flushed, so the text is out before the program returns the status.
    MessageStream() << end.standardError << std::flush;
    return end.exitCode;
}

}  // namespace zavro::cli
