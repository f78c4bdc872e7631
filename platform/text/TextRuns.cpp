/*
 * Cuts a line into runs and puts them in display order. A character gets a level, a script and a
 * face, and neighbours that agree in all three are joined. The finished runs, not the characters,
 * are then reordered by level, so start and length still count in the order of the text.
 */
#include "platform/text/TextRuns.h"

#include "platform/text/BidiOrder.h"

namespace quillon {

namespace {

// Common and inherited characters (blanks, digits, marks) take the script around them.
std::vector<hb_script_t> ResolveScripts(const std::u32string& text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size());
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const hb_script_t script = hb_unicode_script(unicode, text[i]);
        const bool real = script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
        if (real) last = script;
        scripts[i] = real ? script : last;
    }
    // What is still invalid here stands before the first real script and takes the one that
    // follows: in "1a" the digit becomes Latin. A line with no real script becomes common.
    hb_script_t next = HB_SCRIPT_COMMON;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_INVALID) scripts[i] = next;
        else next = scripts[i];
    }
    return scripts;
}

}  // namespace

std::vector<TextRun> ItemiseRuns(const std::u32string& text, const FaceChooser& faceFor) {
    const std::vector<FriBidiLevel> levels = BidiLevels(text);
    const std::vector<hb_script_t> scripts = ResolveScripts(text);
    std::vector<TextRun> runs;
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Asked in text order, as the choice may depend on the face just chosen; the first
        // character has none.
        const std::size_t face = faceFor(text, i, previous);
        previous = face;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.face == face && last.script == scripts[i] && last.level == levels[i]) {
                ++last.length;
                continue;
            }
        }
        runs.push_back(TextRun{i, 1, face, scripts[i], levels[i]});
    }
    std::vector<FriBidiLevel> runLevels;
    for (const TextRun& run : runs) runLevels.push_back(run.level);
    std::vector<TextRun> ordered;
    for (const std::size_t i : VisualOrder(runLevels)) ordered.push_back(runs[i]);
    return ordered;
}

}  // namespace quillon
