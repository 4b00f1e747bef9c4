#pragma once

#include <QWidget>

#include "ui/appsession.h"

namespace snap {

// The "Option" tab: the form of the selected task's options.
//
// Threads: the user-interface thread.
class CSiteOption : public QWidget {
    Q_OBJECT
public:
    explicit CSiteOption(CAppSession& session, QWidget* parent = nullptr);

public slots:
    // Stores the form's values into the records.
    void StoreForm();

private:
    CAppSession& session_;
};

}  // namespace snap
