#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "net/progressrow.h"

namespace snap {

// One worker's connection row as the monitor shows it. The worker writes its text and
// percentage from inside its transfer's callbacks; the monitor reads them on its one-second
// tick and paints them. Nothing here reaches the user-interface thread, so a worker never
// waits for it.
//
// Threads: ShowProgress on the worker's thread, Snapshot on the user-interface thread; both
// under lock_, held only to copy the values.
class CQtProgressRow final : public ProgressRow {
public:
    struct Values {
        std::string text;
        int position = 0;
    };

    void ShowProgress(std::string_view text, std::optional<int> position) override;
    [[nodiscard]] Values Snapshot() const;

private:
    mutable std::mutex lock_;
    Values values_{"Waiting...", 0};
};

}  // namespace snap
