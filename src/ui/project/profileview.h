#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "records/records.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace snap {

class CAppSession;
class CPrefsStatic;

// The profile form: a working copy of the profile selected in the project window's
// "Profiles" tree. File sizes are edited in kilobytes; every number box takes digits only;
// "Only Animation GIF" can be changed only while "Get GIF Files" is checked. The movie boxes
// stay hidden and pass their values through.
//
// Threads: the user-interface thread.
class CProfileView : public QWidget {
    Q_OBJECT
public:
    explicit CProfileView(CAppSession& session, QWidget* parent = nullptr);

    void ShowProfile(const ProfileRecord& profile);
    // The working record with every field taken from the controls.
    [[nodiscard]] ProfileRecord ReadForm() const;
    // The id of the profile shown, -1 before any.
    [[nodiscard]] int shownProfileId() const { return shown_ ? profile_.id : -1; }
    [[nodiscard]] QString bandText() const;

    // A number box and the field it edits.
    struct NumberField {
        QLineEdit* box;
        int64_t maxValue;
        int64_t (*get)(const ProfileRecord&);
        void (*set)(ProfileRecord&, int64_t);
    };
    struct FlagField {
        QCheckBox* box;
        uint8_t ProfileRecord::*field;
    };

    CPrefsStatic* band;
    QLineEdit* minFileSize;
    QLineEdit* maxFileSize;
    QLineEdit* minColorDepth;
    QLineEdit* maxColorDepth;
    QLineEdit* minWidth;
    QLineEdit* maxWidth;
    QLineEdit* minHeight;
    QLineEdit* maxHeight;
    QLineEdit* minDpi;
    QLineEdit* maxDpi;
    QCheckBox* getGif;
    QCheckBox* animatedGifOnly;
    QCheckBox* getBmp;
    QCheckBox* getTif;
    QCheckBox* getWmf;
    QCheckBox* getPcx;
    QCheckBox* getPng;
    QCheckBox* getJpg;
    QGroupBox* movies;
    QCheckBox* getMpg;
    QCheckBox* getAvi;
    QCheckBox* getRm;
    QCheckBox* getAsf;

public slots:
    // Writes the form into the shown profile (UpdateProfile marks the list modified when
    // something changed).
    void StoreForm();

private:
    QWidget* BuildControls();
    void ShowSelected(int profileId);
    void TakeName();

    CAppSession& session_;
    ProfileRecord profile_{};
    bool shown_ = false;
    std::vector<NumberField> numbers_;
    std::vector<FlagField> flags_;
};

}  // namespace snap
