#include "app/CommandLineRequest.h"

namespace quillon {

namespace {

bool LooksLikeOption(const std::string& argument) {
    return !argument.empty() && argument[0] == '-' && argument.find('\'') == std::string::npos;
}

}  // namespace

CommandLineRequest ReadCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {Request::WindowMode, ""};
    if (arguments[0] == "--batch") {
        if (arguments.size() == 2) return {Request::Batch, arguments[1]};
        return {Request::BatchMisused, ""};
    }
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
