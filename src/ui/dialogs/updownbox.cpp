/*
 * Assembles the number box from a digits-only edit and two arrow buttons stacked at its right.
 * Every kind of stepping goes through StepBy: arrow clicks, the Up and Down keys, and the wheel
 * over the edit. That keeps the clamping to the arrow range in one place.
 */
#include "ui/dialogs/updownbox.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ui/project/taskwidgets.h"

namespace snap {
namespace {

QToolButton* NewArrow(Qt::ArrowType type, QWidget* parent) {
    auto* arrow = new QToolButton(parent);
    arrow->setArrowType(type);
    // Auto-repeat steps again and again while an arrow is held. NoFocus keeps the keyboard focus
    // in the edit during clicks.
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setFixedWidth(18);
    return arrow;
}

}  // namespace

CUpDownBox::CUpDownBox(int maxDigits, int arrowLow, int arrowHigh, QWidget* parent)
    : QWidget(parent), arrowLow_(arrowLow), arrowHigh_(arrowHigh) {
    edit = NewDigitsBox(maxDigits, this);
    up = NewArrow(Qt::UpArrow, this);
    down = NewArrow(Qt::DownArrow, this);
    // The edit's height is split between the arrows, and an odd height gives the extra pixel to
    // the down arrow. For a height of 23, up gets 11 and down gets 12.
    const int half = edit->sizeHint().height() / 2;
    up->setFixedHeight(half);
    down->setFixedHeight(edit->sizeHint().height() - half);

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit);
    layout->addLayout(arrows);
    setFocusProxy(edit);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepBy(-1); });
    edit->installEventFilter(this);
}

void CUpDownBox::StepBy(int steps) {
    bool ok = false;
    const qlonglong typed = edit->text().toLongLong(&ok);
    // Empty or non-numeric text starts from the low end, and the clamp keeps the result in range.
    // With range 1 to 99 and an empty box, one step up gives 2.
    const qlonglong from = ok ? typed : arrowLow_;
    const qlonglong next = std::clamp<qlonglong>(from + steps, arrowLow_, arrowHigh_);
    edit->setText(QString::number(next));
}

bool CUpDownBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    if (watched == edit && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) StepBy(delta > 0 ? 1 : -1);
        // Wheel events over the edit are consumed even at zero vertical delta, so the edit never
        // handles the wheel itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace snap
