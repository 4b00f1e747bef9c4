/*
 * Implements the page frame: a tree of titles, a caption band and a stack of pages made on demand,
 * plus the integer range check that pages use. AddPage records an entry. Showing the dialog or
 * picking a tree item calls ShowPage, which makes the page through its factory the first time,
 * turns Enter into Tab on it and adds it to the stack. accept asks each page made so far, in entry
 * order, to TakeValues and keeps the dialog open at the first refusal.
 */
#include "ui/dialogs/pageframe.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/dialogs/entermovesfocus.h"
#include "ui/dialogs/prefsstatic.h"

namespace snap {
namespace {

// Puts the focus in the first control of page that takes it by Tab.
void FocusFirstControl(QWidget* page) {
    // Walks the focus chain from just after page until it wraps back to page or runs out; widgets
    // outside page are skipped, not stopped at.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(page) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

}  // namespace

QString RangeMessage(int64_t low, int64_t high) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

bool CSettingsPage::TakeInteger(QLineEdit* box, int64_t low, int64_t high, int64_t& value) {
    bool ok = false;
    // Surrounding spaces are ignored: " 42 " reads as 42, while "" or "4x" fail ok and get the
    // range message.
    const qlonglong number = box->text().trimmed().toLongLong(&ok);
    if (ok && number >= low && number <= high) {
        value = number;
        return true;
    }
    QMessageBox::warning(window(), QApplication::applicationName(), RangeMessage(low, high));
    // Kept so that accept can put the focus back in this box after bringing the page into view.
    refusedBox_ = box;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

CSettingsDialog::CSettingsDialog(QWidget* parent) : QDialog(parent) {
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setFixedWidth(150);
    band_ = new CPrefsStatic(this);
    band_->setFont(FrameBandFont());
    band_->setFixedHeight(24);
    pageArea_ = new QStackedWidget(this);
    pageArea_->setContentsMargins(2, 2, 2, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    ok->setDefault(true);
    // accepted goes to the overridden accept, so the pages' checks run before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit HelpRequested(helpTopic_); });

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(band_);
    right->addWidget(pageArea_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(tree_);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    // Entries are matched to tree items by pointer.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].item == item) ShowPage(static_cast<int>(i));
        }
    });
}

void CSettingsDialog::AddPage(const QString& title, const QString& caption, PageFactory make) {
    Entry entry{title, caption, std::move(make)};
    entry.item = new QTreeWidgetItem(tree_, QStringList(title));
    entries_.push_back(std::move(entry));
}

void CSettingsDialog::ShowPage(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size()) || index == current_) return;
    Entry& entry = entries_[static_cast<size_t>(index)];
    if (!entry.page) {
        // A page is made once and then stays in the stack for the dialog's life, so edits survive
        // switching between pages.
        entry.page = entry.make();
        MakeEnterMoveFocus(entry.page);
        pageArea_->addWidget(entry.page);
    }
    // current_ is set before setCurrentItem, whose signal re-enters ShowPage and stops at the
    // index check.
    current_ = index;
    pageArea_->setCurrentWidget(entry.page);
    band_->SetText(entry.caption);
    tree_->setCurrentItem(entry.item);
    FocusFirstControl(entry.page);
}

CSettingsPage* CSettingsDialog::page(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return entries_[static_cast<size_t>(index)].page;
}

QString CSettingsDialog::bandText() const {
    return band_->text();
}

void CSettingsDialog::accept() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        CSettingsPage* page = entries_[i].page;
        if (!page) continue;
        if (!page->TakeValues()) {
            // The refusing page comes to the front with the focus in the failing box.
            QWidget* focus = page->refusedBox() ? page->refusedBox() : QApplication::focusWidget();
            ShowPage(static_cast<int>(i));
            if (focus && page->isAncestorOf(focus)) focus->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    QDialog::accept();
}

void CSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // current_ is still -1 only on the first show, so later shows keep the page the user left.
    if (current_ < 0) {
        tree_->expandAll();
        ShowPage(0);
    }
}

void CSettingsDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is consumed here, so QDialog never rejects on it; Cancel is the way out.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace snap
