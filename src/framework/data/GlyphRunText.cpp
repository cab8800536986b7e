#include "framework/data/GlyphRunText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

namespace tavio {

bool GlyphRunText::draw(QPainter* p, const QFont& font, const QRect& r, int alignment, const QString& text) {
    if (font.kerning()) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u > 0x7E && u < 0xA0) || u == 0xAD || u > 0x24F) return false;
    }
    if (font != m_font) {
        m_font = font;
        m_raw = QRawFont::fromFont(font);
        const QFontMetricsF fm(font);
        m_ascent = fm.ascent();
        m_descent = fm.descent();
    }
    if (!m_raw.isValid()) return false;
    m_glyphs = m_raw.glyphIndexesForString(text);
    if (m_glyphs.contains(0u)) return false;
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(m_glyphs);
    m_positions.resize(advances.size());
    qreal width = 0;
    for (qsizetype i = 0; i < advances.size(); ++i) {
        m_positions[i] = QPointF(width, 0);
        width += advances[i].x();
    }
    if (width > r.width()) return false;
    const qreal left = (alignment & Qt::AlignRight)     ? r.left() + r.width() - width
                       : (alignment & Qt::AlignHCenter) ? r.left() + (r.width() - width) / 2
                                                        : r.left();
    const qreal baseline = r.top() + qRound((r.height() - (m_ascent + m_descent)) / 2 + m_ascent);
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    p->drawGlyphRun(QPointF(left, baseline), run);
    return true;
}

} // namespace tavio
