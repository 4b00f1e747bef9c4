/*
 * Turns one picture row into the Value that the picture verbs print. Each column is added under a
 * fixed key, with the state, type and times in the shared forms from jsonstyle.
 */
#include "cli/picturevalue.h"

#include <string>
#include <string_view>

#include "cli/jsonstyle.h"
#include "common/fixedtext.h"
#include "net/siteaccount.h"

namespace snap::cli {
namespace {

// A state outside the three known ones gets no name, so CodeValue shows its number.
std::string_view StateName(uint8_t state) {
    switch (state) {
        case kPictureNormal:
            return "normal";
        case kPictureChecked:
            return "checked";
        case kPictureDeleted:
            return "deleted";
        default:
            return "";
    }
}

}  // namespace

Value PictureRowValue(const PictureRecord& row) {
    Value v;
    v.Add("id", row.pictureId);
    v.Add("task", row.taskId);
    v.Add("state", CodeValue(row.state, StateName(row.state)));
    v.Add("fileName", std::string(GetText(row.fileName)));
    v.Add("savedName", std::string(GetText(row.savedName)));
    v.Add("notes", std::string(GetText(row.notes)));
    // The address is printed through WithoutAccount, not as the row stores it.
    v.Add("url", WithoutAccount(row.url));
    v.Add("nameKey", std::string(GetText(row.nameKey)));
    v.Add("type", PictureTypeValue(row.type));
    v.Add("size", row.size);
    v.Add("width", row.width);
    v.Add("height", row.height);
    v.Add("dpi", row.dpi);
    v.Add("colorDepth", static_cast<int>(row.colorDepth));
    v.Add("frames", static_cast<int>(row.frames));
    v.Add("created", TimeValue(row.created));
    v.Add("downloaded", TimeValue(row.downloaded));
    v.Add("thumbOffset", row.thumbOffset);
    v.Add("filePos", row.filePos);
    return v;
}

}  // namespace snap::cli
