#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace snap::test {

// Sets the process's time zone (TZ) for one test and puts the old value back.
class CTimeZone {
public:
    explicit CTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~CTimeZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    CTimeZone(const CTimeZone&) = delete;
    CTimeZone& operator=(const CTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace snap::test
