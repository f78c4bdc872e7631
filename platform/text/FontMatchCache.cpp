#include "platform/text/FontMatchCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/ReplaceFile.h"

namespace quillon {

namespace {

constexpr const char* FormatLine = "quillon font match cache 1";

// What fontconfig and its default language read from the environment, and what decides where
// a user's own configuration and fonts live.
constexpr const char* WatchedEnvironment[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG",  "LANG",
    "LC_ALL",          "LC_CTYPE",        "LANGUAGE",           "HOME",     "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",   "XDG_CACHE_HOME",
};

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string Hex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

std::optional<std::string> Unhex(const std::string& text) {
    if (text == "-") return std::string();
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (const char c : {text[i], text[i + 1]}) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        out += static_cast<char>(value);
    }
    return out;
}

std::string Environment() {
    std::string text = FormatLine;
    for (const char* name : WatchedEnvironment) {
        const char* value = std::getenv(name);
        text += '\n';
        text += name;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "=" + std::string at -O3.
        if (value) {
            text += '=';
            text += value;
        } else {
            text += " unset";
        }
    }
    return text;
}

std::string HomePath(const char* relative) {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/" + relative : std::string();
}

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    return xdg && *xdg ? std::string(xdg) + "/fontconfig" : HomePath(".config/fontconfig");
}

void AddAll(std::vector<std::string>& paths, FcStrList* list) {
    while (const FcChar8* path = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(path));
    FcStrListDone(list);
}

}  // namespace

std::optional<std::filesystem::path> FontMatchCache::DefaultFile() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path folder;
    if (xdg && *xdg == '/') folder = xdg;
    else if (const std::string home = HomePath(".cache"); !home.empty() && home[0] == '/') folder = home;
    else return std::nullopt;
    char name[32];
    std::snprintf(name, sizeof name, "fontmatch-%016llx", static_cast<unsigned long long>(Fnv1a(Environment())));
    return folder / "quillon" / name;
}

FontMatchCache::FontMatchCache(std::filesystem::path file) : file_(std::move(file)) {
    Load();
    if (!StillValid()) {
        watched_.clear();
        faces_.clear();
    }
}

FontMatchCache::~FontMatchCache() {
    try {
        Save();
    } catch (const std::exception&) {
        // Without the cache the next run only takes longer.
    }
}

std::optional<FaceFile> FontMatchCache::Find(const std::string& family, bool bold, bool italic) {
    const auto found = faces_.find(Key{family, bold, italic});
    if (found == faces_.end()) return std::nullopt;
    // A face removed without its folder showing it (a restored timestamp, a file system with
    // coarse times) must not fail every later run, nor one that names a face the matcher would
    // never have chosen. A file that is not a regular one is not opened at all: it could block.
    std::error_code error;
    if (!found->second.Checked &&
        (!std::filesystem::is_regular_file(found->second.Face.Path, error) || !IsOutlineFace(found->second.Face))) {
        faces_.erase(found);
        changed_ = true;
        return std::nullopt;
    }
    found->second.Checked = true;
    found->second.LastUse = ++clock_;
    return found->second.Face;
}

void FontMatchCache::Store(FcConfig* config, const std::string& family, bool bold, bool italic, const FaceFile& face) {
    // The configuration is read once per process, so what it depends on is looked at once.
    if (!checkedAgainstConfig_) {
        std::vector<Watched> now = WatchedPaths(config);
        if (now != watched_) {
            faces_.clear();
            watched_ = std::move(now);
            changed_ = true;
        }
        checkedAgainstConfig_ = true;
    }
    Entry& entry = faces_[Key{family, bold, italic}];
    entry.LastUse = ++clock_;
    entry.Checked = true;  // fontconfig chose it just now
    if (entry.Face == face) return;
    entry.Face = face;
    changed_ = true;
    if (faces_.size() > MaxEntries) ForgetOldest();
}

void FontMatchCache::ForgetOldest() {
    auto oldest = faces_.begin();
    for (auto i = faces_.begin(); i != faces_.end(); ++i) {
        if (i->second.LastUse < oldest->second.LastUse) oldest = i;
    }
    faces_.erase(oldest);
}

std::vector<FontMatchCache::Watched> FontMatchCache::WatchedPaths(FcConfig* config) {
    std::vector<std::string> paths;
    AddAll(paths, FcConfigGetConfigFiles(config));
    // Where a configuration may appear that was not there to be read: the folders of the files
    // that were read (an optional include beside them), and the user's configuration files and
    // folders, each by name. The home folder itself changes with every file saved in it.
    const std::string home = HomePath("");
    const std::size_t read = paths.size();
    for (std::size_t i = 0; i < read; ++i) {
        const std::string folder = std::filesystem::path(paths[i]).parent_path().string();
        if (folder + "/" != home) paths.push_back(folder);
    }
    for (const std::string& user : {UserConfigFolder(), UserConfigFolder() + "/fonts.conf",
                                    UserConfigFolder() + "/conf.d", HomePath(".fonts.conf"), HomePath(".fonts.conf.d")}) {
        if (!user.empty()) paths.push_back(user);
    }
    // The font folders named by the configuration (also those not made yet) and all below them.
    AddAll(paths, FcConfigGetConfigDirs(config));
    AddAll(paths, FcConfigGetFontDirs(config));
    std::vector<Watched> watched;
    for (const std::string& path : paths) {
        Watched entry{path, StateOf(path)};
        if (std::find(watched.begin(), watched.end(), entry) == watched.end()) watched.push_back(std::move(entry));
    }
    return watched;
}

std::string FontMatchCache::StateOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return "missing";
    return std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) + ":" +
           std::to_string(status.st_size) + ":" + std::to_string(status.st_ino);
}

bool FontMatchCache::StillValid() const {
    if (watched_.empty()) return false;
    for (const Watched& entry : watched_) {
        if (StateOf(entry.Path) != entry.State) return false;
    }
    return true;
}

// One record per line, fields hex-encoded so that no name can break the format:
//   watch PATH STATE
//   face FAMILY PATH BOLD ITALIC INDEX SYNTHETICBOLD SYNTHETICITALIC
void FontMatchCache::Load() {
    std::ifstream in(file_);
    std::string line;
    if (!std::getline(in, line) || line != FormatLine) return;
    std::vector<Watched> watched;
    std::map<Key, Entry> faces;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, a, b;
        fields >> kind >> a >> b;
        const auto first = Unhex(a), second = Unhex(b);
        if (!first || !second) return;
        if (kind == "watch") {
            watched.push_back(Watched{*first, *second});
            continue;
        }
        int bold = 0, italic = 0, index = 0, syntheticBold = 0, syntheticItalic = 0;
        if (kind != "face" || second->empty() ||
            !(fields >> bold >> italic >> index >> syntheticBold >> syntheticItalic)) {
            return;
        }
        // The file lists the faces from the one used longest ago to the latest.
        faces[Key{*first, bold != 0, italic != 0}] =
            Entry{FaceFile{*second, index, syntheticBold != 0, syntheticItalic != 0}, ++clock_};
    }
    watched_ = std::move(watched);
    faces_ = std::move(faces);
    while (faces_.size() > MaxEntries) ForgetOldest();
}

void FontMatchCache::Save() {
    if (!changed_ || watched_.empty()) return;
    changed_ = false;
    std::vector<std::pair<const Key*, const Entry*>> byUse;
    for (const auto& [key, entry] : faces_) byUse.emplace_back(&key, &entry);
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.second->LastUse < b.second->LastUse; });
    std::ostringstream out;
    out << FormatLine << '\n';
    for (const Watched& entry : watched_) out << "watch " << Hex(entry.Path) << ' ' << Hex(entry.State) << '\n';
    for (const auto& [key, entry] : byUse) {
        const auto& [family, bold, italic] = *key;
        const FaceFile& face = entry->Face;
        out << "face " << Hex(family) << ' ' << Hex(face.Path) << ' ' << bold << ' ' << italic << ' ' << face.Index
            << ' ' << face.SyntheticBold << ' ' << face.SyntheticItalic << '\n';
    }
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    try {
        const std::string text = out.str();
        MemoryStream content;
        content.WriteBuffer(text.data(), text.size());
        content.SetPosition(0);
        ReplaceFile(file_.string(), content);
    } catch (const std::exception&) {
        // Without the cache the next run only takes longer.
    }
}

}  // namespace quillon
