/*
 * The "Report" tab's widget. The constructor builds a white page with a caption band, three label
 * rows and the Error Log button, and connects the button and the session's ProjectReplaced signal.
 * Refresh reads a fresh ProjectSummary of the session's project into the band and labels.
 * OpenErrorLog writes the report page and passes its file address to the replaceable openUrl.
 */
#include "ui/report/reportview.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/displaytext.h"
#include "report/projectsummary.h"
#include "report/reportpage.h"
#include "ui/appsession.h"
#include "ui/dialogs/prefsstatic.h"

namespace snap {

CReportView::CReportView(CAppSession& session, QWidget* parent)
    : QWidget(parent),
      openUrl([](const QUrl& url) { (void)QDesktopServices::openUrl(url); }),
      band(new CPrefsStatic),
      created(new QLabel),
      totalPictures(new QLabel),
      totalSize(new QLabel),
      errorLog(new QPushButton(QStringLiteral("Error Log"))),
      session_(session) {
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Without auto-fill the white palette's window colour would not be painted behind the
    // children.
    setAutoFillBackground(true);

    band->setFont(FormBandFont());
    band->setFixedHeight(28);
    // The object names let each value label and the button be found with findChild.
    created->setObjectName(QStringLiteral("Created"));
    totalPictures->setObjectName(QStringLiteral("TotalPictures"));
    totalSize->setObjectName(QStringLiteral("TotalSize"));
    errorLog->setObjectName(QStringLiteral("ErrorLog"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // Each pair is a row: the caption text in column 0 and its value label in column 1. The
    // captions are Latin-1 literals.
    const std::initializer_list<std::pair<const char*, QLabel*>> rows = {
        {"Create:", created}, {"Total Pictures:", totalPictures}, {"Total Size:", totalSize}};
    int row = 0;
    for (const auto& [text, value] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(text)), row, 0);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, row, 1);
        ++row;
    }
    // The stretch goes to the empty column 2, so the captions and values stay packed at the left.
    grid->setColumnStretch(2, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(errorLog);
    buttonRow->addStretch();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    body->addLayout(grid);
    body->addLayout(buttonRow);
    body->addStretch();
    auto* layout = new QVBoxLayout(this);
    // No outer margins or spacing, so the band runs from edge to edge. The inner body has its own
    // 16-pixel margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(body, 1);

    connect(errorLog, &QPushButton::clicked, this, &CReportView::OpenErrorLog);
    connect(&session_, &CAppSession::ProjectReplaced, this, &CReportView::Refresh);
}

void CReportView::Refresh() {
    const ProjectSummary summary = SummarizeProject(session_.project());
    band->SetText(QString::fromStdString(DisplayText(summary.name)));
    created->setText(QString::fromStdString(SummaryCreatedText(summary.created)));
    totalPictures->setText(QString::number(summary.pictureCount));
    totalSize->setText(QString::fromStdString(SummarySizeText(summary.totalBytes)));
}

void CReportView::OpenErrorLog() {
    // An empty optional means the page could not be written. In that case the user gets
    // kReportFailureText and no browser is opened.
    const std::optional<std::string> page = WriteReportPage(session_.project());
    if (!page) {
        session_.dialogs().ShowMessage(kReportFailureText);
        return;
    }
    // openUrl is public and may be replaced or emptied, so it is checked before it is called.
    if (openUrl) openUrl(QUrl::fromLocalFile(QString::fromStdString(*page)));
}

void CReportView::showEvent(QShowEvent* event) {
    // Pictures deleted or checked in the other tabs change the numbers: every showing counts
    // afresh (a walk over the rows without copying them).
    Refresh();
    QWidget::showEvent(event);
}

}  // namespace snap
