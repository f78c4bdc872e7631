#pragma once
// A drop-down list of the installed font families, sorted without regard to case, in which each
// entry can be drawn in its own face and TrueType and OpenType families carry a small "TT" mark.
// Faces are only loaded for the entries actually drawn, and kept for the next paint, so the list
// opens at once however many fonts are installed.

#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QImage>

namespace quillon {

class TFontComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int ItemHeight = 16;
    static constexpr int MarkSize = 12;
    // The grey of the mark's back "T"; the front one is black.
    static constexpr QColor MarkGrey{128, 128, 128};

    // Fills the list with every installed family (without a TrueType filter) and selects the first.
    explicit TFontComboBox(QWidget* parent = nullptr);

    bool TTonly() const { return ttOnly_; }
    // Refills the list; when true keeps only TrueType and OpenType families. Selects the first.
    void SetTTonly(bool value);
    bool UseItemFont() const { return useItemFont_; }
    // true: each entry is drawn in its own face. Refills the list, keeping TTonly.
    void SetUseItemFont(bool value);

    bool IsTrueTypeFont(int index) const;
    // The mark on a 12 x 12 picture filled with background: a grey "T" at (0,0) under a black
    // one at (4,3).
    const QImage& PaintTrueTypeGlyph(const QColor& background);
    // Draws entry index into rect on the painter's current background. In the closed box the
    // text starts at the rectangle's left edge and there is no mark; in the list the mark goes
    // at (left + 2, top + 2) and the text at left + 16, marked or not.
    void DrawItem(QPainter& painter, int index, const QRect& rect, const QColor& background, bool inClosedBox);
    // With no face chosen, the box shows the remembered face's name (its placeholder text); its
    // tooltip then names the installed face that stands in for it. Empty while a face is chosen.
    QString StandInTip() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FillFontList();
    // The font an entry is drawn in: the control's own font, in the entry's face when UseItemFont.
    QFont ItemFont(int index);

    bool ttOnly_ = false;
    bool useItemFont_ = true;
    QImage mark_;
    QHash<QString, QFont> itemFonts_;  // faces already drawn, kept with their loaded font data
};

}  // namespace quillon
