/*
 * Reads address lists. ReadAddressFile opens the named file, or takes standard input for "-", and
 * hands the stream to ReadAddresses. ReadAddresses trims each line and keeps it only when
 * something other than blanks and a leading '#' is left. A file that cannot be opened or read
 * becomes a Failure.
 */
#include "cli/addresslist.h"

#include <fstream>
#include <iostream>

#include "cli/commands.h"

namespace snap::cli {

std::vector<std::string> ReadAddresses(std::istream& in) {
    constexpr const char* kBlanks = " \t\r\n\f\v";
    std::vector<std::string> addresses;
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(kBlanks);
        // A line counts as a comment only when '#' is its first non-blank character, so "  # x" is
        // skipped. A '#' further into a line stays part of the address.
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t last = line.find_last_not_of(kBlanks);
        addresses.push_back(line.substr(first, last - first + 1));
    }
    return addresses;
}

std::vector<std::string> ReadAddressFile(const std::string& path) {
    if (path == "-") return ReadAddresses(std::cin);
    std::ifstream file(path);
    if (!file) throw Failure("The address list " + path + " cannot be read.");
    std::vector<std::string> addresses = ReadAddresses(file);
    // getline sets failbit at every normal end of file, so only badbit, a real read error, is
    // treated as failure here.
    if (file.bad()) throw Failure("The address list " + path + " cannot be read.");
    return addresses;
}

}  // namespace snap::cli
