#pragma once

#include <QDialog>
#include <chrono>
#include <optional>

#include "store/picturesearch.h"
#include "ui/browser/searchform.h"

class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;

namespace snap {

class CAppSession;

// The criteria form of the search, "Search pictures": the texts the referrer address and the
// notes must contain, a profile, created and downloaded date limits and only checked pictures.
// It starts from the "SEARCH" keys and writes them back on OK; OK without any criterion says
// so and keeps the form open.
//
// Threads: the user-interface thread.
class CSearchOption : public QDialog {
    Q_OBJECT
public:
    explicit CSearchOption(CAppSession& session, QWidget* parent = nullptr);

    // What the controls hold now.
    [[nodiscard]] SearchFormValues values() const;
    // The criteria taken by the last accepted OK.
    [[nodiscard]] const SearchCriteria& criteria() const { return criteria_; }

    // A date box and the picker it enables.
    struct DateLimit {
        QCheckBox* box;
        QDateEdit* picker;
    };

    QLineEdit* urlText;
    QLineEdit* notesText;
    QComboBox* profile;
    DateLimit createdAfter;
    DateLimit createdBefore;
    DateLimit downloadedAfter;
    DateLimit downloadedBefore;
    QCheckBox* onlyChecked;
    QDialogButtonBox* buttons;

public slots:
    void accept() override;

private:
    [[nodiscard]] QWidget* BuildCriteria();
    void ShowSettings();
    static void ShowLimit(const DateLimit& limit, int32_t stored);
    [[nodiscard]] static std::optional<std::chrono::year_month_day> LimitDate(
        const DateLimit& limit);

    CAppSession& session_;
    SearchCriteria criteria_;
};

}  // namespace snap
