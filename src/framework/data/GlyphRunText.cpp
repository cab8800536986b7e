#include "framework/data/GlyphRunText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QtMath>

namespace tavio {

namespace {

bool plainLatin(char16_t u) { return u >= 0x20 && (u <= 0x7E || u >= 0xA0) && u != 0xAD && u <= 0x24F; }

} // namespace

// How far a glyph's ink reaches above and below the baseline, measured once for each glyph of
// the font.
GlyphRunText::Ink GlyphRunText::inkOf(quint32 glyph) {
    if (glyph >= quint32(m_ink.size())) m_ink.resize(glyph + 1);
    Ink& ink = m_ink[glyph];
    if (!ink.known) {
        const QRectF box = m_raw.boundingRect(glyph);
        ink = {float(-box.top()), float(box.bottom()), true};
    }
    return ink;
}

bool GlyphRunText::draw(QPainter* p, const QFont& font, const QRect& r, int alignment, const QString& text) {
    if (font.kerning() || (alignment & Qt::AlignHCenter)) return false;
    for (const QChar c : text)
        if (!plainLatin(c.unicode())) return false;
    if (font != m_font) {
        m_font = font;
        m_raw = QRawFont::fromFont(font);
        const QFontMetricsF fm(font);
        m_ascent = fm.ascent();
        m_descent = fm.descent();
        m_ink.clear();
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
    const qreal left = (alignment & Qt::AlignRight) ? r.left() + r.width() - width : r.left();
    // The line box (its height rounded to whole pixels) centred in whole pixels, as item views
    // place their text.
    const int baseline = r.top() + (r.height() - qCeil(m_ascent + m_descent)) / 2 + qRound(m_ascent);
    // The style clips a cell's text to the cell; a row too low for accents above capitals or
    // marks below the line is left to it.
    for (const quint32 glyph : std::as_const(m_glyphs)) {
        const Ink ink = inkOf(glyph);
        if (baseline - ink.above < r.top() || baseline + ink.below > r.top() + r.height()) return false;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    p->drawGlyphRun(QPointF(left, baseline), run);
    return true;
}

} // namespace tavio
