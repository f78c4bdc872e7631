#include "ui/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <optional>

#include "ui/AtomicWrite.h"
#include "ui/SettingsErrors.h"
#include "ui/SettingsStore.h"
#include "ui/UiMessages.h"

namespace quillon {

namespace {

// The file's lines; a missing file has none.
std::optional<QStringList> ReadLines(const QString& path) {
    QFile file(path);
    if (!file.exists()) return QStringList();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<QString> SectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// The key of a "key=value" line, or nullopt for comments and lines without "=".
std::optional<QString> KeyName(const QString& line) {
    if (line.trimmed().startsWith(QLatin1Char(';'))) return std::nullopt;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) return std::nullopt;
    return line.left(equals).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where a section's lines are: its header line, and one past its last line.
struct SectionSpan {
    qsizetype Header = -1;
    qsizetype End = -1;
};

SectionSpan FindSection(const QStringList& lines, const QString& section) {
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = SectionName(lines[i]);
        if (!name) continue;
        if (span.Header >= 0) return {span.Header, i};
        if (SameName(*name, section)) span.Header = i;
    }
    if (span.Header >= 0) span.End = lines.size();
    return span;
}

qsizetype FindKey(const QStringList& lines, const SectionSpan& span, const QString& key) {
    for (qsizetype i = span.Header + 1; i < span.End; ++i) {
        const std::optional<QString> name = KeyName(lines[i]);
        if (name && SameName(*name, key)) return i;
    }
    return -1;
}

QString Unquoted(const QString& value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

// What a buffer of ReadBufferSize characters holds: the text less its terminating NUL, not
// splitting a surrogate pair.
QString FitBuffer(QString value) {
    constexpr qsizetype room = ProfileFile::ReadBufferSize - 1;
    if (value.size() <= room) return value;
    value.truncate(room);
    if (value.back().isHighSurrogate()) value.chop(1);
    return value;
}

// The value of an ASCII digit in base 10 or 16, or -1.
int DigitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// The integer at the start of text; nullopt when there is none. Saturates at the int range.
std::optional<int> LeadingInteger(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0 && i + 2 < text.size() &&
        DigitValue(text[i + 2], 16) >= 0) {
        base = 16;
        i += 2;
    }
    if (i >= text.size() || DigitValue(text[i], base) < 0) return std::nullopt;
    long long value = 0;
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && DigitValue(text[i], base) >= 0; ++i)
        value = std::min(value * base + DigitValue(text[i], base), limit);
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

// The stored text of a key, or nullopt when the file, the section or the key is missing.
std::optional<QString> StoredValue(const QString& path, const QString& section, const QString& key) {
    const std::optional<QStringList> lines = ReadLines(path);
    if (!lines) return std::nullopt;
    const SectionSpan span = FindSection(*lines, section);
    if (span.Header < 0) return std::nullopt;
    const qsizetype line = FindKey(*lines, span, key);
    if (line < 0) return std::nullopt;
    const QString& text = (*lines)[line];
    return Unquoted(text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed());
}

}  // namespace

ProfileFile::ProfileFile(const QString& fileName)
    : path_(QDir::isAbsolutePath(fileName) ? fileName
                                           : SettingsStore::UserConfigFolder() + QLatin1Char('/') + fileName) {}

QString ProfileFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    return FitBuffer(StoredValue(path_, section, key).value_or(fallback));
}

int ProfileFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
    const std::optional<QString> text = StoredValue(path_, section, key);
    if (!text) return fallback;
    return LeadingInteger(FitBuffer(*text)).value_or(0);
}

void ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const auto fail = [this] { throw IniFileError(uimsg::FormatMessage(uimsg::UnableToWrite, path_)); };
    std::optional<QStringList> read = ReadLines(path_);
    if (!read) fail();
    QStringList& lines = *read;

    const qsizetype lineBreak = value.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    const QString line = key + QLatin1Char('=') + (lineBreak < 0 ? value : value.left(lineBreak));
    const SectionSpan span = FindSection(lines, section);
    if (span.Header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(line);
    } else if (const qsizetype existing = FindKey(lines, span, key); existing >= 0) {
        lines[existing] = line;
    } else {
        // After the section's last non-blank line, so that a blank line before the next section stays.
        qsizetype at = span.End;
        while (at > span.Header + 1 && lines[at - 1].trimmed().isEmpty()) --at;
        lines.insert(at, line);
    }

    if (!WriteFileAtomically(path_, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8())) fail();
}

}  // namespace quillon
