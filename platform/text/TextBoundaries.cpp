#include "platform/text/TextBoundaries.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <mutex>

#include "platform/core/Errors.h"
#include "platform/text/TextMessages.h"

namespace quillon {

namespace {

enum class Segments { Characters, Lines };

// Making a break iterator loads and compiles its rules (and, for lines, the dictionaries): each
// thread makes each kind once and keeps it, as an iterator may be used by one thread at a time.
// They are made one at a time: ICU fills the caches they share on first use with atomic
// operations of its own, which ThreadSanitizer cannot see order the threads that read them.
icu::BreakIterator& Iterator(Segments kind) {
    thread_local std::unique_ptr<icu::BreakIterator> characters, lines;
    std::unique_ptr<icu::BreakIterator>& kept = kind == Segments::Characters ? characters : lines;
    if (!kept) {
        static std::mutex making;
        const std::lock_guard lock(making);
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale& root = icu::Locale::getRoot();
        kept.reset(kind == Segments::Characters ? icu::BreakIterator::createCharacterInstance(root, status)
                                                : icu::BreakIterator::createLineInstance(root, status));
        if (U_FAILURE(status) || !kept) {
            kept.reset();
            throw OutOfResources(platmsg::NoSegmentationRules);
        }
    }
    return *kept;
}

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

// Calls visit(offset, rule status) for each boundary after the start, with the text's bytes read
// in place (ICU's offsets into UTF-8 text are byte offsets).
template <typename Visit>
void ForEachBoundary(Segments kind, std::string_view text, Visit visit) {
    if (text.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    if (U_FAILURE(status)) throw OutOfResources(platmsg::NoSegmentationRules);
    icu::BreakIterator& iterator = Iterator(kind);
    iterator.setText(utext.get(), status);
    if (U_FAILURE(status)) throw OutOfResources(platmsg::NoSegmentationRules);
    for (int32_t at = iterator.next(); at != icu::BreakIterator::DONE; at = iterator.next()) {
        visit(static_cast<std::size_t>(at), iterator.getRuleStatus());
    }
    // The iterator keeps no pointer into a text that is about to go.
    iterator.setText(icu::UnicodeString());
}

}  // namespace

std::vector<std::size_t> GraphemeClusterEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    ForEachBoundary(Segments::Characters, text, [&ends](std::size_t at, int32_t) { ends.push_back(at); });
    return ends;
}

std::vector<LineBreak> LineBreakOpportunities(std::string_view text) {
    std::vector<LineBreak> breaks;
    ForEachBoundary(Segments::Lines, text, [&breaks](std::size_t at, int32_t rule) {
        breaks.push_back(LineBreak{at, rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT});
    });
    return breaks;
}

std::size_t EndWithoutBlanks(std::string_view text) {
    auto end = static_cast<int32_t>(text.size());
    while (end > 0) {
        int32_t before = end;
        UChar32 c = 0;
        U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, before, c);
        if (c < 0 || !u_isWhitespace(c)) break;
        end = before;
    }
    return static_cast<std::size_t>(end);
}

}  // namespace quillon
