#pragma once

#include "platform/SecretBackend.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <deque>

// Stand-in for tests: items in memory. Answers at once unless held; reads of the
// keys in `failingReads` and, with `failWrites`, every write and removal fail.
class FakeSecretBackend final : public SecretBackend {
public:
    QHash<QString, QString> items;
    QSet<QString> failingReads;
    bool failWrites = false;

    void read(const QString& key, ReadDone done) override
    {
        m_log.append(QStringLiteral("read ") + key);
        answer(key, [this, key, done = std::move(done)] {
            if (failingReads.contains(key))
                done(Outcome::Failed, {});
            else if (items.contains(key))
                done(Outcome::Done, items.value(key));
            else
                done(Outcome::NotFound, {});
        });
    }
    void write(const QString& key, const QString& value, WriteDone done) override
    {
        m_log.append(QStringLiteral("write ") + key);
        answer(key, [this, key, value, done = std::move(done)] {
            if (failWrites)
                return done(Outcome::Failed);
            items.insert(key, value);
            done(Outcome::Done);
        });
    }
    void remove(const QString& key, WriteDone done) override
    {
        m_log.append(QStringLiteral("remove ") + key);
        answer(key, [this, key, done = std::move(done)] {
            if (failWrites)
                return done(Outcome::Failed);
            done(items.remove(key) ? Outcome::Done : Outcome::NotFound);
        });
    }

    // Held answers wait for release(); a held job that is never released never answers.
    void hold(bool held = true) { m_held = held; }
    // Answers the oldest held job; false when none waits.
    bool releaseOne()
    {
        if (m_waiting.empty())
            return false;
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        --m_inFlight[next.key];
        next.answer();
        return true;
    }
    void releaseAll()
    {
        while (releaseOne()) {}
    }
    std::size_t waiting() const { return m_waiting.size(); }

    // "read k", "write k", "remove k", in the order asked.
    const QStringList& log() const { return m_log; }
    // The most jobs that were ever out at once for one key.
    int mostInFlightForOneKey() const { return m_mostInFlight; }

private:
    struct Waiting {
        QString key;
        std::function<void()> answer;
    };

    void answer(const QString& key, std::function<void()> reply)
    {
        m_mostInFlight = std::max(m_mostInFlight, ++m_inFlight[key]);
        if (m_held) {
            m_waiting.push_back({key, std::move(reply)});
            return;
        }
        --m_inFlight[key];
        reply();
    }

    QStringList m_log;
    std::deque<Waiting> m_waiting;
    QHash<QString, int> m_inFlight;
    int m_mostInFlight = 0;
    bool m_held = false;
};
