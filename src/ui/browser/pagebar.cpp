/*
 * Builds the page navigation bar: four auto-raised tool buttons, an editable page number box and
 * two read-only count boxes in one row. Button clicks become PageRequested with the matching
 * CXListCtrl command, and Enter in the number box becomes TypedPage; the bar never changes pages
 * itself. The owner pushes the new state back through Show, which rewrites the three boxes and
 * enables or disables each button. The constructor calls Show once with a default PageBarState so
 * the widgets start out consistent.
 */
#include "ui/browser/pagebar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "ui/browser/xlistctrl.h"

namespace snap {
namespace {

// Shared by the box's maximum length, its validator and the cut before conversion, so a typed page
// has at most 7 digits (up to 9,999,999) and always fits in qint64.
constexpr int kMaxPageDigits = 7;

// The buttons take no focus, so clicking one leaves the keyboard focus where it was, for example
// in the page box. Their fixed 22x22 size fits inside the bar's 24-pixel height.
QToolButton* PageButton(QStyle::StandardPixmap icon, const char* tip, const char* name) {
    auto* button = new QToolButton;
    button->setIcon(button->style()->standardIcon(icon));
    button->setToolTip(QString::fromLatin1(tip));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(22, 22);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLineEdit* NumberBox(const char* tip, const char* name, int width) {
    auto* box = new QLineEdit;
    box->setToolTip(QString::fromLatin1(tip));
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(width);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Read-only boxes also refuse focus, so they can't be tabbed into and only the page box accepts
// typing.
QLineEdit* ReadOnlyBox(const char* tip, const char* name, int width) {
    QLineEdit* box = NumberBox(tip, name, width);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

CPageBar::CPageBar(QWidget* parent)
    : QFrame(parent),
      first_(PageButton(QStyle::SP_MediaSkipBackward, "Moves to first page", "FirstPage")),
      previous_(PageButton(QStyle::SP_MediaSeekBackward, "Moves to previous page", "PreviousPage")),
      next_(PageButton(QStyle::SP_MediaSeekForward, "Moves to next page", "NextPage")),
      last_(PageButton(QStyle::SP_MediaSkipForward, "Moves to last page", "LastPage")),
      pageBox_(NumberBox("Moves to specified page", "PageNumber", 64)),
      pageCount_(ReadOnlyBox("Total pages", "TotalPages", 64)),
      total_(ReadOnlyBox("Total pictures", "TotalPictures", 80)) {
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    pageBox_->setMaxLength(kMaxPageDigits);
    // The pattern accepts zero to seven digits, so the box may be empty. toLongLong then yields 0,
    // which is the value TypedPage reports. The validator is parented to the box and is deleted
    // with it.
    pageBox_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxPageDigits)), pageBox_));
    // Routes the box's events through eventFilter so that its text is selected whenever it gains
    // focus.
    pageBox_->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);
    for (QWidget* widget : {static_cast<QWidget*>(first_), static_cast<QWidget*>(previous_),
                            static_cast<QWidget*>(next_), static_cast<QWidget*>(last_)}) {
        layout->addWidget(widget);
    }
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Page")));
    layout->addWidget(pageBox_);
    layout->addWidget(new QLabel(QStringLiteral("/")));
    layout->addWidget(pageCount_);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Picture")));
    layout->addWidget(total_);
    layout->addStretch(1);

    connect(first_, &QToolButton::clicked, this,
            [this] { emit PageRequested(CXListCtrl::kFirstPage); });
    connect(previous_, &QToolButton::clicked, this,
            [this] { emit PageRequested(CXListCtrl::kPreviousPage); });
    connect(next_, &QToolButton::clicked, this,
            [this] { emit PageRequested(CXListCtrl::kNextPage); });
    connect(last_, &QToolButton::clicked, this,
            [this] { emit PageRequested(CXListCtrl::kLastPage); });
    connect(pageBox_, &QLineEdit::returnPressed, this,
            [this] { emit TypedPage(pageBox_->text().left(kMaxPageDigits).toLongLong()); });
    Show(PageBarState{});
}

// Overwrites whatever the user has typed in the page box. setText does not emit returnPressed, so
// showing a state never triggers TypedPage.
void CPageBar::Show(const PageBarState& state) {
    pageBox_->setText(QString::number(state.page));
    pageCount_->setText(QString::number(state.pageCount));
    total_->setText(QString::number(state.total));
    first_->setEnabled(state.first);
    previous_->setEnabled(state.previous);
    next_->setEnabled(state.next);
    last_->setEnabled(state.last);
}

// Maps one of the four CXListCtrl page commands to its button. Any other value gives nullptr, so
// callers must check the result.
QToolButton* CPageBar::button(int command) const {
    switch (command) {
        case CXListCtrl::kFirstPage:
            return first_;
        case CXListCtrl::kPreviousPage:
            return previous_;
        case CXListCtrl::kNextPage:
            return next_;
        case CXListCtrl::kLastPage:
            return last_;
        default:
            return nullptr;
    }
}

bool CPageBar::eventFilter(QObject* watched, QEvent* event) {
    // The page number box takes the focus with its text selected, ready to be typed over.
    if (watched == pageBox_ && event->type() == QEvent::FocusIn) {
        // A zero-delay timer defers the selection until the focus change, and any click that
        // caused it, has been handled. A selection made during FocusIn itself could be cleared by
        // that click.
        QTimer::singleShot(0, pageBox_, &QLineEdit::selectAll);
    }
    // The base result is passed on, so the event is not consumed and the box still receives the
    // focus.
    return QFrame::eventFilter(watched, event);
}

}  // namespace snap
