#pragma once
// Edits a font match cache file as a user or another program might, to show what a damaged or
// out-of-date cache does to a run.

#include <filesystem>
#include <string>

namespace quillon::test {

// Makes every face the cache remembers point at face index of fontFile, all else kept; false when
// the file holds no face.
bool PointCachedFacesAt(const std::filesystem::path& cacheFile, const std::string& fontFile, int index = 0);

// Whether any face the cache remembers lies in fontFile.
bool CacheNamesFontFile(const std::filesystem::path& cacheFile, const std::string& fontFile);

}  // namespace quillon::test
