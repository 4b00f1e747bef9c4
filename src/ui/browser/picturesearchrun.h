#pragma once

class QWidget;

namespace snap {

class CAppSession;

// The search command: asks for the criteria ("Search pictures"), then walks every row of the
// open project's picture database while "Searching pictures..." shows the progress, and
// replaces the result set with the matches. Returns true when a run completed (the caller then
// shows page 1 of the results). Returns false when the criteria form was cancelled (nothing
// changed) or the run was (the result set is then empty and nothing else changed).
//
// Threads: the user-interface thread; only the progress dialog takes input meanwhile.
bool RunPictureSearch(CAppSession& session, QWidget* parent);

}  // namespace snap
