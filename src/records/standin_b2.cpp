// Minimal stand-in for the picture texts until their implementation lands on main.
#include "common/fixedtext.h"
#include "records/picturetext.h"

namespace snap {

std::string PictureInfoText(const PictureRecord& row, InfoTextForm form) {
    // Only the AddedItem form puts a space after the colons of the last three labels; the Filename
    // label gets none in either form.
    const char* blank = form == InfoTextForm::AddedItem ? " " : "";
    std::string text = "Filename:" + std::string(GetText(row.fileName)) + "\r\nSave As:" + blank +
                       std::string(GetText(row.savedName)) + "\r\nReferrer URL:" + blank + row.url +
                       "\r\nNotes:" + blank + std::string(GetText(row.notes));
    // Cut to at most kMaxInfoTextChars bytes, so an overlong text loses the end of its notes
    // first.
    if (text.size() > kMaxInfoTextChars) text.resize(kMaxInfoTextChars);
    return text;
}

std::string PictureStatusText(const PictureRecord& row) {
    // The file name and the notes are joined by one space, each read through GetText like the info
    // text.
    return std::string(GetText(row.fileName)) + " " + std::string(GetText(row.notes));
}

}  // namespace snap
