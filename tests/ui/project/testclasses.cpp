/*
 * Holds the list of test factories in a function-local static, so it exists before any file's
 * Registered object adds to it during static initialization.
 */
#include "testclasses.h"

namespace snap::test {

std::vector<TestFactory>& TestClasses() {
    static std::vector<TestFactory> classes;
    return classes;
}

}  // namespace snap::test
