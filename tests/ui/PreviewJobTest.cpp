// The preview job beside the window: the window keeps answering while a long job runs, shows its
// progress, stops it on request without leaving a file, reports what the job had to leave out,
// and never shows an old picture after a failed run. Paths and face names with apostrophes reach
// the job whole.

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "engine/EngineMessages.h"
#include "support/ConfigHome.h"
#include "support/Files.h"
#include "support/ModalAnswerer.h"
#include "support/PreviewWait.h"
#include "support/Settled.h"
#include "support/TempHome.h"
#include "ui/GifPictureView.h"
#include "ui/MainSettingsControls.h"
#include "ui/ProgramWindows.h"
#include "ui/TFontComboBox.h"
#include "ui/TGauge.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::ModalAnswerer;
using quillon::test::PressPreviewAndWait;
using quillon::test::TempHome;

namespace {

// Settings whose job runs for a second or more (about ten million pixels): a large bold text of
// many lines under a wide bevel. The gauge moves while the lines are drawn, the first of the
// job's steps, so a stop asked for then comes before the job's end.
void AskForALongJob(TMainform& form) {
    form.SP_Size->setValue(120);
    form.CK_Bold->setChecked(true);
    form.CK_Buttonize->setChecked(true);
    form.SP_BBord->setValue(400);
    QString text;
    for (int i = 0; i < 40; ++i) text += QString("Line %1 of a long preview\n").arg(i);
    form.Text->setPlainText(text);
}

// A character of the last private-use plane, which no installed face draws.
QString NoFaceHasIt() {
    const char32_t code = 0x10FFFD;
    return QString::fromUcs4(&code, 1);
}

// Previews "Hello" over a small picture with the given names, TMPDIR pointing at a folder
// named tempFolder, the current folder at a fresh one. Fails the test when the preview reports
// anything or leaves a file outside the picture's folder.
QImage PreviewWithNames(const QString& tempFolder, const QString& pictureName, const QString& face) {
    const QString cwdBefore = QDir::currentPath();
    QTemporaryDir cwd;
    QDir::setCurrent(cwd.path());
    QTemporaryDir pictures;  // before TMPDIR moves: the folder must hold only the job's files
    TempHome temp(tempFolder);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    if (!picture.save(pictures.filePath(pictureName), "BMP")) return {};

    QImage shown;
    bool quiet = false;
    {
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.CK_BackImage->setChecked(true);
        form.ED_ImageName->setText(pictures.filePath(pictureName));
        MainSettings settings = ReadControls(form);
        settings.FontName = face;  // selected when installed, else shown as the remembered face
        ShowInControls(settings, form);
        form.Text->setPlainText("Hello");
        ModalAnswerer answerer;
        quiet = PressPreviewAndWait(form) && answerer.Messages.isEmpty() &&
                !windows.GifForm.WarningText->isVisible() && ReadControls(form).FontName == face;
        shown = windows.GifForm.GifImage1->ShownPixels();
    }
    QDir::setCurrent(cwdBefore);
    const bool clean = temp.Entries().isEmpty() &&
                       QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty() &&
                       QDir(pictures.path()).entryList(QDir::Files) == QStringList{pictureName};
    if (!quiet || !clean) qWarning() << "quiet" << quiet << "clean" << clean;
    return quiet && clean ? shown : QImage();
}

// Counts the turns of the GUI thread's event loop while it lives.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++beats_; });
        timer_.start();
    }
    int Beats() const { return beats_; }

private:
    QTimer timer_;
    int beats_ = 0;
};

}  // namespace

Q_DECLARE_METATYPE(std::function<void(TMainform&)>)

class PreviewJobTest : public QObject {
    Q_OBJECT

private slots:
    void LongJobRunsBesideTheWindowAndStops_data() {
        QTest::addColumn<std::function<void(TMainform&)>>("stop");
        QTest::newRow("Cancel button") << std::function<void(TMainform&)>(
            [](TMainform& form) { QTest::mouseClick(form.BTN_Cancel, Qt::LeftButton); });
        QTest::newRow("Escape") << std::function<void(TMainform&)>(
            [](TMainform& form) { QTest::keyClick(form.Text, Qt::Key_Escape); });
    }

    void LongJobRunsBesideTheWindowAndStops() {
        QFETCH(std::function<void(TMainform&)>, stop);
        ConfigHome home;
        TempHome temp;
        ModalAnswerer answerer;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        AskForALongJob(form);

        QSignalSpy ended(&form, &TMainform::PreviewEnded);
        QElapsedTimer sinceClick;
        sinceClick.start();
        QTest::mouseClick(form.BTN_Preview, Qt::LeftButton);
        QVERIFY(form.PreviewRunning());
        QVERIFY(!form.BTN_Preview->isEnabled());  // one job at a time
        // The window keeps answering (a frozen one would stand still for the job's whole length);
        // the gauge and the way out appear once the job has run a moment, and the gauge follows it.
        const Heartbeat heartbeat;
        QTRY_VERIFY_WITH_TIMEOUT(form.ProgBar1->isVisible(), test::HangMs);
        qInfo("gauge shown %lld ms after the click", static_cast<long long>(sinceClick.elapsed()));
        // Not before its delay: a load can only make it later. Qt's coarse timers may fire up to
        // 5 % early.
        QVERIFY(sinceClick.elapsed() >= TMainform::GaugeDelayMs * 95 / 100);
        QVERIFY(form.BTN_Cancel->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(form.ProgBar1->PercentDone() > 0, test::HangMs);
        QVERIFY(form.PreviewRunning());
        qInfo("the event loop turned %d times while the job ran", heartbeat.Beats());
        QVERIFY(heartbeat.Beats() > 0);
        // The method list stays usable while the job runs on the request it started with.
        form.ComboBox1->setEditText("Monochrome");
        QCOMPARE(form.ComboBox1->currentText(), QString("Monochrome"));

        QElapsedTimer stopping;
        stopping.start();
        stop(form);
        QVERIFY(ended.count() > 0 || ended.wait(test::HangMs));
        qInfo("stopped %lld ms after the request", static_cast<long long>(stopping.elapsed()));

        QVERIFY(!form.PreviewRunning());
        QVERIFY(!form.ProgBar1->isVisible());
        QVERIFY(!form.BTN_Cancel->isVisible());
        QVERIFY(form.BTN_Preview->isEnabled());
        // The next job gets the list's choice.
        QCOMPARE(int(PreviewJobRequest(ReadControls(form), "", {}).ReductionMethod), 4);
        QVERIFY(!windows.GifForm.isVisible());
        QCOMPARE(windows.GifForm.GifImage1->Picture(), nullptr);
        QCOMPARE(answerer.Messages.size(), 0);  // a cancel is no error
        QCOMPARE(temp.Files(), QStringList{});
    }

    void ClosingDuringAJobStopsItAndStoresTheSettings() {
        ConfigHome home;
        TempHome temp;
        {
            ProgramWindows windows;
            TMainform& form = windows.Mainform;
            form.show();
            AskForALongJob(form);
            QTest::mouseClick(form.BTN_Preview, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(form.ProgBar1->PercentDone() > 0, test::HangMs);
            QElapsedTimer closing;
            closing.start();
            form.close();
            qInfo("closed %lld ms after the request", static_cast<long long>(closing.elapsed()));
            QVERIFY(!form.PreviewRunning());
        }
        QCOMPARE(test::StoredKey(home.Path() + "/quillon/settings.json", "Software\\Holmvane\\Quillon\\Settings")
                     .value("SV_BBord")
                     .toString(),
                 QString("400"));
        QCOMPARE(temp.Entries(), QStringList{});
    }

    void WarningsShowUnderThePictureUntilTheNextPreview_data() {
        QTest::addColumn<bool>("missingPicture");
        QTest::addColumn<bool>("missingCharacters");
        QTest::addColumn<QStringList>("starts");  // how each warning begins, in order
        QTest::newRow("background picture not found") << true << false << QStringList{engmsg::PictureNotFound};
        QTest::newRow("characters no face has") << false << true << QStringList{engmsg::MissingCharacters};
        QTest::newRow("both") << true << true
                              << QStringList{engmsg::MissingCharacters, engmsg::PictureNotFound};
    }

    void WarningsShowUnderThePictureUntilTheNextPreview() {
        QFETCH(bool, missingPicture);
        QFETCH(bool, missingCharacters);
        QFETCH(QStringList, starts);
        ConfigHome home;
        TempHome temp;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        TGifForm& preview = windows.GifForm;
        const QString missing = temp.Path() + "/not here.bmp";
        form.CK_BackImage->setChecked(missingPicture);
        form.ED_ImageName->setText(missing);
        form.Text->setPlainText(missingCharacters ? QString("Hello ") + NoFaceHasIt() : QString("Hello"));

        QVERIFY(PressPreviewAndWait(form));
        QVERIFY(preview.isVisible());
        QVERIFY(preview.GifImage1->Picture() != nullptr);
        QVERIFY(preview.WarningText->isVisible());
        const QStringList listed = preview.WarningText->toolTip().split('\n');
        QCOMPARE(listed.size(), starts.size());
        for (int i = 0; i < starts.size(); ++i) QVERIFY2(listed[i].startsWith(starts[i]), qPrintable(listed[i]));
        if (missingPicture) QVERIFY(preview.WarningText->toolTip().contains(missing));
        QVERIFY(preview.WarningText->text().startsWith("Warning: "));
        QCOMPARE(preview.WarningText->text().contains("(and 1 more)"), starts.size() == 2);

        form.CK_BackImage->setChecked(false);
        form.Text->setPlainText("Hello");
        QVERIFY(PressPreviewAndWait(form));
        QVERIFY(preview.GifImage1->Picture() != nullptr);
        QVERIFY(!preview.WarningText->isVisible());
        QCOMPARE(preview.WarningText->toolTip(), QString());
    }

    void FailedPreviewShowsNoOldPicture() {
        ConfigHome home;
        TempHome temp;
        const QString notAPicture = temp.Path() + "/notes.bmp";
        test::WriteFile(notAPicture, "these are not the bytes of a bitmap");
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        TGifForm& preview = windows.GifForm;
        form.Text->setPlainText(QString("Hello ") + NoFaceHasIt());
        QVERIFY(PressPreviewAndWait(form));
        QVERIFY(preview.GifImage1->Picture() != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!preview.SizeText->text().isEmpty(), test::HangMs);  // the window fits itself shortly after
        QVERIFY(preview.WarningText->isVisible());

        form.CK_BackImage->setChecked(true);
        form.ED_ImageName->setText(notAPicture);
        ModalAnswerer answerer;
        QVERIFY(PressPreviewAndWait(form));
        QCOMPARE(answerer.Messages.size(), 1);
        QCOMPARE(answerer.Messages[0].Icon, QMessageBox::Critical);
        QCOMPARE(preview.GifImage1->Picture(), nullptr);
        QCOMPARE(preview.SizeText->text(), QString());
        QVERIFY(!preview.WarningText->isVisible());
        QVERIFY(!preview.BitBtn1->isEnabled());
        QCOMPARE(temp.Files(), QStringList{"notes.bmp"});
    }

    // The private folder's path and the picture's path may hold apostrophes, the face name too:
    // each reaches the job whole, so the picture equals the one plain names give.
    void ApostrophesReachTheJobWhole_data() {
        QTest::addColumn<QString>("tempFolder");
        QTest::addColumn<QString>("pictureName");
        QTest::addColumn<QString>("face");
        QTest::newRow("temporary folder") << "it's" << "back.bmp" << "Liberation Serif";
        QTest::newRow("picture") << "plain" << "Bob's 'back'.bmp" << "Liberation Serif";
        QTest::newRow("face name not installed") << "plain" << "back.bmp" << "O'Neil Sans";
        QTest::newRow("all three") << "it's" << "it's.bmp" << "O'Neil Sans";
    }

    void ApostrophesReachTheJobWhole() {
        QFETCH(QString, tempFolder);
        QFETCH(QString, pictureName);
        QFETCH(QString, face);
        ConfigHome home;
        const QImage shown = PreviewWithNames(tempFolder, pictureName, face);
        const QImage plain = PreviewWithNames("plain", "back.bmp", QString(face).remove('\''));
        QVERIFY(!shown.isNull());
        QVERIFY(!plain.isNull());
        QCOMPARE(shown, plain);
    }
};

QTEST_MAIN(PreviewJobTest)
#include "PreviewJobTest.moc"
