#pragma once

#include "platform/SpeechRecognitionTask.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <chrono>
#include <memory>

// A speech recognition backend. Used on the GUI thread; only the tasks' audio
// appends come from other threads.
class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;

    // The name that chooses this backend in the settings.
    virtual QString identifier() const = 0;
    // The languages it recognises; empty: any.
    virtual QList<QLocale> supportedLocales() const = 0;
    virtual bool supportsLocale(const QLocale& locale) const
    {
        const QList<QLocale> locales = supportedLocales();
        return locales.isEmpty() || std::any_of(locales.begin(), locales.end(), [&](const QLocale& l) {
                   return l.language() == locale.language();
               });
    }
    // It can recognise now (its model is installed, its server is set up).
    virtual bool isReady() const = 0;
    // Why it cannot, in the user's words, when it knows better than "not ready";
    // empty otherwise.
    virtual QString unavailableReason() const { return {}; }
    // How long after the end of the audio the final result may still take.
    virtual std::chrono::milliseconds finalResultGrace() const = 0;

    // Starts a task for speech in `locale`. Null when it cannot start; then no
    // handler runs.
    virtual std::shared_ptr<SpeechRecognitionTask> start(const QLocale& locale,
                                                         SpeechRecognitionTask::Handlers handlers) = 0;
};
