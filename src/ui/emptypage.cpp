/*
 * Builds the placeholder page: a bold heading at 1.3 times the default point size over one wrapped
 * line. Both are centred, and stretches above and below keep them in the middle.
 */
#include "ui/emptypage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace snap {

CEmptyPage::CEmptyPage(const QString& title, const QString& line, QWidget* parent)
    : QWidget(parent) {
    auto* heading = new QLabel(title);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(line);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch();
}

}  // namespace snap
