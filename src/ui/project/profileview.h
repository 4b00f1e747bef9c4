#pragma once

#include <QWidget>

#include "ui/appsession.h"

namespace snap {

// The profile form the main window shows while the project window shows its Profiles tab.
//
// Threads: the user-interface thread.
class CProfileView : public QWidget {
    Q_OBJECT
public:
    explicit CProfileView(CAppSession& session, QWidget* parent = nullptr);

public slots:
    // Stores the form's values into the records.
    void StoreForm();

private:
    CAppSession& session_;
};

}  // namespace snap
