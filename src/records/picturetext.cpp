#include "records/picturetext.h"

#include <array>
#include <cstdio>

#include "common/displaytext.h"
#include "common/fixedtext.h"
#include "common/timetext.h"

namespace snap {
namespace {

// Built-in picture numbers by type code; index 0 (no type), WebP and AVIF have none.
constexpr std::array<int, 13> kSubstitutes = {0,   338, 345, 346, 347, 349, 348,
                                              350, 351, 352, 353, 0,   0};

std::string GroupedThousands(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// "%dx%dx%db %dDPI" of the row's width, height, colour depth and resolution.
std::string PropertiesText(const PictureRecord& row) {
    char text[80];
    std::snprintf(text, sizeof text, "%dx%dx%db %dDPI", row.width, row.height,
                  static_cast<int>(row.colorDepth), row.dpi);
    return text;
}

// The text up to its first maxChars characters. text is valid UTF-8, so a character is a lead
// byte and its continuation bytes; the cut never splits one.
std::string FirstChars(std::string text, size_t maxChars) {
    size_t chars = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        if (chars == maxChars) {
            text.resize(at);
            break;
        }
        ++chars;
    }
    return text;
}

}  // namespace

std::string_view PictureTypeText(int type) {
    if (type < 0 || type >= static_cast<int>(kSubstitutes.size())) return {};
    return PictureTypeName(static_cast<uint8_t>(type));
}

int PictureTypeSubstitute(int type) {
    if (type < 0 || type >= static_cast<int>(kSubstitutes.size())) return 0;
    return kSubstitutes[static_cast<size_t>(type)];
}

std::string PictureSizeText(int64_t bytes) {
    const uint64_t kilobytes = bytes > 0 ? static_cast<uint64_t>(bytes) / 1024 + 1 : 0;
    return GroupedThousands(kilobytes) + "KB";
}

std::string PictureInfoText(const PictureRecord& row, InfoTextForm form) {
    const bool added = form == InfoTextForm::AddedItem;
    std::string text = "Filename:";
    text += DisplayText(GetText(row.fileName));
    text += added ? "\r\nSave As: " : "\r\nSave As:";
    text += DisplayText(GetText(row.savedName));
    text += added ? "\r\nReferrer URL: " : "\r\nReferrer URL:";
    text += DisplayText(row.url);
    text += added ? "\r\nNotes: " : "\r\nNotes:";
    text += DisplayText(GetText(row.notes));
    text += "\r\nSize:" + PictureSizeText(row.size);
    text += "\r\nFile Date:" + LocalTimeText(row.created);
    text += "\r\nDownload:" + LocalTimeText(row.downloaded);
    text += "\r\nProperties:" + PropertiesText(row);
    return FirstChars(std::move(text), kMaxInfoTextChars);
}

std::string PictureStatusText(const PictureRecord& row) {
    std::string text = DisplayText(GetText(row.fileName));
    text += ' ';
    text += PropertiesText(row);
    text += ' ';
    text += LocalTimeText(row.downloaded);
    text += ' ';
    text += DisplayText(GetText(row.notes));
    return text;
}

}  // namespace snap
