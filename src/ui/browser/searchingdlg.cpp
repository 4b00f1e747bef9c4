#include "ui/browser/searchingdlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace snap {
namespace {

// Events are dispatched at most this often, so a long run spends its time on rows while the
// dialog still answers at once.
constexpr qint64 kDispatchMs = 10;

QLabel* CountLabel() {
    auto* label = new QLabel(QStringLiteral("0"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    return label;
}

}  // namespace

CSearchingDlg::CSearchingDlg(QWidget* parent)
    : QDialog(parent),
      bar(new QProgressBar),
      totalCount(CountLabel()),
      rejectedCount(CountLabel()),
      matchedCount(CountLabel()),
      cancelButton(new QPushButton(QStringLiteral("Cancel"))) {
    setWindowTitle(QStringLiteral("Searching pictures..."));
    setWindowModality(Qt::ApplicationModal);
    bar->setRange(0, 100);
    bar->setValue(0);
    auto* group = new QGroupBox(QStringLiteral("Searching..."));
    auto* grid = new QGridLayout(group);
    grid->addWidget(bar, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Total pictures:")), 1, 0);
    grid->addWidget(totalCount, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("No march:")), 2, 0);
    grid->addWidget(rejectedCount, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("March:")), 3, 0);
    grid->addWidget(matchedCount, 3, 1);
    grid->setColumnStretch(0, 1);
    bar->setMinimumWidth(280);
    connect(cancelButton, &QPushButton::clicked, this, &CSearchingDlg::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(row);
}

void CSearchingDlg::Poll() {
    if (sinceDispatch_.isValid() && sinceDispatch_.elapsed() < kDispatchMs) return;
    ShowCounts();
    QCoreApplication::processEvents();
    sinceDispatch_.start();
}

void CSearchingDlg::reject() {
    // The run sees the request at its next row and ends; it closes the dialog then.
    Cancel();
}

void CSearchingDlg::Changed() {
    // Counts are shown when events are dispatched, at the start and at the end, not on every
    // row.
    const bool done = items() >= total();
    if (items() != 0 && !done) return;
    ShowCounts();
    if (done && items() > 0) hide();
}

void CSearchingDlg::ShowCounts() {
    bar->setValue(percent());
    totalCount->setText(QString::number(total()));
    rejectedCount->setText(QString::number(CRowProgress::rejected()));
    matchedCount->setText(QString::number(CRowProgress::accepted()));
}

}  // namespace snap
