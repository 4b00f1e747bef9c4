#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace snap {

class CPrefsStatic;

// One page of the page frame. A page shows its values when it is created and takes them back
// when the frame's OK is pressed.
class CSettingsPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Takes the controls' values into the page's fields. False when a value fails its range
    // check: the user has been told and the focus is in that box.
    virtual bool TakeValues() { return true; }

    // The box whose value was refused last, for the frame to put the focus back in once the
    // page shows (a hidden box cannot take the focus); null when none was.
    [[nodiscard]] QWidget* refusedBox() const { return refusedBox_; }

protected:
    // The integer in box, checked against low..high. Out of range (or no integer), the user is
    // told "Please enter an integer between low and high." and the focus goes to the box.
    [[nodiscard]] bool TakeInteger(QLineEdit* box, int64_t low, int64_t high, int64_t& value);

private:
    QWidget* refusedBox_ = nullptr;
};

// "Please enter an integer between %1 and %2." with the bounds put in.
[[nodiscard]] QString RangeMessage(int64_t low, int64_t high);

// The page frame: a tree of page titles on the left, a caption band above the page area, and
// "OK", "Cancel" and "Help". Pages are made the first time they are shown. OK has every page
// made so far take its values, in the order the pages were added, and stays open when one
// refuses; Cancel ends the dialog; Escape does not close it.
//
// Threads: the user-interface thread.
class CSettingsDialog : public QDialog {
    Q_OBJECT
public:
    using PageFactory = std::function<CSettingsPage*()>;

    explicit CSettingsDialog(QWidget* parent = nullptr);

    // Adds a page before the dialog is shown: its title in the tree, its caption in the band.
    void AddPage(const QString& title, const QString& caption, PageFactory make);
    // The topic the Help button asks for.
    void SetHelpTopic(const QString& topic) { helpTopic_ = topic; }

    // Shows page index, making it when needed.
    void ShowPage(int index);
    [[nodiscard]] int currentPage() const { return current_; }
    // The page at index, or nullptr while it has not been shown.
    [[nodiscard]] CSettingsPage* page(int index) const;
    [[nodiscard]] QString bandText() const;

    void accept() override;

signals:
    void HelpRequested(const QString& topic);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry {
        QString title;
        QString caption;
        PageFactory make;
        CSettingsPage* page = nullptr;
        QTreeWidgetItem* item = nullptr;
    };

    std::vector<Entry> entries_;
    QTreeWidget* tree_ = nullptr;
    CPrefsStatic* band_ = nullptr;
    QStackedWidget* pageArea_ = nullptr;
    QString helpTopic_;
    int current_ = -1;
};

}  // namespace snap
