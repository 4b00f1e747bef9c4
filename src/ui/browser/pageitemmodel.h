#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <map>

#include "store/picturepager.h"

namespace snap {

// The page of a picture view as a Qt item model: one row per page item, the seven detail
// columns (check, name, size, type, created, downloaded, notes). The tile and detail views
// share it. Texts are made when the page changes, so painting never formats.
//
// Threads: the user-interface thread.
class CPageItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        CheckColumn,
        NameColumn,
        SizeColumn,
        TypeColumn,
        CreatedColumn,
        DownloadedColumn,
        NotesColumn,
        ColumnCount
    };
    enum Role {
        ThumbnailRole = Qt::UserRole + 1,  // QImage: the thumbnail or the type's stand-in
        LinkRole,                          // QString: the referrer address (at most 255 chars)
        CheckedRole,                       // bool
    };

    explicit CPageItemModel(const CPicturePager& pager, QObject* parent = nullptr);

    // The pager's items changed: all of them, or one.
    void Reset();
    void Inserted(int index);
    void Removed(int index);
    void Changed(int index);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The tool tip of a row.
    [[nodiscard]] QString InfoText(int row) const;

private:
    struct RowTexts {
        QString cells[ColumnCount];
        QString link;
        QString info;
    };
    [[nodiscard]] RowTexts TextsOf(const PageItem& item) const;
    [[nodiscard]] QImage StandIn(int type) const;

    const CPicturePager& pager_;
    std::vector<RowTexts> texts_;
    mutable std::map<int, QImage> standIns_;  // the built-in picture of each type code
};

}  // namespace snap
