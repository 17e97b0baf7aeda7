#pragma once

#include <QPushButton>

namespace korva::host {

/// A large button that also says what it is for.
class Tile : public QPushButton {
public:
    Tile(const QString& caption, QString purpose);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// The second click of a double click must not open a second window.
    void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
    /// The way an arrow key points; none for another key.
    static QPoint stepOf(int key);
    void moveFocus(QPoint step);

    QString purpose_;
};

} // namespace korva::host
