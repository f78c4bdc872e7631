#pragma once
// Where a line of UTF-8 text may be cut, by Unicode's own segmentation rules (ICU): between the
// characters a reader sees (grapheme clusters: a letter with its marks, an emoji sequence, a
// flag, a Hangul syllable) and where a line may break (after a blank, between Chinese or
// Japanese characters, between Thai words found by dictionary).

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillon {

// The byte offsets just past each grapheme cluster of the text, in order; the last is the
// text's size. A byte that is no part of a well-formed character counts as a cluster of its own
// (when no mark follows it).
std::vector<std::size_t> GraphemeClusterEnds(std::string_view text);

// A place where a line may end: the byte offset of the first character of the next line.
struct LineBreak {
    std::size_t At = 0;
    bool Mandatory = false;  // after a line or paragraph separator
    bool operator==(const LineBreak&) const = default;
};
// Every place the text may be broken at, in order, the text's end included (for a text that is
// not empty); a break after blanks comes after the blanks.
std::vector<LineBreak> LineBreakOpportunities(std::string_view text);

// The text's size without the blanks and line separators at its end (not the no-break blanks):
// where a line broken after them ends on the page.
std::size_t EndWithoutBlanks(std::string_view text);

}  // namespace quillon
