/*
 * Copies one row's text and percentage under the lock, between a worker and the monitor.
 */
#include "ui/bridge/qtprogressrow.h"

namespace snap {

void CQtProgressRow::ShowProgress(std::string_view text, std::optional<int> position) {
    std::lock_guard hold(lock_);
    values_.text.assign(text);
    // When no position is given, the last percentage is kept.
    if (position) values_.position = *position;
}

CQtProgressRow::Values CQtProgressRow::Snapshot() const {
    std::lock_guard hold(lock_);
    return values_;
}

}  // namespace snap
