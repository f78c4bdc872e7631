// The about window's links: where they lead, the mail subject, and what a user sees when the
// desktop's opener is missing, fails, crashes or never ends; in every case the program goes on
// running and its event loop keeps turning.

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <signal.h>
#include <sys/wait.h>

#include <memory>

#include "support/FakeOpener.h"
#include "support/ModalAnswerer.h"
#include "support/Settled.h"
#include "ui/AboutBox.h"
#include "ui/ClickableLabel.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

using namespace quillon;
using quillon::test::FakeOpener;
using quillon::test::ModalAnswerer;

namespace {

// Signals that would end or close the program if an opener could reach its process group.
volatile sig_atomic_t groupSignals = 0;
void CountGroupSignal(int) { groupSignals = groupSignals + 1; }

enum class Opener { Missing, NotExecutable, Script };

const QString NeverEnds = "exec /bin/sleep 600";

}  // namespace

Q_DECLARE_METATYPE(Opener)

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        struct sigaction action {};
        action.sa_handler = CountGroupSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGHUP, &action, nullptr);
    }

    void ShowsTheVersion() {
        TAboutBox box;
        QCOMPARE(box.VersionLabel->text(), QString("Version 4.5"));
        QCOMPARE(box.windowTitle(), QString("About"));
    }

    void LinksSurviveTheirOpener_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QUrl>("opened");
        QTest::addColumn<QString>("message");  // empty: no box
        const QUrl web(MakerWebSite);
        const QUrl mail(QString("mailto:%1?subject=Quillon%204.5").arg(AuthorEmail));
        const QString connect = uimsg::CantConnect;
        const QString sendMail = uimsg::CantSendMail;
        QTest::newRow("web site, opened") << "StaticText4" << Opener::Script << "exit 0" << web << "";
        QTest::newRow("mailing list, opened")
            << "StaticText7" << Opener::Script << "exit 0" << QUrl(MailingListPage) << "";
        QTest::newRow("e-mail, opened") << "StaticText3" << Opener::Script << "exit 0" << mail << "";
        QTest::newRow("web site, opener fails") << "StaticText4" << Opener::Script << "exit 4" << web << connect;
        QTest::newRow("e-mail, opener fails") << "StaticText3" << Opener::Script << "exit 3" << mail << sendMail;
        QTest::newRow("web site, opener killed")
            << "StaticText4" << Opener::Script << "kill -KILL $$" << web << connect;
        QTest::newRow("web site, opener crashes")
            << "StaticText4" << Opener::Script << "kill -SEGV $$" << web << connect;
        // A launcher that cleans up after itself by signalling its whole process group.
        QTest::newRow("web site, opener signals its group")
            << "StaticText4" << Opener::Script << "trap '' TERM HUP; kill -TERM 0; kill -HUP 0; exit 0" << web << "";
        QTest::newRow("web site, opener never ends") << "StaticText4" << Opener::Script << NeverEnds << web << "";
        QTest::newRow("web site, no opener") << "StaticText4" << Opener::Missing << "" << QUrl() << connect;
        QTest::newRow("e-mail, no opener") << "StaticText3" << Opener::Missing << "" << QUrl() << sendMail;
        QTest::newRow("web site, opener not executable")
            << "StaticText4" << Opener::NotExecutable << "exit 0" << QUrl() << connect;
    }

    void LinksSurviveTheirOpener() {
        QFETCH(QString, link);
        QFETCH(Opener, opener);
        QFETCH(QString, script);
        QFETCH(QUrl, opened);
        QFETCH(QString, message);
        groupSignals = 0;
        FakeOpener fake;
        if (opener != Opener::Missing) fake.Install(script, opener == Opener::Script);
        auto box = std::make_unique<TAboutBox>();
        box->show();
        ModalAnswerer answerer;
        // The event loop's pulse: it must keep beating whatever the opener does.
        int beats = 0;
        QTimer pulse;
        connect(&pulse, &QTimer::timeout, [&] { ++beats; });
        pulse.start(10);

        // A click that waited for the opener would never come back from the one that never ends.
        QTest::mouseClick(box->findChild<ClickableLabel*>(link), Qt::LeftButton);

        const bool started = opener == Opener::Script;
        if (started) QTRY_VERIFY_WITH_TIMEOUT(fake.Pid() > 0 && !fake.Opened().isEmpty(), test::HangMs);
        // The box of a failed opener opens as the opener's end is collected, before this sees it.
        if (started && script != NeverEnds)
            QTRY_VERIFY2_WITH_TIMEOUT(test::Collected(fake.Pid()), "the opener was left defunct", test::HangMs);
        const int beatsBefore = beats;
        QTRY_VERIFY2_WITH_TIMEOUT(beats >= beatsBefore + 5, "the event loop stalled", test::HangMs);

        QCOMPARE(fake.Opened(), opened);
        QCOMPARE(QUrlQuery(fake.Opened()).queryItemValue("subject", QUrl::FullyDecoded),
                 link == "StaticText3" && started ? QString("Quillon 4.5") : QString());
        QCOMPARE(answerer.Messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(answerer.Messages[0].Title, QString(uimsg::ProgramCaption));
            QCOMPARE(answerer.Messages[0].Text, message);
            QCOMPARE(answerer.Messages[0].Icon, QMessageBox::Critical);
        }
        QVERIFY(box->isVisible());
        QCOMPARE(int(groupSignals), 0);

        if (script == NeverEnds) {
            // Once the window is gone its opener may end as it likes: nothing is left to report to.
            const pid_t pid = fake.Pid();
            QVERIFY(!test::Collected(pid));
            box.reset();
            ::kill(pid, SIGKILL);
            QCOMPARE(::waitpid(pid, nullptr, 0), pid);
            // The opener's end is there to be seen now: a watch still listening would take it,
            // and report it, in the next turn of the event loop.
            QVERIFY(test::HandlePostedEvents());
            QCoreApplication::processEvents();
            QCOMPARE(answerer.Messages.size(), 0);
        }
    }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
