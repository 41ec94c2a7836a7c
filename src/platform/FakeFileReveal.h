#pragma once

#include "platform/FileReveal.h"

#include <QStringList>

// Stand-in for tests: records what it was asked to reveal.
class FakeFileReveal final : public FileReveal {
public:
    void reveal(const QString& path) override { revealed.append(path); }

    QStringList revealed;
};
