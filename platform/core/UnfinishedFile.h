#pragma once
// The new content of a file, made in its folder and given its name only when complete, so that
// neither a failure nor a stop leaves a half-written file or a stray name behind.

#include <string>

#include "platform/core/PendingNames.h"

namespace quillon {

// Any number may exist at once, on any threads.
class UnfinishedFile {
public:
    // Made in folder as an unnamed file where the file system allows it (nothing is left even
    // after SIGKILL, but for the instant in which GiveName moves it over an existing file), else
    // under a short temporary name that SIGINT, SIGTERM or SIGHUP remove.
    // Descriptor() < 0 afterwards when it could not be made; errno then says why.
    explicit UnfinishedFile(const std::string& folder);
    // Forgets the content unless it was given its name.
    ~UnfinishedFile();
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

    int Descriptor() const { return fd_; }
    // Gives the content the name path (in the same folder), replacing the file of that name if
    // there is one. False with errno set when that fails.
    bool GiveName(const std::string& path);

private:
    void MakeNamed();
    bool LinkUnnamed(const std::string& path);

    std::string folder_;
    std::string name_;  // empty for an unnamed file
    PendingName pending_;  // name_ until it is given or removed
    int fd_ = -1;
    bool closed_ = false;
    bool named_ = false;
};

}  // namespace quillon
