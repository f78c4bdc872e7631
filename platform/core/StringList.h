#pragma once
// An ordered list of text lines.

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

class StringList {
public:
    StringList() = default;
    StringList(std::initializer_list<std::string> lines) : lines_(lines) {}

    std::size_t Add(std::string line) {
        lines_.push_back(std::move(line));
        return lines_.size() - 1;
    }
    void Clear() { lines_.clear(); }
    std::size_t Count() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    const std::string& operator[](std::size_t index) const { return lines_.at(index); }
    std::string& operator[](std::size_t index) { return lines_.at(index); }

    // The lines joined, each followed by CR LF.
    std::string Text() const;
    // Replaces the lines by text cut at CR LF, CR or LF; a final line break adds no empty line.
    void SetText(const std::string& text);

    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }
    bool operator==(const StringList&) const = default;

private:
    std::vector<std::string> lines_;
};

}  // namespace quillon
