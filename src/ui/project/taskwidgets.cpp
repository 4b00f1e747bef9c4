/*
 * Builds the controls shared by task forms: a digits-only edit box and groups for followed-link
 * levels, location scope, site account, profile choice and a filter text. Each group pairs a Show
 * method that copies a record field into its controls with a Read method that turns the controls
 * back into the field; the Read methods take the current value to return when no radio is checked.
 * Controls that depend on a check or radio have their enabled state recomputed on each toggle and
 * after each Show.
 */
#include "ui/project/taskwidgets.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "store/profilelist.h"
#include "ui/project/editrules.h"
#include "ui/project/recordtext.h"

namespace snap {

QLineEdit* NewDigitsBox(int maxDigits, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setMaxLength(maxDigits);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), box));
    // Wide enough for its digits and one more, never stretched.
    const int digits = std::max(maxDigits, 3) + 1;
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) +
                       16);
    return box;
}

CLevelsBox::CLevelsBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    thisPageOnly = new QRadioButton(QStringLiteral("This page only"), this);
    thisPageAnd = new QRadioButton(QStringLiteral("This page and"), this);
    allLevels = new QRadioButton(QStringLiteral("All levels"), this);
    count = NewDigitsBox(3, this);
    auto* andRow = new QHBoxLayout;
    andRow->addWidget(thisPageAnd);
    andRow->addWidget(count);
    andRow->addWidget(new QLabel(QStringLiteral("level(s)"), this));
    andRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(thisPageOnly);
    layout->addLayout(andRow);
    layout->addWidget(allLevels);
    // toggled fires for the radio being unchecked as well as the one being checked, so the count
    // box follows every switch.
    for (QRadioButton* radio : {thisPageOnly, thisPageAnd, allLevels}) {
        connect(radio, &QRadioButton::toggled, this, &CLevelsBox::UpdateCount);
    }
    UpdateCount();
}

void CLevelsBox::ShowLevels(int32_t levels) {
    const std::optional<LevelsChoice> choice = ChoiceOfLevels(levels);
    if (!choice) return;
    switch (*choice) {
        case LevelsChoice::ThisPageOnly:
            thisPageOnly->setChecked(true);
            break;
        case LevelsChoice::ThisPageAnd:
            thisPageAnd->setChecked(true);
            // Only this choice writes the count; the other choices leave its text as it was.
            count->setText(QString::number(levels));
            break;
        case LevelsChoice::AllLevels:
            allLevels->setChecked(true);
            break;
    }
    // setChecked on a radio that is already checked emits no toggled, so the enabled state is
    // refreshed here.
    UpdateCount();
}

int32_t CLevelsBox::ReadLevels(int32_t current) const {
    if (thisPageOnly->isChecked()) return LevelsOfChoice(LevelsChoice::ThisPageOnly, {});
    if (allLevels->isChecked()) return LevelsOfChoice(LevelsChoice::AllLevels, {});
    if (thisPageAnd->isChecked()) {
        return LevelsOfChoice(LevelsChoice::ThisPageAnd, count->text().toStdString());
    }
    // No radio is checked until a Show chooses one, so a fresh group returns current.
    return current;
}

void CLevelsBox::UpdateCount() {
    count->setEnabled(thisPageAnd->isChecked());
}

CScopeBox::CScopeBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    static const char* const kTexts[] = {"Within current directory", "Within current site",
                                         "Within current domain", "Anywhere"};
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        // A radio's index is its scope code.
        radios[i] = new QRadioButton(QString::fromLatin1(kTexts[i]), this);
        layout->addWidget(radios[i]);
    }
}

void CScopeBox::ShowScope(uint8_t scope) {
    // A code of 4 or more leaves the radios as they were.
    if (scope < 4) radios[scope]->setChecked(true);
}

uint8_t CScopeBox::ReadScope(uint8_t current) const {
    for (uint8_t i = 0; i < 4; ++i) {
        if (radios[i]->isChecked()) return i;
    }
    return current;
}

CSiteAccountBox::CSiteAccountBox(QWidget* parent) : QWidget(parent) {
    requiresPassword = new QCheckBox(QStringLiteral("Site requires a password"), this);
    account = new QLineEdit(this);
    account->setMaxLength(31);
    password = new QLineEdit(this);
    password->setMaxLength(31);
    password->setEchoMode(QLineEdit::Password);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(requiresPassword, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Account:"), this), 1, 0);
    layout->addWidget(account, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Password:"), this), 2, 0);
    layout->addWidget(password, 2, 1);
    connect(requiresPassword, &QCheckBox::toggled, this, &CSiteAccountBox::UpdateEnabled);
    UpdateEnabled();
}

void CSiteAccountBox::ShowAccount(const ProjectOptions& options) {
    requiresPassword->setChecked(options.siteRequiresPassword != 0);
    account->setText(RecordText(options.siteUser));
    password->setText(RecordText(options.sitePassword));
    // Called directly because setChecked emits no toggled when the state does not change.
    UpdateEnabled();
}

void CSiteAccountBox::ReadAccount(ProjectOptions& options) const {
    options.siteRequiresPassword = requiresPassword->isChecked() ? 1 : 0;
    // Account and password are read even while the box is unchecked, so their text is kept in the
    // record.
    SetRecordText(options.siteUser, account->text());
    SetRecordText(options.sitePassword, password->text());
}

void CSiteAccountBox::UpdateEnabled() {
    account->setEnabled(requiresPassword->isChecked());
    password->setEnabled(requiresPassword->isChecked());
}

CProfileCombo::CProfileCombo(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
}

void CProfileCombo::Fill(const CProfileList& profiles, int32_t selectId) {
    clear();
    const auto& records = profiles.records();
    // Starting at 1 skips the first record, the root profile.
    for (size_t i = 1; i < records.size(); ++i) {
        addItem(RecordText(records[i].name), records[i].id);
    }
    // Choosing the first entry before SelectId gives the fallback: an absent selectId leaves the
    // first entry chosen, and an empty list leaves no entry chosen.
    setCurrentIndex(count() > 0 ? 0 : -1);
    SelectId(selectId);
}

void CProfileCombo::SelectId(int32_t id) {
    const int index = findData(id);
    if (index >= 0) setCurrentIndex(index);
}

int32_t CProfileCombo::selectedId() const {
    // With no entry, for example an empty list, the id is 0.
    return currentIndex() >= 0 ? currentData().toInt() : 0;
}

CFilterBox::CFilterBox(const QString& title, int maxChars, QWidget* parent)
    : QGroupBox(title, parent) {
    edit = new QLineEdit(this);
    edit->setMaxLength(maxChars);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
}

}  // namespace snap
