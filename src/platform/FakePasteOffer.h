#pragma once

#include "platform/FakeClipboard.h"
#include "platform/PasteOffer.h"

#include <QList>

// Stand-in for tests over a fake clipboard (the desktop's one clipboard): an offer
// puts the text there (and in the selection when asked) and holds it until the
// clipboard changes. The focused window takes it at once unless `takesAtOnce` is
// false; take() plays it taking it later.
class FakePasteOffer final : public PasteOffer {
public:
    struct Offered {
        QString text;
        Selections which;
        quint64 focus;
    };

    explicit FakePasteOffer(FakeClipboard& clipboard) : m_clipboard(clipboard) {}

    bool offer(const QString& text, Selections which, quint64 focus, Taken taken) override
    {
        offers.append({text, which, focus});
        if (refuses)
            return false;
        m_held = text;
        m_clipboard.setText(text);
        if (which == Selections::clipboardAndPrimary)
            m_clipboard.selection = text;
        m_taken = std::move(taken);
        if (takesAtOnce)
            take();
        return true;
    }
    std::optional<QString> heldText() const override
    {
        if (!m_held || m_clipboard.text() != *m_held)
            return std::nullopt;
        return m_held;
    }
    void releasePrimary() override
    {
        if (m_held && m_clipboard.selection == *m_held)
            m_clipboard.selection.clear();
    }

    void take()
    {
        if (const Taken taken = std::exchange(m_taken, {}))
            taken();
    }

    bool refuses = false;
    bool takesAtOnce = true;
    QList<Offered> offers;

private:
    FakeClipboard& m_clipboard;
    std::optional<QString> m_held;
    Taken m_taken;
};
