#include "app/ClosedViewMemory.h"

#include "app/FontFilePages.h"

#include <QPointer>
#include <QQmlEngine>

#include <malloc.h>

ClosedViewMemory::ClosedViewMemory(QObject* parent) : QObject(parent) {}

ClosedViewMemory::~ClosedViewMemory()
{
    if (m_pending)
        m_scheduler->cancel(m_pending);
}

void ClosedViewMemory::viewClosed()
{
    if (m_pending)
        m_scheduler->cancel(m_pending);
    m_scheduler = &Scheduler::standard();
    m_pending = m_scheduler->singleShot(kSettle, [self = QPointer<ClosedViewMemory>(this)] {
        if (self) {
            self->m_pending = 0;
            self->release();
        }
    });
}

void ClosedViewMemory::release()
{
    if (m_release) {
        m_release();
        return;
    }
    if (QQmlEngine* engine = qmlEngine(this))
        engine->collectGarbage();
    malloc_trim(0);
    FontFilePages::release();
}
