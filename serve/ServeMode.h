#pragma once
// The program's two service modes: "quillon --serve ..." runs the HTTP service, "quillon --sign
// PATH?QUERY" prints a signed URL for it.

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

// arguments: those after --serve. cpus: the render threads when the configuration names none.
// 0 after a drain; 2 for bad arguments or configuration; 1 when a socket cannot be opened.
int RunServeMode(const std::vector<std::string>& arguments, std::size_t cpus);

// arguments: those after --sign: optionally --config FILE, then PATH?QUERY. Prints
// PATH?CANONICAL-QUERY&sig=HEX signed with the first key; 2 without a key or with bad arguments.
int RunSignMode(const std::vector<std::string>& arguments);

}  // namespace quillon
