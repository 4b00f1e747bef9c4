/*
 * Paints the caption band declared in the header and supplies the two fonts its bands use. SetText
 * stores the text and schedules a repaint, and paintEvent redraws everything from text_,
 * textColor_ and the palette, so nothing is cached between paints.
 */
#include "ui/dialogs/prefsstatic.h"

#include <QLinearGradient>
#include <QPainter>

namespace snap {

CPrefsStatic::CPrefsStatic(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CPrefsStatic::SetText(const QString& text) {
    text_ = text;
    update();
}

QSize CPrefsStatic::sizeHint() const {
    // The height is one line of the current font plus 10 pixels of padding. The width of 200 is
    // only a hint, because the horizontal size policy is Expanding.
    return {200, QFontMetrics(font()).height() + 10};
}

void CPrefsStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, QColor(64, 64, 64));
    gradient.setColorAt(1, face);
    painter.fillRect(rect(), gradient);
    painter.setFont(font());
    painter.setPen(textColor_.isValid() ? textColor_ : face);
    // The text area is inset 5 pixels on each side. Text longer than that area is cut with an
    // ellipsis at the right, not wrapped.
    const QRect area = rect().adjusted(5, 0, -5, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font()).elidedText(text_, Qt::ElideRight, area.width()));
}

QFont FormBandFont() {
    QFont font;
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    return font;
}

QFont FrameBandFont() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace snap
