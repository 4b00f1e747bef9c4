#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <cstdint>

#include "records/records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace snap {

class CProfileList;

// The controls the new-task wizard and the task options form share, each bound to its field
// of a task record.

// An edit box that takes only digits, at most maxDigits of them.
[[nodiscard]] QLineEdit* NewDigitsBox(int maxDigits, QWidget* parent);

// "Followed links": "This page only", "This page and" with its count (3 digits) "level(s)",
// "All levels". The count box is enabled only while "This page and" is chosen.
class CLevelsBox : public QGroupBox {
    Q_OBJECT
public:
    CLevelsBox(const QString& title, QWidget* parent = nullptr);

    // A levels value that is negative and not -1 leaves the radios as they were.
    void ShowLevels(int32_t levels);
    // The chosen value; with no radio chosen, current.
    [[nodiscard]] int32_t ReadLevels(int32_t current) const;

    QRadioButton* thisPageOnly;
    QRadioButton* thisPageAnd;
    QRadioButton* allLevels;
    QLineEdit* count;

private:
    void UpdateCount();
};

// A location group: "Within current directory", "Within current site", "Within current
// domain", "Anywhere" for the scope codes 0 to 3.
class CScopeBox : public QGroupBox {
    Q_OBJECT
public:
    CScopeBox(const QString& title, QWidget* parent = nullptr);

    void ShowScope(uint8_t scope);
    // The chosen code; with no radio chosen, current.
    [[nodiscard]] uint8_t ReadScope(uint8_t current) const;

    QRadioButton* radios[4];
};

// "Site requires a password" with "Account:" and "Password:" (hidden characters), both
// enabled only while the box is checked.
class CSiteAccountBox : public QWidget {
    Q_OBJECT
public:
    explicit CSiteAccountBox(QWidget* parent = nullptr);

    void ShowAccount(const ProjectOptions& options);
    void ReadAccount(ProjectOptions& options) const;

    QCheckBox* requiresPassword;
    QLineEdit* account;
    QLineEdit* password;

private:
    void UpdateEnabled();
};

// "Picture filter profile:": every profile from the second record of the list on (the root
// profile is not offered), each with its id.
class CProfileCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CProfileCombo(QWidget* parent = nullptr);

    // Refills the entries from the list; the entry with selectId is chosen, else the first.
    void Fill(const CProfileList& profiles, int32_t selectId);
    // Chooses the entry with the id; an id with no entry leaves the choice as it was.
    void SelectId(int32_t id);
    // The chosen entry's id, 0 when none is chosen.
    [[nodiscard]] int32_t selectedId() const;
};

// A filter group holding one edit box of at most maxChars characters.
class CFilterBox : public QGroupBox {
    Q_OBJECT
public:
    CFilterBox(const QString& title, int maxChars, QWidget* parent = nullptr);

    QLineEdit* edit;
};

}  // namespace snap
