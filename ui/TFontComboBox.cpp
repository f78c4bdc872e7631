#include "ui/TFontComboBox.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QFontInfo>
#include <QHelpEvent>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/text/InstalledFonts.h"
#include "ui/UiMessages.h"

namespace quillon {

namespace {

// Draws the entries of the open list through the combo box, which knows their faces and marks.
class FontItemDelegate : public QAbstractItemDelegate {
public:
    explicit FontItemDelegate(TFontComboBox* box) : QAbstractItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        box_->DrawItem(*painter, index.row(), option.rect,
                       option.palette.color(selected ? QPalette::Highlight : QPalette::Base), false);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), TFontComboBox::ItemHeight};
    }

private:
    TFontComboBox* box_;
};

// A one-pixel pen line from `from` up to, but not including, `to`; horizontal or vertical.
void PenLine(QImage& image, QPoint from, QPoint to, QRgb colour) {
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from; p != to; p += step)
        if (image.rect().contains(p)) image.setPixel(p, colour);
}

// A serif "T" eight pixels wide and nine high with its top-left corner at (x, y).
void DrawLetterT(QImage& image, int x, int y, QRgb colour) {
    PenLine(image, {x, y}, {x + 7, y}, colour);
    PenLine(image, {x + 7, y}, {x + 7, y + 3}, colour);
    PenLine(image, {x, y}, {x, y + 3}, colour);
    PenLine(image, {x + 1, y}, {x + 1, y + 1}, colour);
    PenLine(image, {x + 6, y}, {x + 6, y + 1}, colour);
    PenLine(image, {x + 3, y}, {x + 3, y + 8}, colour);
    PenLine(image, {x + 4, y}, {x + 4, y + 8}, colour);
    PenLine(image, {x + 1, y + 8}, {x + 6, y + 8}, colour);
}

// Case only decides between names that are otherwise equal, so that the order is stable.
bool NameBefore(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

constexpr int TextIndent = 16;  // room for the mark, left by marked and unmarked entries alike
constexpr int MarkOffset = 2;

}  // namespace

TFontComboBox::TFontComboBox(QWidget* parent)
    : QComboBox(parent), mark_(MarkSize, MarkSize, QImage::Format_RGB32) {
    setItemDelegate(new FontItemDelegate(this));
    setMaxVisibleItems(8);
    // Styles that open the list as a menu over the box show every family and ignore the count
    // above; the list view kind scrolls.
    setStyleSheet("QComboBox { combobox-popup: 0; }");
    // Measuring every entry would cost time with many fonts; the owner gives the box its size.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    FillFontList();
}

void TFontComboBox::FillFontList() {
    std::vector<std::pair<QString, bool>> families;  // name, TrueType
    for (const InstalledFontFamily& family : InstalledFontFamilies())
        if (family.Name != "Default") families.emplace_back(QString::fromStdString(family.Name), family.TrueType);
    std::sort(families.begin(), families.end(), [](const auto& a, const auto& b) { return NameBefore(a.first, b.first); });
    clear();
    itemFonts_.clear();
    for (const auto& [name, trueType] : families) addItem(name, trueType);
    setCurrentIndex(count() > 0 ? 0 : -1);
}

void TFontComboBox::SetTTonly(bool value) {
    ttOnly_ = value;
    FillFontList();
    if (value)
        for (int i = count() - 1; i >= 0; --i)
            if (!IsTrueTypeFont(i)) removeItem(i);
    setCurrentIndex(count() > 0 ? 0 : -1);
}

void TFontComboBox::SetUseItemFont(bool value) {
    useItemFont_ = value;
    SetTTonly(ttOnly_);
}

bool TFontComboBox::IsTrueTypeFont(int index) const { return itemData(index).toBool(); }

const QImage& TFontComboBox::PaintTrueTypeGlyph(const QColor& background) {
    mark_.fill(background);
    DrawLetterT(mark_, 0, 0, MarkGrey.rgb());
    DrawLetterT(mark_, 4, 3, qRgb(0, 0, 0));
    return mark_;
}

QFont TFontComboBox::ItemFont(int index) {
    if (!useItemFont_) return font();
    const QString face = itemText(index);
    if (const auto cached = itemFonts_.constFind(face); cached != itemFonts_.constEnd()) return *cached;
    QFont itemFont = font();
    itemFont.setFamilies({face});
    itemFonts_.insert(face, itemFont);
    return itemFont;
}

void TFontComboBox::DrawItem(QPainter& painter, int index, const QRect& rect, const QColor& background,
                             bool inClosedBox) {
    painter.fillRect(rect, background);
    if (!inClosedBox && IsTrueTypeFont(index))
        painter.drawImage(rect.left() + MarkOffset, rect.top() + MarkOffset, PaintTrueTypeGlyph(background));
    const int textLeft = inClosedBox ? rect.left() : rect.left() + TextIndent;
    painter.setFont(ItemFont(index));
    painter.drawText(QRect(textLeft, rect.top(), rect.right() + 1 - textLeft, rect.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, itemText(index));
}

void TFontComboBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (currentIndex() < 0) {
        // A remembered face that is not installed is still the face in use: its name in ordinary
        // text, not greyed as a hint would be.
        option.currentText = placeholderText();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        return;
    }
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int height = std::min(ItemHeight, field.height());
    const QRect item(field.left(), field.top() + (field.height() - height) / 2, field.width(), height);
    const bool focused = hasFocus();
    painter.setPen(palette().color(focused ? QPalette::HighlightedText : QPalette::Text));
    DrawItem(painter, currentIndex(), item, palette().color(focused ? QPalette::Highlight : QPalette::Base), true);
}

QString TFontComboBox::StandInTip() const {
    if (currentIndex() >= 0 || placeholderText().isEmpty()) return QString();
    return uimsg::Text(uimsg::FaceStandsIn).arg(placeholderText(), QFontInfo(QFont(placeholderText())).family());
}

bool TFontComboBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !StandInTip().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), StandInTip(), this);
        return true;
    }
    return QComboBox::event(event);
}

void TFontComboBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) itemFonts_.clear();
    QComboBox::changeEvent(event);
}

}  // namespace quillon
