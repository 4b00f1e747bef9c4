#include "ui/browser/pageitemmodel.h"

#include "common/displaytext.h"
#include "common/timetext.h"
#include "records/picturetext.h"
#include "ui/util/bitmapimage.h"

namespace snap {
namespace {

// The limit is counted in QString units, since QString::left cuts by QChar.
constexpr qsizetype kMaxLinkChars = 255;

QString Text(std::string_view bytes) {
    return QString::fromStdString(DisplayText(bytes));
}

// Fixed-size char fields may lack a terminating zero. strnlen bounds the read to the field's
// width.
QString TextOf(const char* field, size_t width) {
    return Text(std::string_view(field, strnlen(field, width)));
}

}  // namespace

CPageItemModel::CPageItemModel(const CPicturePager& pager, QObject* parent)
    : QAbstractTableModel(parent), pager_(pager) {}

CPageItemModel::RowTexts CPageItemModel::TextsOf(const PageItem& item) const {
    const PictureRecord& row = item.row;
    RowTexts texts;
    texts.cells[NameColumn] = TextOf(row.fileName, sizeof row.fileName);
    texts.cells[SizeColumn] = QString::fromStdString(PictureSizeText(row.size));
    texts.cells[TypeColumn] = QString::fromUtf8(PictureTypeText(row.type));
    texts.cells[CreatedColumn] = QString::fromStdString(LocalTimeText(row.created));
    texts.cells[DownloadedColumn] = QString::fromStdString(LocalTimeText(row.downloaded));
    texts.cells[NotesColumn] = TextOf(row.notes, sizeof row.notes);
    texts.link = Text(row.url).left(kMaxLinkChars);
    texts.info = QString::fromStdString(item.infoText);
    // Turns Windows line endings into single newlines for the tool tip.
    texts.info.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return texts;
}

// The vector is rebuilt between beginResetModel and endResetModel, so views drop their old indexes
// before the rows change.
void CPageItemModel::Reset() {
    beginResetModel();
    texts_.clear();
    texts_.reserve(pager_.items().size());
    for (const PageItem& item : pager_.items()) texts_.push_back(TextsOf(item));
    endResetModel();
}

// The pager must already hold the new item at index, with index in 0..rowCount(). Its texts are
// read before the views are notified.
void CPageItemModel::Inserted(int index) {
    beginInsertRows({}, index, index);
    texts_.insert(texts_.begin() + index, TextsOf(pager_.items()[static_cast<size_t>(index)]));
    endInsertRows();
}

// Has no bounds check: index must be an existing row. The pager is not read here.
void CPageItemModel::Removed(int index) {
    beginRemoveRows({}, index, index);
    texts_.erase(texts_.begin() + index);
    endRemoveRows();
}

// Out-of-range indexes are ignored. For index 3, dataChanged covers cells (3,0) through (3,6).
void CPageItemModel::Changed(int index) {
    if (index < 0 || index >= rowCount()) return;
    texts_[static_cast<size_t>(index)] = TextsOf(pager_.items()[static_cast<size_t>(index)]);
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

// Flat table: only the invisible root has rows.
int CPageItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

int CPageItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Caches one image per type code, including a null QImage when the type has no substitute (number
// 0), so a failed lookup is not repeated. The cache is mutable because data is const.
QImage CPageItemModel::StandIn(int type) const {
    auto found = standIns_.find(type);
    if (found != standIns_.end()) return found->second;
    QImage image;
    if (const int number = PictureTypeSubstitute(type); number != 0) {
        CThumbnail builder;
        if (const CBitmap32* bitmap = builder.MakeSubstitute(number)) image = ImageCopyOf(*bitmap);
    }
    return standIns_.emplace(type, image).first->second;
}

// Rows beyond texts_ are rejected. The pager item is then read at the same row, which relies on
// the two vectors having equal length.
QVariant CPageItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const RowTexts& texts = texts_[static_cast<size_t>(index.row())];
    const PageItem& item = pager_.items()[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return texts.cells[index.column()];
        case Qt::CheckStateRole:
            if (index.column() != CheckColumn) return {};
            // The check state is reported only for CheckColumn. CheckedRole below answers the same
            // question for any column.
            return item.row.state == kPictureChecked ? Qt::Checked : Qt::Unchecked;
        case CheckedRole:
            return item.row.state == kPictureChecked;
        case ThumbnailRole:
            return item.thumbnail ? ImageOf(item.thumbnail) : StandIn(item.row.type);
        case LinkRole:
            return texts.link;
        case Qt::TextAlignmentRole:
            // Name and Notes are left-aligned, Size is right-aligned and the rest are centred,
            // matching headerData.
            switch (index.column()) {
                case NameColumn:
                case NotesColumn:
                    return int(Qt::AlignLeft | Qt::AlignVCenter);
                case SizeColumn:
                    return int(Qt::AlignRight | Qt::AlignVCenter);
                default:
                    return int(Qt::AlignCenter);
            }
        default:
            return {};
    }
}

QVariant CPageItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const titles[ColumnCount] = {"",        "Name",       "Size", "Type",
                                                    "Created", "Downloaded", "Notes"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(titles[section]);
    if (role == Qt::TextAlignmentRole) {
        return section == NameColumn || section == NotesColumn
                   ? int(Qt::AlignLeft | Qt::AlignVCenter)
               : section == SizeColumn ? int(Qt::AlignRight | Qt::AlignVCenter)
                                       : int(Qt::AlignCenter);
    }
    return {};
}

// Neither ItemIsUserCheckable nor ItemIsEditable is set, so views can't toggle the check box or
// edit cells through this model.
Qt::ItemFlags CPageItemModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Returns an empty string for a row out of range.
QString CPageItemModel::InfoText(int row) const {
    return row >= 0 && row < rowCount() ? texts_[static_cast<size_t>(row)].info : QString();
}

}  // namespace snap
