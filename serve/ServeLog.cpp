/*
 * Writes log lines to stderr and prepares request targets for them. LogLine builds the whole line
 * first and hands it to write directly, with no buffer or lock shared between threads.
 */
#include "serve/ServeLog.h"

#include <unistd.h>

#include <cerrno>

#include "engine/Version.h"

namespace quillon {

void LogLine(const std::string& line) {
    const std::string whole = std::string(ProgramName) + ": serve: " + line + "\n";
    std::size_t written = 0;
    while (written < whole.size()) {
        const ssize_t n = ::write(STDERR_FILENO, whole.data() + written, whole.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a log nobody reads must not stop the service
        // After a short write the next round sends the rest from here.
        written += static_cast<std::size_t>(n);
    }
}

std::string LoggedTarget(std::string_view target) {
    constexpr std::size_t Shown = 200;
    const std::size_t question = target.find('?');
    std::string logged(target.substr(0, question));
    if (question != std::string_view::npos) {
        std::string_view query = target.substr(question + 1);
        std::string kept;
        while (!query.empty()) {
            const std::size_t amp = query.find('&');
            const std::string_view piece = query.substr(0, amp);
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
            // "/gif?text=a&sig=ab" becomes "/gif?text=a".
            if (piece == "sig" || piece.starts_with("sig=")) continue;
            if (!kept.empty()) kept += '&';
            kept += piece;
        }
        logged += "?" + kept;
    }
    // The cut comes last, so the 200 bytes are counted without the signature.
    if (logged.size() > Shown) logged = logged.substr(0, Shown) + "...";
    return logged;
}

}  // namespace quillon
