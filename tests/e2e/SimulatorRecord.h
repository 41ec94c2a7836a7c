#pragma once

#include "support/BuiltProgram.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

// The command frames the standalone simulated keyboard at `keyboardSocket` has
// received so far, oldest first, as bytes.
inline QList<QByteArray> recordedFrames(const QString& keyboardSocket)
{
    const auto run = BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"),
                                       {QStringLiteral("--socket"), keyboardSocket, QStringLiteral("frames")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
    QList<QByteArray> frames;
    for (const QByteArray& line : run.standardOutput.split('\n'))
        if (!line.isEmpty())
            frames << QByteArray::fromHex(line);
    return frames;
}
