#pragma once

#include <QProgressBar>
#include <QString>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "ui/bridge/qtprogressrow.h"

namespace snap {

// One worker's progress bar: the transfer's text followed by its percentage.
class CConnectionBar : public QProgressBar {
    Q_OBJECT
public:
    explicit CConnectionBar(QWidget* parent = nullptr);
    // The row's text; the percentage is the bar's value.
    void SetRowText(const QString& text);
    [[nodiscard]] QString text() const override;

private:
    QString rowText_;
};

// The monitor's "Connections" tree: the root item, always expanded, and under it one item per
// worker carrying that worker's progress bar. The bars move with their items when the tree
// scrolls or is resized.
//
// Threads: the user-interface thread. The workers write into their CQtProgressRow; Refresh
// copies those values into the bars.
class CConnectionTree : public QTreeWidget {
    Q_OBJECT
public:
    // The bars' width, and the least they shrink to.
    static constexpr int kBarWidth = 700;
    static constexpr int kMinBarWidth = 490;

    explicit CConnectionTree(QWidget* parent = nullptr);

    // Adds an item for a worker's row, which must stay until RemoveRows.
    void AddRow(CQtProgressRow* row);
    // Removes every worker's item.
    void RemoveRows();
    // Paints the rows' current texts and percentages.
    void Refresh();

    [[nodiscard]] QTreeWidgetItem* root() const { return root_; }
    [[nodiscard]] CConnectionBar* bar(int index) const;
    [[nodiscard]] int barCount() const { return static_cast<int>(bars_.size()); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static void Paint(CConnectionBar& bar, const CQtProgressRow::Values& values);

    QTreeWidgetItem* root_;
    std::vector<CQtProgressRow*> rows_;
    std::vector<CConnectionBar*> bars_;
};

}  // namespace snap
