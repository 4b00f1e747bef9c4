#pragma once

#include "records/records.h"
#include "ui/dialogs/pageframe.h"

namespace snap {

class CProfileList;

// The new-task wizard: the page frame captioned "New task dialog" with the pages "General",
// "Followed Links", "Page URL Filter" and "Picture URL Filter". OK writes the pages that were
// opened into the record; Cancel leaves it as it was.
class CDlgTaskWizard : public CSettingsDialog {
    Q_OBJECT
public:
    // record outlives the dialog. startAddress is the starting address offered on "General".
    CDlgTaskWizard(TaskRecord& record, const CProfileList& profiles, const QString& startAddress,
                   QWidget* parent = nullptr);
};

}  // namespace snap
