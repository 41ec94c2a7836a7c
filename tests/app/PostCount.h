#pragma once

#include "foundation/NotificationCenter.h"

#include <utility>

// Counts one notification of the default centre while it exists.
struct PostCount {
    explicit PostCount(const char* name)
    {
        token = NotificationCenter::defaultCenter().observe(QString::fromLatin1(name), nullptr,
                                                           [this](const QVariantMap&) { ++count; });
    }
    ~PostCount() { NotificationCenter::defaultCenter().unobserve(token); }
    PostCount(const PostCount&) = delete;
    PostCount& operator=(const PostCount&) = delete;
    // The count since the last take.
    int take() { return std::exchange(count, 0); }

    int count = 0;
    NotificationCenter::Token token = 0;
};
