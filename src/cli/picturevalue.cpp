#include "cli/picturevalue.h"

#include <string>

#include "common/fixedtext.h"
#include "common/timetext.h"
#include "net/siteaccount.h"

namespace snap::cli {
Value PictureRowValue(const PictureRecord& row, bool json) {
    const auto time = [json](int32_t seconds) {
        return json ? Value(seconds) : Value(LocalTimeText(seconds));
    };
    Value v;
    v.Add("pictureId", row.pictureId);
    v.Add("taskId", row.taskId);
    v.Add("state", static_cast<int>(row.state));
    v.Add("fileName", std::string(GetText(row.fileName)));
    v.Add("savedName", std::string(GetText(row.savedName)));
    v.Add("notes", std::string(GetText(row.notes)));
    v.Add("url", WithoutAccount(row.url));
    v.Add("nameKey", std::string(GetText(row.nameKey)));
    v.Add("type", static_cast<int>(row.type));
    v.Add("typeName", std::string(PictureTypeName(row.type)));
    v.Add("size", row.size);
    v.Add("width", row.width);
    v.Add("height", row.height);
    v.Add("dpi", row.dpi);
    v.Add("colorDepth", static_cast<int>(row.colorDepth));
    v.Add("frames", static_cast<int>(row.frames));
    v.Add("created", time(row.created));
    v.Add("downloaded", time(row.downloaded));
    v.Add("thumbOffset", row.thumbOffset);
    v.Add("filePos", row.filePos);
    return v;
}

}  // namespace snap::cli
