#include "support/QuickScene.h"
#include "ui/QivletWording.h"

#include <gtest/gtest.h>

// Views read the Linux wording table by key; a key it does not have reads as empty.
TEST(QivletWording, QmlReadsTheTableByKey)
{
    QuickScene scene;
    QString error;
    QQuickItem* root = scene.load(R"(
import QtQuick
import QivletConfigUI
Item {
    property string preset: QivletWording.text("nativeTranscription")
    property string command: QivletWording.text("commandKey")
}
)",
                                  QSize(10, 10), &error);
    ASSERT_TRUE(root) << qPrintable(error);
    EXPECT_EQ(root->property("preset").toString(), QStringLiteral("本机语音转写"));
    EXPECT_EQ(root->property("command").toString(), QStringLiteral("Super"));
    EXPECT_TRUE(QivletWording().text(QStringLiteral("macOSNative")).isEmpty()) << "stored raw values are no keys";
}
