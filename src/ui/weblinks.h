#pragma once

namespace snap {

// The addresses the Help menu opens in the default browser.
inline constexpr const char* kHomePageUrl = "https://snapgarner.example/";
inline constexpr const char* kTutorOnlineUrl = "https://snapgarner.example/tutor/";

}  // namespace snap
