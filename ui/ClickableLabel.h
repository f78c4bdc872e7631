#pragma once
// A label that acts as a link: it reports a click of the left mouse button, or Return, Enter or
// the space bar while it has the keyboard focus, which Tab gives it.

#include <QLabel>

namespace quillon {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quillon
