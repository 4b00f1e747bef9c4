/*
 * A fixed-size About dialog with a banner picture above a version line. The labels let mouse
 * presses through, so a press anywhere on the box closes it with an accepted result.
 */
#include "ui/dialogs/aboutbox.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include "ui/uiresources.h"

namespace snap {

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
    RegisterUiResources();
    setWindowTitle(QStringLiteral("About Snapgarner"));
    auto* banner = new QLabel;
    banner->setPixmap(QPixmap(QStringLiteral(":/icons/aboutbanner.png")));
    banner->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Version 1.1"));
    version->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addWidget(banner);
    layout->addWidget(version);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The labels let a click through to the box.
    banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    version->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CAboutBox::mousePressEvent(QMouseEvent* event) {
    // The press is consumed here, and then the dialog closes with an accepted result.
    event->accept();
    accept();
}

}  // namespace snap
