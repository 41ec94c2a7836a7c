#pragma once

#include "foundation/Scheduler.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

// Draws texts in their fonts into an image of its own, one text a turn of the event
// loop, so that the font engines, the glyphs' metrics and their rasterised images a
// window is about to need are at hand when its items are made and drawn. Qt keeps
// them per thread: it runs on the GUI thread, which makes the items (and, with the
// software renderer, draws them), while that thread otherwise waits; one text a turn,
// so that what the thread is asked meanwhile waits little. It stops when told.
class GlyphWarmup {
public:
    struct Text {
        QFont font;
        QString text;
    };

    GlyphWarmup(Scheduler& scheduler, QList<Text> texts);
    ~GlyphWarmup() = default;
    GlyphWarmup(const GlyphWarmup&) = delete;
    GlyphWarmup& operator=(const GlyphWarmup&) = delete;

    // Draws the first text on the next turn, the next one on the turn after.
    void start();
    // Draws nothing more.
    void stop() { m_turn.cancel(); }
    qsizetype drawnCount() const { return m_next; }

private:
    void drawNext();

    QList<Text> m_texts;
    QImage m_image;
    qsizetype m_next = 0;
    ScopedTimer m_turn;
};
