#pragma once
// A cap on the combining marks that follow one character, applied before text is shaped. A
// shaper places each mark against those before it, so a long run of marks on one letter costs
// time that grows with the square of the run: a few hundred kilobytes of them would take minutes.
// Unicode's stream-safe text format allows 30 in a row, more than any writing system uses.

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

inline constexpr std::size_t MaxCombiningMarks = 30;

// Where marks were dropped: the position (in characters, from 1) of the first dropped one, and
// how many went in that run.
struct DroppedMarks {
    std::size_t position;
    std::size_t count;
    bool operator==(const DroppedMarks&) const = default;
};

// Keeps at most MaxCombiningMarks of each run of combining marks (marks of any general category
// M, or characters of a non-zero combining class) and drops the rest from the UTF-8 text.
// Returns the runs that were cut, in order; none when the text is left as it was.
std::vector<DroppedMarks> LimitCombiningMarks(std::string& text);

}  // namespace quillon
