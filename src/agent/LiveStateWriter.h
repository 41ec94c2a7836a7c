#pragma once

#include "foundation/Clock.h"

#include <QString>

#include <optional>

// The daemon's mirror of the keyboard in current-ide-state.json. Each write
// merges into what the file holds: supplied values replace theirs (a light state
// and a light mode with their own time), keys of other writers stay, "ts" always
// moves. The file is replaced atomically; failures are silent.
class LiveStateWriter {
public:
    struct Values {
        std::optional<quint8> stateValue = std::nullopt;
        std::optional<quint8> lightMode = std::nullopt;
        std::optional<quint8> switchState = std::nullopt;
        std::optional<quint8> workMode = std::nullopt;
    };

    LiveStateWriter(QString path, const Clock& clock) : m_path(std::move(path)), m_clock(clock) {}

    QString path() const { return m_path; }
    void write(const Values& values) const;

private:
    QString m_path;
    const Clock& m_clock;
};
