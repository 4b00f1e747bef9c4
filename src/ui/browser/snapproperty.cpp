/*
 * Builds the properties dialog for one picture and stores its notes. The constructor lays out
 * read-only fact boxes, an editable notes box and a framed thumbnail label, then looks the picture
 * id up in the project's picture rows. It fills the fields and the thumbnail only when that row
 * exists, and found_ remembers the outcome. The notes shown at the start are kept in shownNotes_,
 * so accept can hand StorePictureNotes both the old and the new text. Meanwhile KeepNotesLimit
 * cuts typed notes down to kNotesTypedChars.
 */
#include "ui/browser/snapproperty.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/displaytext.h"
#include "common/fixedtext.h"
#include "common/paths.h"
#include "common/timetext.h"
#include "picture/thumbnail.h"
#include "records/picturetext.h"
#include "ui/appsession.h"
#include "ui/browser/picturenotes.h"
#include "ui/project/recordtext.h"

namespace snap {
namespace {

// QLineEdit truncates set text to maxLength as well, so a longer value shows cut off.
QLineEdit* FactBox(int maxLength) {
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    box->setMaxLength(maxLength);
    return box;
}

// A text box of a few lines.
QPlainTextEdit* TextBox(bool readOnly) {
    auto* box = new QPlainTextEdit;
    box->setReadOnly(readOnly);
    box->setTabChangesFocus(true);
    // Three text lines plus 12 pixels for the frame and margins.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    return box;
}

QString FromText(std::string_view text) {
    // Single-line facts pass through DisplayText before Qt sees them.
    return QString::fromStdString(DisplayText(text));
}

// The bitmap's pixels (blue, green, red, alpha; straight alpha) as an image of its own.
QImage ImageOf(const CBitmap32& bitmap) {
    // The QImage only wraps the bitmap's memory, and copy() gives it pixels of its own, so it
    // outlives the bitmap.
    return QImage(bitmap.data(), bitmap.width(), bitmap.height(),
                  static_cast<qsizetype>(bitmap.stride()), QImage::Format_ARGB32)
        .copy();
}

}  // namespace

CSnapProperty::CSnapProperty(CAppSession& session, int32_t pictureId, QWidget* parent)
    : QDialog(parent),
      url(TextBox(true)),
      notes(TextBox(false)),
      savedName(FactBox(256)),
      type(FactBox(8)),
      size(FactBox(16)),
      created(FactBox(32)),
      downloaded(FactBox(32)),
      width(FactBox(8)),
      height(FactBox(8)),
      colors(FactBox(8)),
      picture(new QLabel),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)),
      session_(session),
      pictureId_(pictureId) {
    picture->setFrameShape(QFrame::StyledPanel);
    picture->setFrameShadow(QFrame::Sunken);
    // The label is the thumbnail box plus its frame on both sides, so a 195 by 165 thumbnail fits
    // inside.
    picture->setFixedSize(kPictureWidth + 2 * picture->frameWidth(),
                          kPictureHeight + 2 * picture->frameWidth());
    picture->setAlignment(Qt::AlignCenter);
    // Every edit goes through KeepNotesLimit.
    connect(notes, &QPlainTextEdit::textChanged, this, &CSnapProperty::KeepNotesLimit);
    // OK reaches the accept override, which stores the notes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSnapProperty::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildFields());
    layout->addWidget(buttons);

    const std::optional<PictureRecord> row = session_.project().pictures.rows.FindById(pictureId);
    found_ = row.has_value();
    setWindowTitle(QStringLiteral("Properties for ") +
                   (row ? RecordText(row->fileName) : QString()));
    if (row) {
        ShowRow(*row);
        ShowPicture(*row);
    }
    // Taken after ShowRow, so it holds the loaded notes, or empty text when the row was not found.
    // It is handed to StorePictureNotes as the old text.
    shownNotes_ = notes->toPlainText();
}

QGridLayout* CSnapProperty::BuildFields() {
    // Labels in the first column; the texts span the width, the short facts leave the right
    // column to the picture.
    auto* grid = new QGridLayout;
    int row = 0;
    // Each call fills the next grid row. The labels of the multi-line url and notes boxes align to
    // the top.
    const auto addRow = [&](const char* label, QWidget* field, int span) {
        grid->addWidget(new QLabel(QString::fromLatin1(label)), row, 0,
                        field == url || field == notes ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(field, row, 1, 1, span);
        ++row;
    };
    addRow("URL:", url, 2);
    addRow("Notes:", notes, 2);
    addRow("Save as:", savedName, 2);
    // Column 2 from the Type row down spans the seven single-column fact rows, which leave that
    // column free.
    grid->addWidget(picture, row, 2, 7, 1, Qt::AlignTop);
    addRow("Type:", type, 1);
    addRow("Size:", size, 1);
    addRow("Created:", created, 1);
    addRow("Loaded:", downloaded, 1);
    addRow("Width:", width, 1);
    addRow("Height:", height, 1);
    addRow("Colors:", colors, 1);
    grid->setColumnStretch(1, 1);
    // Wide enough for a date and time such as "0000-00-00 00:00" plus 24 pixels.
    grid->setColumnMinimumWidth(
        1, fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 24);
    return grid;
}

void CSnapProperty::ShowRow(const PictureRecord& row) {
    url->setPlainText(FromText(row.url));
    // The notes use RecordText while the url goes through FromText.
    notes->setPlainText(RecordText(row.notes));
    savedName->setText(RecordText(row.savedName));
    type->setText(FromText(PictureTypeText(row.type)));
    size->setText(FromText(PictureSizeText(row.size)));
    created->setText(FromText(LocalTimeText(row.created)));
    downloaded->setText(FromText(LocalTimeText(row.downloaded)));
    width->setText(QString::number(row.width));
    height->setText(QString::number(row.height));
    colors->setText(QString::number(row.colorDepth));
}

void CSnapProperty::ShowPicture(const PictureRecord& row) {
    const std::optional<std::filesystem::path> path =
        PictureFilePath(session_.project().folder(), GetText(row.savedName));
    // Without a file path the label stays empty.
    if (!path) return;
    CThumbnail builder;
    builder.maxWidth = kPictureWidth;
    builder.maxHeight = kPictureHeight;
    const CThumbBmp* thumb =
        builder.MakeThumbnail(path->string(), std::string(GetText(row.fileName)));
    // A failed or empty build also leaves the label empty.
    if (!thumb || thumb->bitmap.empty()) return;
    picture->setPixmap(QPixmap::fromImage(ImageOf(thumb->bitmap)));
}

void CSnapProperty::KeepNotesLimit() {
    const QString text = notes->toPlainText();
    // The length is counted in QString units, so pasting past the limit keeps only the first
    // kNotesTypedChars.
    if (text.size() <= kNotesTypedChars) return;
    // Blocks textChanged so the setPlainText below does not call back into this method.
    const QSignalBlocker blocker(notes);
    notes->setPlainText(text.left(kNotesTypedChars));
    // setPlainText puts the cursor at the start, so it is moved back to the end of the text.
    notes->moveCursor(QTextCursor::End);
}

void CSnapProperty::accept() {
    // A picture that was not found stores nothing.
    if (found_) {
        (void)StorePictureNotes(session_.project().pictures, pictureId_, shownNotes_.toStdString(),
                                notes->toPlainText().toStdString());
    }
    QDialog::accept();
}

}  // namespace snap
