/*
 * Starts scripted tasks and keeps a shared reference to each, so a test can still inspect one
 * after its caller lets go.
 */
#include "platform/ScriptedSpeechRecognizer.h"

ScriptedSpeechRecognizer::ScriptedSpeechRecognizer(Scheduler& scheduler, QString identifier)
    : m_scheduler(scheduler), m_identifier(std::move(identifier))
{
}

std::shared_ptr<SpeechRecognitionTask> ScriptedSpeechRecognizer::start(const QLocale& locale,
                                                                       SpeechRecognitionTask::Handlers handlers)
{
    if (refusesStart)
        return nullptr;
    // The task gets its own copy of the script, so later edits affect later tasks only.
    auto task = std::make_shared<ScriptedSpeechRecognitionTask>(m_scheduler, locale, std::move(handlers), script);
    m_tasks.push_back(task);
    return task;
}
