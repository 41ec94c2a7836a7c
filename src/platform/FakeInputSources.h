#pragma once

#include "platform/InputSources.h"

// Stand-in for tests: a list of sources, the current one, and the selections made.
class FakeInputSources final : public InputSources {
public:
    std::optional<QString> currentSourceId() override { return current; }
    std::optional<QStringList> installedSourceIds() override { return installed; }
    bool select(const QString& id) override
    {
        selected.append(id);
        if (refuses)
            return false;
        current = id;
        return true;
    }

    std::optional<QString> current;
    std::optional<QStringList> installed = QStringList();
    bool refuses = false;
    QStringList selected;
};
