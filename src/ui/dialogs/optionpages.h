#pragma once

#include <initializer_list>

#include "records/appsettings.h"
#include "ui/dialogs/pageframe.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace snap {

class CUpDownBox;

// What the options dialog edits: the application settings and the certificate check kept
// beside them in the settings store ("CONNECTION"/"INSECURETLS").
struct OptionValues {
    AppSettings settings;
    bool insecureTls = false;
};

// The pages of the options dialog. Each shows its values when it is made and, on the dialog's
// OK, checks its number boxes in order and writes every value back; a page that was never
// made leaves its values as they were.
//
// Threads: the user-interface thread.
class COptionPage : public CSettingsPage {
    Q_OBJECT
public:
    using CSettingsPage::CSettingsPage;

protected:
    // A number box, the range its value must be in and the setting it edits.
    struct NumberField {
        QLineEdit* box;
        int64_t low;
        int64_t high;
        int32_t* field;
    };
    // Checks every box in order; only when all are in range are the fields written. False
    // after the first box out of range (the user has been told).
    [[nodiscard]] bool TakeNumbers(std::initializer_list<NumberField> numbers);
};

// "General": the proxy server and its account, the agent text, the certificate check.
class CPropConnection : public COptionPage {
    Q_OBJECT
public:
    explicit CPropConnection(OptionValues& values, QWidget* parent = nullptr);
    bool TakeValues() override;

    // The texts "Identiry as:" offers; any other text may be typed.
    static const QStringList& AgentChoices();

    QCheckBox* useProxy;
    QLineEdit* proxyAddress;
    QLineEdit* proxyPort;
    QLineEdit* proxyUser;
    QLineEdit* proxyPassword;
    QComboBox* agent;
    QCheckBox* insecureTls;

private:
    // The four proxy boxes are enabled only while "use a proxy" is checked.
    void UpdateProxyBoxes();

    OptionValues& values_;
};

// "Download": connections, time-out, pauses, retries, the wait before a crawl ends, cookies,
// free space and the picture cap.
class CPropDownload : public COptionPage {
    Q_OBJECT
public:
    explicit CPropDownload(OptionValues& values, QWidget* parent = nullptr);
    bool TakeValues() override;

    CUpDownBox* threads;
    CUpDownBox* timeout;
    CUpDownBox* delay;
    CUpDownBox* retries;
    CUpDownBox* minPause;
    CUpDownBox* endWait;
    QCheckBox* noCookie;
    CUpDownBox* freeSpace;
    QLineEdit* maxPictures;

private:
    OptionValues& values_;
};

// "Browser&Viewer": thumbnails per page, auto select, stored thumbnails and the viewer's mode.
class CPropBrowser : public COptionPage {
    Q_OBJECT
public:
    explicit CPropBrowser(OptionValues& values, QWidget* parent = nullptr);
    bool TakeValues() override;

    CUpDownBox* picturesPerPage;
    QCheckBox* autoSelect;
    QCheckBox* saveThumbnails;
    QRadioButton* fitPicture;
    QRadioButton* fullSize;

private:
    OptionValues& values_;
};

// "Slide Show": the order ("Random" exists but is not offered), repeat and the delay.
class CPropSlideShow : public COptionPage {
    Q_OBJECT
public:
    explicit CPropSlideShow(OptionValues& values, QWidget* parent = nullptr);
    bool TakeValues() override;

    QRadioButton* order[3];  // "Forward", "Reverse", "Random" for the types 0, 1, 2
    QCheckBox* repeat;
    CUpDownBox* delay;

private:
    OptionValues& values_;
};

}  // namespace snap
