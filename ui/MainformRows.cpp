/*
 * Builds the settings window's widgets at fixed pixel places and gives the stored ones their
 * settings key. BuildControls makes one raised frame per row below the banner and passes it to
 * that row's builder, which fills in the window's widget pointers. Check boxes and the picture
 * name carry their own stored setting, while the other choices have hidden edits beside them to
 * hold theirs. Build order follows the restoring of settings, not the screen, so OrderTabStops
 * links the focus chain separately. It needs the pointers that the builders set and so must run
 * after them.
 */
#include "ui/Mainform.h"

// The settings window's controls at their designed places, row by row.

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <climits>

#include "engine/Version.h"
#include "ui/BuiltInPictures.h"
#include "ui/ColourSwatch.h"
#include "ui/DeferredIcons.h"
#include "ui/JustifyButton.h"
#include "ui/MainSettings.h"
#include "ui/PlacedWidgets.h"
#include "ui/TFontComboBox.h"
#include "ui/TGauge.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/UiMessages.h"

namespace quillon {

namespace {

// Both strings go into every stored control through StoreInSettings, so a change here moves all
// the settings at once.
constexpr const char* SettingsKey = "\\Software\\Holmvane\\Quillon";
constexpr const char* SettingsSubKey = "Settings";

// The rows of the window, top to bottom: (top, height).
constexpr int WindowWidth = 453;
constexpr int BannerHeight = 64;
// Each row starts where the one above ends, so a change of height means moving every row below it:
// 64 + 81 = 145 for the font row, then 215, 285, 410 and 443.
constexpr QRect ColourRow(0, 64, WindowWidth, 81);
constexpr QRect FontRow(0, 145, WindowWidth, 70);
constexpr QRect EffectRow(0, 215, WindowWidth, 70);
constexpr QRect TextRow(0, 285, WindowWidth, 125);
constexpr QRect ButtonRow(0, 410, WindowWidth, 33);
// Below the designed rows, which keep their places.
constexpr QRect AnimationRow(0, 443, WindowWidth, 33);
// The animation row's end, 443 + 33. The window has a fixed size, so a row reaching beyond this is
// cut off.
constexpr int WindowHeight = 476;

// place is in window coordinates, but controls put into the row count from the row's own corner: a
// button at y 21 in the colour row stands at 64 + 21 = 85 in the window.
QWidget* MakeRow(QWidget* parent, const QRect& place) {
    auto* row = new QFrame(parent);
    row->setGeometry(place);
    row->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return row;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& place) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    return button;
}

// A new spin box holds 0, and setRange moves that into the range: with 1 to 100 it starts at 1,
// with -1 to 65535 it stays at 0.
QSpinBox* MakeSpin(QWidget* parent, const QRect& place, int minimum, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setGeometry(place);
    spin->setRange(minimum, maximum);
    return spin;
}

// A template because check boxes and edits are different classes; all it needs is an object name
// and an Options member with these two fields. Each name must be unique, as the two keys are the
// same for all.
template <typename Control>
void StoreInSettings(Control* control, const QString& name) {
    control->setObjectName(name);
    control->Options.RegKey = SettingsKey;
    control->Options.RegSubKey = SettingsSubKey;
}

TSaveCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text, QPoint place) {
    auto* check = new TSaveCheckBox(parent);
    StoreInSettings(check, name);
    check->setText(text);
    check->move(place);
    // Sized after the text is set, so that a longer translation is not cut off.
    check->adjustSize();
    return check;
}

// Makes an edit that only carries a stored value and belongs to the row. The explicit hide
// matters: without it the edit would appear together with its row.
TSaveEdit* MakeStore(QWidget* parent, const QString& name) {
    auto* edit = new TSaveEdit(parent);
    StoreInSettings(edit, name);
    edit->hide();
    return edit;
}

}  // namespace

void TMainform::BuildControls() {
    setFixedSize(WindowWidth, WindowHeight);
    // Created in the order in which their settings are restored.
    BuildBanner();
    // Effect, font and colour rows are built in the reverse of their order on screen. The
    // rectangles alone decide where a row stands, so this order can follow the settings freely.
    BuildEffectRow(MakeRow(this, EffectRow));
    BuildFontRow(MakeRow(this, FontRow));
    BuildColourRow(MakeRow(this, ColourRow));
    BuildTextRow(MakeRow(this, TextRow));
    BuildButtonRow(MakeRow(this, ButtonRow));
    BuildAnimationRow(MakeRow(this, AnimationRow));
}

void TMainform::BuildBanner() {
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, WindowWidth, BannerHeight);
    // Stretches the picture to the label's 453 by 64 pixels, whatever size it has itself.
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(BannerPicture()));
    Image1->setToolTip(tr("Visit the Ravensholt website"));
    Image1->setAccessibleName(tr("Ravensholt website"));
    Image1->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so the window watches its events instead.
    Image1->installEventFilter(this);
}

void TMainform::BuildColourRow(QWidget* row) {
    PlaceLabel(row, tr("Choose colours :"), QPoint(6, 3));
    Button2 = MakeButton(row, tr("&Foreground :"), QRect(9, 21, 75, 25));
    Button3 = MakeButton(row, tr("&Background :"), QRect(9, 48, 75, 25));
    ForePanel = new ColourSwatch(row);
    ForePanel->setGeometry(93, 22, 43, 22);
    ForePanel->setAccessibleName(tr("Foreground colour"));
    BackPanel = new ColourSwatch(row);
    BackPanel->setGeometry(93, 49, 43, 22);
    BackPanel->setAccessibleName(tr("Background colour"));
    CK_Transparent = MakeCheck(row, "CK_Transparent", tr("Transparent bac&kground"), QPoint(153, 9));
    CK_BackImage = MakeCheck(row, "CK_BackImage", tr("Use back&ground image"), QPoint(153, 30));
    // Visible and stored under its own name, so it needs no hidden edit, unlike the font and the
    // two colours below.
    ED_ImageName = new TSaveEdit(row);
    StoreInSettings(ED_ImageName, "ED_ImageName");
    ED_ImageName->setGeometry(162, 54, 181, 21);
    ED_ImageName->setAccessibleName(tr("Background image file"));
    BTN_Browse = MakeButton(row, tr("B&rowse..."), QRect(351, 48, 82, 25));
    SetIconAfterFirstPaint(BTN_Browse, QStyle::SP_DirOpenIcon);
    SV_Font = MakeStore(row, "SV_Font");
    SV_ColF = MakeStore(row, "SV_ColF");
    SV_ColB = MakeStore(row, "SV_ColB");
}

void TMainform::BuildFontRow(QWidget* row) {
    FontBox = new TFontComboBox(row);
    FontBox->setGeometry(6, 6, 145, 22);
    FontBox->setAccessibleName(tr("Font"));
    // The full int range: the box itself turns no size away.
    SP_Size = MakeSpin(row, QRect(159, 6, 46, 22), INT_MIN, INT_MAX);
    PlaceLabel(row, tr("&Size"), QPoint(210, 9))->setBuddy(SP_Size);
    const QString borderHint = tr("Amount of space around text");
    SP_Border = MakeSpin(row, QRect(159, 33, 46, 22), 1, 100);
    SP_Border->setToolTip(borderHint);
    QLabel* borderLabel = PlaceLabel(row, tr("Border &Width"), QPoint(210, 36));
    borderLabel->setToolTip(borderHint);
    borderLabel->setBuddy(SP_Border);
    CK_Bold = MakeCheck(row, "CK_Bold", tr("B&old"), QPoint(6, 30));
    CK_Italic = MakeCheck(row, "CK_Italic", tr("&Italic"), QPoint(54, 30));
    CK_Underline = MakeCheck(row, "CK_Underline", tr("&Underline"), QPoint(6, 48));
    ProgBar1 = new TGauge(row);
    ProgBar1->setGeometry(372, 3, 55, 55);
    ProgBar1->setAccessibleName(tr("Progress"));
    // Hidden explicitly, like the Cancel button below, so that showing the window leaves both out
    // of sight; ShowGauge shows and hides the two together.
    ProgBar1->hide();
    BTN_Cancel = MakeButton(row, tr("Cancel"), QRect(292, 18, 75, 25));
    BTN_Cancel->setToolTip(tr("Stop the preview (Esc)"));
    BTN_Cancel->hide();
    SV_Size = MakeStore(row, "SV_Size");
    SV_Border = MakeStore(row, "SV_Border");
    SV_BBord = MakeStore(row, "SV_BBord");
}

void TMainform::BuildEffectRow(QWidget* row) {
    CK_Buttonize = MakeCheck(row, "CK_Buttonize", tr("Bu&ttonize"), QPoint(6, 3));
    CK_Pressed = MakeCheck(row, "CK_Pressed", tr("Pressed (in&vert highlights)"), QPoint(12, 21));
    SP_BBord = MakeSpin(row, QRect(12, 42, 43, 22), INT_MIN, INT_MAX);
    ST_BBord = PlaceLabel(row, tr("buttoniz&e border"), QPoint(63, 45));
    ST_BBord->setToolTip(tr("Width of button effect"));
    ST_BBord->setBuddy(SP_BBord);

    QLabel* justificationLabel = PlaceLabel(row, tr("&Justification :"), QPoint(191, 3));
    // On screen the buttons run right, centre, left in steps of 27 pixels, so their numbers read
    // 1, 3, 2.
    SpeedButton1 = PlaceJustifyButton(row, "SpeedButton1", QPoint(194, 27), Qt::AlignRight, tr("Right"),
                                      tr("Justify text to the right"));
    SpeedButton3 = PlaceJustifyButton(row, "SpeedButton3", QPoint(221, 27), Qt::AlignHCenter, tr("Centre"),
                                      tr("Center text"));
    SpeedButton2 = PlaceJustifyButton(row, "SpeedButton2", QPoint(248, 27), Qt::AlignLeft, tr("Left"),
                                      tr("Justify text to the left"));
    justification_ = new QButtonGroup(this);
    // Pressing one button releases the others. FollowChanges listens to the group's buttonClicked,
    // which comes from the user's clicks and not from setting a button in code.
    justification_->setExclusive(true);
    for (QToolButton* button : {SpeedButton1, SpeedButton3, SpeedButton2}) justification_->addButton(button);
    // The group is entered where Tab enters it; the arrow keys move on from there.
    justificationLabel->setBuddy(SpeedButton1);

    QLabel* methodLabel = PlaceLabel(row, tr("Color Reduction &Method :"), QPoint(293, 3));
    ComboBox1 = new QComboBox(row);
    ComboBox1->setGeometry(293, 21, 145, 21);
    methodLabel->setBuddy(ComboBox1);
    ComboBox1->setAccessibleName(tr("Color Reduction Method"));
    ComboBox1->setEditable(true);
    // Text typed into the box stays there without becoming a new entry of the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(ReductionMethodList());
    // Adding entries to an empty box selects the first one; this clears the choice, so that the
    // box starts blank.
    ComboBox1->setCurrentIndex(-1);
    Button4 = MakeButton(row, tr("Help on colour reduction?"), QRect(293, 48, 148, 19));
}

void TMainform::BuildTextRow(QWidget* row) {
    QLabel* textLabel = PlaceLabel(row, tr("Te&xt to convert :"), QPoint(9, 6));
    Text = new QPlainTextEdit(row);
    Text->setGeometry(6, 24, 436, 94);
    textLabel->setBuddy(Text);
    Text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Both bars stay visible, so the room for text does not change as lines are added.
    Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would insert a tab character and the keyboard could not leave the box by it.
    Text->setTabChangesFocus(true);
    SV_Text = MakeStore(row, "SV_Text");
    SV_Text->setMaxLength(INT_MAX);  // a line edit keeps 32767 characters unless told otherwise
    SV_Just = MakeStore(row, "SV_Just");
    SV_Meth = MakeStore(row, "SV_Meth");
    SV_ImageChoice = MakeStore(row, "SV_ImageChoice");
}

void TMainform::BuildButtonRow(QWidget* row) {
    BTN_Preview = MakeButton(row, tr("&Preview"), QRect(7, 4, 75, 25));
    SetIconAfterFirstPaint(BTN_Preview, QStyle::SP_FileDialogContentsView);
    BTN_Preview->setToolTip(tr("Preview GIF image"));
    Button1 = MakeButton(row, tr("Command &Line"), QRect(86, 4, 88, 25));
    // The name is filled in after translation, so a translation can put %1 wherever its sentence
    // needs it.
    Button1->setToolTip(tr("See the command line that is sent to %1").arg(ProgramName));
    BitBtn3 = MakeButton(row, tr("&About..."), QRect(295, 4, 75, 25));
    SetIconAfterFirstPaint(BitBtn3, QStyle::SP_MessageBoxInformation);
    BitBtn2 = MakeButton(row, tr("&Close"), QRect(373, 4, 75, 25));
    SetIconAfterFirstPaint(BitBtn2, QStyle::SP_DialogCloseButton);
}

void TMainform::BuildAnimationRow(QWidget* row) {
    // Each control follows its label, whose width depends on the language.
    const auto placeAfter = [row](const QString& caption, int x, QWidget* control, int width) {
        QLabel* label = PlaceLabel(row, caption, QPoint(x, 9));
        label->setBuddy(control);
        control->setGeometry(label->x() + label->width() + 4, 5, width, 22);
        // Where the next label begins. A label at 9 that is 60 wide puts its control at 9 + 60 + 4
        // = 73; with a width of 80 the next label starts at 73 + 80 + 12 = 165.
        return control->x() + width + 12;
    };
    CB_Animation = new QComboBox(row);
    CB_Animation->setAccessibleName(tr("Animation"));
    CB_Animation->addItems({tr("None"), tr("Blink"), tr("Type"), tr("Scroll")});
    CB_Animation->setToolTip(tr("Animate the text: blink, type it out one character at a time, or scroll it"));
    int x = placeAfter(tr("A&nimation :"), 9, CB_Animation, 80);
    // The empty rectangle is a placeholder until placeAfter sets the real one. The special text
    // stands for the minimum, so -1 shows as "default" while 0 is a real delay; the top value is
    // 655.35 seconds.
    SP_Delay = MakeSpin(row, QRect(), -1, 0xFFFF);
    SP_Delay->setSpecialValueText(tr("default"));
    SP_Delay->setToolTip(tr("Time per frame in hundredths of a second"));
    x = placeAfter(tr("&Delay"), x, SP_Delay, 72);
    SP_Loop = MakeSpin(row, QRect(), 0, 0xFFFF);
    // Shown for the minimum, 0; from 1 up the number itself appears.
    SP_Loop->setSpecialValueText(tr("endless"));
    SP_Loop->setToolTip(tr("How many times the animation plays"));
    placeAfter(tr("Pla&ys"), x, SP_Loop, 72);
    SV_Anim = MakeStore(row, "SV_Anim");
    SV_Dely = MakeStore(row, "SV_Dely");
    SV_Loop = MakeStore(row, "SV_Loop");
}

void TMainform::OrderTabStops() {
    // The rows are built in the order their settings are restored, not the order on screen.
    // Row by row, each row's columns left to right, each column top to bottom.
    const QList<QWidget*> order{Button2,      Button3,      CK_Transparent, CK_BackImage, ED_ImageName,
                                BTN_Browse,   FontBox,      CK_Bold,        CK_Underline, CK_Italic,
                                SP_Size,      SP_Border,    BTN_Cancel,     CK_Buttonize, CK_Pressed,
                                SP_BBord,     SpeedButton1, SpeedButton3,   SpeedButton2, ComboBox1,
                                Button4,      Text,         BTN_Preview,    Button1,      BitBtn3,
                                BitBtn2,      CB_Animation, SP_Delay,       SP_Loop};
    // Each call puts the second widget right after the first, so the pairs must be linked from
    // front to back. A new control has to be added to the list to get its proper turn.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // The user can type at once, although the first tab stop is the foreground button.
    Text->setFocus();
}

}  // namespace quillon
