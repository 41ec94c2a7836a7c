#include "ui/GlyphWarmup.h"

#include <QPainter>

#include <chrono>
#include <utility>

namespace {

// The main window's width, the widest any of its texts runs; each is drawn over the last.
constexpr QSize kImageSize(1180, 120);

}  // namespace

GlyphWarmup::GlyphWarmup(Scheduler& scheduler, QList<Text> texts) : m_texts(std::move(texts)), m_turn(scheduler) {}

void GlyphWarmup::start()
{
    if (m_next < m_texts.size())
        m_turn.startSingleShot(std::chrono::milliseconds(0), [this] { drawNext(); });
}

void GlyphWarmup::drawNext()
{
    // A format of the windows' backing stores: the glyph images cached for it are theirs.
    if (m_image.isNull())
        m_image = QImage(kImageSize, QImage::Format_ARGB32_Premultiplied);
    const Text& next = m_texts.at(m_next++);
    {
        QPainter painter(&m_image);
        painter.setFont(next.font);
        painter.drawText(QRectF(QPointF(0, 0), kImageSize), Qt::TextWordWrap, next.text);
    }
    start();
}
