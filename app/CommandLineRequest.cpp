#include "app/CommandLineRequest.h"

#include <charconv>

namespace quillon {

namespace {

bool LooksLikeOption(const std::string& argument) {
    return !argument.empty() && argument[0] == '-' && argument.find('\'') == std::string::npos;
}

// The number of a jobs option: decimal digits only, from 1 to MaxBatchJobs; 0 for anything else.
std::size_t JobCount(const std::string& text) {
    std::size_t count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc{} || stop != end) return 0;
    return count <= MaxBatchJobs ? count : 0;
}

// "--batch FILE" and what follows it: nothing, or one jobs option.
CommandLineRequest ReadBatchArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return {Request::BatchMisused, ""};
    CommandLineRequest batch{Request::Batch, arguments[1]};
    if (arguments.size() == 2) return batch;
    const std::string& option = arguments[2];
    std::string value;
    if (option == "-j" || option == "--jobs") {
        if (arguments.size() == 3) return {Request::BadJobCount, ""};
        if (arguments.size() > 4) return {Request::BatchMisused, ""};
        value = arguments[3];
    } else if (arguments.size() > 3) {
        return {Request::BatchMisused, ""};
    } else if (option.starts_with("--jobs=")) {
        value = option.substr(7);
    } else if (option.starts_with("-j")) {
        value = option.substr(2);
    } else {
        return {Request::BatchMisused, ""};
    }
    batch.jobs = JobCount(value);
    if (batch.jobs == 0) return {Request::BadJobCount, value};
    return batch;
}

// Qt's own options, which the settings window's toolkit reads (with one dash or two).
bool IsWindowSystemOption(const std::string& argument, bool& takesValue) {
    static const char* const withValue[] = {"style",    "stylesheet", "platform", "platformpluginpath", "platformtheme",
                                           "plugin",   "qwindowgeometry", "qwindowicon", "qwindowtitle", "display",
                                           "geometry", "name",       "title",    "session"};
    static const char* const alone[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    if (argument.size() < 2 || argument[0] != '-') return false;
    std::string name = argument.substr(argument[1] == '-' ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool valueGiven = equals != std::string::npos;
    if (valueGiven) name.erase(equals);
    // Only the style and the style sheet may also be given as -style=S.
    for (const char* option : withValue)
        if (name == option && (!valueGiven || name.starts_with("style"))) {
            takesValue = !valueGiven;
            return true;
        }
    for (const char* option : alone)
        if (name == option && !valueGiven) {
            takesValue = false;
            return true;
        }
    return false;
}

// Nothing but Qt's options, each with its value: the settings window, as the toolkit is told.
bool OnlyWindowSystemOptions(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        bool takesValue = false;
        if (!IsWindowSystemOption(arguments[i], takesValue)) return false;
        if (takesValue && ++i == arguments.size()) return false;
    }
    return true;
}

}  // namespace

CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty() || OnlyWindowSystemOptions(arguments)) return {Request::WindowMode, ""};
    if (arguments[0] == "--batch") return ReadBatchArguments(arguments);
    // The service's modes read their own arguments.
    if (arguments[0] == "--serve") return {Request::Serve, ""};
    if (arguments[0] == "--sign") return {Request::Sign, ""};
    for (const std::string& argument : arguments) {
        if (!LooksLikeOption(argument)) continue;
        if (argument == "-h" || argument == "--help") return {Request::Help, ""};
        if (argument == "-V" || argument == "--version") return {Request::Version, ""};
        if (argument == "--batch") return {Request::BatchMisused, ""};
        return {Request::UnknownOption, argument};
    }
    return {Request::Convert, ""};
}

}  // namespace quillon
