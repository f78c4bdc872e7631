// The settings window's Alt shortcuts: every letter underlined in the window leads to one control
// only, in each language the window has, and every main control has one; Alt with a letter from
// the designed captions reaches its control.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>

#include "support/ConfigHome.h"
#include "ui/ProgramWindows.h"
#include "ui/TSaveCheckBox.h"
#include "ui/Translations.h"

using namespace quillon;
using quillon::test::ConfigHome;

namespace {

// The letter a caption underlines, as the toolkit reads it; 0 where it has none.
int MnemonicOf(const QString& caption) { return QKeySequence::mnemonic(caption)[0].key(); }

// Every control the window's captions lead to, by letter: a button's own caption, a label's
// buddy. Letters shared by two captions are listed in `clashes`.
QMap<int, QWidget*> ShortcutsOf(TMainform& form, QStringList& clashes) {
    QMap<int, QWidget*> shortcuts;
    const auto add = [&](const QString& caption, QWidget* target) {
        const int key = MnemonicOf(caption);
        if (key == 0) return;
        if (shortcuts.contains(key))
            clashes << QString("%1 (%2 and %3)").arg(QKeySequence(key).toString(), shortcuts[key]->objectName(), caption);
        shortcuts.insert(key, target);
    };
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (button->window() == &form) add(button->text(), button);
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->buddy() != nullptr) add(label->text(), label->buddy());
    return shortcuts;
}

}  // namespace

class ShortcutTest : public QObject {
    Q_OBJECT

private slots:
    void EveryLetterIsUniqueAndEveryMainControlHasOne_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_GB";
        QTest::newRow("German") << "de_DE";
    }

    void EveryLetterIsUniqueAndEveryMainControlHasOne() {
        QFETCH(QString, locale);
        ConfigHome home;
        const Translations translations{QLocale(locale)};
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        QStringList clashes;
        const QMap<int, QWidget*> shortcuts = ShortcutsOf(form, clashes);
        QVERIFY2(clashes.isEmpty(), qPrintable("one letter for two controls: " + clashes.join(", ")));

        QList<QWidget*> mainControls;
        mainControls << form.Button2 << form.Button3 << form.CK_Transparent << form.CK_BackImage << form.BTN_Browse
                     << form.SP_Size << form.SP_Border << form.CK_Bold << form.CK_Italic << form.CK_Underline
                     << form.CK_Buttonize << form.CK_Pressed << form.SP_BBord << form.SpeedButton1 << form.ComboBox1
                     << form.Text << form.BTN_Preview << form.Button1 << form.BitBtn3 << form.BitBtn2
                     << form.CB_Animation << form.SP_Delay << form.SP_Loop;
        QStringList without;
        for (QWidget* control : mainControls)
            if (!shortcuts.values().contains(control))
                without << QString("%1 \"%2\"").arg(control->metaObject()->className(),
                                                      control->accessibleName() + control->property("text").toString());
        QVERIFY2(without.isEmpty(), qPrintable("no shortcut: " + without.join(", ")));
    }

    // Only controls that open no other window are pressed here: a label's buddy takes the focus,
    // a check box takes it and changes.
    void AltLetterReachesItsControl_data() {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("control");
        QTest::newRow("Size") << 'S' << "SP_Size";
        QTest::newRow("Border Width") << 'W' << "SP_Border";
        QTest::newRow("buttonize border") << 'E' << "SP_BBord";
        QTest::newRow("Justification") << 'J' << "SpeedButton1";
        QTest::newRow("Color Reduction Method") << 'M' << "ComboBox1";
        QTest::newRow("Text to convert") << 'X' << "Text";
        QTest::newRow("Animation") << 'N' << "CB_Animation";
        QTest::newRow("Delay") << 'D' << "SP_Delay";
        QTest::newRow("Plays") << 'Y' << "SP_Loop";
        QTest::newRow("Transparent background") << 'K' << "CK_Transparent";
        QTest::newRow("Use background image") << 'G' << "CK_BackImage";
        QTest::newRow("Bold") << 'O' << "CK_Bold";
        QTest::newRow("Italic") << 'I' << "CK_Italic";
        QTest::newRow("Underline") << 'U' << "CK_Underline";
        QTest::newRow("Buttonize") << 'T' << "CK_Buttonize";
        QTest::newRow("Pressed") << 'V' << "CK_Pressed";
    }

    void AltLetterReachesItsControl() {
        QFETCH(char, letter);
        QFETCH(QString, control);
        ConfigHome home;
        const Translations translations{QLocale("en_GB")};
        ProgramWindows windows;
        TMainform& form = windows.Mainform;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* expected = nullptr;
        for (QWidget* widget : form.findChildren<QWidget*>())
            if (widget->objectName() == control) expected = widget;
        if (expected == nullptr) {
            // Controls without a stored setting have no name of their own: found by their member.
            QMap<QString, QWidget*> members;
            members.insert("SP_Size", form.SP_Size);
            members.insert("SP_Border", form.SP_Border);
            members.insert("SP_BBord", form.SP_BBord);
            members.insert("ComboBox1", form.ComboBox1);
            members.insert("Text", form.Text);
            members.insert("CB_Animation", form.CB_Animation);
            members.insert("SP_Delay", form.SP_Delay);
            members.insert("SP_Loop", form.SP_Loop);
            expected = members.value(control);
        }
        QVERIFY(expected != nullptr);
        // Start from a control that is none of the table's.
        form.BitBtn2->setFocus();
        auto* check = qobject_cast<QCheckBox*>(expected);
        const bool checkedBefore = check != nullptr && check->isChecked();
        if (!expected->isEnabled()) form.CK_Buttonize->click();  // the bevel's width waits for Buttonize
        QVERIFY(expected->isEnabled());
        QTest::keyClick(&form, static_cast<Qt::Key>(letter), Qt::AltModifier);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == expected || (focus != nullptr && focus->focusProxy() == expected) ||
                     (focus != nullptr && expected->focusProxy() == focus),
                 qPrintable(QString("Alt+%1 went to %2").arg(letter).arg(focus ? focus->metaObject()->className() : "nothing")));
        if (check != nullptr) QTRY_COMPARE(check->isChecked(), !checkedBefore);
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ShortcutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShortcutTest.moc"
