/*
 * Turns the INI file and the environment variable for signing keys into a ServeConfig.
 * LoadServeConfig walks the parsed tree section by section: [server] and [limits] go through
 * tables that map a setting's name to a function that parses its text and stores it, and a preset
 * section goes to ReadPreset. The number, duration and boolean parsers take section and name along
 * for the error text. A bad value throws at once, so a caller gets a complete configuration or an
 * exception. The environment is read last, so its keys replace the file's.
 */
#include "serve/ServeConfig.h"

#include <boost/asio/ip/address.hpp>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "platform/core/Errors.h"
#include "serve/Refusal.h"
#include "serve/ServeMessages.h"

namespace quillon {

namespace {

using boost::property_tree::ptree;

// The message quotes the value as given, so this must not be used for a secret; keys= goes through
// ParseSigningKeys, which names a key by its place instead. Being noreturn lets Boolean end
// without a return.
[[noreturn]] void Bad(const std::string& section, const std::string& name, const std::string& value) {
    throw ConvertError(std::string(servemsg::BadSetting) + "[" + section + "] " + name + ": '" + value + "'");
}

// Takes digits and nothing else: from_chars skips no blanks and accepts no plus sign, nor a minus
// for an unsigned type. The end check refuses "64k", where parsing stops after 64, and the error
// check refuses a number past 64 bits.
std::uint64_t Whole(const std::string& section, const std::string& name, const std::string& value) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size()) Bad(section, name, value);
    return number;
}

// A limit of 0 would refuse everything: a mistake, not a setting.
std::uint64_t Positive(const std::string& section, const std::string& name, const std::string& value) {
    const std::uint64_t number = Whole(section, name, value);
    if (number == 0) Bad(section, name, value);
    return number;
}

// Seconds may have a fraction, as in 0.5; the range is above 0 and up to 86400 inclusive.
Seconds Duration(const std::string& section, const std::string& name, const std::string& value) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // from_chars also reads "nan" and "inf". Written as !(seconds > 0), the test catches NaN, for
    // which seconds <= 0 would be false; infinity falls to the upper bound.
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || !(seconds > 0) || seconds > 86400)
        Bad(section, name, value);
    return Seconds(seconds);
}

// The spelling is exact: "True", "1" and "yes" are errors rather than a silent false.
bool Boolean(const std::string& section, const std::string& name, const std::string& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    Bad(section, name, value);
}

// Splits at runs of white space, so a blank value gives an empty list.
std::vector<std::string> Words(const std::string& value) {
    std::istringstream in(value);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

using Setter = std::function<void(const std::string& section, const std::string& name, const std::string& value, ServeConfig&)>;

// Built once, at the first call, and shared by later ones. workers and queue use Whole because 0
// is a legal value there, while connections uses Positive.
const std::map<std::string, Setter>& ServerSettings() {
    static const std::map<std::string, Setter> table{
        {"listen", [](auto&, auto&, auto& v, auto& c) {
             c.Listen.clear();
             for (const std::string& word : Words(v)) c.Listen.push_back(ParseListenAddress(word));
         }},
        {"workers", [](auto& s, auto& n, auto& v, auto& c) { c.Workers = Whole(s, n, v); }},
        {"queue", [](auto& s, auto& n, auto& v, auto& c) { c.Queue = Whole(s, n, v); }},
        {"connections", [](auto& s, auto& n, auto& v, auto& c) { c.Connections = Positive(s, n, v); }},
        {"read_timeout", [](auto& s, auto& n, auto& v, auto& c) { c.ReadTimeout = Duration(s, n, v); }},
        {"idle_timeout", [](auto& s, auto& n, auto& v, auto& c) { c.IdleTimeout = Duration(s, n, v); }},
        {"render_timeout", [](auto& s, auto& n, auto& v, auto& c) { c.RenderTimeout = Duration(s, n, v); }},
        {"grace", [](auto& s, auto& n, auto& v, auto& c) { c.Grace = Duration(s, n, v); }},
        {"pictures", [](auto& s, auto& n, auto& v, auto& c) {
             // An empty path would otherwise count as a configured folder, since the optional
             // would hold a value.
             if (v.empty()) Bad(s, n, v);
             c.Pictures = std::filesystem::path(v);
         }},
        {"keys", [](auto&, auto&, auto& v, auto& c) { c.Keys = ParseSigningKeys(v); }},
        {"salt", [](auto&, auto&, auto& v, auto& c) { c.Salt = v; }},
    };
    return table;
}

// Kept apart from the server table, so that a limit written under [server] is an unknown setting.
const std::map<std::string, Setter>& LimitSettings() {
    static const std::map<std::string, Setter> table{
        {"pixels", [](auto& s, auto& n, auto& v, auto& c) { c.Limits.Pixels = Positive(s, n, v); }},
        {"frame_pixels", [](auto& s, auto& n, auto& v, auto& c) { c.Limits.FramePixels = Positive(s, n, v); }},
        {"text_bytes", [](auto& s, auto& n, auto& v, auto& c) { c.Limits.TextBytes = Positive(s, n, v); }},
        {"query_bytes", [](auto& s, auto& n, auto& v, auto& c) { c.Limits.QueryBytes = Positive(s, n, v); }},
        {"header_bytes", [](auto& s, auto& n, auto& v, auto& c) { c.Limits.HeaderBytes = Positive(s, n, v); }},
    };
    return table;
}

void ApplySection(const std::string& section, const ptree& settings, const std::map<std::string, Setter>& table,
                  ServeConfig& config) {
    // A section's children are its settings: the first of each pair is the name, the second a node
    // whose data() is the text.
    for (const auto& [name, value] : settings) {
        const auto setter = table.find(name);
        if (setter == table.end()) throw ConvertError(std::string(servemsg::UnknownSetting) + "[" + section + "] " + name);
        setter->second(section, name, value.data(), config);
    }
}

// What the section leaves out keeps the defaults of Preset: no options, no key allowed, not
// public.
Preset ReadPreset(const std::string& section, const ptree& settings) {
    Preset preset;
    for (const auto& [name, value] : settings) {
        const std::string& text = value.data();
        if (name == "options") {
            // ParseQuery reports a bad query as a Refusal, which is meant for a request; here it
            // becomes a ConvertError that names the section, like other bad settings.
            try {
                preset.Options = ParseQuery(text);
            } catch (const Refusal& refusal) {
                throw ConvertError(std::string(servemsg::BadSetting) + "[" + section + "] options: " + refusal.what());
            }
        } else if (name == "allow") {
            for (const std::string& key : Words(text)) preset.Allowed.insert(key);
        } else if (name == "public") {
            preset.Public = Boolean(section, name, text);
        } else {
            throw ConvertError(std::string(servemsg::UnknownSetting) + "[" + section + "] " + name);
        }
    }
    return preset;
}

}  // namespace

// Explicit ranges instead of isalnum keep the answer independent of the locale and refuse the
// bytes of non-ASCII letters. With "." and "/" left out, "../x" fails at its first character.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    }
    return true;
}

ListenAddress ParseListenAddress(const std::string& text) {
    // The last colon parts host and port, so "[::1]:8080" gives "[::1]" and "8080".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) throw ConvertError(servemsg::BadListenAddress + text);
    std::string host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    // The brackets come off because make_address wants the bare address; fewer than 3 characters
    // means there is nothing between them.
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') throw ConvertError(servemsg::BadListenAddress + text);
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        throw ConvertError(servemsg::BadListenAddress + text);  // an IPv6 address goes in brackets
    }
    // Wider than a port, so that 70000 is read in full and refused below instead of wrapping to
    // 4464 in the cast.
    unsigned number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    boost::system::error_code invalid;
    // Called just for its verdict: a host name such as localhost fails, as nothing is resolved.
    // This overload reports through the error code and does not throw, so a bad host gets the same
    // ConvertError as a bad port.
    boost::asio::ip::make_address(host, invalid);
    if (port.empty() || error != std::errc{} || end != port.data() + port.size() || number > 65535 || invalid)
        throw ConvertError(servemsg::BadListenAddress + text);
    return {host, static_cast<std::uint16_t>(number)};
}

ServeConfig LoadServeConfig(const std::optional<std::filesystem::path>& file) {
    ServeConfig config;
    if (file) {
        ptree tree;
        try {
            boost::property_tree::ini_parser::read_ini(file->string(), tree);
        } catch (const boost::property_tree::ini_parser_error& error) {
            throw FileOpenError(servemsg::CannotReadConfig + std::string(error.what()));
        }
        for (const auto& [section, settings] : tree) {
            // A setting written above the first section header sits at the top level as a node
            // with text and no children.
            if (settings.empty() && !settings.data().empty())
                throw ConvertError(std::string(servemsg::UnknownSetting) + section + " (outside a section)");
            // The prefix "preset " is 7 characters long, so "preset card" is stored under card; a
            // name that IsPlainName refuses ends as an unknown setting.
            if (section == "server") ApplySection(section, settings, ServerSettings(), config);
            else if (section == "limits") ApplySection(section, settings, LimitSettings(), config);
            else if (section.starts_with("preset ") && IsPlainName(section.substr(7)))
                config.Presets[section.substr(7)] = ReadPreset(section, settings);
            else throw ConvertError(std::string(servemsg::UnknownSetting) + "[" + section + "]");
        }
    }
    // A variable that is set but empty leaves no keys at all. The file's own keys= must be valid
    // even when it is replaced, as it has been parsed by now.
    if (const char* keys = std::getenv(servemsg::KeysVariable)) config.Keys = ParseSigningKeys(keys);
    return config;
}

}  // namespace quillon
