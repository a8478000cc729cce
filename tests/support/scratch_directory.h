/*
 * Gives a test a private current directory, so that it and the code it runs can use plain relative
 * file names. Construction creates the directory and moves the process into it; destruction moves
 * back and deletes it. The current directory belongs to the whole process, so objects that overlap
 * must end in the reverse order of their creation.
 */
#pragma once

// A fresh, empty current directory for one test, removed with everything in it afterwards.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

class ScratchDirectory {
  public:
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        // A new directory of a random name: test programs run side by side.
        std::random_device random;
        // create_directory returns false when the name is taken, and the loop draws another; after
        // 101 taken names it gives up. Other errors throw at once.
        for (int attempt = 0; path_.empty(); ++attempt) {
            const auto name = "varstapunto-" + std::to_string(random()) + std::to_string(random());
            const auto path = std::filesystem::temp_directory_path() / name;
            if (std::filesystem::create_directory(path)) {
                path_ = path;
            } else if (attempt == 100) {
                throw std::system_error(std::make_error_code(std::errc::file_exists), name);
            }
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        // Errors are dropped because a destructor must not throw.
        std::error_code ignored;
        // Leave first: Windows does not remove a directory that is some process's current one.
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes relative to the current directory, so an object must be alive.
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace testing_support
