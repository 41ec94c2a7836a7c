#pragma once

#include "platform/UrlOpener.h"

#include <QList>

// Stand-in for tests: records what it was asked to open and answers at once.
class FakeUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url, Completion done) override
    {
        m_opened.append(url);
        if (done)
            done(m_answer);
    }

    void setAnswer(bool opened) { m_answer = opened; }
    const QList<QUrl>& opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
    bool m_answer = true;
};
