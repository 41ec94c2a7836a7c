#pragma once

#include "platform/ScriptedSpeechRecognitionTask.h"
#include "platform/SpeechRecognizer.h"

#include <vector>

class Scheduler;

// Stand-in recogniser for tests: readiness, locales and grace as set; every task
// it starts is kept, and plays the script once its audio ends.
class ScriptedSpeechRecognizer final : public SpeechRecognizer {
public:
    explicit ScriptedSpeechRecognizer(Scheduler& scheduler, QString identifier = QStringLiteral("scripted"));

    QString identifier() const override { return m_identifier; }
    QList<QLocale> supportedLocales() const override { return locales; }
    bool isReady() const override { return ready; }
    QString unavailableReason() const override { return ready ? QString() : reason; }
    std::chrono::milliseconds finalResultGrace() const override { return grace; }
    std::shared_ptr<SpeechRecognitionTask> start(const QLocale& locale,
                                                 SpeechRecognitionTask::Handlers handlers) override;

    bool ready = true;
    QString reason;  // said while not ready
    bool refusesStart = false;  // start() gives null
    QList<QLocale> locales;
    std::chrono::milliseconds grace{1000};
    QList<ScriptedSpeechRecognitionTask::Step> script;

    const std::vector<std::shared_ptr<ScriptedSpeechRecognitionTask>>& tasks() const { return m_tasks; }
    ScriptedSpeechRecognitionTask* lastTask() const { return m_tasks.empty() ? nullptr : m_tasks.back().get(); }

private:
    Scheduler& m_scheduler;
    QString m_identifier;
    std::vector<std::shared_ptr<ScriptedSpeechRecognitionTask>> m_tasks;
};
