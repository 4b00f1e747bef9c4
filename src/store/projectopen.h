#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/projectfile.h"

namespace snap {

// Asks for a project password: the typed text, or nothing when the user cancels.
using AskPasswordText = std::function<std::optional<std::string>()>;
// Shows one message to the user.
using ShowMessageText = std::function<void(std::string_view)>;

// The password box takes at most this many characters; longer input is cut to it.
inline constexpr size_t kMaxPasswordChars = 32;
// Shown after a typed password whose digest is not the stored one.
inline constexpr const char* kWrongPasswordText = "Invalidate Password";

// The password prompt of a protected project, shared by the front ends: asks until the MD5
// digest of the typed text (cut to kMaxPasswordChars) equals the stored digest, and after
// each wrong text shows kWrongPasswordText and asks again. False once asking is cancelled.
[[nodiscard]] PasswordPrompt MakePasswordPrompt(AskPasswordText ask, ShowMessageText show);

// What the user is told about the last failed Open of the project at path: the picture
// database's problem, or the path with the project file's problem.
[[nodiscard]] std::string OpenFailureText(const CProjectFile& project, const std::string& path);

// Whether a failed Open is worth a message even where a file that is simply no project is
// passed over in silence: the project is open in another program, or its picture database
// cannot be used (the pictures are there, and nothing must replace them).
[[nodiscard]] bool OpenFailureNeedsMessage(const CProjectFile& project);

}  // namespace snap
