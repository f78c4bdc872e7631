// The command line window: its one line, pasted into a shell, writes the very bytes that Save
// Image writes for the previewed picture; a value no command can carry is said so.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/ConfigHome.h"
#include "support/Files.h"
#include "support/ModalAnswerer.h"
#include "support/PreviewWait.h"
#include "support/ShellRun.h"
#include "ui/CommandLineBox.h"
#include "ui/GifForm.h"
#include "ui/MainSettingsControls.h"
#include "ui/ProgramWindows.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::ModalAnswerer;

// Lets a whole MainSettings travel in a QVariant, which the settings column and its QFETCH rely
// on.
Q_DECLARE_METATYPE(MainSettings)

namespace {

// The command the window shows after "Command Line" is pressed, and whether its note shows.
struct Shown {
    // Stays empty if the window was not read, and the test's check for the leading program name
    // then fails.
    QString Command;
    bool Note = false;
};

// The answerer has to exist before the click: its callback reads the window while it is open and
// then closes it, filling shown by reference.
Shown PressCommandLine(ProgramWindows& windows) {
    Shown shown;
    ModalAnswerer answerer([&](QWidget* modal) {
        QCOMPARE(modal, &windows.CommandLineBox);
        shown = {windows.CommandLineBox.Command(), windows.CommandLineBox.NoteText->isVisibleTo(modal)};
        modal->close();
    });
    QTest::mouseClick(windows.Mainform.Button1, Qt::LeftButton);
    return shown;
}

// A picture for the background, in a folder whose name needs quoting.
QString MakePicture(const QString& folder) {
    QImage picture(40, 30, QImage::Format_RGB32);
    // Red fixes x and green fixes y, so all 1200 pixels differ, far more colours than the 256 of a
    // GIF colour table. The extremes stay in range: 39 * 6 = 234, 29 * 8 = 232, 200 - 39 * 3 = 83.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 6, y * 8, 200 - x * 3));
    // Unquoted, a shell would split this path at the space and replace $1 with a positional
    // parameter.
    const QString path = folder + "/my pictures/sky $1.png";
    QDir().mkpath(folder + "/my pictures");
    picture.save(path, "PNG");
    return path;
}

MainSettings Opaque() {
    MainSettings settings;
    SetTransparent(settings, false);
    return settings;
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void CommandWritesWhatSaveImageWrites_data() {
        QTest::addColumn<MainSettings>("settings");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::newRow("first start") << MainSettings{} << "Hello" << false;
        MainSettings styled = Opaque();
        styled.Foreground = 0x0000FF;
        styled.Background = 0xE0C0A0;
        styled.Bold = styled.Italic = styled.Underline = true;
        styled.Size = 24;
        styled.Border = 3;
        styled.Justification = JustifyCentre;
        QTest::newRow("styles, colours, two lines centred") << styled << "Hello\nQuillon" << false;
        MainSettings button;
        SetButtonize(button, true);
        button.Pressed = true;
        button.BevelWidth = 6;
        button.Justification = JustifyRight;
        button.ReductionMethod = "Monochrome";
        QTest::newRow("pressed button, right, Monochrome") << button << "A button\nof two lines" << false;
        // ImageName is left for the test to fill in, as the picture's folder exists only while a
        // row runs.
        MainSettings pictured;
        SetBackImage(pictured, true);
        pictured.ReductionMethod = "GrayScale";
        pictured.FontName = "DejaVu Sans";
        QTest::newRow("picture, GrayScale, a face of two words, last line empty") << pictured << "one\n\n" << true;
        MainSettings windows = Opaque();
        windows.ReductionMethod = "Windows20";
        windows.Size = 14;
        MainSettings typed;
        typed.Animation = AnimationKind::Type;
        typed.AnimationDelay = 3;
        typed.AnimationLoop = 2;
        QTest::newRow("typed out, 3 hundredths, two plays") << typed << "Typed" << false;
        MainSettings scrolled;
        SetButtonize(scrolled, true);
        scrolled.Animation = AnimationKind::Scroll;
        QTest::newRow("scrolling button, its own delay") << scrolled << "Scroll" << false;
        // Quotes, a variable, backticks, a backslash, a command substitution, & and ; each mean
        // something to a shell, so the text survives only if the command quotes all of it.
        QTest::newRow("shell characters in the text, Windows20")
            << windows << R"(Say "$HOME" `id` \ $(x) & ;)" << false;
    }

    // Takes the command from the controls first, then saves the preview of the same controls, and
    // runs the command in a folder of its own so that the two files can be compared byte for byte.
    void CommandWritesWhatSaveImageWrites() {
        QFETCH(MainSettings, settings);
        QFETCH(QString, text);
        QFETCH(bool, picture);
        ConfigHome home;
        QTemporaryDir saved, commanded;
        // The picture lies in the saved folder, which lasts until the test returns, so it is still
        // there when the command runs.
        if (picture) settings.ImageName = MakePicture(saved.path());
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        ShowInControls(settings, form);
        form.Text->setPlainText(text);

        const Shown shown = PressCommandLine(windows);
        // Holds for texts of several lines too: "Hello\nQuillon" has to reach the command without
        // a raw line break.
        QVERIFY2(!shown.Command.contains('\n') && !shown.Command.contains('\r'), qPrintable(shown.Command));
        QVERIFY(shown.Command.startsWith("quillon "));
        QVERIFY(!shown.Note);
        // Gathers boxes raised by the preview, so a failed preview is reported here and not as a
        // difference in bytes.
        ModalAnswerer errors;
        QVERIFY(test::PressPreviewAndWait(form));
        QVERIFY(errors.Messages.isEmpty());
        windows.GifForm.SaveImageAs(saved.filePath("saved.gif"));
        const QByteArray expected = test::ReadFile(saved.filePath("saved.gif"));
        // Two empty results would compare equal and prove nothing.
        QVERIFY(!expected.isEmpty());

        const test::ShellRun run = test::RunInShell(shown.Command, commanded.path());
        QVERIFY2(run.Finished, qPrintable(run.Errors));
        QCOMPARE(run.ExitCode, 0);
        // The command chooses the file's name, so the test takes whatever single file turns up in
        // the folder.
        const QStringList written = QDir(commanded.path()).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        QVERIFY2(test::ReadFile(commanded.filePath(written[0])) == expected, qPrintable(shown.Command));
    }

    // The note under the command, and the Copy button.
    void ApostropheIsSaidAndCopyCopies() {
        // Uses the same windows twice, so the second press also shows that the note goes away once
        // the apostrophe does.
        ConfigHome home;
        ProgramWindows windows;
        windows.Mainform.Text->setPlainText("it's");
        QVERIFY(PressCommandLine(windows).Note);
        windows.Mainform.Text->setPlainText("its");
        const Shown shown = PressCommandLine(windows);
        QVERIFY(!shown.Note);
        // PressCommandLine has closed the window by now; Copy still has to deliver the command it
        // last showed.
        QTest::mouseClick(windows.CommandLineBox.BTN_Copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), shown.Command);
    }
};

// Supplies the QApplication that the widgets and the clipboard need.
QTEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
