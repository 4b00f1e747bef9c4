#pragma once

#include <QTreeWidget>

namespace snap {

// The "Profiles" tree: the root profile as a folder (item data 0) and the other profiles as
// pictures under it, each carrying its profile id. Labels are edited like the task tree's.
//
// Threads: the user-interface thread.
class CProfileTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CProfileTree(QWidget* parent = nullptr);

    void Reset(const QString& rootName);
    QTreeWidgetItem* AddProfile(const QString& name, int profileId);
    [[nodiscard]] QTreeWidgetItem* root() const { return topLevelItem(0); }
    [[nodiscard]] static int ProfileIdOf(const QTreeWidgetItem* item);
    [[nodiscard]] QTreeWidgetItem* FindProfile(int profileId) const;

signals:
    void LabelEdited(int profileId, const QString& text);
};

}  // namespace snap
