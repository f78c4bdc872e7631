#pragma once
// Writing a file so that it appears only when complete.

#include <functional>
#include <string>

namespace quillon {

// Calls write with the name of a new temporary file beside fileName, then renames it over
// fileName. When write fails, or the rename does, the temporary file is removed and fileName is
// left as it was. A temporary file that cannot be made, or a rename that fails, is a
// FileCreateError ("Cannot create file \"NAME\". REASON") naming fileName.
void ReplaceFile(const std::string& fileName, const std::function<void(const std::string& tempName)>& write);

}  // namespace quillon
