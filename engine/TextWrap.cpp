#include "engine/TextWrap.h"

#include <string_view>

#include "platform/text/TextBoundaries.h"

namespace quillon {

namespace {

class Wrapper {
public:
    Wrapper(TextRenderer& renderer, const std::string& line, int width) : renderer_(renderer), line_(line), width_(width) {}

    std::vector<std::string> Lines() {
        const std::vector<LineBreak> breaks = LineBreakOpportunities(line_);
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t next = 0; next < breaks.size();) {
            // The breaks this line may end at: up to the first mandatory one.
            std::size_t last = next;
            while (last + 1 < breaks.size() && !breaks[last].Mandatory) ++last;
            const std::size_t chosen = LastFitting(breaks, start, next, last);
            if (chosen == breaks.size()) {
                // Not even the first piece fits: cut it between characters.
                start = CutBetweenClusters(start, breaks[next].At, lines);
                if (start == breaks[next].At) ++next;
                continue;
            }
            lines.push_back(Piece(start, breaks[chosen].At));
            start = breaks[chosen].At;
            next = chosen + 1;
        }
        if (lines.empty()) lines.emplace_back();
        return lines;
    }

private:
    // The text from start to end as it shows at the end of a line, without trailing blanks.
    std::string Piece(std::size_t start, std::size_t end) const {
        const std::string_view piece = std::string_view(line_).substr(start, end - start);
        return std::string(piece.substr(0, EndWithoutBlanks(piece)));
    }

    // Whether the line's ink, and its advance, fit the width.
    bool Fits(std::size_t start, std::size_t end) const { return renderer_.InkBox(Piece(start, end)).Width() <= width_; }

    // The last of breaks[first..last] whose line from start fits, or breaks.size() when none
    // does. Widths grow with the line, so the search doubles its step from the first break and
    // then halves it: it measures lines at most about twice as long as the one it finds, however
    // long the rest of the paragraph.
    std::size_t LastFitting(const std::vector<LineBreak>& breaks, std::size_t start, std::size_t first, std::size_t last) const {
        if (!Fits(start, breaks[first].At)) return breaks.size();
        std::size_t good = first, bad = last + 1;  // good fits; bad does not, or lies past last
        for (std::size_t step = 1; good + step < bad; step *= 2) {
            if (!Fits(start, breaks[good + step].At)) {
                bad = good + step;
                break;
            }
            good += step;
        }
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            (Fits(start, breaks[middle].At) ? good : bad) = middle;
        }
        return good;
    }

    // Lines of as many whole clusters of the text from start to end as fit (one at least); returns
    // where the rest starts (end when the rest fits on one line, which is then not yet added).
    std::size_t CutBetweenClusters(std::size_t start, std::size_t end, std::vector<std::string>& lines) const {
        const std::vector<std::size_t> ends = GraphemeClusterEnds(std::string_view(line_).substr(start, end - start));
        std::size_t good = 0, bad = ends.size();  // clusters: good fit, bad do not
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            (Fits(start, start + ends[middle - 1]) ? good : bad) = middle;
        }
        const std::size_t taken = std::max<std::size_t>(good, 1);
        lines.push_back(Piece(start, start + ends[taken - 1]));
        return start + ends[taken - 1];
    }

    TextRenderer& renderer_;
    const std::string& line_;
    const int width_;
};

}  // namespace

std::vector<std::string> WrapLine(TextRenderer& renderer, const std::string& line, int width) {
    return Wrapper(renderer, line, width).Lines();
}

}  // namespace quillon
