/*
 * Builds a fixed-height panel of crawl numbers: a top line with connections, kilobytes, speed and
 * elapsed time, then a grid with a Pages row and a Pictures row under five headings. Each number
 * label is made through AddNumber, which records the label together with a pointer to the
 * MonitorTexts string it displays. Show walks those records and copies each string into its label.
 * The order in which the constructor adds numbers is therefore the order Show updates them, and no
 * other mapping exists. Caption makes the plain text labels.
 */
#include "ui/monitor/statisticspanel.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace snap {
namespace {

// The given horizontal alignment is combined with vertical centring, so captions line up with the
// numbers on the same row.
QLabel* Caption(const char* text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new QLabel(QString::fromLatin1(text));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

CStatisticsPanel::CStatisticsPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // A fixed vertical policy keeps the panel's height when its parent is resized.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* top = new QHBoxLayout;
    top->addWidget(Caption("Connections:"));
    top->addWidget(AddNumber(&MonitorTexts::connections, "Current connections"));
    top->addSpacing(16);
    top->addWidget(AddNumber(&MonitorTexts::kilobytes, "Downloaded bytes,in KB"));
    top->addWidget(Caption("KB"));
    top->addSpacing(16);
    top->addWidget(Caption("at"));
    top->addWidget(AddNumber(&MonitorTexts::speed, "Current download speed,in KB/Sec"));
    top->addWidget(Caption("KB/sec"));
    top->addSpacing(16);
    top->addWidget(AddNumber(&MonitorTexts::elapsed, "Time"));
    top->addStretch(1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    // The headings take grid columns 1 to 5; column 0 holds the row captions "Pages" and
    // "Pictures".
    const char* headings[] = {"Queued", "Downloaded", "Errors", "Filted", "Duplicate"};
    for (int column = 0; column < 5; ++column) {
        grid->addWidget(Caption(headings[column], Qt::AlignRight), 0, column + 1);
    }
    // The Pages row has numbers only under Queued, Downloaded and Errors; the Pictures row fills
    // all five columns.
    grid->addWidget(Caption("Pages"), 1, 0);
    grid->addWidget(
        AddNumber(&MonitorTexts::pagesQueued, "Web pages in queue waiting for download"), 1, 1);
    grid->addWidget(AddNumber(&MonitorTexts::pagesDownloaded, "Web pages downloaded"), 1, 2);
    grid->addWidget(AddNumber(&MonitorTexts::pagesFailed, "Web pages can't download"), 1, 3);
    grid->addWidget(Caption("Pictures"), 2, 0);
    grid->addWidget(
        AddNumber(&MonitorTexts::picturesQueued, "Pictures in queue waiting for download"), 2, 1);
    grid->addWidget(AddNumber(&MonitorTexts::picturesDownloaded, "Pictures downloaded"), 2, 2);
    grid->addWidget(AddNumber(&MonitorTexts::picturesFailed, "Pictures can't download"), 2, 3);
    grid->addWidget(AddNumber(&MonitorTexts::picturesFiltered, "Pictures filted by task options"),
                    2, 4);
    grid->addWidget(
        AddNumber(&MonitorTexts::picturesDuplicate, "Duplicate pictures,not need to download"), 2,
        5);
    // The stretch on the empty column 6 takes the spare width, so the number columns stay packed
    // to the left.
    grid->setColumnStretch(6, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
}

QLabel* CStatisticsPanel::AddNumber(std::string MonitorTexts::*field, const char* toolTip) {
    auto* label = new QLabel(QStringLiteral("0"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setToolTip(QString::fromLatin1(toolTip));
    // Room for "99999999" keeps the columns still while the numbers grow.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("99999999")));
    // One record is kept per call, twelve in all from the constructor, in the order they are
    // added.
    numbers_.push_back({field, label});
    return label;
}

void CStatisticsPanel::Show(const MonitorTexts& texts) {
    for (const Number& number : numbers_) {
        // The member pointer picks the string, e.g. the record made with
        // &MonitorTexts::pagesQueued reads texts.pagesQueued.
        number.label->setText(QString::fromStdString(texts.*number.field));
    }
}

}  // namespace snap
