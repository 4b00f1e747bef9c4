#pragma once

#include <QFrame>
#include <QLabel>
#include <string>
#include <vector>

#include "crawl/crawlmonitor.h"

namespace snap {

// The monitor's statistics panel: the crawl's twelve numbers under their labels, each
// right-aligned with its tool tip, "0" until the first tick. It keeps its height when the
// monitor is resized.
class CStatisticsPanel : public QFrame {
    Q_OBJECT
public:
    explicit CStatisticsPanel(QWidget* parent = nullptr);

    // Puts the texts of a tick into the numbers.
    void Show(const MonitorTexts& texts);

private:
    struct Number {
        std::string MonitorTexts::*field;
        QLabel* label;
    };
    QLabel* AddNumber(std::string MonitorTexts::*field, const char* toolTip);

    std::vector<Number> numbers_;
};

}  // namespace snap
