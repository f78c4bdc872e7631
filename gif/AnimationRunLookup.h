#pragma once
// A lookup by colour that remembers its last answer. The pixels of a text picture come in long
// runs of one colour, so that most of them are answered without hashing at all.

#include <cstdint>
#include <utility>

namespace quillon {

// find(colour) gives the answer for a colour; it is asked again only when the colour changes.
template <typename Answer, typename Find>
class RunLookup {
public:
    explicit RunLookup(Find find) : find_(std::move(find)) {}

    Answer operator()(std::uint32_t colour) {
        if (!known_ || colour != colour_) {
            answer_ = find_(colour);
            colour_ = colour;
            known_ = true;
        }
        return answer_;
    }

private:
    Find find_;
    std::uint32_t colour_ = 0;
    Answer answer_{};
    bool known_ = false;
};

template <typename Answer, typename Find>
RunLookup<Answer, Find> MakeRunLookup(Find find) {
    return RunLookup<Answer, Find>(std::move(find));
}

}  // namespace quillon
