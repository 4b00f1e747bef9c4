/*
 * Builds the new-task dialog from four pages, each made by a lambda that captures the task record,
 * and for the first page the profile list, by reference, so both must stay alive while pages are
 * created and used; the start address is copied into the first page's lambda.
 */
#include "ui/project/taskwizard.h"

#include "ui/project/wizardpages.h"

namespace snap {

CDlgTaskWizard::CDlgTaskWizard(TaskRecord& record, const CProfileList& profiles,
                               const QString& startAddress, QWidget* parent)
    : CSettingsDialog(parent) {
    setWindowTitle(QStringLiteral("New task dialog"));
    SetHelpTopic(QStringLiteral("picturetab2.htm"));
    AddPage(QStringLiteral("General"), {}, [this, &record, &profiles, startAddress] {
        return new CWzd_1(record, profiles, startAddress, this);
    });
    AddPage(QStringLiteral("Followed Links"), {},
            [this, &record] { return new CWzd_2(record, this); });
    AddPage(QStringLiteral("Page URL Filter"), {},
            [this, &record] { return new CWzd_3(record, this); });
    AddPage(QStringLiteral("Picture URL Filter"), {},
            [this, &record] { return new CWzd_4(record, this); });
    resize(620, 420);
}

}  // namespace snap
