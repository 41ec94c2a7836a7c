#pragma once

#include "platform/PasteKeystroke.h"

#include <functional>

// Stand-in for tests: counts the shortcuts sent and answers as told; `onPost`
// runs at the moment of the shortcut (to look at the clipboard then).
class FakePasteKeystroke final : public PasteKeystroke {
public:
    bool post() override
    {
        ++m_posts;
        if (onPost)
            onPost();
        return m_answer;
    }

    void setAnswer(bool posted) { m_answer = posted; }
    int posts() const { return m_posts; }
    std::function<void()> onPost;

private:
    int m_posts = 0;
    bool m_answer = true;
};
