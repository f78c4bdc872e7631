// Preview: the job runs in-process into a private scratch folder, and the preview window shows
// exactly the image that command mode writes for the same settings (decoded by Qt's own GIF
// reader), leaving no file behind, also when the job fails.

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include "platform/core/StringList.h"
#include "support/ConfigHome.h"
#include "support/ModalAnswerer.h"
#include "support/PreviewWait.h"
#include "support/Settled.h"
#include "support/ShellRun.h"
#include "support/TempHome.h"
#include "ui/ErrorBox.h"
#include "ui/GifPictureView.h"
#include "ui/MainSettingsControls.h"
#include "ui/ProgramWindows.h"
#include "ui/TGauge.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/TextBoxLines.h"
#include "ui/SuggestedName.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::ModalAnswerer;
using quillon::test::PressPreviewAndWait;
using quillon::test::TempHome;

namespace {

// The image the command line window's command writes, as Qt's GIF reader decodes it.
QImage CommandModeImage(TMainform& form, const QString& folder) {
    // The same lines feed the command and, further down, the file name, so the file looked for is
    // the one these lines suggest.
    const StringList lines = TypedLines(form.Text->toPlainText());
    const test::ShellRun run = test::RunInShell(CommandLine(ReadControls(form), lines), folder);
    // A run that hangs or exits with an error gives a null image. The caller checks for that
    // before it compares, so the shell's messages stand in the log next to a plain failure.
    if (!run.Finished || run.ExitCode != 0) {
        qWarning() << run.Errors;
        return {};
    }
    // A missing or undecodable file also ends as a null image, because converting a null image
    // yields another null one.
    return QImage(folder + "/" + SuggestedFileName(lines), "GIF").convertToFormat(QImage::Format_RGBA8888);
}

// Pixels equal, where both are fully transparent the colour does not count.
bool SamePixels(const QImage& a, const QImage& b) {
    // The loops run over the size of a, so this check also keeps the reads from b in range. Two
    // null images have equal sizes and would pass as the same.
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // 00ffffff and 00000000 count as equal, while 00ffffff against ffffffff is a
            // difference, since only one side is transparent.
            if (qAlpha(p) == 0 && qAlpha(q) == 0) continue;
            if (p != q) {
                qWarning("pixel (%d,%d): %08x vs %08x", x, y, p, q);
                return false;
            }
        }
    return true;
}

}  // namespace

// Each test makes its ConfigHome before its ProgramWindows. Locals are destroyed in reverse order,
// so the windows are gone before the configuration folder is.
class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void PreviewShowsTheImageCommandModeWrites_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("buttonize");
        QTest::addColumn<bool>("bold");
        // This column holds the object name of the alignment button to click, which the test looks
        // up in the form.
        QTest::addColumn<QString>("justify");
        QTest::newRow("first start, transparent") << "Hello" << true << false << false << "SpeedButton2";
        QTest::newRow("opaque, bold, two lines centred") << "Hello\nQuillon" << false << false << true << "SpeedButton3";
        QTest::newRow("raised button, right") << "A button\nof two lines" << false << true << false << "SpeedButton1";
    }

    void PreviewShowsTheImageCommandModeWrites() {
        QFETCH(QString, text);
        QFETCH(bool, transparent);
        QFETCH(bool, buttonize);
        QFETCH(bool, bold);
        QFETCH(QString, justify);
        ConfigHome home;
        QTemporaryDir outputs;
        TempHome temp;
        QStringList scratchWhileShown;
        {
            // The windows get a scope of their own, because the last check of the test is about
            // what remains after they are destroyed.
            ProgramWindows windows;
            TMainform& form = windows.Mainform;
            // All three boxes are set in every row, also to false, so no row depends on what the
            // form starts with.
            form.CK_Buttonize->setChecked(buttonize);
            form.CK_Transparent->setChecked(transparent);
            form.CK_Bold->setChecked(bold);
            QTest::mouseClick(form.findChild<QToolButton*>(justify), Qt::LeftButton);
            form.Text->setPlainText(text);

            QVERIFY(PressPreviewAndWait(form));
            QVERIFY(windows.GifForm.isVisible());
            QVERIFY(!form.ProgBar1->isVisible());
            const QImage shown = windows.GifForm.GifImage1->ShownPixels();
            // Command mode reads the controls as they are now, so nothing may change the form
            // between the preview and this call. Its file goes to a separate folder and is not
            // counted with the scratch files.
            const QImage expected = CommandModeImage(form, outputs.path());
            QVERIFY(!expected.isNull());
            QVERIFY(SamePixels(shown, expected));
            // Taken while the preview window is still open, so an empty list means that the
            // picture on show needs no file.
            scratchWhileShown = temp.Files();
        }
        QCOMPARE(scratchWhileShown, QStringList{});
        // Entries counts folders too. The private folder may stand as long as the windows live,
        // but must be gone with them.
        QCOMPARE(temp.Entries(), QStringList{});
    }

    void FailedPreviewReportsAndLeavesNothing() {
        ConfigHome home;
        QTemporaryDir pictures;
        TempHome temp;
        // The file exists and has a bitmap's name, so the failure comes from its content and not
        // from a missing path.
        const QString notAPicture = pictures.filePath("notes.bmp");
        {
            // The end of this scope closes the file, which flushes the bytes to disk before the
            // job opens it.
            QFile file(notAPicture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("these are not the bytes of a bitmap");
        }
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.CK_BackImage->setChecked(true);
        form.ED_ImageName->setText(notAPicture);
        form.Text->setPlainText("Hello");
        // The answerer has to be in place before the press, since the error box opens while the
        // preview is being waited for.
        ModalAnswerer answerer;
        QVERIFY(PressPreviewAndWait(form));
        // The count is checked first, as the lines below index the first message.
        QCOMPARE(answerer.Messages.size(), 1);
        QCOMPARE(answerer.Messages[0].Title, QString("Quillon v4.5"));
        QCOMPARE(answerer.Messages[0].Icon, QMessageBox::Critical);
        QVERIFY(answerer.Messages[0].Text.endsWith('.'));
        QVERIFY(!windows.GifForm.isVisible());
        QVERIFY(!form.ProgBar1->isVisible());
        // The windows are still alive here, so only files are ruled out, not the private folder
        // itself.
        QCOMPARE(temp.Files(), QStringList{});
    }

    // A line break ends a line and does not separate two. So "one\n" is one line, "one\n\n" is
    // "one" and an empty line, and "\n" is a single empty line, while an empty box has no lines.
    void TextBoxLinesAreTheTypedLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty box") << "" << QStringList{};
        QTest::newRow("final line break") << "one\n" << QStringList{"one"};
        QTest::newRow("empty line inside") << "one\n\ntwo" << QStringList{"one", "", "two"};
        QTest::newRow("two empty lines at the end") << "one\n\n" << QStringList{"one", ""};
        QTest::newRow("only a line break") << "\n" << QStringList{""};
    }

    void TextBoxLinesAreTheTypedLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        ConfigHome home;
        ProgramWindows windows;
        // The text goes through the real box and back, so whatever the box does to line breaks is
        // part of the test.
        windows.Mainform.Text->setPlainText(text);
        const StringList typed = TypedLines(windows.Mainform.Text->toPlainText());
        QStringList got;
        for (const std::string& line : typed) got << QString::fromStdString(line);
        QCOMPARE(got, lines);
        // And the box's text for those lines gives them back.
        QCOMPARE(TypedLines(TextForLines(typed)), typed);
    }

    // A paragraph the box wraps over several lines on screen is one line of the image: the preview
    // is as high as that of one short word.
    void WrappedLineStaysOneLine() {
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        // The box wraps to its width on screen, so the form has to be shown and laid out before
        // the wrapped lines can be counted.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Text->setPlainText("word");
        QVERIFY(PressPreviewAndWait(form));
        // The height is measured with the same settings as the long text, so the test needs no
        // pixel number that depends on the font.
        const int oneLine = windows.GifForm.GifImage1->ShownPixels().height();
        QString words;
        // This gives word0 to word39, 269 characters once the last space is trimmed.
        for (int i = 0; i < 40; ++i) words += QString("word%1 ").arg(i);
        form.Text->setPlainText(words.trimmed());
        // Without this check a wide box could leave the paragraph unwrapped, and the equal heights
        // would prove nothing.
        QVERIFY2(form.Text->document()->firstBlock().layout()->lineCount() >= 3, "the box wraps the paragraph");
        QVERIFY(PressPreviewAndWait(form));
        const QImage shown = windows.GifForm.GifImage1->ShownPixels();
        QCOMPARE(shown.height(), oneLine);
        // An image wider than the box shows that the words run on in one line and were not cut at
        // the box's width.
        QVERIFY(shown.width() > form.Text->width());
    }
};

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
