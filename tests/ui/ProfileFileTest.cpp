// The self-saving controls in INI-file mode: how hand-written INI texts restore, how a save
// edits a file that holds other sections, comments and keys, and failures to write.

#include <QTemporaryDir>
#include <QTest>

#include "support/ConfigHome.h"
#include "support/Files.h"
#include "ui/SettingsErrors.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/UiMessages.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::ReadFile;
using quillon::test::WriteFile;

namespace {

// The object name serves as the key in the file. The section is left at its default, which the
// files in these tests write as [MyKey].
template <class Control>
void UseIni(Control& control, const QString& name, const QString& iniFile) {
    control.setObjectName(name);
    control.Options.UseRegistry = false;
    control.Options.IniFile = iniFile;
}

}  // namespace

// Most tests give the controls a full path inside a temporary folder. Only the test for a bare
// file name needs a ConfigHome.
class ProfileFileTest : public QObject {
    Q_OBJECT

private slots:
    // The box is checked when the value reads as a number other than zero. Leading digits are
    // enough, so 12abc reads as 12, and 0x10 is read as hexadecimal 16. A value without digits, an
    // empty one and a missing key all leave the box unchecked.
    void CheckBoxReadsTheTextAsAnInteger_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("checked");
        QTest::newRow("0x10") << QByteArray("[MyKey]\nCK_Bold=0x10\n") << true;
        QTest::newRow("0XaF") << QByteArray("[MyKey]\nCK_Bold=0XaF\n") << true;
        QTest::newRow("0x0") << QByteArray("[MyKey]\nCK_Bold=0x0\n") << false;
        QTest::newRow("0") << QByteArray("[MyKey]\nCK_Bold=0\n") << false;
        QTest::newRow("padded 7") << QByteArray("[MyKey]\nCK_Bold =  7  \n") << true;
        QTest::newRow("-1") << QByteArray("[MyKey]\nCK_Bold=-1\n") << true;
        QTest::newRow("digits then a word") << QByteArray("[MyKey]\nCK_Bold=12abc\n") << true;
        QTest::newRow("a word") << QByteArray("[MyKey]\nCK_Bold=yes\n") << false;
        QTest::newRow("empty value") << QByteArray("[MyKey]\nCK_Bold=\n") << false;
        QTest::newRow("missing key") << QByteArray("[MyKey]\nCK_Italic=1\n") << false;
        QTest::newRow("key in another section") << QByteArray("[Other]\nCK_Bold=1\n[MyKey]\n") << false;
        QTest::newRow("names without regard to case") << QByteArray("[mykey]\nck_bold=1\n") << true;
        QTest::newRow("commented out") << QByteArray("[MyKey]\n;CK_Bold=1\n") << false;
        QTest::newRow("windows line ends") << QByteArray("[MyKey]\r\nCK_Bold=1\r\n") << true;
        QTest::newRow("no file") << QByteArray() << false;
    }

    void CheckBoxReadsTheTextAsAnInteger() {
        QFETCH(QByteArray, file);
        QFETCH(bool, checked);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.ini"));
        // Empty bytes stand for no file at all, so a row cannot describe a file that exists but is
        // empty.
        if (!file.isEmpty()) WriteFile(path, file);
        TSaveCheckBox box;
        UseIni(box, QStringLiteral("CK_Bold"), path);
        // The box starts in the opposite state, so a Restore that did nothing would fail in every
        // row, also in those that expect an unchecked box.
        box.setChecked(!checked);
        box.Restore();
        QCOMPARE(box.isChecked(), checked);
    }

    // Blanks around the value go first, then one matching pair of quotes, so blanks inside the
    // quotes survive. A lone quote stays. Only the first equals sign splits the line, and of 1500
    // characters 1023 come back.
    void EditReadsTheTrimmedText_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("SV_Font=Liberation Sans") << QStringLiteral("Liberation Sans");
        QTest::newRow("padded") << QByteArray("SV_Font =   a b  ") << QStringLiteral("a b");
        QTest::newRow("double quotes") << QByteArray("SV_Font=\" a b \"") << QStringLiteral(" a b ");
        QTest::newRow("single quotes") << QByteArray("SV_Font='x'") << QStringLiteral("x");
        QTest::newRow("unmatched quote") << QByteArray("SV_Font=\"x") << QStringLiteral("\"x");
        QTest::newRow("equals sign in the value") << QByteArray("SV_Font=a=b") << QStringLiteral("a=b");
        QTest::newRow("utf-8") << QByteArray("SV_Font=Fünf €") << QStringLiteral("Fünf €");
        QTest::newRow("missing key empties the edit") << QByteArray("Other=1") << QString();
        QTest::newRow("1023 characters come back") << "SV_Font=" + QByteArray(1500, 'y') << QString(1023, QLatin1Char('y'));
    }

    void EditReadsTheTrimmedText() {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.ini"));
        // Each row supplies one line, which is placed under the section that the edit reads.
        WriteFile(path, "[MyKey]\n" + line + "\n");
        TSaveEdit edit;
        UseIni(edit, QStringLiteral("SV_Font"), path);
        // With a text already in the edit, the row with the missing key shows that Restore empties
        // it and does not keep the old text.
        edit.setText(QStringLiteral("designed"));
        edit.Restore();
        QCOMPARE(edit.text(), text);
    }

    // Three saves cover the three cases: a key that is there, a key missing from its section, and
    // a section missing from the file.
    void SavingEditsOnlyItsOwnLine() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.ini"));
        // SV_Font also stands in [Other], where it must not change, and the key in [MyKey] is in
        // lower case, so it has to be found without regard to case.
        WriteFile(path,
                  "; kept comment\n"
                  "[Other]\n"
                  "SV_Font=keep\n"
                  "\n"
                  "[MyKey]\n"
                  "sv_font=old\n"
                  "CK_Bold=1\n"
                  "\n"
                  "[Last]\n"
                  "x=1\n");
        TSaveEdit font;
        UseIni(font, QStringLiteral("SV_Font"), path);
        // Written out whole, the second line would become an entry of its own and could switch
        // CK_Bold off. Only "New" may reach the file.
        font.setText(QStringLiteral("New\nCK_Bold=0"));  // a value is one line
        font.Save();
        TSaveCheckBox italic;
        UseIni(italic, QStringLiteral("CK_Italic"), path);
        // The new key belongs after CK_Bold=1, the last entry of its section, and before the blank
        // line that precedes [Last].
        italic.setChecked(true);
        italic.Save();
        TSaveCheckBox underline;
        UseIni(underline, QStringLiteral("CK_Underline"), path);
        // No such section exists yet, so it is added at the end of the file after a blank line.
        // The box was never checked, and its state is written as 0 and not left out.
        underline.Options.IniSection = QStringLiteral("Fresh");
        underline.Save();
        // Comparing the whole file also catches lost comments, moved lines and changed blank
        // lines. The replaced line stays in its place but takes the control's spelling, SV_Font
        // for sv_font.
        QCOMPARE(ReadFile(path), QByteArray("; kept comment\n"
                                            "[Other]\n"
                                            "SV_Font=keep\n"
                                            "\n"
                                            "[MyKey]\n"
                                            "SV_Font=New\n"
                                            "CK_Bold=1\n"
                                            "CK_Italic=1\n"
                                            "\n"
                                            "[Last]\n"
                                            "x=1\n"
                                            "\n"
                                            "[Fresh]\n"
                                            "CK_Underline=0\n"));
    }

    void NameWithoutFolderLivesInTheConfigFolder() {
        // This has to come before the first save, since a name without a folder is resolved
        // against the configuration folder.
        ConfigHome home;
        {
            // These controls are gone before the value is read back, so the restored text can only
            // come from the file.
            TSaveEdit font;
            UseIni(font, QStringLiteral("SV_Font"), QStringLiteral("My.ini"));
            font.setText(QStringLiteral("Liberation Mono"));
            font.Save();
            TSaveCheckBox bold;
            UseIni(bold, QStringLiteral("CK_Bold"), QStringLiteral("My.ini"));
            bold.setChecked(true);
            // The second save goes into the file that the first one made and must keep its line.
            bold.Save();
        }
        // In a new file the section header comes first, without the blank line that goes before a
        // section added to existing text.
        QCOMPARE(ReadFile(home.Path() + QStringLiteral("/quillon/My.ini")),
                 QByteArray("[MyKey]\nSV_Font=Liberation Mono\nCK_Bold=1\n"));
        TSaveEdit font;
        UseIni(font, QStringLiteral("SV_Font"), QStringLiteral("My.ini"));
        font.Restore();
        QCOMPARE(font.text(), QStringLiteral("Liberation Mono"));
    }

    void UnwritableFileIsAnError() {
        QTemporaryDir dir;
        // A regular file stands where the path needs a folder, so the save fails whatever rights
        // the user has. A write-protected folder would not stop root.
        WriteFile(dir.filePath(QStringLiteral("plain")), "a file, not a folder");
        const QString path = dir.filePath(QStringLiteral("plain/My.ini"));
        TSaveCheckBox box;
        UseIni(box, QStringLiteral("CK_Bold"), path);
        try {
            box.Save();
            // Reached only when Save returns without throwing. An exception of another type is not
            // caught below, so the type is tested too.
            QFAIL("saving into a file's name as a folder succeeded");
        } catch (const IniFileError& error) {
            // The message has to name the full path that could not be written.
            QCOMPARE(QString::fromStdString(error.what()), uimsg::FormatMessage(uimsg::UnableToWrite, path));
        }
    }
};

QTEST_MAIN(ProfileFileTest)
#include "ProfileFileTest.moc"
