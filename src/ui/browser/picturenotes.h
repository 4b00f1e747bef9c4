#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace snap {

class CPictureBase;

// The notes of a picture as the properties dialog edits them: typed up to kNotesTypedChars
// characters, stored as their first kNotesChars bytes (UTF-8, never cut inside a character).

// Characters the notes box takes.
inline constexpr int kNotesTypedChars = 256;

// The notes to store when the dialog closes with OK: the edited text cut to the stored limit
// when it differs from the text first shown (exact, case-sensitive), else nothing.
[[nodiscard]] std::optional<std::string> NotesToStore(std::string_view shown,
                                                      std::string_view edited);

// Stores the edited notes of the picture with pictureId when they differ from those shown:
// the row is looked up again (so changes made to it meanwhile are kept) and written with
// UpdatePicture. Returns true when a row was written; false when nothing changed, the picture
// is not (or no longer) in the database, or the write failed.
bool StorePictureNotes(CPictureBase& base, int32_t pictureId, std::string_view shown,
                       std::string_view edited);

}  // namespace snap
