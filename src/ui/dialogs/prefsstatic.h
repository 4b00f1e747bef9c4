#pragma once

#include <QWidget>

namespace snap {

// A caption band: a horizontal gradient from dark grey at the left edge to the button-face
// colour, with one line of text 5 pixels from the left, vertically centred, drawn in the
// button-face colour unless told otherwise.
class CPrefsStatic : public QWidget {
    Q_OBJECT
public:
    explicit CPrefsStatic(QWidget* parent = nullptr);

    void SetText(const QString& text);
    [[nodiscard]] const QString& text() const { return text_; }
    void SetTextColor(const QColor& color) { textColor_ = color; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor textColor_;
};

// The bold face the forms' bands use, and the serif one of the page frame's band.
[[nodiscard]] QFont FormBandFont();
[[nodiscard]] QFont FrameBandFont();

}  // namespace snap
