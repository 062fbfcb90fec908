#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/bounded_file.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using test_support::TempFolder;
using test_support::WriteFile;

// A file named by the user is read whole only when it is a regular file within the limit; a
// device or a pipe would never end (or never answer), and a folder reads as nothing.
TEST(BoundedFile, ReadsOnlyARegularFileWithinTheLimit) {
    TempFolder folder;
    constexpr std::size_t kLimit = 1024;
    WriteFile(folder / "exact.txt", std::string(kLimit, 'e'));
    WriteFile(folder / "empty.txt", "");
    WriteFile(folder / "over.txt", std::string(kLimit + 1, 'o'));
    // Sparse: gigabytes announced, none written.
    WriteFile(folder / "huge.txt", "");
    std::filesystem::resize_file(folder / "huge.txt", std::uintmax_t{4} << 30);
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink(folder / "exact.txt", folder / "link.txt");

    struct Case {
        std::string path;
        std::string error;
        std::size_t bytes = 0;
    };
    const std::vector<Case> cases{
        {(folder / "exact.txt").string(), "", kLimit},
        {(folder / "link.txt").string(), "", kLimit},
        {(folder / "empty.txt").string(), "", 0},
        {(folder / "over.txt").string(), "is larger than 1024 bytes"},
        {(folder / "huge.txt").string(), "is larger than 1024 bytes"},
        {(folder / "pipe").string(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {(folder / "folder").string(), "is a folder, not a file"},
        {(folder / "missing.txt").string(), "cannot be read"},
        {"", "cannot be read"},
    };
    for (const Case& c : cases) {
        const BoundedFile file = BoundedFile::Read(c.path, kLimit);
        EXPECT_EQ(file.error, c.error) << c.path;
        EXPECT_EQ(file.text.size(), c.bytes) << c.path;
    }
    EXPECT_EQ(BoundedFile::Read((folder / "over.txt").string(), 1u << 20).error, "");
    EXPECT_EQ(BoundedFile::Read((folder / "huge.txt").string(), 1u << 20).error, "is larger than 1 MiB");
}

}  // namespace
}  // namespace platform
