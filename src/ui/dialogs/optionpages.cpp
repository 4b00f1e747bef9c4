/*
 * Builds the four pages of the options dialog and moves values between their controls and an
 * OptionValues. Each page constructor copies the settings into its boxes. TakeValues, called when
 * OK is pressed, first range-checks every number box through TakeNumbers and only then writes
 * numbers, check boxes and choices back. Each page holds a reference to the caller's OptionValues,
 * so that object must outlive the page. Flags are kept in the settings as integers, with 0 for
 * unchecked and 1 for checked.
 */
#include "ui/dialogs/optionpages.h"

#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/dialogs/updownbox.h"
#include "ui/project/taskwidgets.h"

namespace snap {
namespace {

// Limits the characters in the proxy user box, the proxy password box and the agent text.
constexpr int kAccountLength = 64;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A label for box whose mnemonic moves the focus there.
QLabel* BuddyLabel(const QString& text, QWidget* box, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(box);
    return label;
}

// One row of a grid: the label, the box and, when given, the unit after it.
void AddRow(QGridLayout* grid, const QString& label, QWidget* box, const QString& unit = {}) {
    // Each call appends below the rows already in the grid, so the order of the calls is the order
    // on screen.
    const int row = grid->rowCount();
    // In CPropDownload the grid is not yet on a widget, so parent is null here; Qt gives the
    // widgets a parent once the grid is put into the page's layout.
    QWidget* parent = grid->parentWidget();
    grid->addWidget(BuddyLabel(label, box, parent), row, 0);
    grid->addWidget(box, row, 1, Qt::AlignLeft);
    // With an empty unit, column 2 stays unused in that row.
    if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, parent), row, 2);
}

QGroupBox* NewGroup(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

// A grid inside group with the box column taking the spare width.
QGridLayout* GroupGrid(QGroupBox* group) {
    auto* grid = new QGridLayout(group);
    // Column 3 lies past the label, box and unit columns. It takes up the spare width, so the
    // boxes keep their own size on the left.
    grid->setColumnStretch(3, 1);
    return grid;
}

// The value goes into the box's edit as plain text; it is range-checked only when TakeValues reads
// it back on OK.
void ShowNumber(CUpDownBox* box, int32_t value) {
    box->edit->setText(QString::number(value));
}

}  // namespace

// Works in two passes. The first reads every box into taken and returns at the first refusal, so
// no field is touched unless all boxes pass. The second writes the fields in the same order. For
// example, with delay 5 and retries 120 (range 0..99), the call fails at retries and s.delay keeps
// its old value.
bool COptionPage::TakeNumbers(std::initializer_list<NumberField> numbers) {
    std::vector<int64_t> taken;
    for (const NumberField& number : numbers) {
        int64_t value = 0;
        if (!TakeInteger(number.box, number.low, number.high, value)) return false;
        taken.push_back(value);
    }
    auto value = taken.begin();
    // The cast cannot lose digits here: every high passed in this file, at most 999999, fits in 32
    // bits.
    for (const NumberField& number : numbers) *number.field = static_cast<int32_t>(*value++);
    return true;
}

// Built once, on the first call, and shared by every page. The entries fill the agent drop-down in
// this order.
const QStringList& CPropConnection::AgentChoices() {
    static const QStringList choices = {
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)"),
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"),
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 5.5; Windows.98)"),
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 5.5; Windows.NT 5.0)"),
        QStringLiteral("Snapgarner 1.0"),
        QStringLiteral("Anonymous"),
    };
    return choices;
}

CPropConnection::CPropConnection(OptionValues& values, QWidget* parent)
    : COptionPage(parent), values_(values) {
    const AppSettings& s = values.settings;
    useProxy = new QCheckBox(QStringLiteral("Connect to the Internet using a proxy server"), this);
    // Any nonzero stored flag shows as checked.
    useProxy->setChecked(s.useProxy != 0);

    QGroupBox* server = NewGroup(QStringLiteral("Proxy Server"), this);
    proxyAddress = new QLineEdit(Text(s.proxyAddress), server);
    proxyPort = NewDigitsBox(5, server);
    // The port is shown as unsigned, so a negative stored value such as -1 appears as 4294967295.
    // The 0..65535 check on OK then refuses it.
    proxyPort->setText(QString::number(static_cast<uint32_t>(s.proxyPort)));
    auto* serverGrid = new QGridLayout(server);
    serverGrid->addWidget(BuddyLabel(QStringLiteral("Address:"), proxyAddress, server), 0, 0);
    serverGrid->addWidget(proxyAddress, 0, 1);
    serverGrid->addWidget(BuddyLabel(QStringLiteral("Port:"), proxyPort, server), 0, 2);
    serverGrid->addWidget(proxyPort, 0, 3);
    // Only the address column stretches, so the port box keeps its own width.
    serverGrid->setColumnStretch(1, 1);

    QGroupBox* account =
        NewGroup(QStringLiteral("Proxy authentication(Leave blank if not required"), this);
    proxyUser = new QLineEdit(account);
    proxyUser->setMaxLength(kAccountLength);
    proxyUser->setText(Text(s.proxyUser));
    proxyPassword = new QLineEdit(account);
    proxyPassword->setMaxLength(kAccountLength);
    proxyPassword->setEchoMode(QLineEdit::Password);
    proxyPassword->setText(Text(s.proxyPassword));
    auto* accountGrid = new QGridLayout(account);
    accountGrid->addWidget(BuddyLabel(QStringLiteral("Username:"), proxyUser, account), 0, 0);
    accountGrid->addWidget(proxyUser, 0, 1);
    accountGrid->addWidget(BuddyLabel(QStringLiteral("Password:"), proxyPassword, account), 1, 0);
    accountGrid->addWidget(proxyPassword, 1, 1);

    QGroupBox* identity = NewGroup(QStringLiteral("Agent Identity"), this);
    agent = new QComboBox(identity);
    agent->setEditable(true);
    // Editable with NoInsert: a typed text stays as the current text but is not added to the list.
    agent->setInsertPolicy(QComboBox::NoInsert);
    agent->addItems(AgentChoices());
    // lineEdit() exists only because the box was made editable just above.
    agent->lineEdit()->setMaxLength(kAccountLength);
    // setEditText shows the stored agent even when it is none of the offered choices.
    agent->setEditText(Text(s.agent));
    auto* identityRow = new QGridLayout(identity);
    identityRow->addWidget(BuddyLabel(QStringLiteral("Identiry as:"), agent, identity), 0, 0);
    identityRow->addWidget(agent, 0, 1);
    identityRow->setColumnStretch(1, 1);

    insecureTls = new QCheckBox(QStringLiteral("Accept invalid certificates (unsafe)"), this);
    insecureTls->setChecked(values.insecureTls);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(useProxy);
    layout->addWidget(server);
    layout->addWidget(account);
    layout->addWidget(identity);
    layout->addWidget(insecureTls);
    layout->addStretch(1);

    // Called once so that the boxes match the stored checkbox state before any toggle; the
    // connection below keeps them in step after that.
    UpdateProxyBoxes();
    connect(useProxy, &QCheckBox::toggled, this, &CPropConnection::UpdateProxyBoxes);
}

void CPropConnection::UpdateProxyBoxes() {
    const bool on = useProxy->isChecked();
    for (QLineEdit* box : {proxyAddress, proxyPort, proxyUser, proxyPassword}) {
        box->setEnabled(on);
    }
}

bool CPropConnection::TakeValues() {
    AppSettings& s = values_.settings;
    // The port is checked first. When it is refused, nothing on this page is written, not even the
    // check boxes or the texts.
    if (!TakeNumbers({{proxyPort, 0, 65535, &s.proxyPort}})) return false;
    s.useProxy = useProxy->isChecked() ? 1 : 0;
    s.proxyAddress = proxyAddress->text().toStdString();
    s.proxyUser = proxyUser->text().toStdString();
    s.proxyPassword = proxyPassword->text().toStdString();
    // For an editable combo, currentText is the edit text, so a typed agent is saved exactly as
    // typed.
    s.agent = agent->currentText().toStdString();
    values_.insecureTls = insecureTls->isChecked();
    return true;
}

CPropDownload::CPropDownload(OptionValues& values, QWidget* parent)
    : COptionPage(parent), values_(values) {
    const AppSettings& s = values.settings;
    threads = new CUpDownBox(3, 1, 50, this);
    ShowNumber(threads, s.threads);
    timeout = new CUpDownBox(4, 1, 999, this);
    ShowNumber(timeout, s.timeout);
    delay = new CUpDownBox(4, 0, 999, this);
    ShowNumber(delay, s.delay);
    retries = new CUpDownBox(3, 0, 99, this);
    ShowNumber(retries, s.retries);
    minPause = new CUpDownBox(5, 0, 1000, this);
    ShowNumber(minPause, s.minPause);
    endWait = new CUpDownBox(5, 0, 10000, this);
    ShowNumber(endWait, s.endWait);
    noCookie = new QCheckBox(QStringLiteral("Don't use IE cookie"), this);
    noCookie->setChecked(s.noCookie != 0);

    // The grid is made without a parent and is adopted when it is added to the page layout below.
    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    AddRow(grid, QStringLiteral("Max &connections(1~50):"), threads);
    AddRow(grid, QStringLiteral("&Timeout(1~999):"), timeout, QStringLiteral("seconds"));
    AddRow(grid, QStringLiteral("&Pause between connections(0~999):"), delay,
           QStringLiteral("seconds"));
    AddRow(grid, QStringLiteral("&Max retries(0~99):"), retries);
    AddRow(grid, QStringLiteral("Minimum pause between links (ms)"), minPause);
    AddRow(grid, QStringLiteral("&End wait after the last link(0~10000):"), endWait,
           QStringLiteral("ms"));

    QGroupBox* disk = NewGroup(QStringLiteral("Disk space"), this);
    freeSpace = new CUpDownBox(4, 0, 999, disk);
    ShowNumber(freeSpace, s.freeSpace);
    AddRow(GroupGrid(disk), QStringLiteral("Disk free space limit(0~999):"), freeSpace,
           QStringLiteral("MB"));

    QGroupBox* cap = NewGroup(QStringLiteral("Max pictures each time download"), this);
    maxPictures = NewDigitsBox(7, cap);
    // maxPictures is a plain QLineEdit rather than an up-down box, so TakeValues passes it
    // directly instead of an edit member.
    maxPictures->setText(QString::number(s.maxPictures));
    AddRow(GroupGrid(cap), QStringLiteral("Max pictures each time download(0~999999):"),
           maxPictures);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(noCookie);
    layout->addWidget(disk);
    layout->addWidget(cap);
    layout->addStretch(1);
}

bool CPropDownload::TakeValues() {
    AppSettings& s = values_.settings;
    // Typing reaches 0 connections, which the box accepts; the arrows start at 1.
    if (!TakeNumbers({{threads->edit, 0, 50, &s.threads},
                      {timeout->edit, 1, 999, &s.timeout},
                      {delay->edit, 0, 999, &s.delay},
                      {retries->edit, 0, 99, &s.retries},
                      {minPause->edit, 0, 1000, &s.minPause},
                      {endWait->edit, 0, 10000, &s.endWait},
                      {freeSpace->edit, 0, 999, &s.freeSpace},
                      {maxPictures, 0, 999999, &s.maxPictures}})) {
        // The check box is not written either; TakeNumbers has already told the user and focused
        // the refused box.
        return false;
    }
    // Stored as 1 when checked, 0 otherwise, like the other flags.
    s.noCookie = noCookie->isChecked() ? 1 : 0;
    return true;
}

CPropBrowser::CPropBrowser(OptionValues& values, QWidget* parent)
    : COptionPage(parent), values_(values) {
    const AppSettings& s = values.settings;
    QGroupBox* browser = NewGroup(QStringLiteral("Browser"), this);
    picturesPerPage = new CUpDownBox(4, 1, 500, browser);
    ShowNumber(picturesPerPage, s.picturesPerPage);
    autoSelect = new QCheckBox(QStringLiteral("Auto select new picture"), browser);
    autoSelect->setChecked(s.autoSelect != 0);
    saveThumbnails = new QCheckBox(QStringLiteral("Store thumbnails"), browser);
    saveThumbnails->setChecked(s.saveThumbnails != 0);
    QGridLayout* browserGrid = GroupGrid(browser);
    AddRow(browserGrid, QStringLiteral("Thumbnails per page(1~500):"), picturesPerPage);
    // After AddRow, rowCount() points past the thumbnails row, so each check box takes a new row
    // spanning columns 0 to 3.
    browserGrid->addWidget(autoSelect, browserGrid->rowCount(), 0, 1, 4);
    browserGrid->addWidget(saveThumbnails, browserGrid->rowCount(), 0, 1, 4);

    QGroupBox* viewer = NewGroup(QStringLiteral("Viewer"), this);
    fitPicture = new QRadioButton(QStringLiteral("Fit Picture"), viewer);
    fullSize = new QRadioButton(QStringLiteral("Full Size"), viewer);
    (s.fitPage == 0 ? fitPicture : fullSize)->setChecked(true);
    auto* viewerRow = new QVBoxLayout(viewer);
    viewerRow->addWidget(fitPicture);
    viewerRow->addWidget(fullSize);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser);
    layout->addWidget(viewer);
    layout->addStretch(1);
}

bool CPropBrowser::TakeValues() {
    AppSettings& s = values_.settings;
    if (!TakeNumbers({{picturesPerPage->edit, 1, 500, &s.picturesPerPage}})) return false;
    s.autoSelect = autoSelect->isChecked() ? 1 : 0;
    s.saveThumbnails = saveThumbnails->isChecked() ? 1 : 0;
    // Exactly one of the two radio buttons is checked, so testing fitPicture alone is enough.
    s.fitPage = fitPicture->isChecked() ? 0 : 1;
    return true;
}

CPropSlideShow::CPropSlideShow(OptionValues& values, QWidget* parent)
    : COptionPage(parent), values_(values) {
    const AppSettings& s = values.settings;
    QGroupBox* sequence = NewGroup(QStringLiteral("Se&quence"), this);
    order[0] = new QRadioButton(QStringLiteral("Forward"), sequence);
    order[1] = new QRadioButton(QStringLiteral("Reverse"), sequence);
    order[2] = new QRadioButton(QStringLiteral("Random"), sequence);
    // A hidden button keeps its checked state, so a stored Random stays selected and is written
    // back as 2 on OK.
    order[2]->setVisible(false);  // stored and played, but not offered
    // A stored type outside 0..2 checks no button. TakeValues then finds none checked and leaves
    // slideShowType as it was.
    if (s.slideShowType >= 0 && s.slideShowType <= 2) order[s.slideShowType]->setChecked(true);
    repeat = new QCheckBox(QStringLiteral("Repeat"), sequence);
    repeat->setChecked(s.slideShowRepeat != 0);
    auto* sequenceColumn = new QVBoxLayout(sequence);
    // The index into order is both the position on screen and the stored type that the button
    // stands for.
    for (QRadioButton* radio : order) sequenceColumn->addWidget(radio);
    sequenceColumn->addWidget(repeat);

    QGroupBox* timed = NewGroup(QStringLiteral("Timed(Automatic)Slide Show"), this);
    delay = new CUpDownBox(3, 0, 99, timed);
    ShowNumber(delay, s.slideShowDelay);
    AddRow(GroupGrid(timed), QStringLiteral("Delay(Second):"), delay);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sequence);
    layout->addWidget(timed);
    layout->addStretch(1);
}

bool CPropSlideShow::TakeValues() {
    AppSettings& s = values_.settings;
    if (!TakeNumbers({{delay->edit, 0, 99, &s.slideShowDelay}})) return false;
    // The three radio buttons share one group box and so exclude each other; at most one index
    // matches.
    for (int type = 0; type < 3; ++type) {
        if (order[type]->isChecked()) s.slideShowType = type;
    }
    s.slideShowRepeat = repeat->isChecked() ? 1 : 0;
    return true;
}

}  // namespace snap
