/*
 * Decides whether edited picture notes must be stored and writes them into the picture's database
 * row.
 */
#include "ui/browser/picturenotes.h"

#include "common/fixedtext.h"
#include "records/picturerecord.h"
#include "store/picturebase.h"
#include "ui/project/editrules.h"

namespace snap {

std::optional<std::string> NotesToStore(std::string_view shown, std::string_view edited) {
    // Unchanged text stores nothing, so confirming the dialog without edits writes nothing.
    if (edited == shown) return std::nullopt;
    return std::string(CutUtf8(edited, kNotesChars));
}

bool StorePictureNotes(CPictureBase& base, int32_t pictureId, std::string_view shown,
                       std::string_view edited) {
    const std::optional<std::string> notes = NotesToStore(shown, edited);
    if (!notes) return false;
    // The row is re-read by id; a missing picture returns false.
    std::optional<PictureRecord> row = base.rows.FindById(pictureId);
    if (!row) return false;
    SetText(row->notes, *notes, kNotesChars);
    // Success means UpdatePicture returned exactly 1.
    return base.UpdatePicture(*row, nullptr) == 1;
}

}  // namespace snap
