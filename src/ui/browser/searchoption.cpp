/*
 * Builds the search criteria dialog and moves values between its controls and the stored "SEARCH"
 * keys. The constructor creates the controls, lays them out in one grid, then fills them from the
 * keys through ShowSettings. Each date limit is a check box whose toggling enables its picker. On
 * OK, accept reads the controls into SearchFormValues. When they give no criterion it shows a
 * message and keeps the dialog open; otherwise it writes the keys back and keeps the criteria that
 * criteria() returns.
 */
#include "ui/browser/searchoption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "records/uisettings.h"
#include "ui/appsession.h"

namespace snap {
namespace {

// Days whose local midnight is a positive 32-bit time in every time zone: a limit of 0 or less
// reads as "not given", and the keys hold 32-bit values.
const QDate kFirstDay(1970, 1, 2);
// In a zone 12 hours behind UTC, midnight of this day is 2038-01-19 00:00 UTC, which is still
// before the signed 32-bit limit later that day.
const QDate kLastDay(2038, 1, 18);

// Copies year, month and day one to one; it is the reverse of DayOf.
QDate QDateOf(const std::chrono::year_month_day& day) {
    return QDate(static_cast<int>(day.year()), static_cast<int>(unsigned(day.month())),
                 static_cast<int>(unsigned(day.day())));
}

std::chrono::year_month_day DayOf(const QDate& date) {
    return std::chrono::year_month_day(std::chrono::year(date.year()),
                                       std::chrono::month(static_cast<unsigned>(date.month())),
                                       std::chrono::day(static_cast<unsigned>(date.day())));
}

// A date box and its picker, which follows the box: enabled only while it is checked.
CSearchOption::DateLimit MakeDateLimit(const QString& text) {
    // Both widgets stay unparented until AddLimitRow puts them in the grid of the group box.
    CSearchOption::DateLimit limit{new QCheckBox(text), new QDateEdit};
    limit.picker->setCalendarPopup(true);
    limit.picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Keeping the picker inside this range means any checked day yields a positive 32-bit limit.
    limit.picker->setDateRange(kFirstDay, kLastDay);
    // The toggled signal fires only when the state changes, so ShowLimit also sets the starting
    // enabled state directly.
    QObject::connect(limit.box, &QCheckBox::toggled, limit.picker, &QWidget::setEnabled);
    return limit;
}

void AddLimitRow(QGridLayout* grid, int row, const QString& heading,
                 const CSearchOption::DateLimit& after, const CSearchOption::DateLimit& before) {
    grid->addWidget(new QLabel(heading), row, 0);
    grid->addWidget(after.box, row, 1);
    grid->addWidget(after.picker, row, 2);
    grid->addWidget(before.box, row, 3);
    grid->addWidget(before.picker, row, 4);
}

}  // namespace

CSearchOption::CSearchOption(CAppSession& session, QWidget* parent)
    : QDialog(parent),
      urlText(new QLineEdit),
      notesText(new QLineEdit),
      profile(new QComboBox),
      createdAfter(MakeDateLimit(QStringLiteral("After:"))),
      createdBefore(MakeDateLimit(QStringLiteral("Before:"))),
      downloadedAfter(MakeDateLimit(QStringLiteral("After:"))),
      downloadedBefore(MakeDateLimit(QStringLiteral("Before:"))),
      onlyChecked(new QCheckBox(QStringLiteral("Only search checked pictures"))),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)),
      session_(session) {
    setWindowTitle(QStringLiteral("Search pictures"));
    // The same maximum applies to both texts, so a loaded key longer than kSearchTextChars shows
    // cut off.
    urlText->setMaxLength(static_cast<int>(kSearchTextChars));
    notesText->setMaxLength(static_cast<int>(kSearchTextChars));
    // OK goes to the accept override, which checks the criteria first. Cancel goes straight to
    // reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSearchOption::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildCriteria());
    layout->addWidget(buttons);
    // Fills every control from the stored keys once the layout is built.
    ShowSettings();
}

QWidget* CSearchOption::BuildCriteria() {
    auto* group = new QGroupBox(QStringLiteral("Search option"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("URL include:")), 0, 0);
    // Spans the four columns that the box and picker pairs of the date rows take.
    grid->addWidget(urlText, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Notes include:")), 1, 0);
    grid->addWidget(notesText, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Profile:")), 2, 0);
    grid->addWidget(profile, 2, 1, 1, 4);
    AddLimitRow(grid, 3, QStringLiteral("Created:"), createdAfter, createdBefore);
    AddLimitRow(grid, 4, QStringLiteral("Downloaded:"), downloadedAfter, downloadedBefore);
    grid->addWidget(onlyChecked, 5, 0, 1, 5);
    // Only the picker columns grow when the dialog widens.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    urlText->setMinimumWidth(360);
    return group;
}

void CSearchOption::ShowSettings() {
    const SearchFormSettings settings = LoadSearchFormSettings(session_.store());
    urlText->setText(QString::fromStdString(settings.url));
    notesText->setText(QString::fromStdString(settings.notes));
    const std::vector<SearchProfileChoice> choices =
        SearchProfileChoices(session_.profiles().records());
    for (const SearchProfileChoice& choice : choices) {
        profile->addItem(QString::fromStdString(choice.name), choice.id);
    }
    // A stored index that is out of range becomes -1, which leaves the list with no selection.
    profile->setCurrentIndex(SearchProfileIndex(settings.profile, choices.size()));
    ShowLimit(createdAfter, settings.createdAfter);
    ShowLimit(createdBefore, settings.createdBefore);
    ShowLimit(downloadedAfter, settings.downloadedAfter);
    ShowLimit(downloadedBefore, settings.downloadedBefore);
    onlyChecked->setChecked(settings.onlyChecked != 0);
}

void CSearchOption::ShowLimit(const DateLimit& limit, int32_t stored) {
    const std::optional<std::chrono::year_month_day> day = SearchLimitDate(stored);
    // An unset limit still shows today's date, so checking its box starts from today.
    limit.picker->setDate(day ? QDateOf(*day) : QDate::currentDate());
    limit.box->setChecked(day.has_value());
    // This is needed because a new box is already unchecked: setChecked(false) emits no toggle,
    // and the picker would otherwise stay enabled.
    limit.picker->setEnabled(day.has_value());
}

std::optional<std::chrono::year_month_day> CSearchOption::LimitDate(const DateLimit& limit) {
    if (!limit.box->isChecked()) return std::nullopt;
    return DayOf(limit.picker->date());
}

SearchFormValues CSearchOption::values() const {
    SearchFormValues values;
    values.url = urlText->text().toStdString();
    values.notes = notesText->text().toStdString();
    values.profileIndex = profile->currentIndex();
    // The item data holds the profile id, so profileId stays empty when nothing is selected.
    if (values.profileIndex >= 0) values.profileId = profile->currentData().toInt();
    values.createdAfter = LimitDate(createdAfter);
    values.createdBefore = LimitDate(createdBefore);
    values.downloadedAfter = LimitDate(downloadedAfter);
    values.downloadedBefore = LimitDate(downloadedBefore);
    values.onlyChecked = onlyChecked->isChecked();
    return values;
}

void CSearchOption::accept() {
    const SearchFormValues form = values();
    if (!SearchFormGivesCriterion(form)) {
        // Returns without QDialog::accept, so the dialog stays open with its controls unchanged.
        session_.dialogs().ShowMessage(kNoSearchOptionsText);
        return;
    }
    (void)SaveSearchFormSettings(SearchSettingsOfForm(form), session_.store());
    // criteria_ is set only here, so criteria() holds default criteria unless OK was accepted.
    criteria_ = SearchCriteriaOfForm(form);
    QDialog::accept();
}

}  // namespace snap
