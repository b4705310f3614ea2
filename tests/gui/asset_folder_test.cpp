// Where a program finds its files: its own folder first, then the shared folder beside its
// bin/ folder, never the current directory; and the built-in window icon.
#include "asset_folder.h"
#include "program_icon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lab {
namespace {

// Where the probe file lies in a tree of prefix/bin, prefix/share/NAME and a working
// directory apart from both.
struct LookupCase {
    std::string name;
    bool inOwnFolder;
    bool inSharedFolder;
    bool sharedFolderExists;
    bool inWorkingDirectory;
    const char* expected; // "own" or "shared"
};

class AssetFolderLookup : public ::testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.isValid());
        ASSERT_TRUE(QDir(tree.path()).mkpath("prefix/bin"));
        ASSERT_TRUE(QDir(tree.path()).mkpath("elsewhere"));
        own = tree.filePath("prefix/bin");
        shared = tree.filePath(QStringLiteral("prefix/share/") + QStringLiteral(LAB_SHARE_NAME));
        workingDirectory = tree.filePath("elsewhere");
        previous = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(previous); }

    static void putProbe(const QString& folder) {
        QFile probe(QDir(folder).filePath(ASSET_PROBE_FILE));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    }

    QTemporaryDir tree;
    QString own, shared, workingDirectory, previous;
};

TEST_P(AssetFolderLookup, findsTheFirstFolderThatHoldsTheFiles) {
    const LookupCase& c = GetParam();
    if (c.sharedFolderExists || c.inSharedFolder) {
        ASSERT_TRUE(QDir().mkpath(shared));
    }
    if (c.inOwnFolder) putProbe(own);
    if (c.inSharedFolder) putProbe(shared);
    if (c.inWorkingDirectory) putProbe(workingDirectory);
    ASSERT_TRUE(QDir::setCurrent(workingDirectory));

    const QString expected = std::string(c.expected) == "own" ? own : shared;
    EXPECT_EQ(findAssetFolder(own).toStdString(), QDir::cleanPath(expected).toStdString());
}

const LookupCase LOOKUP_CASES[] = {
    {"BuildTreeOrPortableCopy", true, false, false, false, "own"},
    {"OwnFolderBeforeSharedFolder", true, true, true, false, "own"},
    {"InstalledBesideBin", false, true, true, false, "shared"},
    {"NeverTheWorkingDirectory", false, false, false, true, "own"},
    {"SharedFolderBeforeWorkingDirectory", false, true, true, true, "shared"},
    {"SharedFolderWithoutTheFiles", false, false, true, false, "own"},
    {"NowhereFallsBackToOwnFolder", false, false, false, false, "own"},
};

INSTANTIATE_TEST_SUITE_P(Trees, AssetFolderLookup, ::testing::ValuesIn(LOOKUP_CASES),
                         [](const auto& info) { return info.param.name; });

TEST(AssetFolderCandidates, ownFolderThenSharedFolderBesideBin) {
    const QStringList candidates = assetFolderCandidates("/opt/labs/bin/");
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates[0].toStdString(), "/opt/labs/bin");
    EXPECT_EQ(candidates[1].toStdString(), std::string("/opt/labs/share/") + LAB_SHARE_NAME);
}

// The test carries lumetra's icon files as the program does.
TEST(ProgramIcon, everyBuiltInSizeOfTheProgram) {
    const QIcon icon = programIcon("lumetra");
    ASSERT_FALSE(icon.isNull());
    QList<int> sides;
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sides.append(size.width());
    }
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
    EXPECT_TRUE(programIcon("splitlab").isNull()); // not built into this test
}

} // namespace
} // namespace lab
