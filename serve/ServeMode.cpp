/*
 * Runs the two service modes from their command-line arguments and turns the outcome into an exit
 * status. RunServeMode gathers the options, loads the configuration and hands both to an
 * HttpServer, whose Run gives the status; RunSignMode loads the same configuration but just signs
 * one target and prints it. Errors end as a line on stderr.
 */
#include "serve/ServeMode.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "serve/HttpServer.h"
#include "serve/ServeLog.h"
#include "serve/ServeMessages.h"

namespace quillon {

namespace {

constexpr int ServeFailed = 1;
constexpr int ServeMisused = 2;

}  // namespace

int RunServeMode(const std::vector<std::string>& given, std::size_t cpus) {
    ServeOptions options;
    options.Cpus = cpus;
    try {
        for (std::size_t i = 0; i < given.size(); ++i) {
            const std::string& argument = given[i];
            // Addresses add up over repeated --listen arguments, while a later --config replaces
            // an earlier one.
            if (argument == "--allow-unsigned") {
                options.AllowUnsigned = true;
            } else if ((argument == "--listen" || argument == "--config") && i + 1 < given.size()) {
                if (argument == "--listen") options.Listen.push_back(ParseListenAddress(given[++i]));
                else options.ConfigFile = given[++i];
            } else {
                LogLine(servemsg::ServeUsage);
                return ServeMisused;
            }
        }
        ServeConfig config = LoadServeConfig(options.ConfigFile);
        // Has to come before the server is made, because config is moved into it.
        if (options.AllowUnsigned) LogLine(servemsg::UnsignedAllowed);
        else if (config.Keys.empty()) LogLine(servemsg::NoKeys);
        HttpServer server(std::move(config), options);
        return server.Run();
    } catch (const FileOpenError& error) {
        LogLine(error.what());
        return ServeFailed;
    } catch (const PlatformError& error) {
        LogLine(error.what());
        return ServeMisused;
    }
}

int RunSignMode(const std::vector<std::string>& given) {
    std::vector<std::string> arguments = given;
    std::optional<std::filesystem::path> configFile;
    // --config is recognised in first place only; any other order leaves more than one argument
    // and ends in the usage line.
    if (arguments.size() == 3 && arguments[0] == "--config") {
        configFile = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0][0] != '/') {
        LogLine(servemsg::SignUsage);
        return ServeMisused;
    }
    try {
        const ServeConfig config = LoadServeConfig(configFile);
        if (config.Keys.empty()) {
            LogLine(servemsg::NoKeyToSign);
            return ServeMisused;
        }
        const RequestTarget target = SplitTarget(arguments[0]);
        const std::string signedTarget = SignTarget(config.Keys.front(), config.Salt, target.Path, ParseQuery(target.Query));
        std::printf("%s\n", signedTarget.c_str());
        // printf may just fill a buffer, so a failed write, to a full disk for example, can first
        // show at the flush.
        return std::fflush(stdout) == 0 ? 0 : ServeFailed;
    } catch (const std::runtime_error& error) {  // a bad query (Refusal) or configuration
        LogLine(error.what());
        return ServeMisused;
    }
}

}  // namespace quillon
