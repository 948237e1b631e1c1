/*
 * Reads whole files and gives a test a temporary working directory, so the relative paths it uses
 * land there until the object is destroyed.
 */
#include "support/files.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testing_support {

std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fileText(const fs::path& path) {
    const std::vector<uint8_t> bytes = fileBytes(path);
    return {bytes.begin(), bytes.end()};
}

ScratchDirectory::ScratchDirectory() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "scratch-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern becomes the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern;
    fs::current_path(root_);
}

ScratchDirectory::~ScratchDirectory() {
    // Leaves the scratch directory before deleting it.
    fs::current_path(previous_);
    std::error_code ignored;
    // With the error_code, a failed removal does not throw from the destructor.
    fs::remove_all(root_, ignored);
}

std::set<std::string> ScratchDirectory::contents() const {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        out.insert(entry.path().lexically_relative(root_).string());
    }
    return out;
}

}  // namespace testing_support
