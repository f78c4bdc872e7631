#pragma once
// An INI file read and written the way the classic profile functions do it: sections in
// brackets, key=value lines, section and key names compared without regard to case, values read
// through a buffer of 1024 characters (so at most 1023 come back), a value in matching quotes
// read without them, and everything else in the file kept as it is when one key is written.
// Writes replace the file atomically.

#include <QString>

namespace quillon {

class ProfileFile {
public:
    // A name with no folder part lives in the user's settings folder; a relative name with a
    // folder part is taken from there too; an absolute name is used as it is.
    explicit ProfileFile(const QString& fileName);

    // The value, or fallback when the file, the section or the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    // The value as an integer: decimal, or hexadecimal after "0x" or "0X", with an optional
    // sign; digits that follow the number are ignored. Missing or not a number gives fallback
    // when missing and 0 when not a number.
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    // Sets one key, creating the file and the section when needed. A value is one line: it is
    // cut at its first line break. A failure is an IniFileError (UnableToWrite, the file name).
    void WriteString(const QString& section, const QString& key, const QString& value);

    static constexpr int ReadBufferSize = 1024;

private:
    QString path_;
};

}  // namespace quillon
