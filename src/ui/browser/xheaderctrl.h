#pragma once

#include <QHeaderView>

namespace snap {

// The detail list's header: flat column titles, a check box in column 0 that shows whether
// every row of the page is checked, and the sort arrow on the sort column (keys 1 to 6 are
// the columns; keys 7 to 11 show no arrow). A click on column 0 asks to set every row to the
// opposite of the box; a click on another column asks to sort by it, ascending unless it is
// already the sort column in ascending order.
//
// Threads: the user-interface thread.
class CXHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit CXHeaderCtrl(QWidget* parent = nullptr);

    // The sort request of a click: ignores key 0; stores the direction and the arrow column,
    // and emits SortRequested.
    void SetSortColumn(int key, bool ascending);
    // Shows a sort without asking for it (the view sorted by a menu command).
    void ShowSort(int key, bool ascending);
    [[nodiscard]] int sortColumn() const { return sortColumn_; }  // -1 when no column
    [[nodiscard]] bool ascending() const { return ascending_; }

    void SetChecked(bool checked);
    [[nodiscard]] bool checked() const { return checked_; }

signals:
    void SortRequested(bool ascending, int key);
    // The check column's box was clicked: every row should become `checked`.
    void CheckAllRequested(bool checked);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void SectionClicked(int logicalIndex);

    int sortColumn_ = -1;
    bool ascending_ = true;
    bool checked_ = false;
};

// Draws the sunken check box of the lists: a square in rect, with a check mark when checked.
void DrawCheckBox(QPainter& painter, const QRect& rect, bool checked);

}  // namespace snap
