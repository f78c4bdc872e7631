// Files dropped on the settings window as a file manager drops them (text/uri-list): a picture
// anywhere becomes the background picture and is previewed, a text file on the text box gives
// its lines as file= reads them, and anything else is refused with a message.

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "support/ConfigHome.h"
#include "support/Files.h"
#include "support/ModalAnswerer.h"
#include "support/PreviewWait.h"
#include "support/Settled.h"
#include "ui/GifPictureView.h"
#include "ui/ProgramWindows.h"
#include "ui/TFontComboBox.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/UiMessages.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::ModalAnswerer;

namespace {

// Drags the files' addresses onto target and drops them; whether the drop was taken.
bool Drop(QWidget* target, const QList<QUrl>& urls) {
    // Both events go straight to the widget, so no real drag takes place. They share one QMimeData
    // on the stack, which works because sendEvent handles an event before it returns.
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle = target->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, a target that refuses the enter event is never sent the drop. A false
    // result can therefore come from either step.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The text box is a scroll area, and drags over it reach its viewport rather than the
// QPlainTextEdit itself. A name not listed here gives the form, as "window" does, so a misspelt
// row would quietly test the window.
QWidget* Target(TMainform& form, const QString& where) {
    if (where == "text box") return form.Text->viewport();
    if (where == "name box") return form.ED_ImageName;
    if (where == "font box") return form.FontBox;
    if (where == "size") return form.SP_Size;
    return &form;
}

}  // namespace

// The tests make fresh windows after their ConfigHome, send drops through Drop and read the
// outcome from the form's boxes. Where a message is possible or expected, a ModalAnswerer is made
// before the drop, because a modal box would otherwise hold the test inside sendEvent.
class FileDropTest : public QObject {
    Q_OBJECT

private slots:
    // Three formats are spread over four targets rather than tried in every pairing, so a failing
    // row can be due to its place or its format.
    void PictureDroppedAnywhereIsTheBackground_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("format");
        QTest::newRow("the window, a PNG") << "window" << "PNG";
        QTest::newRow("the text box, a BMP") << "text box" << "BMP";
        QTest::newRow("the name box, a JPEG") << "name box" << "JPEG";
        QTest::newRow("the font box, a PNG") << "font box" << "PNG";
    }

    void PictureDroppedAnywhereIsTheBackground() {
        QFETCH(QString, where);
        QFETCH(QString, format);
        ConfigHome home;
        QTemporaryDir folder;
        // A name that says nothing: the content tells a picture.
        const QString file = folder.filePath("dropped picture");
        // The plain red lies well inside the limits checked at the end (red over 150, green under
        // 80), which leaves room for the small shifts of JPEG and of a reduced palette.
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(qRgb(200, 30, 40));
        QVERIFY(picture.save(file, format.toLatin1()));
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("Over a picture");
        // Transparency has to be on at the start, or the later check that it is off would not show
        // that the drop cleared it.
        QVERIFY(form.CK_Transparent->isChecked());

        QVERIFY(Drop(Target(form, where), {QUrl::fromLocalFile(file)}));
        QCOMPARE(form.ED_ImageName->text(), file);
        QVERIFY(form.CK_BackImage->isChecked());
        QVERIFY(!form.CK_Transparent->isChecked());
        QVERIFY(form.ED_ImageName->isEnabled());
        // The text must stay as it was: a text box left to its own handling would insert the
        // dropped address.
        QCOMPARE(form.Text->toPlainText(), QString("Over a picture"));
        // And the preview shows it: the corner pixel is the picture's red, not the black background.
        QTRY_VERIFY_WITH_TIMEOUT(windows.GifForm.isVisible() && test::PreviewsSettled(form), test::HangMs);
        const QImage shown = windows.GifForm.GifImage1->ShownPixels();
        QVERIFY(!shown.isNull());
        // A black background would give red 0 here and fail, so this tells a drawn picture from
        // one that was only named in the settings.
        const QColor corner = shown.pixelColor(0, 0);
        QVERIFY2(corner.red() > 150 && corner.green() < 80, qPrintable(corner.name()));
    }

    // The lines as file= reads them: CR LF, CR and LF end lines, UTF-16 with its mark decodes,
    // a NUL ends the text.
    void TextFileDroppedOnTheTextBoxGivesItsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("three line ends") << QByteArray("one\r\ntwo\rthree\nfour") << "one\ntwo\nthree\nfour";
        QTest::newRow("an empty last line") << QByteArray("one\n\n") << "one\n\n";
        // The length is given because a QByteArray made from a plain literal ends at the first
        // zero byte. Two bytes of mark and four characters of two bytes make 10.
        QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFE" "G\0r\0\xFC\0\xDF\0", 10) << QString::fromUtf8("Grüß");
        // The bytes FC DF are not valid UTF-8, so the expected letters come out only if the reader
        // falls back to the one-byte code page.
        QTest::newRow("Windows-1252") << QByteArray("Gr\xFC\xDF") << QString::fromUtf8("Grüß");
        // Nine bytes are handed over, four on either side of the NUL, so it is the reader that
        // drops "lost" and not the QByteArray.
        QTest::newRow("a NUL ends it") << QByteArray("kept\0lost", 9) << "kept";
    }

    void TextFileDroppedOnTheTextBoxGivesItsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ConfigHome home;
        QTemporaryDir folder;
        const QString file = folder.filePath("lines.txt");
        test::WriteFile(file, bytes);
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("before");
        ModalAnswerer answerer;
        QVERIFY(Drop(form.Text->viewport(), {QUrl::fromLocalFile(file)}));
        QCOMPARE(form.Text->toPlainText(), text);
        QVERIFY(answerer.Messages.isEmpty());
        // The same drop target also takes pictures, so the test makes sure the text file did not
        // become the background as well.
        QVERIFY(!form.CK_BackImage->isChecked());
    }

    void OtherDropsAreRefused_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The explicit length keeps the five zero bytes at the end, which a plain literal would
        // lose.
        const QByteArray zip("PK\x03\x04\x14\0\0\0\0\0", 10);
        QTest::newRow("a text file on the window") << "window" << QByteArray("words\n") << uimsg::DropNotAPicture;
        QTest::newRow("a text file on the size") << "size" << QByteArray("words\n") << uimsg::DropNotAPicture;
        // The wording depends on the target: only the text box takes text too, so only there does
        // the message say the file is neither.
        QTest::newRow("an archive on the text box") << "text box" << zip << uimsg::DropNeitherTextNorPicture;
        QTest::newRow("an archive on the window") << "window" << zip << uimsg::DropNotAPicture;
    }

    void OtherDropsAreRefused() {
        QFETCH(QString, where);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        ConfigHome home;
        QTemporaryDir folder;
        const QString file = folder.filePath("notes.dat");
        test::WriteFile(file, bytes);
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.Text->setPlainText("kept");
        ModalAnswerer answerer;
        // The drop itself is accepted even though the file is refused: the form takes the event,
        // looks at the content and then answers with a message.
        QVERIFY(Drop(Target(form, where), {QUrl::fromLocalFile(file)}));
        QCOMPARE(answerer.Messages.size(), 1);
        // The message names the file without its folder.
        QCOMPARE(answerer.Messages[0].Text, uimsg::Text(message.toLatin1().constData()).arg("notes.dat"));
        QCOMPARE(answerer.Messages[0].Icon, QMessageBox::Warning);
        QCOMPARE(form.Text->toPlainText(), QString("kept"));
        QVERIFY(!form.CK_BackImage->isChecked());
        QCOMPARE(form.ED_ImageName->text(), QString());
    }

    // Two files, or an address that is no local file, are no file drop: the window leaves them be.
    void OnlyOneLocalFileIsTaken() {
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        // Here Drop must give false, unlike for an unsuitable single file, which is taken and
        // answered with a message.
        QVERIFY(!Drop(&form, {QUrl("https://example.org/picture.png")}));
        QVERIFY(!Drop(&form, {QUrl::fromLocalFile("/a.png"), QUrl::fromLocalFile("/b.png")}));
        QVERIFY(!form.CK_BackImage->isChecked());
    }
};

QTEST_MAIN(FileDropTest)
#include "FileDropTest.moc"
