// The edit verb's command from the external viewer setting, without starting anything.

#include "ui/util/editcommand.h"

#include <gtest/gtest.h>

namespace snap {

void PrintTo(const ProgramCall& call, std::ostream* out) {
    *out << call.program.toStdString() << " [" << call.arguments.join("|").toStdString() << "]";
}

namespace {

TEST(EditCommand, ViewerSettingBecomesAnArgumentList) {
    const QString path = QStringLiteral("/home/me/My Pictures/a b;$(rm -rf x).jpg");
    struct Case {
        const char* viewer;
        std::optional<ProgramCall> call;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"gimp", ProgramCall{"gimp", {path}}},
        {"\"/opt/My Editor/edit\" --new %1 --quiet",
         ProgramCall{"/opt/My Editor/edit", {"--new", path, "--quiet"}}},
        {"viewer \"%1\"", ProgramCall{"viewer", {path}}},
        // A shell's operators are plain words: the path is never handed to a shell.
        {"sh -c \"cat %1\" ; reboot", ProgramCall{"sh", {"-c", "cat %1", ";", "reboot", path}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditCommand(QString::fromLatin1(c.viewer), path), c.call) << c.viewer;
    }
}

}  // namespace
}  // namespace snap
