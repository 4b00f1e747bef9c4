#pragma once

#include "records/records.h"
#include "ui/dialogs/pageframe.h"

class QCheckBox;
class QLineEdit;

namespace snap {

class CFilterBox;
class CLevelsBox;
class CProfileCombo;
class CProfileList;
class CScopeBox;
class CSiteAccountBox;

// The pages of the new-task wizard. Each shows its fields of the new task's record when it is
// made and writes them back when the wizard's OK is pressed.

// "General": name, starting address, profile and site account.
class CWzd_1 : public CSettingsPage {
    Q_OBJECT
public:
    // startAddress is the address offered (the record's own, the drop box's or the clipboard's).
    CWzd_1(TaskRecord& record, const CProfileList& profiles, const QString& startAddress,
           QWidget* parent = nullptr);
    bool TakeValues() override;

    QLineEdit* name;
    QLineEdit* startUrl;
    CProfileCombo* profile;
    CSiteAccountBox* account;

private:
    TaskRecord& record_;
};

// "Followed Links": levels, scripts, sequence pictures and the two location groups.
class CWzd_2 : public CSettingsPage {
    Q_OBJECT
public:
    explicit CWzd_2(TaskRecord& record, QWidget* parent = nullptr);
    bool TakeValues() override;

    CLevelsBox* levels;
    QCheckBox* scripts;
    QCheckBox* sequencePictures;
    CScopeBox* pageScope;
    CScopeBox* pictureScope;

private:
    TaskRecord& record_;
};

// "Page URL Filter": the page include and exclude filters.
class CWzd_3 : public CSettingsPage {
    Q_OBJECT
public:
    explicit CWzd_3(TaskRecord& record, QWidget* parent = nullptr);
    bool TakeValues() override;

    CFilterBox* include;
    CFilterBox* exclude;

private:
    TaskRecord& record_;
};

// "Picture URL Filter": the picture include and exclude filters.
class CWzd_4 : public CSettingsPage {
    Q_OBJECT
public:
    explicit CWzd_4(TaskRecord& record, QWidget* parent = nullptr);
    bool TakeValues() override;

    CFilterBox* include;
    CFilterBox* exclude;

private:
    TaskRecord& record_;
};

}  // namespace snap
