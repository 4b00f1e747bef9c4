#pragma once

#include <QWidget>

#include "records/records.h"

class QCheckBox;
class QLineEdit;

namespace snap {

class CAppSession;
class CFilterBox;
class CLevelsBox;
class CPrefsStatic;
class CProfileCombo;
class CScopeBox;
class CSiteAccountBox;

// The task options form of the "Option" tab: a working copy of the task selected in the
// project window (the root record holds the project's default options). It follows the
// project window's selection, storing its edits into the task it showed before showing the
// next, and stores them whenever the session asks.
//
// Threads: the user-interface thread.
class CSiteOption : public QWidget {
    Q_OBJECT
public:
    explicit CSiteOption(CAppSession& session, QWidget* parent = nullptr);
    ~CSiteOption() override;

    // Fills every control from the record and shows its name in the band.
    void ShowRecord(const TaskRecord& record);
    // The working record with every field taken from the controls.
    [[nodiscard]] TaskRecord ReadForm() const;
    // The id of the task shown, -1 before any.
    [[nodiscard]] int shownTaskId() const { return shown_ ? record_.id : -1; }
    [[nodiscard]] QString bandText() const;

    CPrefsStatic* band;
    QLineEdit* startUrl;
    CProfileCombo* profile;
    CSiteAccountBox* account;
    CLevelsBox* levels;
    QCheckBox* scripts;
    QCheckBox* sequencePictures;
    QCheckBox* todaysPages;
    CScopeBox* pageScope;
    CScopeBox* pictureScope;
    CFilterBox* pageInclude;
    CFilterBox* pageExclude;
    CFilterBox* pictureInclude;
    CFilterBox* pictureExclude;

public slots:
    // Writes the form into the shown task's record (UpdateTask marks the project modified
    // when something changed).
    void StoreForm();

private:
    void ShowTask(int taskId);
    void ShowRoot();
    void TakeRecordChanges();
    void ReloadProfiles();
    QWidget* BuildControls();

    CAppSession& session_;
    TaskRecord record_{};
    bool shown_ = false;
    // Whether the profile list offers the shown record's profile, and whether the user chose
    // an entry since the record was shown: a profile the list does not hold (a project made
    // with other profiles) is kept until the user chooses one.
    bool profileOffered_ = false;
    bool profileChosen_ = false;
};

}  // namespace snap
