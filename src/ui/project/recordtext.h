#pragma once

#include <QByteArray>
#include <QString>

#include "common/displaytext.h"
#include "common/fixedtext.h"
#include "ui/project/editrules.h"

namespace snap {

// A record's text field shown in a widget (read as UTF-8, Latin-1 where that fails).
template <size_t N>
[[nodiscard]] QString RecordText(const char (&field)[N]) {
    return QString::fromStdString(DisplayText(GetText(field)));
}

// A widget's text stored into a record's field: UTF-8, at most maxBytes bytes (the field's
// limit), never ending inside a character.
template <size_t N>
void SetRecordText(char (&field)[N], const QString& text, size_t maxBytes = N - 1) {
    const QByteArray bytes = text.toUtf8();
    SetText(field, CutUtf8(std::string_view(bytes.constData(), bytes.size()), maxBytes), maxBytes);
}

}  // namespace snap
