#pragma once

#include <optional>
#include <string>

#include "store/profilelist.h"
#include "store/projectfile.h"

namespace snap::cli {

// Opens an existing project. A protected project opens only with the right password: the one
// given, or one typed at a prompt when stdin is a terminal. Throws Failure otherwise.
void OpenProject(CProjectFile& project, const std::string& path,
                 const std::optional<std::string>& password);
// Saves the project; throws Failure when it cannot be written.
void SaveProject(CProjectFile& project);

// The profile list of this installation (the root profile alone on a first run).
void LoadProfiles(CProfileList& profiles);
// Writes the profile list back; throws Failure when it cannot be written.
void SaveProfiles(CProfileList& profiles);

}  // namespace snap::cli
