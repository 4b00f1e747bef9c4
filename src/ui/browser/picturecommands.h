#pragma once

#include <string>

#include "store/picturefiles.h"

class QWidget;

namespace snap {

class CAppSession;
class CThumbView;
class PictureFileDialogs;

// The picture commands of the main window carried out on a picture view: delete, copy and
// move of the current picture with their questions and dialogs, and the bulk commands over
// the checked pictures of the view's task with their progress window and report.
//
// Threads: the user-interface thread.
class CPictureCommands {
public:
    static constexpr const char* kDeleteQuestion = "Delete this picture?";
    static constexpr const char* kDeleteCheckedQuestion = "Are you sure to delete these pictures?";
    static constexpr const char* kMoveCheckedQuestion = "Are you sure to move these pictures?";

    CPictureCommands(CAppSession& session, PictureFileDialogs& dialogs, QWidget* parent);

    void DeleteCurrent(CThumbView& view);
    void CopyCurrent(CThumbView& view);
    void MoveCurrent(CThumbView& view);
    // True when the command ran over the rows (not stopped by a question or "no pictures").
    bool RunBulk(CThumbView& view, BulkCommand command);

private:
    // The target of Copy to or Move to; empty when cancelled. Remembers the chosen folder.
    [[nodiscard]] std::string AskTarget(const CThumbView& view);
    void ShowFailure(const FileOpResult& result);

    CAppSession& session_;
    PictureFileDialogs& dialogs_;
    QWidget* parent_;
};

}  // namespace snap
