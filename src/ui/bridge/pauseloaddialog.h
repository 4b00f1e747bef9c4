#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <cstdint>

#include "crawl/linkbase.h"

namespace snap {

// The "Loading paused links..." progress with its Cancel button, shown while a resumed crawl
// reads its paused-link files. It is application-modal: while the link store loads, the
// dialog handles the pending events between records, and nothing else (a second Start, an
// Abort) can reach the store.
//
// Threads: the user-interface thread, which runs the load.
class CPauseLoadDialog : public QProgressDialog, public CPauseLoad {
    Q_OBJECT
public:
    explicit CPauseLoadDialog(QWidget* parent = nullptr);

    void SetTotal(int64_t total) override;
    void Report(bool valid) override;
    [[nodiscard]] bool Cancelled() override;

    [[nodiscard]] int64_t processed() const { return processed_; }

private:
    int64_t total_ = 0;
    int64_t processed_ = 0;
    QElapsedTimer sinceEvents_;
};

}  // namespace snap
