#pragma once
// The strong entity tag of an image: a hash of the program's version, the canonical request and
// the contents of the files it is made from (the fonts its text is drawn with, its background
// picture), so that the same URL gives the same tag on every machine with the same files, and a
// changed file changes it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/JobRequest.h"

namespace quillon {

class FaceList;

class EntityTagMaker {
public:
    EntityTagMaker();
    ~EntityTagMaker();

    // "\"HEX\"": 32 hexadecimal digits of SHA-256. Any number of threads may ask at once.
    std::string Tag(const std::string& canonical, const JobRequest& request);

private:
    struct FileDigest {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        std::string digest;
    };
    // Reads the file again only when its size or time changed.
    std::string DigestOf(const std::string& path);
    std::shared_ptr<const FaceList> FacesOf(const Font& font);

    std::mutex mutex_;
    std::map<std::string, FileDigest> digests_;
    // Shared with the threads that read one while it is let go from here.
    std::map<std::string, std::shared_ptr<const FaceList>> faces_;
};

// SHA-256 of the bytes, 64 hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);

// Whether an If-None-Match value names the tag ("*", or the tag in its list, W/ or not).
bool NoneMatchNames(std::string_view ifNoneMatch, const std::string& tag);

}  // namespace quillon
