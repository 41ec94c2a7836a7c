/*
 * Feeds zip files built by a Python fixture to PluginPackageArchive and checks the exact error
 * text as well as what lands on disk. The test fixture's extract() clears the working folder, runs
 * the extraction and turns an exception into a string, so the tests read an outcome instead of
 * catching. Refused names, entry types and sizes come first, then damaged sources, then packages
 * that unpack, with their modes, hash and cancellation. The last table checks entry names
 * directly, with no archive involved.
 */
#include "plugins/PluginPackageArchive.h"

#include "PluginPackageFixture.h"
#include "keyboard/ByteCountFormatter.h"
#include "plugins/PluginPackageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace PluginPackageFixture;

namespace {

// One of the two carries the result: a package with a null error, or no package and the
// exception's text.
struct Extraction {
    std::optional<PluginPackageArchive::ExtractedPackage> package;
    QString error;
};

// The working folder lies inside the temporary folder, so a file that escaped by one level would
// still land where the tests can look and be removed with the rest.
class PluginPackageArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString work() const { return dir.filePath("work"); }

    // Removing the working folder first means that a result cannot stem from an earlier call. It
    // also means that the directory of an earlier package is gone once this is called again.
    // `expected` is the hash the package must still have, and `cancel` a flag that stops the work
    // when true.
    Extraction extract(const QString& from, std::optional<QString> expected = std::nullopt, const std::atomic<bool>* cancel = nullptr)
    {
        QDir(work()).removeRecursively();
        try {
            return {PluginPackageArchive::extractPluginDirectory(from, work(), expected, cancel), {}};
        } catch (const std::exception& e) {
            return {std::nullopt, QString::fromUtf8(e.what())};
        }
    }
    // Reuses one file name, so a second call in the same test replaces the first package.
    QString zip(const QString& body)
    {
        const QString path = dir.filePath("package.zip");
        QFile::remove(path);
        EXPECT_TRUE(makeZip(path, body));
        return path;
    }
};

}  // namespace

// The bodies are Python inside C++ strings, so a backslash is escaped twice: four in this source
// are one in the entry's name. "too many entries" adds 10000 files to the manifest, which makes
// 10001, one over the limit. "huge declared size" changes only the sizes in the zip headers, so
// the refusal must come from the declared figure and not from unpacked bytes.
TEST_F(PluginPackageArchiveTest, CraftedArchivesAreRefusedWithTheirTexts)
{
    // Names, entry types and duplicates share this opening, and the check further down uses it to
    // pick the refusals that must leave no payload folder.
    const QString unsafe = "插件包包含不安全路径：";
    const struct {
        const char* what;
        QString body;
        QString error;
    } cases[] = {
        {"zip slip", "manifest()\nadd('../evil.txt', 'x')", unsafe + "../evil.txt"},
        // The reader lists backslashes as slashes, and names in composed form.
        {"slip between backslashes", "manifest()\nadd('a\\\\..\\\\..\\\\evil.txt', 'x')", unsafe + "a/../../evil.txt"},
        {"absolute path", "manifest()\nadd('/tmp/evil.txt', 'x')", unsafe + "/tmp/evil.txt"},
        {"drive letter", "manifest()\nadd('C:/evil.txt', 'x')", unsafe + "C:/evil.txt"},
        {"empty component", "manifest()\nadd('a//b.txt', 'x')", unsafe + "a//b.txt"},
        {"symbolic link", "manifest()\nadd('link', '/etc/passwd', mode=0o120777)", "插件包不允许包含符号链接：link"},
        {"device", "manifest()\nadd('dev', mode=0o020644)", unsafe + "不支持的文件类型：dev"},
        {"socket", "manifest()\nadd('sock', mode=0o140644)", unsafe + "不支持的文件类型：sock"},
        {"names differing in case", "manifest()\nadd('a.txt', 'x')\nadd('A.TXT', 'y')", unsafe + "重复或大小写冲突：A.TXT"},
        {"slash against backslash", "manifest()\nadd('d/x.txt', 'x')\nadd('d\\\\x.txt', 'y')", unsafe + "重复或大小写冲突：d/x.txt"},
        {"composed against decomposed", "manifest()\nadd('caf\\u00e9', 'x')\nadd('cafe\\u0301', 'y')", unsafe + "重复或大小写冲突：caf\u00e9"},
        {"too many entries", "manifest()\nfor i in range(10000): add('f%d' % i)",
         "插件包包含 10001 个文件，超过上限 10000。"},
        {"huge declared size", "manifest()\ndeclare_size(0xF0000000)",
         "插件解压后过大（" + ByteCountFormatter::fileText(0xF0000000) + "），上限为 " + ByteCountFormatter::fileText(524288000) + "。"},
        {"no manifest", "add('readme.txt', 'x')", "插件包中没有找到 plugin.json。"},
        {"manifest in other letter case", "add('Plugin.json', '{}')", "插件包中没有找到 plugin.json。"},
        {"two manifests", "manifest()\nmanifest('deep/er/')", "插件包中找到 2 个 plugin.json；一个安装包只能包含一个插件。"},
    };
    // The files are numbered by their place in the list, 0.zip onwards, and `index` below walks
    // them in the order of `cases`. One run of python3 then builds them together.
    QList<std::pair<QString, QString>> archives;
    for (const auto& c : cases)
        archives.append({dir.filePath(QString::number(archives.size()) + ".zip"), c.body});
    ASSERT_TRUE(makeZips(archives));
    int index = 0;
    for (const auto& c : cases) {
        const Extraction outcome = extract(archives.at(index++).first);
        EXPECT_FALSE(outcome.package) << c.what;
        EXPECT_EQ(outcome.error, c.error) << c.what;
        // Nothing unsafe was written: refusals of names and types come before any byte is unpacked.
        if (outcome.error.startsWith(unsafe) || outcome.error.startsWith("插件包不允许")) {
            EXPECT_FALSE(QFileInfo::exists(work() + "/payload")) << c.what;
        }
    }
    // The climbing names aim for a file above the payload folder; none may turn up beside the
    // working folder either.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil.txt")));
}

TEST_F(PluginPackageArchiveTest, DamagedAndNonFileSourcesFail)
{
    QFile junk(dir.filePath("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not an archive at all");
    junk.close();
    const Extraction damaged = extract(junk.fileName());
    EXPECT_TRUE(damaged.error.startsWith("无法解压插件包：")) << damaged.error.toStdString();
    // The text has to go on after the opening words, so that the user also learns the reason.
    EXPECT_GT(damaged.error.size(), QString("无法解压插件包：").size());

    // A folder with the right suffix gets past a look at the name alone, so it must be turned away
    // for what it is. A missing path has a different text.
    QDir(dir.path()).mkdir("folder.zip");
    EXPECT_EQ(extract(dir.filePath("folder.zip")).error, "不支持的插件文件：folder.zip。请选择 .zip 或 .qivletplugin。");
    EXPECT_EQ(extract(dir.filePath("missing.zip")).error, "插件包不存在：" + dir.filePath("missing.zip"));

    // The size cap is inclusive; a sparse file stands in for a big one.
    QFile big(dir.filePath("big.zip"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the cap. Rounding hides that byte, which is why the message shows the same
    // 104.9 MB for the file and for the limit.
    ASSERT_TRUE(big.resize(PluginPackageArchive::maxPackageBytes + 1));
    big.close();
    EXPECT_EQ(extract(big.fileName()).error, "插件包过大（104.9 MB），上限为 104.9 MB。");
    // At exactly the cap the size check lets the file through. It then fails as an archive because
    // it holds only zeros, and that different error proves the limit inclusive.
    ASSERT_TRUE(big.resize(PluginPackageArchive::maxPackageBytes));
    EXPECT_TRUE(extract(big.fileName()).error.startsWith("无法解压插件包："));
}

TEST_F(PluginPackageArchiveTest, ValidPackageUnpacksWithMaskedModesAndItsHash)
{
    // Mode 0o106777 is a regular file with both set-id bits and full access for everyone; it must
    // come out as 0755. In the same way 0o100666 becomes 0644.
    const QString path = zip("add('pkg/', mode=0o040777)\nmanifest('pkg/')\n"
                             "add('pkg/bin/run', '#!/bin/sh\\n', mode=0o106777)\nadd('pkg/.hidden', 'h', mode=0o100666)\n"
                             "add('outside.txt', 'left behind')");
    const QString sha = PluginPackageArchive::fileSHA256(path);
    ASSERT_EQ(sha.size(), 64);
    // The hash is passed in upper case to show that letter case does not matter in the comparison.
    const Extraction outcome = extract(path, sha.toUpper());
    ASSERT_TRUE(outcome.package) << outcome.error.toStdString();
    // The package's directory is the folder that holds plugin.json, so outside.txt, which lies
    // above it, is not part of the plug-in.
    EXPECT_EQ(outcome.package->directory, work() + "/payload/pkg");
    EXPECT_EQ(outcome.package->sha256, sha);
    // lstat reports a link itself and not its target, and the mask 07777 keeps the set-id bits
    // visible, which 0777 would hide.
    const auto mode = [](const QString& file) {
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
        return info.st_mode & 07777;
    };
    // The working folder is closed to other users, and the copy of the package in it is read-only
    // even for its owner.
    EXPECT_EQ(mode(work()), 0700u);
    EXPECT_EQ(mode(work() + "/package.zip"), 0400u);
    EXPECT_EQ(mode(outcome.package->directory), 0755u);
    EXPECT_EQ(mode(outcome.package->directory + "/bin/run"), 0755u);  // set-id bits and others' write gone
    EXPECT_EQ(mode(outcome.package->directory + "/.hidden"), 0644u);

    // A well-formed hash of the right length that does not match: the package counts as changed
    // since the approval.
    EXPECT_EQ(extract(path, QString(64, 'a')).error, "插件包在确认后发生了变化，请重新选择并确认。");
    // The flag is up before the work starts, so the result does not depend on timing.
    std::atomic<bool> cancelled{true};
    EXPECT_EQ(extract(path, std::nullopt, &cancelled).error, "无法解压插件包：操作已取消。");
}

TEST_F(PluginPackageArchiveTest, EntriesWithoutUnixAttributesAreFilesOrFoldersByName)
{
    // Made on Windows: DOS attributes only (0x10 folder, 0x20 archive bit), no Unix mode.
    const Extraction outcome = extract(zip("add('pkg/', system=0, attr=0x10)\nmanifest('pkg/', system=0, attr=0x20)\n"
                                        "add('pkg/lib/', system=0, attr=0)\nadd('pkg/lib/a.js', 'x', system=0, attr=0x21)"));
    ASSERT_TRUE(outcome.package) << outcome.error.toStdString();
    // "pkg/lib/" has no attributes at all, so its trailing slash is what makes it a folder.
    EXPECT_TRUE(QFileInfo(outcome.package->directory + "/lib").isDir());
    EXPECT_TRUE(QFileInfo(outcome.package->directory + "/lib/a.js").isFile());
    // A missing Unix mode must not be applied as mode 0, which would leave the owner without read
    // permission.
    EXPECT_TRUE(QFileInfo(outcome.package->directory + "/plugin.json").isReadable());
}

TEST(PluginPackageEntryPath, NamesAreCheckedAsListed)
{
    // The limit is 1024 characters without a trailing slash: 1024 passes, 1024 plus the slash
    // passes, and 1025 fails.
    const QString longName = QString(1024, 'a');
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {"a/", true}, {"a/b.txt", true}, {".hidden/x", true}, {longName, true}, {longName + "/", true},
        {longName + "b", false}, {"", false}, {"/", false}, {"\\abs", false}, {"a//b", false}, {"a/./b", false},
        {"a\\..\\b", false}, {"..", false}, {"C:", false}, {"c:\\x", false}, {QString("x") + QChar(u'\0') + "y", false},
    };
    for (const auto& c : cases) {
        try {
            // Returning and throwing are both answers here, and each branch compares its own with
            // `safe`. The error quotes the name as given, with its backslashes unchanged.
            PluginPackageArchive::validateEntryPath(c.name);
            EXPECT_TRUE(c.safe) << c.name.toStdString();
        } catch (const PluginPackageError& e) {
            EXPECT_FALSE(c.safe) << c.name.toStdString();
            EXPECT_EQ(e.description(), "插件包包含不安全路径：" + c.name);
        }
    }
}
