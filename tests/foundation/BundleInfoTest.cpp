/*
 * Holds the running program's own bundle record to fixed product names, and to the version and
 * build number that the build hands this test through its QIVLET_TEST_ macros.
 */
#include "foundation/BundleInfo.h"

#include <gtest/gtest.h>

TEST(BundleInfo, TheProgramsOwnNamesTheProductAndCarriesTheConfiguredVersionAndBuild)
{
    const BundleInfo& info = BundleInfo::main();
    EXPECT_EQ(info.displayName, QStringLiteral("Qivlet Studio"));
    EXPECT_EQ(info.name, QStringLiteral("QivletConfig"));
    EXPECT_EQ(info.shortVersion, QStringLiteral(QIVLET_TEST_PROJECT_VERSION));
    // No build number unless the build was configured with one.
    const QString build = QStringLiteral(QIVLET_TEST_BUILD_NUMBER);
    EXPECT_EQ(info.build, build.isEmpty() ? std::nullopt : std::optional<QString>(build));
}
