/*
 * Joins lines into one text and cuts a text back into lines; SetText restores what Text made if no
 * line itself holds CR or LF.
 */
#include "platform/core/StringList.h"

namespace quillon {

std::string StringList::Text() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void StringList::SetText(const std::string& text) {
    lines_.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines_.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // For "a\r\n\nb" the loop yields "a" and "", and this adds "b".
    if (start < text.size()) lines_.push_back(text.substr(start));
}

}  // namespace quillon
