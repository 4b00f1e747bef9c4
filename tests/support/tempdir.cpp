/*
 * Gives each test a private folder and whole-file byte access: TempDir creates a uniquely named
 * folder under the system temporary folder and deletes its whole tree on destruction, while
 * ReadBytes and WriteBytes load or replace a file's bytes in binary mode.
 */
#include "support/tempdir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace snap::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snaptest.XXXXXX").string();
    // mkdtemp overwrites the trailing X's of pattern in place, so pattern holds the created
    // folder's name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors land in ignored, so a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace snap::test
