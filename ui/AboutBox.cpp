/*
 * Builds a fixed-size about window from widgets at absolute places and turns clicks on its links
 * and buttons into browser, mail and upgrade actions. The constructor creates the widgets first,
 * then the upgrade check that is given some of them, connects the signals and finally calls
 * FormCreate, which needs those widgets to exist. Both web links go through OpenWebPage, and so
 * does the upgrade check by way of a callback. Web and mail actions share GoToWeb1, whose address
 * is set just before use.
 */
#include "ui/AboutBox.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "engine/Version.h"
#include "platform/shell/ProgramFile.h"
#include "ui/BuiltInPictures.h"
#include "ui/ClickableLabel.h"
#include "ui/DeferredIcons.h"
#include "ui/DesignFonts.h"
#include "ui/ScreenPlacement.h"
#include "ui/PlacedWidgets.h"
#include "ui/ErrorBox.h"
#include "ui/TBrowseForFolderDlg.h"
#include "ui/TSaveEdit.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

namespace quillon {

namespace {

QFrame* MakePanel(QWidget* parent, const QRect& place, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    panel->setGeometry(place);
    panel->setFrameStyle(QFrame::Panel | shadow);
    return panel;
}

ClickableLabel* MakeLink(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
    auto* link = new ClickableLabel(text, parent);
    link->setObjectName(name);
    link->setGeometry(place);
    // The palette's link colour: blue on a light palette, a lighter blue on a dark one.
    link->setStyleSheet("color: palette(link)");
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

// A link's designed place, moved right where the face in use makes the label before it wider
// than designed, so that the two never overlap; it still ends inside the label's panel.
QRect AfterLabel(const QLabel* label, QRect designed) {
    constexpr int Gap = 4;
    // For a label at x 11 whose text is 180 pixels wide, the end is 11 + 180 + 4 = 195. A link
    // designed at 177 to 323 then starts at 195 and still ends at 323, so it gets narrower instead
    // of moving as a whole.
    const int labelEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text()) + Gap;
    const int left = std::max(designed.left(), labelEnd);
    const int right = std::min(designed.right(), label->parentWidget()->width() - Gap);
    // When the label reaches past the right limit, the larger of the two keeps the rectangle one
    // pixel wide instead of giving it a negative width.
    return QRect(QPoint(left, designed.top()), QPoint(std::max(left, right), designed.bottom()));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About"));
    // CustomizeWindowHint drops the default title bar controls, so the window asks for a caption
    // without a close button. The Close button below and QDialog's Escape key end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(DialogFont());
    setFixedSize(372, 353);
    CentreOnScreenWhenFirstShown(this);

    QFrame* panel2 = MakePanel(this, QRect(10, 9, 351, 298), QFrame::Sunken);
    auto* panel1 = new QWidget(panel2);
    // MakePanel has already set size and frame style, so contentsRect is the area inside the
    // frame, and the places below count from the frame's inner edge.
    panel1->setGeometry(panel2->contentsRect());

    auto* programIcon = new QLabel(panel1);
    programIcon->setGeometry(8, 8, 32, 32);
    // Stretches the picture to the label's 32 x 32 pixels, whatever size the icon was drawn at.
    programIcon->setScaledContents(true);
    programIcon->setPixmap(QPixmap::fromImage(ProgramIconPicture()));

    QLabel* productName = PlaceLabel(panel1, "Quillon", QPoint(49, 7));
    productName->setFont(DialogFont(19));
    // Outside a layout a label keeps its size when its font changes, so it is fitted again to the
    // 19 pixel text.
    productName->adjustSize();
    // Stays empty until FormCreate writes the version and fits the label to it.
    VersionLabel = PlaceLabel(panel1, "", QPoint(49, 31));

    auto* description = new QLabel(tr("This program converts input text into a GIF image. Can also make buttons, and "
                                      "be used from the command line."),
                                   panel1);
    description->setGeometry(11, 47, 310, 26);
    description->setWordWrap(true);

    auto* credit = new QLabel(tr("Quillon team, 2026"), panel1);
    credit->setGeometry(114, 31, 130, 17);

    QFrame* panel3 = MakePanel(panel1, QRect(8, 135, 331, 61), QFrame::Raised);
    const QLabel* emailLabel = PlaceLabel(panel3, tr("Email suggestions or comments to :"), QPoint(11, 8));
    // The label's text is also the mail address: StaticText3Click reads it back, so it must stay a
    // plain address and is not passed through tr().
    StaticText3 = MakeLink(panel3, "StaticText3", AuthorEmail, AfterLabel(emailLabel, QRect(177, 9, 147, 17)));
    const QLabel* webLabel = PlaceLabel(panel3, tr("Authors Homepage :"), QPoint(12, 27));
    StaticText4 = MakeLink(panel3, "StaticText4", MakerWebSite, AfterLabel(webLabel, QRect(111, 27, 161, 17)));
    StaticText4->setToolTip(tr("Click here for lots more freeware/shareware\nincluding GIF utils...."));
    auto* moreSoftware = new QLabel(tr("Loads more cool shareware and freeware"), panel3);
    moreSoftware->setGeometry(108, 42, 202, 16);

    auto* mailingList = new QLabel(
        tr("Join the Mailing list for announcements on when upgrades and new products are available."), panel1);
    mailingList->setGeometry(12, 201, 310, 28);
    mailingList->setWordWrap(true);
    // The link's place lies inside mailingList's rectangle. As the later sibling it is stacked
    // above that label and gets the clicks; created earlier, it would lie beneath it.
    StaticText7 = MakeLink(panel1, "StaticText7", tr("More info..."), QRect(144, 214, 57, 17));

    BitBtn1 = new QPushButton(tr("Check for Upgrade..."), panel1);
    BitBtn1->setGeometry(105, 261, 136, 25);

    SaveEdit1 = new TSaveEdit(this);
    SaveEdit1->setObjectName("SaveEdit1");
    SaveEdit1->setGeometry(219, 321, 121, 21);
    SaveEdit1->Options.RegKey = "\\Software\\Holmvane\\Renewdesk";
    SaveEdit1->Options.RegSubKey = "Program Path";
    // Qt shows children together with their parent unless they were hidden explicitly, so this
    // keeps the edit out of sight while the upgrade check works with it.
    SaveEdit1->hide();
    BrowseForFolderDlg = new TBrowseForFolderDlg(this);
    // Being a member, upgrade_ is destroyed before the QDialog base deletes the child widgets, so
    // the pointers handed over here stay valid for its whole life.
    upgrade_ = std::make_unique<UpgradeCheck>(UpgradeCheck::Parts{
        this, SaveEdit1, BrowseForFolderDlg, [this](const QString& address) { OpenWebPage(address); },
        [this] {
            // The updater works on this program's files: end the program, the settings window
            // first, which stores the settings on closing.
            accept();
            // window() climbs to the top-level window, so any widget inside the settings window
            // may be the parent. Without a parent only this box is ended.
            if (parentWidget() != nullptr) parentWidget()->window()->close();
        },
        QFile::decodeName(QByteArray::fromStdString(ExecutableFolder()))});

    OKButton = new QPushButton(tr("&Close"), this);
    SetIconAfterFirstPaint(OKButton, QStyle::SP_DialogCloseButton);
    OKButton->setGeometry(148, 318, 75, 25);
    OKButton->setDefault(true);

    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    connect(StaticText3, &ClickableLabel::clicked, this, &TAboutBox::StaticText3Click);
    connect(StaticText4, &ClickableLabel::clicked, this, &TAboutBox::StaticText4Click);
    connect(StaticText7, &ClickableLabel::clicked, this, &TAboutBox::StaticText7Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);
    // Comes last because it uses SaveEdit1 and VersionLabel, which are null until the lines above
    // have run.
    FormCreate();
}

void TAboutBox::FormCreate() {
    RunHandler(this, [this] { SaveEdit1->Restore(); });
    VersionLabel->setText(tr("Version %1").arg(VersionText));
    VersionLabel->adjustSize();
    // Gives GoToWeb() a page and a mail address to report before any link has been clicked.
    GoToWeb1.Url = MakerWebSite;
    GoToWeb1.EMail = AuthorEmail;
    GoToWeb1.EMailSubject = QString("Quillon %1").arg(VersionText);
}

void TAboutBox::ShowAbout() { exec(); }

void TAboutBox::OpenWebPage(const QString& address) {
    // Stored before the attempt, so the new address replaces the old one even when the page cannot
    // be opened.
    GoToWeb1.Url = address;
    const auto cantConnect = [this] {
        QMessageBox::critical(this, uimsg::ProgramCaption, uimsg::Text(uimsg::CantConnect));
    };
    // The same message box serves as the callback handed to OpenPage and as the answer to a false
    // result.
    if (!GoToWeb1.OpenPage(this, cantConnect)) cantConnect();
}

void TAboutBox::OKButtonClick() { close(); }

void TAboutBox::StaticText3Click() {
    // Sets the address alone; the subject with the version is the one FormCreate stored.
    GoToWeb1.EMail = StaticText3->text();
    const auto cantSendMail = [this] {
        QMessageBox::critical(this, uimsg::ProgramCaption, uimsg::Text(uimsg::CantSendMail));
    };
    if (!GoToWeb1.SendMail(this, cantSendMail)) cantSendMail();
}

void TAboutBox::StaticText4Click() { OpenWebPage(MakerWebSite); }

void TAboutBox::StaticText7Click() { OpenWebPage(MailingListPage); }

void TAboutBox::BitBtn1Click() {
    RunHandler(this, [this] { upgrade_->Run(); });
}

}  // namespace quillon
