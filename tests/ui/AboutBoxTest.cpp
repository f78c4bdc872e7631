// The about window's links: where they lead, the mail subject, and what a user sees when the
// desktop has no handler for them.

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrlQuery>

#include "support/ModalAnswerer.h"
#include "ui/AboutBox.h"
#include "ui/ClickableLabel.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

using namespace quillon;
using quillon::test::ModalAnswerer;

// Stands in for the desktop's browser and mail program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void open(const QUrl& url) { Opened.append(url); }
};

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void ShowsTheVersion() {
        TAboutBox box;
        QCOMPARE(box.VersionLabel->text(), QString("Version 4.5"));
        QCOMPARE(box.windowTitle(), QString("About"));
    }

    void LinksOpenTheirAddresses_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("web site") << "StaticText4" << QUrl(MakerWebSite);
        QTest::newRow("mailing list") << "StaticText7" << QUrl(MailingListPage);
        QTest::newRow("e-mail") << "StaticText3"
                                << QUrl(QString("mailto:%1?subject=Quillon%204.5").arg(AuthorEmail));
    }

    void LinksOpenTheirAddresses() {
        QFETCH(QString, link);
        QFETCH(QUrl, opened);
        UrlRecorder recorder;
        for (const char* scheme : {"https", "mailto"}) QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        TAboutBox box;
        ModalAnswerer answerer;
        ClickableLabel* label = box.findChild<ClickableLabel*>(link);
        QVERIFY(label != nullptr);
        QTest::mouseClick(label, Qt::LeftButton);
        for (const char* scheme : {"https", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(recorder.Opened, QList<QUrl>{opened});
        QCOMPARE(QUrlQuery(recorder.Opened.value(0)).queryItemValue("subject", QUrl::FullyDecoded),
                 link == "StaticText3" ? QString("Quillon 4.5") : QString());
        QCOMPARE(answerer.Messages.size(), 0);
    }

    void MissingHandlersAreReported_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");
        QTest::newRow("web site") << "StaticText4" << uimsg::CantConnect;
        QTest::newRow("e-mail") << "StaticText3" << uimsg::CantSendMail;
    }

    void MissingHandlersAreReported() {
        QFETCH(QString, link);
        QFETCH(QString, message);
        // The offscreen platform has no desktop services: nothing can open an address.
        TAboutBox box;
        box.show();
        ModalAnswerer answerer;
        QTest::mouseClick(box.findChild<ClickableLabel*>(link), Qt::LeftButton);
        QCOMPARE(answerer.Messages.size(), 1);
        QCOMPARE(answerer.Messages[0].Title, QString(uimsg::ProgramCaption));
        QCOMPARE(answerer.Messages[0].Text, message);
        QCOMPARE(answerer.Messages[0].Icon, QMessageBox::Critical);
        QVERIFY(box.isVisible());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
