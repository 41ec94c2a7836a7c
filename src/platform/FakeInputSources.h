#pragma once

#include "platform/InputSources.h"

// Stand-in for tests: a list of sources, the current one, and the selections made.
// It answers before each call returns.
class FakeInputSources final : public InputSources {
public:
    void currentSourceId(SourceDone done) override { done(current); }
    void installedSourceIds(SourcesDone done) override { done(installed); }
    void select(const QString& id, SelectDone done) override
    {
        selected.append(id);
        if (!refuses)
            current = id;
        done(!refuses);
    }

    std::optional<QString> current;
    std::optional<QStringList> installed = QStringList();
    bool refuses = false;
    QStringList selected;
};
