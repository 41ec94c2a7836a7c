#pragma once

#include "platform/PasteKeystroke.h"

#include <QList>

#include <functional>

// Stand-in for tests: counts the shortcuts sent and answers as told; `onPost`
// runs at the moment of the shortcut (to look at the clipboard then).
class FakePasteKeystroke final : public PasteKeystroke {
public:
    bool post(Shortcut shortcut) override
    {
        ++m_posts;
        shortcuts.append(shortcut);
        if (onPost)
            onPost();
        return m_answer;
    }

    void setAnswer(bool posted) { m_answer = posted; }
    int posts() const { return m_posts; }
    std::function<void()> onPost;
    QList<Shortcut> shortcuts;

private:
    int m_posts = 0;
    bool m_answer = true;
};
