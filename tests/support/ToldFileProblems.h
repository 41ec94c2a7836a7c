/*
 * Collects each reported problem in a list, in the order of the signals.
 */
#pragma once

#include "foundation/StoredFileProblems.h"

#include <QList>
#include <QObject>

// What the stores tell StoredFileProblems while it lives.
class ToldFileProblems {
public:
    ToldFileProblems()
    {
        QObject::connect(&StoredFileProblems::shared(), &StoredFileProblems::reported, &m_context,
                         [this](const StoredFileProblem& problem) { problems << problem; });
    }
    QList<StoredFileProblem> problems;

private:
    // Declared after the list, so destroyed before it: the connection ends while the list still
    // exists.
    QObject m_context;
};
