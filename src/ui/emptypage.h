#pragma once

#include <QWidget>

namespace snap {

// A page whose view this version does not have yet: its name and one line saying what it will
// show.
class CEmptyPage : public QWidget {
    Q_OBJECT
public:
    CEmptyPage(const QString& title, const QString& line, QWidget* parent = nullptr);
};

}  // namespace snap
