#pragma once

// A session whose project is saved in a temporary folder, so that it has a picture database
// to add pictures to.

#include <QtTest>
#include <string>
#include <vector>

#include "../project/sessionfixture.h"
#include "common/fixedtext.h"
#include "store/picturebase.h"

namespace snap::test {

class CPictureFixture : public CSessionFixture {
public:
    CPictureFixture() {
        const std::string path = home.filePath(QStringLiteral("Test.SGP")).toStdString();
        if (session.project().Create(path) != 1) qFatal("cannot make the test project");
    }

    [[nodiscard]] CPictureBase& pictures() { return session.project().pictures; }
    [[nodiscard]] std::string folder() { return session.project().folder(); }

    // Adds a picture row (no file); returns its row.
    PictureRecord AddPicture(const std::string& url, uint8_t state,
                             const std::string& savedName = "x.png") {
        PictureFileRecord record = EmptyPictureFileRecord();
        record.taskId = 1;
        SetText(record.url, url);
        SetText(record.savedName, savedName);
        std::optional<PictureRecord> row = pictures().AddPicture(record, nullptr);
        if (!row) qFatal("cannot add a picture");
        if (state != kPictureNormal) {
            row->state = state;
            if (pictures().UpdatePicture(*row, nullptr) != 1) qFatal("cannot update a picture");
        }
        return *row;
    }

    // Puts one row with the address "old" into the result set, as a search before would.
    void FillOldResults() {
        PictureRecord old;
        old.url = "old";
        pictures().searchResults.Assign({old});
    }

    [[nodiscard]] std::vector<std::string> ResultUrls() {
        std::vector<std::string> urls;
        for (const PictureRecord& row : session.project().pictures.searchResults.AllRows()) {
            urls.push_back(row.url);
        }
        return urls;
    }
};

}  // namespace snap::test
