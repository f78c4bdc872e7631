// The settings store through the self-saving edit and check box: where the file goes, what it
// holds, round trips between separate sets of controls, wrong types, damaged files and failed
// writes. Stored files are read back with Qt's JSON parser or written by hand.

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "support/ConfigHome.h"
#include "support/Files.h"
#include "ui/SettingsErrors.h"
#include "ui/SettingsStore.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/UiMessages.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::ReadFile;
using quillon::test::StoredKey;
using quillon::test::WriteFile;

namespace {

// Each test makes a ConfigHome first, then drives controls or SettingsStore directly and checks
// the controls, the thrown error or the JSON file. MakeControl ties a control to a key and a value
// name, and Panel groups six such controls. A control's Save passes its value to the store, and a
// second Panel's Restore has to bring it back from the file. The file is an object of keys, each
// holding an object of values: texts are JSON strings, check boxes are the numbers 0 and 1. Damage
// reports outlive a store object, so the test for them drains old ones before it starts.
const QString SettingsKey = QStringLiteral("Software\\Holmvane\\Quillon\\Settings");

// The object name becomes the name of the stored value. RegKey starts with a backslash here, yet
// SettingsKey has none, so the tests that look up SettingsKey also check that the leading one is
// dropped and that key and subkey are joined by a single backslash. The control has no parent, so
// the returned pointer is its sole owner.
template <class Control>
std::unique_ptr<Control> MakeControl(const QString& name) {
    auto control = std::make_unique<Control>();
    control->setObjectName(name);
    control->Options.RegKey = QStringLiteral("\\Software\\Holmvane\\Quillon");
    control->Options.RegSubKey = QStringLiteral("Settings");
    return control;
}

// A few controls in their designed states, configured as a settings window configures them.
struct Panel {
    std::unique_ptr<TSaveEdit> Font = MakeControl<TSaveEdit>(QStringLiteral("SV_Font"));
    std::unique_ptr<TSaveEdit> Size = MakeControl<TSaveEdit>(QStringLiteral("SV_Size"));
    std::unique_ptr<TSaveEdit> Image = MakeControl<TSaveEdit>(QStringLiteral("ED_ImageName"));
    std::unique_ptr<TSaveCheckBox> Bold = MakeControl<TSaveCheckBox>(QStringLiteral("CK_Bold"));
    std::unique_ptr<TSaveCheckBox> Transparent = MakeControl<TSaveCheckBox>(QStringLiteral("CK_Transparent"));
    std::unique_ptr<TSaveCheckBox> Pressed = MakeControl<TSaveCheckBox>(QStringLiteral("CK_Pressed"));

    // These states differ from a bare control's, so a restore that finds nothing stored and still
    // overwrites something shows up. Bold and Image keep their defaults, and Pressed is disabled
    // to prove that restoring does not depend on being enabled.
    Panel() {
        Font->setText(QStringLiteral("Arial"));
        Size->setText(QStringLiteral("12"));
        Transparent->setChecked(true);
        Pressed->setEnabled(false);
    }
    // The lists hold borrowed raw pointers because an initializer list cannot take over a
    // unique_ptr; the panel stays the owner. An error thrown by one control leaves the loop, and
    // the controls after it are not restored.
    void RestoreAll() {
        for (TSaveEdit* edit : {Font.get(), Size.get(), Image.get()}) edit->Restore();
        for (TSaveCheckBox* box : {Bold.get(), Transparent.get(), Pressed.get()}) box->Restore();
    }
    // Saves all six controls whether or not they changed, which is why tests expect exactly six
    // stored or pending values afterwards.
    void SaveAll() {
        for (TSaveEdit* edit : {Font.get(), Size.get(), Image.get()}) edit->Save();
        for (TSaveCheckBox* box : {Bold.get(), Transparent.get(), Pressed.get()}) box->Save();
    }
};

// Lowers the largest file this process may write for the object's lifetime.
class FileSizeLimit {
public:
    // The limit applies to the whole process, including any log file the test run writes, so an
    // object of this class should live only around the write that has to fail.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &previous_);
        // Starting from a copy keeps the hard limit as it was. Only the soft limit is lowered, and
        // an unprivileged process may raise that again, which the destructor depends on.
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
    // A copy's destructor would lift the limit while the original is still meant to hold it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

// Puts the file where the first row of the path test expects it: the configuration folder, then
// quillon/settings.json.
QString StorePath(const ConfigHome& home) { return home.Path() + QStringLiteral("/quillon/settings.json"); }

// Turns a thrown RegistryError into its text so that a test can compare it. Where nothing is
// thrown, the placeholder text makes the comparison fail with a readable message. Other exception
// types pass through and fail the test.
template <class Call>
QString ErrorOf(Call call) {
    try {
        call();
    } catch (const RegistryError& error) {
        return QString::fromStdString(error.what());
    }
    return QStringLiteral("(no error)");
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data
// supplies the rows for the slot it is named after. There is no shared setup, so each test has to
// create its own ConfigHome before it touches a store or a control.
class SettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    // An empty expectedBelowHome marks the row whose result is a fixed absolute path. The other
    // rows give the part that follows the temporary HOME.
    void StoreFileFollowsTheConfigHome_data() {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("expectedBelowHome");
        QTest::newRow("XDG_CONFIG_HOME set") << QByteArray("/elsewhere/cfg") << QString();
        QTest::newRow("XDG_CONFIG_HOME unset") << QByteArray() << QStringLiteral("/.config/quillon/settings.json");
        QTest::newRow("relative XDG_CONFIG_HOME is ignored") << QByteArray("rel/cfg")
                                                             << QStringLiteral("/.config/quillon/settings.json");
    }

    void StoreFileFollowsTheConfigHome() {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, expectedBelowHome);
        ConfigHome restoreAfterwards;
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        // A row without a value needs the variable removed, as setting it to an empty string would
        // be a different case.
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
        const QString path = SettingsStore::UserStorePath();
        // HOME goes back before the first comparison, because a failing QCOMPARE returns at once
        // and later tests would then run with a HOME that has been deleted.
        qputenv("HOME", oldHome);
        if (expectedBelowHome.isEmpty())
            QCOMPARE(path, QStringLiteral("/elsewhere/cfg/quillon/settings.json"));
        else
            QCOMPARE(path, home.path() + expectedBelowHome);
    }

    void SettingsSurviveIntoAnotherSetOfControls() {
        ConfigHome home;
        {
            // The inner scope destroys the first panel before the second exists, so the values can
            // only travel through the file.
            Panel first;
            first.RestoreAll();  // first start: nothing stored, designed states stay
            QCOMPARE(first.Font->text(), QStringLiteral("Arial"));
            QVERIFY(first.Transparent->isChecked());
            first.Font->setText(QStringLiteral("Liberation Serif"));
            first.Size->setText(QString());
            first.Image->setText(QStringLiteral("  /tmp/a b.bmp  "));
            first.Bold->setChecked(true);
            first.Transparent->setChecked(false);
            first.Pressed->setChecked(true);
            first.SaveAll();
        }
        // The second panel starts from the designed states again, so each check below needs a real
        // restore: Size, for example, has to go from 12 to empty.
        Panel second;
        second.RestoreAll();
        QCOMPARE(second.Font->text(), QStringLiteral("Liberation Serif"));
        QCOMPARE(second.Size->text(), QString());  // an empty stored text empties the edit
        QCOMPARE(second.Image->text(), QStringLiteral("  /tmp/a b.bmp  "));  // not trimmed
        QVERIFY(second.Bold->isChecked());
        QVERIFY(!second.Transparent->isChecked());  // stored 0 beats the designed check
        QVERIFY(second.Pressed->isChecked());       // a disabled box is restored too
    }

    void TextsAndNumbersAreStoredAsDifferentTypes() {
        ConfigHome home;
        Panel panel;
        // A text that looks like a number must still be stored as the string "1"; a number there
        // would be refused when the edit restores it.
        panel.Size->setText(QStringLiteral("1"));
        panel.Bold->setCheckState(Qt::PartiallyChecked);  // the third state is not stored
        panel.SaveAll();
        const QJsonObject key = StoredKey(StorePath(home), SettingsKey);
        QCOMPARE(key.value(QStringLiteral("SV_Size")), QJsonValue(QStringLiteral("1")));
        QCOMPARE(key.value(QStringLiteral("SV_Font")), QJsonValue(QStringLiteral("Arial")));
        QCOMPARE(key.value(QStringLiteral("CK_Transparent")), QJsonValue(1));
        // Partially checked is written as 0, the same as unchecked, so the third state comes back
        // as unchecked.
        QCOMPARE(key.value(QStringLiteral("CK_Bold")), QJsonValue(0));
        // One value for each control: an unchecked box is written as 0 and an untouched edit is
        // written too, rather than being left out.
        QCOMPARE(key.size(), 6);
    }

    void HandWrittenNumbersRestore_data() {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("checked");
        QTest::newRow("0") << QByteArray("0") << false;
        // Any number other than 0 counts as checked, not just the 1 that Save writes.
        QTest::newRow("16") << QByteArray("16") << true;
        QTest::newRow("-1") << QByteArray("-1") << true;
        // This is the upper end of what is accepted: 4294967296, one more, is an error in the rows
        // for wrong types.
        QTest::newRow("largest unsigned 32-bit") << QByteArray("4294967295") << true;
    }

    void HandWrittenNumbersRestore() {
        QFETCH(QByteArray, number);
        QFETCH(bool, checked);
        ConfigHome home;
        // The number is pasted in without quotes so that the parser sees a JSON number; the row
        // for 16 gives {"CK_Transparent": 16} inside the key.
        WriteFile(StorePath(home), R"({"Software\\Holmvane\\Quillon\\Settings": {"CK_Transparent": )" + number + "}}");
        Panel panel;
        // Starting from the opposite state means the restore has to change the box. For 16 the box
        // starts unchecked and must end checked.
        panel.Transparent->setChecked(!checked);
        panel.Transparent->Restore();
        QCOMPARE(panel.Transparent->isChecked(), checked);
    }

    // Two errors are told apart. A JSON value of another type, such as a string or true for a
    // check box, gives InvalidDataType; a number that is not whole or does not fit into 32 bits
    // gives FailedToGetData. Each row's text is the only value inside the settings key.
    void ValueOfTheWrongTypeIsAnError_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message");
        QTest::newRow("number into an edit") << QByteArray(R"("SV_Font": 12)") << "SV_Font" << QString(uimsg::InvalidDataType);
        QTest::newRow("text into a check box") << QByteArray(R"("CK_Bold": "1")") << "CK_Bold" << QString(uimsg::InvalidDataType);
        QTest::newRow("true into a check box") << QByteArray(R"("CK_Bold": true)") << "CK_Bold" << QString(uimsg::InvalidDataType);
        QTest::newRow("list into an edit") << QByteArray(R"("SV_Font": ["a"])") << "SV_Font" << QString(uimsg::InvalidDataType);
        QTest::newRow("fraction into a check box") << QByteArray(R"("CK_Bold": 0.5)") << "CK_Bold" << QString(uimsg::FailedToGetData);
        QTest::newRow("above 32 bits") << QByteArray(R"("CK_Bold": 4294967296)") << "CK_Bold" << QString(uimsg::FailedToGetData);
        QTest::newRow("below 32 bits") << QByteArray(R"("CK_Bold": -2147483649)") << "CK_Bold" << QString(uimsg::FailedToGetData);
    }

    void ValueOfTheWrongTypeIsAnError() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, control);
        QFETCH(QString, message);
        ConfigHome home;
        WriteFile(StorePath(home), R"({"Software\\Holmvane\\Quillon\\Settings": {)" + stored + "}}");
        Panel panel;
        const QString error = ErrorOf([&] {
            if (control == QStringLiteral("SV_Font"))
                panel.Font->Restore();
            else
                panel.Bold->Restore();
        });
        // The message constant is a format, and the control's name is what gets filled in, so the
        // user can tell which setting is bad.
        QCOMPARE(error, uimsg::FormatMessage(message.toUtf8().constData(), control));
        // Both controls are checked in every row: one has just failed, the other was never
        // restored, and either way the designed state must still be there.
        QCOMPARE(panel.Font->text(), QStringLiteral("Arial"));  // the failing control keeps its state
        QVERIFY(!panel.Bold->isChecked());
        // This runs outside ErrorOf, so an exception here fails the test. The file holds no
        // SV_Size, which is not an error even beside a bad value.
        panel.Size->Restore();  // other values of the same key still read
    }

    // The rows cover text that is not JSON, a file of no bytes, valid JSON whose top level is a
    // list, and a readable file whose settings key holds a number where an object belongs. All of
    // them count as damage to the whole file, not as an error of one control.
    void DamagedFileIsReportedOnceAndKeptUntilTheNextSave_data() {
        QTest::addColumn<QByteArray>("content");
        // An ordinary literal: moc loses its place in a raw string with unbalanced braces.
        QTest::newRow("cut off") << QByteArray("{\"Software\\\\Holmvane\\\\Quillon\\\\Settings\": {\"SV_Font\": \"Ar");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("key holding a value") << QByteArray(R"({"Software\\Holmvane\\Quillon\\Settings": 5})");
        // The length is given because the text starts with a zero byte, which would otherwise end
        // it at once: three single bytes and the seven letters of "garbage" make 10.
        QTest::newRow("binary") << QByteArray("\x00\xff\x13garbage", 10);
    }

    void DamagedFileIsReportedOnceAndKeptUntilTheNextSave() {
        QFETCH(QByteArray, content);
        ConfigHome home;
        WriteFile(StorePath(home), content);
        SettingsStore::TakeDamageReport();  // forget reports of earlier rows

        Panel panel;
        // Six controls read the damaged file here and none of them throws; they keep their
        // designed states and a single report is left behind.
        panel.RestoreAll();
        QCOMPARE(panel.Font->text(), QStringLiteral("Arial"));
        QVERIFY(panel.Transparent->isChecked());
        // Taking the report also clears it, so the later call returns a value only if the damage
        // was reported a second time.
        const std::optional<QString> report = SettingsStore::TakeDamageReport();
        QVERIFY(report.has_value());
        QCOMPARE(*report, uimsg::FormatMessage(uimsg::DamagedStoreCopied, StorePath(home)));
        const QString copy = StorePath(home) + QStringLiteral(".damaged");
        QCOMPARE(ReadFile(copy), content);
        Panel again;
        again.RestoreAll();
        QVERIFY(!SettingsStore::TakeDamageReport().has_value());
        // Reading alone never repairs or replaces the file; it still holds the damaged bytes after
        // two full restores.
        QCOMPARE(ReadFile(StorePath(home)), content);

        // Damaged again before the save: the copy is the newest damaged file, and only one.
        const QByteArray newer = content + QByteArray("\x01 and more damage");
        WriteFile(StorePath(home), newer);
        panel.Font->setText(QStringLiteral("Liberation Mono"));
        panel.SaveAll();
        // The save went through although the old content could not be read, and the result is a
        // valid file again.
        QCOMPARE(StoredKey(StorePath(home), SettingsKey).value(QStringLiteral("SV_Font")),
                 QJsonValue(QStringLiteral("Liberation Mono")));
        QCOMPARE(ReadFile(copy), newer);
        // The pattern would also match numbered or otherwise extended names, so a second copy
        // beside the first would make the list differ.
        QCOMPARE(QDir(home.Path() + QStringLiteral("/quillon")).entryList(QStringList{QStringLiteral("*.damaged*")}),
                 QStringList{QStringLiteral("settings.json.damaged")});
    }

    // Many controls in one batch: one reading of the file before them, one write after them.
    void BatchReadsOnceAndWritesOnce() {
        ConfigHome home;
        WriteFile(StorePath(home), R"({"Software\\Holmvane\\Quillon\\Settings": {"SV_Font": "Arial", "CK_Bold": 1}})");
        Panel panel;
        {
            // The controls are not handed the batch; they find it through
            // SettingsBatch::Current(), so the same Panel code works with and without one. The
            // scope matters because the batch has to be gone for the last check.
            SettingsBatch batch;
            // What others write now is not seen by the batch's controls...
            SettingsStore().WriteText(SettingsKey, QStringLiteral("SV_Font"), QStringLiteral("Changed"));
            // A store used directly writes to the file at once, even while a batch is open, and so
            // plays the part of another running program. This value lies under a key the batch
            // never touches.
            SettingsStore().WriteText(QStringLiteral("Other\\Key"), QStringLiteral("Kept"), QStringLiteral("yes"));
            panel.RestoreAll();
            // The file says "Changed" by now, but the batch answers from what it read when it was
            // opened.
            QCOMPARE(panel.Font->text(), QStringLiteral("Arial"));
            QVERIFY(panel.Bold->isChecked());

            // Taken after the two outside writes, so a difference below could only come from the
            // panel's saves.
            const QByteArray before = ReadFile(StorePath(home));
            panel.Size->setText(QStringLiteral("48"));
            panel.SaveAll();
            QCOMPARE(ReadFile(StorePath(home)), before);  // ...and nothing is written before Commit
            QCOMPARE(batch.PendingNames().size(), 6);
            // Commit has to merge the six values into the file as it is now. Writing back the
            // content read at the start would lose Other\Key.
            batch.Commit();
            QVERIFY(batch.PendingNames().isEmpty());
        }
        const QJsonObject key = StoredKey(StorePath(home), SettingsKey);
        QCOMPARE(key.value(QStringLiteral("SV_Size")), QJsonValue(QStringLiteral("48")));
        QCOMPARE(key.value(QStringLiteral("SV_Font")), QJsonValue(QStringLiteral("Arial")));  // the batch's own save
        // The hand-written file has no CK_Transparent, so the designed check survived the restore
        // and was saved as 1.
        QCOMPARE(key.value(QStringLiteral("CK_Transparent")), QJsonValue(1));
        QCOMPARE(StoredKey(StorePath(home), QStringLiteral("Other\\Key")).value(QStringLiteral("Kept")),
                 QJsonValue(QStringLiteral("yes")));  // another copy's value stays
        QCOMPARE(SettingsBatch::Current(), nullptr);
    }

    void FailedBatchNamesEveryValue() {
        ConfigHome home;
        QVERIFY(QDir().mkpath(StorePath(home)));  // a folder where the file belongs: no write succeeds
        Panel panel;
        SettingsBatch batch;
        // With a batch open, saving only queues the values, so nothing is thrown until Commit.
        panel.SaveAll();
        const QString error = ErrorOf([&] { batch.Commit(); });
        for (const char* name : {"SV_Font", "SV_Size", "ED_ImageName", "CK_Bold", "CK_Transparent", "CK_Pressed"})
            QVERIFY2(error.contains(QStringLiteral("'%1'").arg(name)), qPrintable(error));
        QVERIFY(error.startsWith(QStringLiteral("Failed to set data for '")));
        // A failed Commit keeps its values pending, so a caller can try again without asking the
        // controls a second time.
        QCOMPARE(batch.PendingNames().size(), 6);
    }

    void WritesKeepValuesWrittenMeanwhile() {
        ConfigHome home;
        SettingsStore first;  // read before the other write
        SettingsStore().WriteText(SettingsKey, QStringLiteral("SV_Font"), QStringLiteral("Other"));
        // This store was created before SV_Font was in the file. The write must start from the
        // file's present content, or it would erase the value "Other".
        first.WriteNumber(SettingsKey, QStringLiteral("CK_Bold"), 1);
        const QJsonObject key = StoredKey(StorePath(home), SettingsKey);
        QCOMPARE(key.value(QStringLiteral("SV_Font")), QJsonValue(QStringLiteral("Other")));
        QCOMPARE(key.value(QStringLiteral("CK_Bold")), QJsonValue(1));
    }

    void FullDiskNamesTheValueAndKeepsThePreviousFile() {
        ConfigHome home;
        Panel panel;
        panel.SaveAll();
        const QByteArray before = ReadFile(StorePath(home));
        // 4000 characters alone take at least 4000 bytes, far more than the 100 the limit allows
        // on top of the small file saved above.
        panel.Font->setText(QString(4000, QLatin1Char('x')));
        // Declared outside the scope so that the comparisons, and any output they cause, come
        // after the limit is lifted.
        QString error;
        {
            // A file size limit below the new file's size fails its writes as a full disk would.
            FileSizeLimit limit(before.size() + 100);
            error = ErrorOf([&] { panel.Font->Save(); });
        }
        QCOMPARE(error, uimsg::FormatMessage(uimsg::FailedToSetData, QStringLiteral("SV_Font")));
        // The failed write must leave the earlier file byte for byte as it was, neither cut short
        // nor emptied.
        QCOMPARE(ReadFile(StorePath(home)), before);
        QCOMPARE(QDir(home.Path() + QStringLiteral("/quillon")).entryList(QDir::Files),
                 QStringList{QStringLiteral("settings.json")});  // no temporary file left behind
    }

    void EmptySubKeyBecomesTheControlName() {
        ConfigHome home;
        auto font = MakeControl<TSaveEdit>(QStringLiteral("SV_Font"));
        font->Options.RegSubKey.clear();
        font->setText(QStringLiteral("Arial"));
        font->Save();
        // Save puts the name into the control's own options instead of using it for one call, so
        // the key also ends in SV_Font and holds a value of that name.
        QCOMPARE(font->Options.RegSubKey, QStringLiteral("SV_Font"));
        QCOMPARE(StoredKey(StorePath(home), QStringLiteral("Software\\Holmvane\\Quillon\\SV_Font"))
                     .value(QStringLiteral("SV_Font")),
                 QJsonValue(QStringLiteral("Arial")));
    }

    void HandlersRunFirstAndCanRedirectTheCall() {
        ConfigHome home;
        auto bold = MakeControl<TSaveCheckBox>(QStringLiteral("CK_Bold"));
        // The handler runs directly inside Save, before the key is put together, so the subkey it
        // sets already applies to this call.
        connect(bold.get(), &TSaveCheckBox::OnSave, this, [](TSaveCheckBox* sender) {
            sender->Options.RegSubKey = QStringLiteral("Saved");
        });
        connect(bold.get(), &TSaveCheckBox::OnRestore, this, [](TSaveCheckBox* sender) {
            sender->Options.RegSubKey = QStringLiteral("Other");
        });
        bold->setChecked(true);
        bold->Save();
        QCOMPARE(StoredKey(StorePath(home), QStringLiteral("Software\\Holmvane\\Quillon\\Saved"))
                     .value(QStringLiteral("CK_Bold")),
                 QJsonValue(1));
        // The file now holds only the key Other, with 0. If Restore still looked under Saved it
        // would find nothing and the box would stay checked.
        WriteFile(StorePath(home), R"({"Software\\Holmvane\\Quillon\\Other": {"CK_Bold": 0}})");
        bold->Restore();
        QVERIFY(!bold->isChecked());
    }

    void RestoringAStateChangeClicks_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<bool>>("clicks");
        QTest::newRow("unchecked to checked") << false << 1 << QList<bool>{true};
        QTest::newRow("checked to unchecked") << true << 0 << QList<bool>{false};
        // 7 means checked, and the box is checked already, so the restore must not click.
        QTest::newRow("no change") << true << 7 << QList<bool>{};
    }

    void RestoringAStateChangeClicks() {
        QFETCH(bool, before);
        QFETCH(int, stored);
        QFETCH(QList<bool>, clicks);
        ConfigHome home;
        SettingsStore().WriteNumber(SettingsKey, QStringLiteral("CK_Buttonize"), stored);
        auto box = MakeControl<TSaveCheckBox>(QStringLiteral("CK_Buttonize"));
        box->setChecked(before);
        // The spy is attached after the starting state is set, so it records only what Restore
        // causes.
        QSignalSpy spy(box.get(), &QAbstractButton::clicked);
        box->Restore();
        QList<bool> seen;
        // The signal's single argument is the new checked state, which lets the list show both how
        // many clicks came and which way each went.
        for (const QList<QVariant>& call : spy) seen.append(call.at(0).toBool());
        QCOMPARE(seen, clicks);
    }
};

// Supplies a main function with a QApplication, which widgets need before they can be created. The
// .moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SettingsStoreTest)
#include "SettingsStoreTest.moc"
