#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

#include "records/picturerecord.h"

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace snap {

class CAppSession;

// The properties of one picture: what the database holds about it, a thumbnail made from its
// file (not stored), and its notes, which OK stores when they were changed. A picture that is
// not in the database (or deleted) shows empty fields, and OK then stores nothing. The caption
// is "Properties for " followed by the picture's file name.
//
// Threads: the user-interface thread.
class CSnapProperty : public QDialog {
    Q_OBJECT
public:
    CSnapProperty(CAppSession& session, int32_t pictureId, QWidget* parent = nullptr);

    // The thumbnail's box.
    static constexpr int kPictureWidth = 195;
    static constexpr int kPictureHeight = 165;

    QPlainTextEdit* url;
    QPlainTextEdit* notes;
    QLineEdit* savedName;
    QLineEdit* type;
    QLineEdit* size;
    QLineEdit* created;
    QLineEdit* downloaded;
    QLineEdit* width;
    QLineEdit* height;
    QLineEdit* colors;
    QLabel* picture;
    QDialogButtonBox* buttons;

public slots:
    void accept() override;

private:
    [[nodiscard]] QGridLayout* BuildFields();
    void ShowRow(const PictureRecord& row);
    void ShowPicture(const PictureRecord& row);
    void KeepNotesLimit();

    CAppSession& session_;
    int32_t pictureId_;
    bool found_ = false;
    QString shownNotes_;
};

}  // namespace snap
