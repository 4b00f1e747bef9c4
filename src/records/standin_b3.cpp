// Stand-in until the real implementation is merged.
#include "common/timetext.h"
#include "records/picturetext.h"

namespace snap {

std::string_view PictureTypeText(int type) {
    return PictureTypeName(static_cast<uint8_t>(type));
}

int PictureTypeSubstitute(int type) {
    // Index 0 is never used; types 1 to 10 take their table entry and any other type gives 0.
    static const int numbers[] = {0, 338, 345, 346, 347, 349, 348, 350, 351, 352, 353};
    return type >= 1 && type <= 10 ? numbers[type] : 0;
}

std::string PictureSizeText(int64_t bytes) {
    // Adds one to the whole kilobytes: 1024 bytes give "2KB", 1 byte gives "1KB", and 0 or
    // negative gives "0KB".
    return std::to_string(bytes > 0 ? bytes / 1024 + 1 : 0) + "KB";
}

std::string PictureInfoText(const PictureRecord& row, InfoTextForm) {
    // The form is ignored: no space follows any label, and the text is not shortened.
    return std::string("Filename:") + row.fileName + "\r\nSave As:" + row.savedName +
           "\r\nReferrer URL:" + row.url + "\r\nNotes:" + row.notes;
}

std::string PictureStatusText(const PictureRecord& row) {
    // The file name is joined with the download time as local time text.
    return std::string(row.fileName) + " " + LocalTimeText(row.downloaded);
}

}  // namespace snap
