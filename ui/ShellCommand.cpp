/*
 * Turns a job request into one shell command line that starts with the program's name.
 * ShellCommand compares the request with one made from empty settings and hands the values that
 * differ to Options, which quotes each and joins the words with spaces. A request with no text and
 * no differences gives the program name alone. CommandCannotCarry is a separate check on the same
 * request, and ShellCommand does not consult it.
 */
#include "ui/ShellCommand.h"

#include <QStringList>

#include <algorithm>

#include "engine/OptionParser.h"
#include "engine/ReductionMethodNames.h"
#include "engine/Version.h"

namespace quillon {

namespace {

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// $'...' with the escapes of the shells that read it; other characters stand as they are.
QString DollarQuoted(const QString& value) {
    QString quoted = "$'";
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': quoted += "\\\\"; break;
        case '\'': quoted += "\\'"; break;
        case '\r': quoted += "\\r"; break;
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        default:
            // Two digits keep a following hex digit out of the escape: character 7 before "A"
            // gives \x07A, where \x7A would read as "z".
            if (IsControl(c)) quoted += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
            else quoted += c;
        }
    }
    return quoted + "'";
}

QString Text(const std::string& value) { return QString::fromStdString(value); }

QString Hex(ColourValue colour) { return QString::fromStdString(ColourToHex(colour)); }

// The text value whose CR LF pairs give the lines again: a last empty line needs a pair of its
// own, since a pair at the end of the text makes no line.
std::string JoinedLines(const StringList& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    // The lines "a" and "" give "a", CR LF from the loop and a second CR LF here; "a" and "b" get
    // only the pair between them.
    if (lines.Count() > 0 && lines[lines.Count() - 1].empty()) text += "\r\n";
    return text;
}

class Options {
public:
    void Add(const char* key, const QString& value) { words_ << QString(key) + "=" + ShellQuoted(value); }
    // The value is built by the caller even when differs is false, so its expression must be valid
    // for every request.
    void AddIf(bool differs, const char* key, const QString& value) {
        if (differs) Add(key, value);
    }
    QString Line() const { return words_.join(' '); }

private:
    QStringList words_{ProgramName};
};

}  // namespace

// The order must follow the numbers of the animation kinds, as ShellCommand uses the kind as an
// index into this list.
QStringList AnimationKindNames() { return {"none", "blink", "type", "scroll"}; }

const char* JustificationText(std::uint8_t justification) {
    if (justification == JustifyRight) return "right";
    if (justification == JustifyCentre) return "center";
    return "left";
}

// Text of several lines goes through DollarQuoted because of its CR LF pairs, which keeps the
// command on one line.
QString ShellQuoted(const QString& value) {
    if (std::any_of(value.begin(), value.end(), IsControl)) return DollarQuoted(value);
    QString quoted = value;
    // An apostrophe cannot stand inside single quotes, so the quotes close, an escaped one follows
    // and they open again: it's becomes 'it'\''s'.
    quoted.replace("'", "'\\''");
    return "'" + quoted + "'";
}

QString ShellCommand(const JobRequest& request) {
    const JobRequest plain = RequestFromSettings({});
    Options options;
    if (!request.TextLines.Empty()) options.Add("text", Text(JoinedLines(request.TextLines)));
    options.AddIf(request.OutputName != plain.OutputName, "outp", Text(request.OutputName));
    const Font& font = request.TextFont;
    options.AddIf(font.Color != plain.TextFont.Color, "colr", Hex(font.Color));
    options.AddIf(request.BackColour != plain.BackColour, "back", Hex(request.BackColour));
    options.AddIf(font.Name != plain.TextFont.Name, "font", Text(font.Name));
    options.AddIf(font.Size != plain.TextFont.Size, "size", QString::number(font.Size));
    // Switches are written only when on and are not compared with plain, so one that is off leaves
    // no word at all.
    options.AddIf(font.Style.Bold, "bold", "true");
    options.AddIf(font.Style.Italic, "ital", "true");
    options.AddIf(font.Style.Underline, "undr", "true");
    options.AddIf(request.BorderWidth != plain.BorderWidth, "bord", QString::number(request.BorderWidth));
    options.AddIf(request.Justification != plain.Justification, "just", JustificationText(request.Justification));
    options.AddIf(request.Transparent, "tran", "true");
    options.AddIf(request.BackgroundImageName != plain.BackgroundImageName, "bimg", Text(request.BackgroundImageName));
    options.AddIf(request.ButtonEffect, "butn", "true");
    options.AddIf(request.PressedLook, "prsd", "true");
    options.AddIf(request.BevelWidth != plain.BevelWidth, "bbrd", QString::number(request.BevelWidth));
    const AnimationSettings& animation = request.Animation;
    options.AddIf(animation.Kind != plain.Animation.Kind, "anim", AnimationKindNames().at(static_cast<int>(animation.Kind)));
    // A negative delay or hold is left out, while 0 is written as a value of its own.
    options.AddIf(animation.Delay >= 0, "dely", QString::number(animation.Delay));
    options.AddIf(animation.Hold >= 0, "hold", QString::number(animation.Hold));
    options.AddIf(animation.Loop != plain.Animation.Loop, "loop", QString::number(animation.Loop));
    options.AddIf(request.ReductionMethod != plain.ReductionMethod, "meth",
                  ReductionMethodName(request.ReductionMethod));
    return options.Line();
}

// Looks at the raw values, before quoting, so the apostrophes that ShellQuoted adds do not count.
// It covers the free-text fields; the other options are numbers, colours or fixed words.
bool CommandCannotCarry(const JobRequest& request) {
    const auto apostrophe = [](const std::string& value) { return value.find('\'') != std::string::npos; };
    return std::any_of(request.TextLines.begin(), request.TextLines.end(), apostrophe) ||
           apostrophe(request.OutputName) || apostrophe(request.TextFont.Name) ||
           apostrophe(request.BackgroundImageName);
}

}  // namespace quillon
