#include "ui/dialogs/rowcountsdialog.h"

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

CRowCountsDialog::CRowCountsDialog(const Texts& texts, QWidget* parent)
    : QDialog(parent),
      bar(new QProgressBar),
      totalCount(CountLabel()),
      acceptedCount(CountLabel()),
      rejectedCount(CountLabel()),
      cancelButton(new QPushButton(QStringLiteral("Cancel"))) {
    setWindowTitle(texts.title);
    setWindowModality(Qt::ApplicationModal);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setMinimumWidth(280);
    auto* group = new QGroupBox(texts.group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(bar, 0, 0, 1, 2);
    grid->addWidget(new QLabel(texts.total), 1, 0);
    grid->addWidget(totalCount, 1, 1);
    const int acceptedRow = texts.acceptedFirst ? 2 : 3;
    grid->addWidget(new QLabel(texts.accepted), acceptedRow, 0);
    grid->addWidget(acceptedCount, acceptedRow, 1);
    grid->addWidget(new QLabel(texts.rejected), 5 - acceptedRow, 0);
    grid->addWidget(rejectedCount, 5 - acceptedRow, 1);
    grid->setColumnStretch(0, 1);
    connect(cancelButton, &QPushButton::clicked, this, &CRowCountsDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(row);
}

void CRowCountsDialog::Poll() {
    if (sinceDispatch_.isValid() && sinceDispatch_.elapsed() < kDispatchMs) return;
    ShowCounts();
    QCoreApplication::processEvents();
    sinceDispatch_.start();
}

void CRowCountsDialog::reject() {
    // The run sees the request at its next row and ends; it closes the dialog then.
    Cancel();
}

void CRowCountsDialog::Changed() {
    // Counts are shown when events are dispatched, at the start and at the end, not on every
    // row.
    const bool done = items() >= total();
    if (items() != 0 && !done) return;
    ShowCounts();
    if (done && items() > 0) hide();
}

void CRowCountsDialog::ShowCounts() {
    bar->setValue(percent());
    totalCount->setText(QString::number(total()));
    acceptedCount->setText(QString::number(CRowProgress::accepted()));
    rejectedCount->setText(QString::number(CRowProgress::rejected()));
}

}  // namespace snap
