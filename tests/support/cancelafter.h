#pragma once

#include <cstdint>

#include "common/rowprogress.h"

namespace snap::test {

// A run's progress that presses Cancel once the given number of rows is done, and counts how
// often the run asked.
class CCancelAfter : public CRowProgress {
public:
    explicit CCancelAfter(int64_t rows) : rows_(rows) {}
    void Poll() override {
        ++polls;
        if (items() >= rows_) Cancel();
    }
    int polls = 0;

private:
    int64_t rows_;
};

}  // namespace snap::test
