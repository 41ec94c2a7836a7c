/*
 * Checks how bundled keyboard animations are found by name, how a path is recognised as one of
 * them, and whether the built ones encode. The first two tests put a temporary folder in place of
 * the share directory through an environment variable, which a scoped object restores. The last
 * uses the real directory and follows each animation from mode to name, path and frames.
 */
#include "keyboard/DefaultOLEDAssets.h"
#include "keyboard/OLEDFrameEncoder.h"

#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Points QIVLET_SHARE_DIR somewhere else for the lifetime of the object.
class ShareDirOverride {
public:
    // Both members are read before the body overwrites the variable, since the old value is gone
    // afterwards.
    explicit ShareDirOverride(const QString& path)
        : m_had(qEnvironmentVariableIsSet("QIVLET_SHARE_DIR")), m_old(qgetenv("QIVLET_SHARE_DIR"))
    {
        qputenv("QIVLET_SHARE_DIR", path.toUtf8());
    }
    ~ShareDirOverride()
    {
        if (m_had)
            qputenv("QIVLET_SHARE_DIR", m_old);
        else
            qunsetenv("QIVLET_SHARE_DIR");
    }

private:
    // qgetenv returns an empty array for an unset variable as well as for an empty one, so this
    // flag decides between restoring and unsetting.
    bool m_had;
    QByteArray m_old;
};

TEST(DefaultOLEDAssetsTest, LooksUpInstalledAnimationsByName)
{
    QTemporaryDir share;
    // Declared after the folder and so destroyed first: the variable is restored before the folder
    // is removed.
    const ShareDirOverride override(share.path());
    ASSERT_TRUE(QDir(share.path()).mkpath("DefaultOLED"));
    QFile file(share.filePath("DefaultOLED/cursor.gif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(DefaultOLEDAssets::bundledAssetPath("cursor"), share.filePath("DefaultOLED/cursor.gif"));
    EXPECT_EQ(DefaultOLEDAssets::bundledAssetPath("codex"), std::nullopt);
    // This path would resolve to the cursor.gif made above, so the refusal has to come from the
    // name and not from a missing file.
    EXPECT_EQ(DefaultOLEDAssets::bundledAssetPath("../DefaultOLED/cursor"), std::nullopt);
    EXPECT_EQ(DefaultOLEDAssets::bundledAssetPath(""), std::nullopt);
}

TEST(DefaultOLEDAssetsTest, RecognisesPathsInsideTheDefaultFolder)
{
    QTemporaryDir share;
    const ShareDirOverride override(share.path());
    const QString folder = share.filePath("DefaultOLED");
    // Nothing is created on disk here, so the path text alone decides. Dot segments are resolved
    // first, and "DefaultOLEDExtra" shows that a shared prefix is not enough.
    const std::vector<std::pair<QString, bool>> cases = {
        {folder + "/claude_0.gif", true},
        {folder + "/../DefaultOLED/./codex.gif", true},
        {folder + "/../elsewhere.gif", false},
        {folder, false},
        {folder + "Extra/x.gif", false},
        {"/opt/other-copy/share/qivlet/DefaultOLED/cursor.gif", true},
        {"/Applications/Old.app/Contents/Resources/DefaultOLED/claude_0.gif", true},
        {QDir::homePath() + "/Pictures/mine.gif", false},
        {"", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(DefaultOLEDAssets::isBundledPath(path), expected) << path.toStdString();
}

TEST(DefaultOLEDAssetsTest, BuiltDefaultsEncodeWithinTheKeyboardLimits)
{
    // The real share folder next to the built programs, filled by the build.
    for (int mode = 0; mode < 4; ++mode) {
        const auto name = DefaultOLEDAssets::assetName(mode);
        if (mode == 3) {
            EXPECT_EQ(name, std::nullopt);
            continue;
        }
        ASSERT_TRUE(name);
        const auto path = DefaultOLEDAssets::bundledAssetPath(*name);
        ASSERT_TRUE(path) << name->toStdString() << " missing in " << Paths::shareDir().toStdString();
        EXPECT_TRUE(DefaultOLEDAssets::isBundledPath(*path));
        const QList<QByteArray> frames = OLEDFrameEncoder::framesFromGIF(*path);
        EXPECT_GE(frames.size(), 2) << "an animation, not a still";
        EXPECT_LE(frames.size(), OLEDFrameEncoder::kMaxFrameCount);
        // Something is drawn: not every frame is one flat colour.
        bool varied = false;
        // A pixel is two bytes. Each is compared with the first pixel of its own frame, so flat
        // frames of different colours still leave this false.
        for (const QByteArray& frame : frames)
            for (int i = 2; i < frame.size() && !varied; i += 2)
                varied = frame.mid(i, 2) != frame.left(2);
        EXPECT_TRUE(varied);
    }
}

}  // namespace
