#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace snap::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

// Every test class of the program, each registered by its own file.
std::vector<TestFactory>& TestClasses();

template <typename Test>
struct Registered {
    Registered() {
        TestClasses().push_back([] { return std::make_unique<Test>(); });
    }
};

}  // namespace snap::test
