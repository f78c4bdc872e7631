#include "serve/EntityTag.h"

#include <openssl/evp.h>

#include <fstream>
#include <set>

#include "engine/Version.h"
#include "platform/core/Errors.h"
#include "platform/core/Utf8.h"
#include "platform/text/FontMatcher.h"
#include "serve/UrlSigning.h"

namespace quillon {

namespace {

// The font lists are looked up per family a request names; a client naming a new family each
// time must not grow the list without end.
constexpr std::size_t MaxRememberedFamilies = 256;

class Sha256 {
public:
    Sha256() : context_(EVP_MD_CTX_new()) {
        if (context_ == nullptr || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1)
            throw OutOfResources("SHA-256 is not available");
    }
    ~Sha256() { EVP_MD_CTX_free(context_); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(const void* data, std::size_t size) { EVP_DigestUpdate(context_, data, size); }
    // Each piece with its length, so that two pieces cannot pass for two others.
    void AddPiece(const std::string& text) {
        const std::uint64_t size = text.size();
        Add(&size, sizeof size);
        Add(text.data(), text.size());
    }
    std::string Hex() {
        std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_, digest.data(), &length);
        digest.resize(length);
        return ToHex(digest);
    }

private:
    EVP_MD_CTX* context_;
};

}  // namespace

std::string Sha256Hex(const std::string& bytes) {
    Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.Hex();
}

EntityTagMaker::EntityTagMaker() = default;
EntityTagMaker::~EntityTagMaker() = default;

std::string EntityTagMaker::DigestOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, error);
    {
        std::lock_guard lock(mutex_);
        const auto known = digests_.find(path);
        if (known != digests_.end() && known->second.size == size && known->second.modified == modified)
            return known->second.digest;
    }
    // Read without the lock: a large font file must not hold up the other threads' tags.
    Sha256 hash;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 16);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        hash.Add(block.data(), static_cast<std::size_t>(in.gcount()));
    const std::string digest = in.bad() || error ? std::string("unreadable") : hash.Hex();
    std::lock_guard lock(mutex_);
    digests_[path] = {size, modified, digest};
    return digest;
}

std::shared_ptr<const FaceList> EntityTagMaker::FacesOf(const Font& font) {
    const std::string name = font.Name + (font.Style.Bold ? "\n1" : "\n0") + (font.Style.Italic ? "1" : "0");
    {
        std::lock_guard lock(mutex_);
        const auto known = faces_.find(name);
        if (known != faces_.end()) return known->second;
    }
    auto faces = std::make_shared<const FaceList>(FontMatcher::Instance().MatchAll(font.Name, font.Style.Bold, font.Style.Italic));
    std::lock_guard lock(mutex_);
    if (faces_.size() >= MaxRememberedFamilies) faces_.clear();
    faces_.emplace(name, faces);
    return faces;
}

std::string EntityTagMaker::Tag(const std::string& canonical, const JobRequest& request) {
    Sha256 hash;
    hash.AddPiece(VersionText);
    hash.AddPiece(canonical);
    // The face itself, and for each character the first fallback that has it: the files the
    // text can be drawn from.
    const std::shared_ptr<const FaceList> faces = FacesOf(request.TextFont);
    std::set<std::size_t> used;
    if (faces->Count() > 0) used.insert(0);
    for (const std::string& line : request.TextLines) {
        for (const char32_t c : DecodeUtf8(line)) {
            for (std::size_t i = 0; i < faces->Count(); ++i) {
                if (faces->HasChar(i, c)) {
                    used.insert(i);
                    break;
                }
            }
        }
    }
    for (const std::size_t i : used) {
        hash.AddPiece(std::to_string((*faces)[i].Index));
        hash.AddPiece(DigestOf((*faces)[i].Path));
    }
    // The background picture is a file the image is made from as well.
    if (!request.BackgroundImageName.empty()) hash.AddPiece(DigestOf(request.BackgroundImageName));
    return "\"" + hash.Hex().substr(0, 32) + "\"";
}

bool NoneMatchNames(std::string_view ifNoneMatch, const std::string& tag) {
    std::size_t start = 0;
    while (start < ifNoneMatch.size()) {
        std::size_t comma = ifNoneMatch.find(',', start);
        if (comma == std::string_view::npos) comma = ifNoneMatch.size();
        std::string_view item = ifNoneMatch.substr(start, comma - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (item == "*") return true;
        // If-None-Match compares weakly: W/"x" names "x".
        if (item.starts_with("W/")) item.remove_prefix(2);
        if (item == tag) return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace quillon
