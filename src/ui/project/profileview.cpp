/*
 * Shows the selected profile's limits and file-type flags in a scrolling form, with the profile
 * name in a band on top. Two tables, numbers_ and flags_, pair each control with a ProfileRecord
 * member, so ShowProfile and ReadForm just loop over them. Each edit is made on profile_, a copy
 * of the shown record. StoreForm writes the form back only when it differs from the stored record.
 * The form is stored when another profile is selected and whenever the session asks, and TakeName
 * brings in names changed from the tree.
 */
#include "ui/project/profileview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <type_traits>

#include "ui/appsession.h"
#include "ui/dialogs/entermovesfocus.h"
#include "ui/dialogs/prefsstatic.h"
#include "ui/project/editrules.h"
#include "ui/project/recordtext.h"
#include "ui/project/taskwidgets.h"

namespace snap {
namespace {

// The member's declared type, used to cast the int64 value back when the form is read.
template <auto Member>
using FieldType = std::remove_reference_t<decltype(std::declval<ProfileRecord&>().*Member)>;

// A limit shown and taken as it is stored.
template <auto Member>
CProfileView::NumberField Plain(QLineEdit* box, int64_t maxValue) {
    return {box, maxValue, [](const ProfileRecord& p) -> int64_t { return p.*Member; },
            [](ProfileRecord& p, int64_t v) { p.*Member = static_cast<FieldType<Member>>(v); }};
}

// A file size: stored in bytes, shown in kilobytes.
template <auto Member>
CProfileView::NumberField Kilobytes(QLineEdit* box, int64_t maxValue) {
    // A size that is not a whole number of kilobytes is shown rounded down and read back rounded:
    // 1500 bytes shows as 1 and reads back as 1024.
    return {box, maxValue,
            [](const ProfileRecord& p) -> int64_t { return KilobytesOfBytes(p.*Member); },
            [](ProfileRecord& p, int64_t v) {
                p.*Member = BytesOfKilobytes(static_cast<uint32_t>(v));
            }};
}

// A row of a limit group: label, box and unit.
void AddLimitRow(QGridLayout* grid, const QString& label, QLineEdit* box, const QString& unit) {
    // Each call appends a row below the grid's existing rows; the stretch on column 3 keeps the
    // label, box and unit packed to the left.
    const int row = grid->rowCount();
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(unit, parent), row, 2);
    grid->setColumnStretch(3, 1);
}

}  // namespace

CProfileView::CProfileView(CAppSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    band = new CPrefsStatic(this);
    band->setFont(FormBandFont());
    band->setFixedHeight(28);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(BuildControls());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addWidget(scroll, 1);
    MakeEnterMoveFocus(this);

    // Built after BuildControls because the tables hold the boxes it creates. Each maximum is the
    // largest number its box's digit count allows, so six digits give 999999.
    numbers_ = {
        Kilobytes<&ProfileRecord::minFileSize>(minFileSize, 999999),
        Kilobytes<&ProfileRecord::maxFileSize>(maxFileSize, 999999),
        Plain<&ProfileRecord::minColorDepth>(minColorDepth, 99),
        Plain<&ProfileRecord::maxColorDepth>(maxColorDepth, 99),
        Plain<&ProfileRecord::minWidth>(minWidth, 99999),
        Plain<&ProfileRecord::maxWidth>(maxWidth, 99999),
        Plain<&ProfileRecord::minHeight>(minHeight, 99999),
        Plain<&ProfileRecord::maxHeight>(maxHeight, 99999),
        Plain<&ProfileRecord::minDpi>(minDpi, 9999),
        Plain<&ProfileRecord::maxDpi>(maxDpi, 9999),
    };
    flags_ = {
        {getGif, &ProfileRecord::getGif}, {animatedGifOnly, &ProfileRecord::animatedGifOnly},
        {getBmp, &ProfileRecord::getBmp}, {getTif, &ProfileRecord::getTif},
        {getWmf, &ProfileRecord::getWmf}, {getPcx, &ProfileRecord::getPcx},
        {getPng, &ProfileRecord::getPng}, {getJpg, &ProfileRecord::getJpg},
        {getMpg, &ProfileRecord::getMpg}, {getAvi, &ProfileRecord::getAvi},
        {getRm, &ProfileRecord::getRm},   {getAsf, &ProfileRecord::getAsf},
    };
    // This connection only follows later toggles; ShowProfile sets the enabled state itself,
    // because setChecked to an unchanged state emits nothing.
    connect(getGif, &QCheckBox::toggled, animatedGifOnly, &QCheckBox::setEnabled);

    // Shows profile id 0, the id the profile tree gives its root, before any selection arrives.
    ShowSelected(0);
    // The form is stored first, so edits to the previous profile are kept before the new one
    // replaces profile_.
    connect(&session_, &CAppSession::ProfileSelected, this, [this](int id) {
        StoreForm();
        ShowSelected(id);
    });
    connect(&session_, &CAppSession::ProfilesChanged, this, &CProfileView::TakeName);
    connect(&session_, &CAppSession::StoreFormsRequested, this, &CProfileView::StoreForm);
}

QWidget* CProfileView::BuildControls() {
    auto* page = new QWidget;
    // A white page background, filled in because a plain QWidget does not paint its own
    // background.
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    page->setAutoFillBackground(true);

    const auto group = [page](const QString& title) {
        auto* box = new QGroupBox(title, page);
        return std::pair{box, new QGridLayout(box)};
    };
    const auto check = [](QGroupBox* box, const char* text) {
        return new QCheckBox(QString::fromLatin1(text), box);
    };

    auto [sizes, sizesGrid] = group(QStringLiteral("File sizes limit"));
    minFileSize = NewDigitsBox(6, sizes);
    maxFileSize = NewDigitsBox(6, sizes);
    AddLimitRow(sizesGrid, QStringLiteral("Minimum size:"), minFileSize, QStringLiteral("KB"));
    AddLimitRow(sizesGrid, QStringLiteral("Maximum size:"), maxFileSize, QStringLiteral("KB"));

    auto [depth, depthGrid] = group(QStringLiteral("Color depth limit"));
    minColorDepth = NewDigitsBox(2, depth);
    maxColorDepth = NewDigitsBox(2, depth);
    AddLimitRow(depthGrid, QStringLiteral("Minimum color depth:"), minColorDepth,
                QStringLiteral("bits"));
    AddLimitRow(depthGrid, QStringLiteral("Maximum color depth:"), maxColorDepth,
                QStringLiteral("bits"));

    auto [dimensions, dimensionsGrid] = group(QStringLiteral("Picture sizes limit"));
    minWidth = NewDigitsBox(5, dimensions);
    maxWidth = NewDigitsBox(5, dimensions);
    minHeight = NewDigitsBox(5, dimensions);
    maxHeight = NewDigitsBox(5, dimensions);
    const QString pixels = QStringLiteral("pixels");
    AddLimitRow(dimensionsGrid, QStringLiteral("Minimum width:"), minWidth, pixels);
    AddLimitRow(dimensionsGrid, QStringLiteral("Maximum width:"), maxWidth, pixels);
    AddLimitRow(dimensionsGrid, QStringLiteral("Minimum height:"), minHeight, pixels);
    AddLimitRow(dimensionsGrid, QStringLiteral("Maximum height:"), maxHeight, pixels);

    auto [quality, qualityGrid] = group(QStringLiteral("Picture quanlity limit"));
    minDpi = NewDigitsBox(4, quality);
    maxDpi = NewDigitsBox(4, quality);
    const QString dpi = QStringLiteral("Dot Per Inch");
    AddLimitRow(qualityGrid, QStringLiteral("Minimum resolution:"), minDpi, dpi);
    AddLimitRow(qualityGrid, QStringLiteral("Maximum resolution:"), maxDpi, dpi);

    auto [gif, gifGrid] = group(QStringLiteral("GIF file"));
    getGif = check(gif, "Get GIF Files");
    animatedGifOnly = check(gif, "Only Animation GIF");
    gifGrid->addWidget(getGif, 0, 0);
    gifGrid->addWidget(animatedGifOnly, 1, 0);

    auto [other, otherGrid] = group(QStringLiteral("Other picture file"));
    getBmp = check(other, "Get BMP Files");
    getTif = check(other, "Get TIF Files");
    getWmf = check(other, "Get WMF Files");
    getPcx = check(other, "Get PCX Files");
    getPng = check(other, "Get PNG Files");
    getJpg = check(other, "Get JPG Files");
    QCheckBox* const otherBoxes[] = {getBmp, getTif, getWmf, getPcx, getPng, getJpg};
    // Two columns: i / 2 gives the row and i % 2 the column, so getPcx (i = 3) sits at row 1,
    // column 1.
    for (int i = 0; i < 6; ++i) otherGrid->addWidget(otherBoxes[i], i / 2, i % 2);

    QGridLayout* moviesGrid = nullptr;
    std::tie(movies, moviesGrid) = group(QStringLiteral("Movie file"));
    getMpg = check(movies, "Get MPG Videos");
    getAvi = check(movies, "Get AVI Videos");
    getRm = check(movies, "Get RM Videos");
    getAsf = check(movies, "Get ASF Videos");
    moviesGrid->addWidget(getMpg, 0, 0);
    moviesGrid->addWidget(getAvi, 0, 1);
    moviesGrid->addWidget(getRm, 1, 0);
    moviesGrid->addWidget(getAsf, 1, 1);
    // The movie group is hidden, but its boxes stay in flags_, so their values are still shown and
    // read back.
    movies->hide();

    auto* grid = new QGridLayout;
    grid->addWidget(sizes, 0, 0);
    grid->addWidget(depth, 0, 1);
    grid->addWidget(dimensions, 1, 0);
    grid->addWidget(quality, 1, 1);
    grid->addWidget(gif, 2, 0);
    grid->addWidget(other, 2, 1);
    grid->addWidget(movies, 3, 0);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

void CProfileView::ShowProfile(const ProfileRecord& profile) {
    // The whole record is kept so ReadForm can start from it; shown_ tells StoreForm and TakeName
    // that a record is on the form.
    profile_ = profile;
    shown_ = true;
    for (const NumberField& number : numbers_) {
        number.box->setText(QString::number(number.get(profile)));
    }
    for (const FlagField& flag : flags_) flag.box->setChecked(profile.*flag.field != 0);
    animatedGifOnly->setEnabled(getGif->isChecked());
    band->SetText(RecordText(profile.name));
}

ProfileRecord CProfileView::ReadForm() const {
    // Starting from the shown record means fields without a control keep their stored values.
    ProfileRecord profile = profile_;
    SetRecordText(profile.name, band->text());
    for (const NumberField& number : numbers_) {
        // NumberOfDigits clamps each box to its field's maximum and stops at the first non-digit.
        number.set(profile, NumberOfDigits(number.box->text().toStdString(), number.maxValue));
    }
    for (const FlagField& flag : flags_) profile.*flag.field = flag.box->isChecked() ? 1 : 0;
    return profile;
}

QString CProfileView::bandText() const {
    return band->text();
}

void CProfileView::StoreForm() {
    // Nothing is stored until a profile has been shown.
    if (!shown_) return;
    const ProfileRecord* stored = session_.profiles().FindProfile(profile_.id);
    // A profile that has left the list since it was shown is not written back.
    if (!stored) return;
    const ProfileRecord edited = ReadForm();
    // An unchanged form writes nothing and sends no ProfilesChanged.
    if (SameProfile(*stored, edited)) return;
    session_.profiles().UpdateProfile(profile_.id, edited);
    // The written values become the baseline for later comparisons.
    profile_ = edited;
    session_.NotifyProfilesChanged();
}

void CProfileView::ShowSelected(int profileId) {
    if (const ProfileRecord* profile = session_.profiles().FindProfile(profileId)) {
        ShowProfile(*profile);
    }
}

// Renaming in the project window changes the record's name; the form shows it and keeps it.
void CProfileView::TakeName() {
    if (!shown_) return;
    const ProfileRecord* stored = session_.profiles().FindProfile(profile_.id);
    if (!stored) return;
    // Only the name is taken from the record; the boxes keep any unsaved values they hold.
    SetText(profile_.name, GetText(stored->name));
    band->SetText(RecordText(profile_.name));
}

}  // namespace snap
