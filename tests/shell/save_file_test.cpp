// Writing a file whole or not at all: a new file, a replaced one, and the failures that must
// leave the old file and the folder as they were (a missing folder, a full disk, a folder in
// the file's place).
#include "save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace lab;

namespace {

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "/save_file_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        for (const std::string& name : names()) {
            const std::string path = folder_ + "/" + name;
            if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
        }
        ::rmdir(folder_.c_str());
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // The folder's entries, hidden ones included, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        if (DIR* dir = ::opendir(folder_.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") result.push_back(name);
            }
            ::closedir(dir);
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void put(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    std::string folder_;
};

std::string table(int rows) {
    std::ostringstream out;
    out << "Winkel;Z/N;untere Grenze;obere Grenze\n";
    for (int i = 0; i < rows; ++i) out << i << ";0," << (i * 7919) % 1000 << ";0,1;0,9\n";
    return out.str();
}

TEST_F(SaveFile, WritesANewFile) {
    const std::string text = "Größe;Wert\n\"ä\";1,5\n";
    EXPECT_EQ(writeFileAtomically(path("neu.csv"), text), std::nullopt);
    EXPECT_EQ(contents(path("neu.csv")), text);
    EXPECT_EQ(names(), std::vector<std::string>{"neu.csv"});
}

TEST_F(SaveFile, ReplacesAnExistingFileWhole) {
    put(path("messung.csv"), table(2000));
    const std::string shorter = table(3);
    EXPECT_EQ(writeFileAtomically(path("messung.csv"), shorter), std::nullopt);
    EXPECT_EQ(contents(path("messung.csv")), shorter);
    EXPECT_EQ(names(), std::vector<std::string>{"messung.csv"});
}

TEST_F(SaveFile, AnEmptyTextGivesAnEmptyFile) {
    put(path("leer.csv"), "alt");
    EXPECT_EQ(writeFileAtomically(path("leer.csv"), ""), std::nullopt);
    EXPECT_EQ(contents(path("leer.csv")), "");
}

TEST_F(SaveFile, AMissingFolderFailsWithAReasonAndCreatesNothing) {
    const std::string missing = path("gibt-es-nicht");
    const auto reason = writeFileAtomically(missing + "/messung.csv", table(3));
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find("Ordner"), std::string::npos) << *reason;
    struct stat info;
    EXPECT_NE(::stat(missing.c_str(), &info), 0);
    EXPECT_TRUE(names().empty());
}

TEST_F(SaveFile, AFolderInTheFilesPlaceFailsAndStays) {
    ASSERT_EQ(::mkdir(path("ordner").c_str(), 0755), 0);
    const auto reason = writeFileAtomically(path("ordner"), table(3));
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->empty());
    struct stat info;
    ASSERT_EQ(::stat(path("ordner").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(names(), std::vector<std::string>{"ordner"});
}

TEST_F(SaveFile, ANameWithoutAFileFails) {
    EXPECT_TRUE(writeFileAtomically("", "x").has_value());
    EXPECT_TRUE(writeFileAtomically(folder_ + "/", "x").has_value());
    EXPECT_TRUE(names().empty());
}

// A full disk, as the program meets it: the write stops part way. The file size limit makes
// the kernel refuse the write beyond a few bytes (the function ignores SIGXFSZ).
TEST_F(SaveFile, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old = table(5);
    put(path("messung.csv"), old);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto reason = writeFileAtomically(path("messung.csv"), table(20000));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);

    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->empty());
    EXPECT_EQ(contents(path("messung.csv")), old);
    EXPECT_EQ(names(), std::vector<std::string>{"messung.csv"});
}

TEST_F(SaveFile, TheFileIsAnOrdinaryFileUnderTheUmask) {
    const mode_t saved = ::umask(022);
    put(path("privat.csv"), "alt");
    ::chmod(path("privat.csv").c_str(), 0600);
    const auto replaced = writeFileAtomically(path("privat.csv"), "neu");
    const auto created = writeFileAtomically(path("neu.csv"), "neu");
    ::umask(saved);

    ASSERT_EQ(replaced, std::nullopt);
    ASSERT_EQ(created, std::nullopt);
    for (const char* name : {"privat.csv", "neu.csv"}) {
        struct stat info;
        ASSERT_EQ(::stat(path(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
        EXPECT_EQ(info.st_mode & 07777, 0644u) << name;
    }
}

} // namespace
