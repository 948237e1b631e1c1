#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// Every byte of a file; empty when it cannot be read.
std::vector<uint8_t> fileBytes(const std::filesystem::path& path);
std::string fileText(const std::filesystem::path& path);

// A fresh directory, current for the life of the object; the directory that
// was current before is restored and the scratch removed afterwards.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Every path under the root, as relative paths.
    std::set<std::string> contents() const;

  private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace testing_support
