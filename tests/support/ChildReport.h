#pragma once
// Work done in a child process (mounts and namespaces of its own go with it) that reports back.

#include <functional>
#include <string>

namespace quillon::test {

// Runs body in a forked child and returns the text body returned; an exception thrown in body
// comes back as "fail:WHAT". Call it where forking is safe (no other thread holds a lock the
// child needs).
std::string ReportFromChild(const std::function<std::string()>& body);

}  // namespace quillon::test
