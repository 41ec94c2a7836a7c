/*
 * Isolates the environment, then runs the tests under a QGuiApplication.
 */
#include "GraphicsDriversKeptLoaded.h"
#include "TestEnvironment.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestEnvironment::isolate();
    // The application reads this when it is constructed, so it is set before; a caller's own
    // choice wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    keepGraphicsDriversLoaded();
    return result;
}
