// The settings window: first-start defaults, the command line it shows, the interlocks of its
// check boxes, the colour refusal, and its settings across two runs of the program.

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "engine/JobState.h"
#include "reduce/IndexedBitmap.h"
#include "support/ConfigHome.h"
#include "support/Files.h"
#include "support/ModalAnswerer.h"
#include "support/Settled.h"
#include "ui/ColourSwatch.h"
#include "ui/ErrorBox.h"
#include "ui/MainSettingsControls.h"
#include "ui/ProgramWindows.h"
#include "ui/SettingsStore.h"
#include "ui/TGauge.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/UiMessages.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::ModalAnswerer;

namespace {

// Builds the program's windows, works them by simulated clicks or by setting the controls, and
// checks what the controls, the command line window and the settings store hold afterwards. Each
// test makes its ConfigHome before anything else, since the windows read the stored settings while
// they are built. Closing the main window writes the settings, so a restart is played by ending
// one ProgramWindows and building another under the same ConfigHome. Where a modal window is
// expected, a ModalAnswerer is set up beforehand; it answers the window and collects message boxes
// in Messages.
const QString SettingsKey = "Software\\Holmvane\\Quillon\\Settings";

// Settings a test puts into the window, as a user would.
struct Choice {
    // The defaults equal the window's first start, so Choice{} describes an untouched window. The
    // rows below fill the fields by position; moving a field would give them another meaning
    // without a compile error where the types still fit.
    ColourValue Fore = 0x008000;
    ColourValue Back = 0;
    bool Transparent = true;
    bool Bold = false, Italic = false, Underline = false;
    int Size = 10, Border = 10, Bevel = 10;
    bool Buttonize = false, Pressed = false;
};

}  // namespace

// The macro has to stand at global scope, which is why the unnamed namespace closes before it and
// opens again after it.
Q_DECLARE_METATYPE(Choice)

namespace {

void Apply(TMainform& form, const Choice& choice) {
    form.ForePanel->SetColour(choice.Fore);
    form.BackPanel->SetColour(choice.Back);
    // Buttonize and Transparent exclude each other, so the order counts: Transparent is set later
    // and would win if a choice asked for both. The choices with a button therefore give
    // Transparent as false.
    form.CK_Buttonize->setChecked(choice.Buttonize);
    form.CK_Pressed->setChecked(choice.Pressed);
    form.CK_Transparent->setChecked(choice.Transparent);
    form.CK_Bold->setChecked(choice.Bold);
    form.CK_Italic->setChecked(choice.Italic);
    form.CK_Underline->setChecked(choice.Underline);
    // A spin box silently limits setValue to its range, so a number outside it would show up as a
    // different command or value, not as an error here.
    form.SP_Size->setValue(choice.Size);
    form.SP_Border->setValue(choice.Border);
    form.SP_BBord->setValue(choice.Bevel);
}

// The command the command line window shows after "Command Line" is pressed.
QString PressCommandLine(ProgramWindows& windows) {
    QString shown;
    // Has to exist before the click, because the command is read while the modal window is open
    // and the result is returned straight after the click.
    ModalAnswerer answerer([&](QWidget* modal) {
        // QCOMPARE returns without a value when it fails. That fits this void lambda but not the
        // function around it, which returns a QString.
        QCOMPARE(modal, &windows.CommandLineBox);
        shown = windows.CommandLineBox.Command();
        modal->close();
    });
    QTest::mouseClick(windows.Mainform.Button1, Qt::LeftButton);
    return shown;
}

// More than a line edit holds by default, in several lines, one of them empty.
QString LongText() { return "Erste Zeile\n\n" + QString(40000, 'x') + "\nletzte"; }

// Picks colour in the colour chooser that the click opens; returns the message boxes shown.
QList<test::SeenMessage> ChooseColour(QPushButton* button, ColourValue colour) {
    ModalAnswerer answerer([colour](QWidget* modal) {
        // The cast gives null for a window of another kind, and the check below turns that into a
        // test failure instead of a crash.
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->setCurrentColor(ToQColor(colour));
        dialog->accept();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Any refusal box opened after the chooser was accepted has been collected by the same
    // answerer, so an empty list means the colour was taken.
    return answerer.Messages;
}

}  // namespace

class MainformTest : public QObject {
    Q_OBJECT

private slots:
    void FirstStartHasTheDesignedDefaults() {
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        QCOMPARE(form.windowTitle(), QString("Quillon v4.5"));
        QCOMPARE(ApplicationTitle(), QString("Quillon v4.5"));
        QCOMPARE(ReadControls(form).FontName, QString("Times New Roman"));
        QCOMPARE(form.ForePanel->Colour(), ColourValue{0x008000});
        QCOMPARE(form.BackPanel->Colour(), ColourValue{0});
        QCOMPARE(form.SP_Size->value(), 10);
        QCOMPARE(form.SP_Border->value(), 10);
        QCOMPARE(form.SP_BBord->value(), 10);
        QVERIFY(form.CK_Transparent->isChecked());
        // The casts bring the boxes to one pointer type, which the braced list needs for its
        // element type to be deduced.
        for (QCheckBox* box : {static_cast<QCheckBox*>(form.CK_BackImage), static_cast<QCheckBox*>(form.CK_Bold),
                               static_cast<QCheckBox*>(form.CK_Italic), static_cast<QCheckBox*>(form.CK_Underline),
                               static_cast<QCheckBox*>(form.CK_Buttonize), static_cast<QCheckBox*>(form.CK_Pressed)})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        QVERIFY(form.SpeedButton2->isChecked());
        QCOMPARE(int(ReadControls(form).Justification), 2);
        // The empty output name and empty text don't matter here, since only the method's code is
        // read from the request.
        QCOMPARE(int(PreviewJobRequest(ReadControls(form), "", {}).ReductionMethod), int(reduction::Quantize));
        QCOMPARE(form.ComboBox1->currentText(), QString("Quantize"));
        QVERIFY(!form.ProgBar1->isVisible());
        QCOMPARE(form.size(), QSize(453, 476));
    }

    void CommandLineWindowShowsTheSettings_data() {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QString>("command");
        QTest::newRow("first start") << Choice{} << "quillon text='Hi' outp='hi.gif' colr='$008000' size='10' tran='true'";
        // Red is 0x0000FF in the value's byte order: the code must put red first.
        QTest::newRow("every style, a pressed button")
            << Choice{0x0000FF, 0xE0C0A0, false, true, true, true, 24, 3, 6, true, true}
            << "quillon text='Hi' outp='hi.gif' colr='$FF0000' back='$A0C0E0' size='24' bold='true' ital='true' "
               "undr='true' bord='3' butn='true' prsd='true' bbrd='6'";
        // The bevel differs from 10 and is written although Buttonize is off; butn itself is left
        // out because false is its default.
        QTest::newRow("negative bevel, border at its limit")
            << Choice{0xFFFFFF, 0x000001, false, false, false, false, 8, 100, -4, false, false}
            << "quillon text='Hi' outp='hi.gif' colr='$FFFFFF' back='$010000' size='8' bord='100' bbrd='-4'";
    }

    void CommandLineWindowShowsTheSettings() {
        QFETCH(Choice, choice);
        QFETCH(QString, command);
        ConfigHome home;
        ProgramWindows windows;
        Apply(windows.Mainform, choice);
        windows.Mainform.Text->setPlainText("Hi");
        QCOMPARE(PressCommandLine(windows), command);
        // A second opening shows the same command, not two.
        QCOMPARE(PressCommandLine(windows), command);
    }

    void ChecksInterlock_data() {
        // Each entry is the object name of a check box, and each click toggles it: the same name
        // twice means on and then off.
        QTest::addColumn<QStringList>("clicks");
        // Expected states: transparent, back image, name box and Browse enabled, the three
        // bevel controls enabled.
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("backImage");
        QTest::addColumn<bool>("imageEnabled");
        QTest::addColumn<bool>("bevelEnabled");
        QTest::newRow("nothing") << QStringList{} << true << false << false << false;
        QTest::newRow("back image") << QStringList{"CK_BackImage"} << false << true << true << false;
        QTest::newRow("back image off again keeps the name box")
            << QStringList{"CK_BackImage", "CK_BackImage"} << false << false << true << false;
        QTest::newRow("transparent after back image")
            << QStringList{"CK_BackImage", "CK_Transparent"} << true << false << false << false;
        QTest::newRow("buttonize") << QStringList{"CK_Buttonize"} << false << false << false << true;
        QTest::newRow("buttonize off does not bring transparency back")
            << QStringList{"CK_Buttonize", "CK_Buttonize"} << false << false << false << false;
        QTest::newRow("transparent after buttonize ends the button")
            << QStringList{"CK_Buttonize", "CK_Transparent"} << true << false << false << false;
    }

    void ChecksInterlock() {
        QFETCH(QStringList, clicks);
        QFETCH(bool, transparent);
        QFETCH(bool, backImage);
        QFETCH(bool, imageEnabled);
        QFETCH(bool, bevelEnabled);
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        // Shown first so that the layout gives the boxes their real sizes, from which the click
        // position is worked out.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const QString& name : clicks) {
            auto* box = form.findChild<QCheckBox*>(name);
            QVERIFY(box != nullptr);
            // A check box reacts only on its mark and label. The default click in the middle of
            // the widget can miss both when the box is wider than its label, so this one lands
            // near the left edge at half height.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
        QCOMPARE(form.CK_Transparent->isChecked(), transparent);
        QCOMPARE(form.CK_BackImage->isChecked(), backImage);
        QCOMPARE(form.ED_ImageName->isEnabled(), imageEnabled);
        QCOMPARE(form.BTN_Browse->isEnabled(), imageEnabled);
        // One column serves for the box and its dependants, because in every row the bevel
        // controls are usable exactly when Buttonize is checked.
        QCOMPARE(form.CK_Buttonize->isChecked(), bevelEnabled);
        QCOMPARE(form.CK_Pressed->isEnabled(), bevelEnabled);
        QCOMPARE(form.SP_BBord->isEnabled(), bevelEnabled);
        QCOMPARE(form.ST_BBord->isEnabled(), bevelEnabled);
    }

    void RestoredButtonizeEnablesItsDependants() {
        ConfigHome home;
        SettingsStore store;
        // Written before the windows exist, and alone: nothing is stored for Transparent, whose
        // default is checked. The checks below thus show that restoring a value runs the interlock
        // just as a click does.
        store.WriteNumber(SettingsKey, "CK_Buttonize", 1);
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        QVERIFY(form.CK_Buttonize->isChecked());
        QVERIFY(form.CK_Pressed->isEnabled());
        QVERIFY(form.SP_BBord->isEnabled());
        QVERIFY(form.ST_BBord->isEnabled());
        QVERIFY(!form.CK_Transparent->isChecked());
    }

    void JustificationAndMethodFollowTheControls_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("methodCode");
        QTest::newRow("Windows20") << "Windows20" << 1;
        QTest::newRow("Netscape") << "Netscape" << 6;
        QTest::newRow("QuantizeWindows") << "QuantizeWindows" << 8;
        QTest::newRow("a typed name that is no method") << "Octree" << 7;
    }

    void JustificationAndMethodFollowTheControls() {
        QFETCH(QString, method);
        QFETCH(int, methodCode);
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        // Puts the list on its first entry, so that the code must come from the typed text. With
        // "Netscape" typed the list's index stays 0, yet 6 is expected.
        form.ComboBox1->setCurrentIndex(0);
        form.ComboBox1->setEditText(method);
        QCOMPARE(int(PreviewJobRequest(ReadControls(form), "", {}).ReductionMethod), methodCode);

        // The third button is pressed twice with another between, so each press changes the choice
        // and one press returns to an earlier one.
        const std::pair<QToolButton*, int> presses[] = {
            {form.SpeedButton1, 0}, {form.SpeedButton3, 1}, {form.SpeedButton2, 2}, {form.SpeedButton3, 1}};
        for (const auto& [button, code] : presses) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(int(ReadControls(form).Justification), code);
            QVERIFY(button->isChecked());
        }
        // Each bool counts as 0 or 1, so a sum of 1 proves that the last press released the other
        // two buttons.
        QCOMPARE(int(form.SpeedButton1->isChecked()) + int(form.SpeedButton2->isChecked()) +
                     int(form.SpeedButton3->isChecked()),
                 1);
    }

    void SameColourIsRefused_data() {
        QTest::addColumn<bool>("foreground");
        QTest::addColumn<ColourValue>("chosen");
        QTest::addColumn<bool>("refused");
        // The swatches start green on black.
        QTest::newRow("foreground = background") << true << ColourValue{0} << true;
        QTest::newRow("foreground, another colour") << true << ColourValue{0x0000FF} << false;
        QTest::newRow("background = foreground") << false << ColourValue{0x008000} << true;
        // Differs from the foreground by one step of red only, which shows that nothing short of
        // an exact match is refused.
        QTest::newRow("background one step off") << false << ColourValue{0x008001} << false;
    }

    void SameColourIsRefused() {
        QFETCH(bool, foreground);
        QFETCH(ColourValue, chosen);
        QFETCH(bool, refused);
        ConfigHome home;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        ColourSwatch* target = foreground ? form.ForePanel : form.BackPanel;
        // Kept from before the dialog, because a refused colour must leave the swatch as it was.
        const ColourValue before = target->Colour();

        const auto messages = ChooseColour(foreground ? form.Button2 : form.Button3, chosen);
        QCOMPARE(target->Colour(), refused ? before : chosen);
        QCOMPARE(messages.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(messages[0].Title, QString(uimsg::ProgramCaption));
            QCOMPARE(messages[0].Text, QString(uimsg::SameColour));
            QCOMPARE(messages[0].Icon, QMessageBox::Warning);
        }
    }

    void SettingsSurviveARestart() {
        ConfigHome home;
        // The numbers all differ from the defaults, so a setting that was lost can't pass by
        // falling back to its default. Italic stays off between two styles that are on, which
        // would reveal mixed-up keys.
        const Choice choice{0x123456, 0xABCDEF, false, true, false, true, 31, 7, 4, true, true};
        {
            ProgramWindows first;
            Apply(first.Mainform, choice);
            // Comes after Apply has switched Transparent off. Transparency would exclude both the
            // image and the button, while those two can be on together.
            first.Mainform.CK_BackImage->setChecked(true);
            first.Mainform.ED_ImageName->setText("/pictures/with blanks/bg.bmp");
            first.Mainform.SV_Font->setText("Liberation Mono");
            first.Mainform.Text->setPlainText(LongText());
            QTest::mouseClick(first.Mainform.SpeedButton1, Qt::LeftButton);
            // Chosen by position here and checked by name after the restart: entry 7 is
            // QuantizeWindows.
            first.Mainform.ComboBox1->setCurrentIndex(7);
            // Closing stores the settings; the end of the block then destroys these windows before
            // the second set is built.
            first.Mainform.close();
        }
        ProgramWindows second;
        TMainform& form = second.Mainform;
        QCOMPARE(form.ForePanel->Colour(), choice.Fore);
        QCOMPARE(form.BackPanel->Colour(), choice.Back);
        QCOMPARE(form.SP_Size->value(), choice.Size);
        QCOMPARE(form.SP_Border->value(), choice.Border);
        QCOMPARE(form.SP_BBord->value(), choice.Bevel);
        QVERIFY(form.CK_Bold->isChecked());
        QVERIFY(!form.CK_Italic->isChecked());
        QVERIFY(form.CK_Underline->isChecked());
        QVERIFY(form.CK_Buttonize->isChecked());
        QVERIFY(form.CK_Pressed->isChecked());
        QVERIFY(form.CK_BackImage->isChecked());
        QVERIFY(!form.CK_Transparent->isChecked());
        QVERIFY(form.ED_ImageName->isEnabled());
        QCOMPARE(form.ED_ImageName->text(), QString("/pictures/with blanks/bg.bmp"));
        QCOMPARE(form.Text->toPlainText(), LongText());
        QVERIFY(form.SpeedButton1->isChecked() && !form.SpeedButton2->isChecked());
        QCOMPARE(form.ComboBox1->currentText(), QString("QuantizeWindows"));
        // Colours are stored as signed decimal numbers of the 0x00BBGGRR value.
        const SettingsStore store;
        // Red is EF, the low byte, and the whole value is stored as the decimal text 11259375.
        QCOMPARE(store.ReadText(SettingsKey, "SV_ColB"), std::optional<QString>(QString::number(0xABCDEF)));
        QCOMPARE(store.ReadNumber(SettingsKey, "CK_Bold"), std::optional<std::int32_t>(1));
        // An unchecked box is stored as 0 and not left out; a missing key would give an empty
        // optional and fail here.
        QCOMPARE(store.ReadNumber(SettingsKey, "CK_Italic"), std::optional<std::int32_t>(0));
    }

    // The name box keeps its state across a restart, whatever the check box shows.
    void PictureNameBoxStateSurvivesARestart_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("first start") << QStringList{} << false;
        // In this row and the next the image box ends up unchecked, yet the name box differs. Its
        // state therefore can't be worked out from the check box and has to be stored by itself.
        QTest::newRow("picture on, then off") << QStringList{"CK_BackImage", "CK_BackImage"} << true;
        QTest::newRow("picture on, then transparent") << QStringList{"CK_BackImage", "CK_Transparent"} << false;
    }

    void PictureNameBoxStateSurvivesARestart() {
        QFETCH(QStringList, clicks);
        QFETCH(bool, enabled);
        ConfigHome home;
        {
            ProgramWindows first;
            first.Mainform.show();
            for (const QString& name : clicks) QTest::mouseClick(first.Mainform.findChild<QCheckBox*>(name), Qt::LeftButton);
            // Checked before closing as well, so that a failure after the restart points at
            // storing or restoring and not at the clicks.
            QCOMPARE(first.Mainform.ED_ImageName->isEnabled(), enabled);
            first.Mainform.close();
        }
        ProgramWindows second;
        QCOMPARE(second.Mainform.ED_ImageName->isEnabled(), enabled);
        QCOMPARE(second.Mainform.BTN_Browse->isEnabled(), enabled);
    }

    void StoredValueOfTheWrongTypeIsReportedAndTheRestRestored() {
        ConfigHome home;
        {
            SettingsStore store;
            store.WriteNumber(SettingsKey, "SV_Size", 24);  // a number where text belongs
            store.WriteText(SettingsKey, "CK_Bold", "1");   // text where a number belongs
            store.WriteNumber(SettingsKey, "CK_Italic", 1);
            store.WriteText(SettingsKey, "SV_Border", "33");
        }
        // Needed before the windows are built, because the report is posted during the start and
        // appears once events are handled.
        ModalAnswerer answerer;
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        // One box for the whole start, naming the file and every setting it could not read.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.Messages.size(), 1, test::HangMs);
        QVERIFY(test::HandlePostedEvents());  // a second box would have been posted with the first
        QCOMPARE(answerer.Messages.size(), 1);
        QCOMPARE(answerer.Messages[0].Text,
                 QString(uimsg::SettingsNotRead).arg(QDir::toNativeSeparators(SettingsStore::UserStorePath()),
                                                     "CK_Bold, SV_Size"));
        QCOMPARE(answerer.Messages[0].Title, QString(uimsg::ProgramCaption));
        QCOMPARE(answerer.Messages[0].Icon, QMessageBox::Warning);
        // The two values of the wrong type leave their controls at the defaults, while the valid
        // ones beside them, Italic and the border of 33, are still restored.
        QVERIFY(!form.CK_Bold->isChecked());
        QCOMPARE(form.SP_Size->value(), 10);
        QVERIFY(form.CK_Italic->isChecked());
        QCOMPARE(form.SP_Border->value(), 33);
    }

    void DamagedStoreIsReportedOnceAndKeptUntilTheNextSave() {
        ConfigHome home;
        const QString path = SettingsStore::UserStorePath();
        // Opening a file for writing doesn't create its folders, so they are made first.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The object breaks off after a comma, so it isn't valid JSON. A backslash is doubled once
        // for JSON and again for C++, hence four here for each one in the key.
        const QByteArray damaged = "{ \"Software\\\\Holmvane\\\\Quillon\\\\Settings\": { \"CK_Bold\": 1, ";
        {
            // The block closes the file, and so writes it out, before the windows read it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        ModalAnswerer answerer;
        {
            ProgramWindows first;
            QTRY_COMPARE_WITH_TIMEOUT(answerer.Messages.size(), 1, test::HangMs);
            QCOMPARE(answerer.Messages[0].Text, uimsg::FormatMessage(uimsg::DamagedStoreCopied, path));
            // The damaged text still shows CK_Bold as 1, but nothing is taken from it: Bold stays
            // off and Transparent keeps its default.
            QVERIFY(!first.Mainform.CK_Bold->isChecked());
            QVERIFY(first.Mainform.CK_Transparent->isChecked());
            ProgramWindows second;  // the same file in the same process is reported once
            QVERIFY(test::HandlePostedEvents());  // where its report would have been posted
            QCOMPARE(answerer.Messages.size(), 1);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Starting twice must not have changed a byte; the file is replaced only by the save
            // that the close below brings about.
            QCOMPARE(file.readAll(), damaged);
            first.Mainform.CK_Italic->setChecked(true);
            first.Mainform.close();
        }
        // Read through a new store, so the value comes from the file that the close has written.
        QCOMPARE(SettingsStore().ReadNumber(SettingsKey, "CK_Italic"), std::optional<std::int32_t>(1));
        QCOMPARE(test::ReadFile(path + ".damaged"), damaged);  // what the save replaced stays recoverable
    }

    // The settings' parts fail to store: one box at Close names the file and every setting.
    void ClosingReportsEverySettingNotStoredInOneBox() {
        ConfigHome home;
        const QString path = SettingsStore::UserStorePath();
        // A folder can't be opened as a file even by root, so reading and writing both fail
        // whatever rights the test runs with.
        QVERIFY(QDir().mkpath(path));  // a folder where the file belongs
        ModalAnswerer answerer;
        {
            ProgramWindows windows;
            QTRY_COMPARE_WITH_TIMEOUT(answerer.Messages.size(), 1, test::HangMs);  // the start's report of the unreadable store
            // Drops the report from the start, so that the count below covers the closing alone.
            answerer.Messages.clear();
            windows.Mainform.close();
        }
        // Compared without waiting: the box has to be shown and answered before close() returns.
        QCOMPARE(answerer.Messages.size(), 1);
        const QString text = answerer.Messages[0].Text;
        // Formatting with no names and cutting the last character leaves the part of the message
        // before the names, so their order isn't fixed here.
        QVERIFY2(text.startsWith(QString(uimsg::SettingsNotStored).arg(QDir::toNativeSeparators(path), "")
                                     .chopped(1)),
                 qPrintable(text));
        // Each name is looked for by itself, so a failure tells which setting is missing from the
        // report.
        for (const char* name : {"CK_Buttonize", "CK_Pressed", "CK_Bold", "CK_Italic", "CK_Underline", "SV_Size",
                                 "SV_Border", "SV_BBord", "CK_Transparent", "CK_BackImage", "SV_Font", "SV_ColF",
                                 "SV_ColB", "ED_ImageName"})
            QVERIFY2(text.contains(name), name);
    }
};

// Makes a main with an application object, which the widgets, simulated clicks and posted events
// here need.
QTEST_MAIN(MainformTest)
#include "MainformTest.moc"
