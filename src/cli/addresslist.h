#pragma once

#include <istream>
#include <string>
#include <vector>

namespace snap::cli {

// The addresses of a list, one a line: surrounding blanks are dropped, and blank lines and
// lines starting with '#' are skipped.
[[nodiscard]] std::vector<std::string> ReadAddresses(std::istream& in);

// The addresses of the list file at path, or of standard input for "-". Throws Failure when
// the file cannot be read.
[[nodiscard]] std::vector<std::string> ReadAddressFile(const std::string& path);

}  // namespace snap::cli
