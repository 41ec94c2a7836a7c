#pragma once

#include "platform/Clipboard.h"

// The clipboard of the running GUI application; without one every read is empty
// and every write fails.
class QtClipboard final : public Clipboard {
public:
    std::optional<Contents> contents() const override;
    QString text() const override;
    bool setText(const QString& text) override;
    void setContents(const Contents& contents) override;
    void clearAll() override;
    QString selectionText() const override;
    void setSelectionText(const QString& text) override;
};
