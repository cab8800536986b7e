#include "framework/widgets/GlyphRunText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QtMath>

namespace tavio {

namespace {

constexpr char16_t kLastLatin = 0x24F;

bool plainLatin(char16_t u) { return u >= 0x20 && (u <= 0x7E || u >= 0xA0) && u != 0xAD && u <= kLastLatin; }

} // namespace

const GlyphRunText::Glyph& GlyphRunText::glyphOf(char16_t c) {
    static_assert(std::tuple_size_v<decltype(m_chars)> == kLastLatin + 1);
    Glyph& g = m_chars[c];
    if (!g.known) {
        const QList<quint32> index = m_raw.glyphIndexesForString(QString(QChar(c)));
        g.index = index.size() == 1 ? index[0] : 0;
        if (g.index != 0) {
            g.advance = m_raw.advancesForGlyphIndexes(index).value(0).x();
            const QRectF box = m_raw.boundingRect(g.index);
            g.above = float(-box.top());
            g.below = float(box.bottom());
        }
        g.known = true;
    }
    return g;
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
        m_chars.fill(Glyph());
    }
    if (!m_raw.isValid()) return false;
    // The line box (its height rounded to whole pixels) centred in whole pixels, as item views
    // place their text.
    const int baseline = r.top() + (r.height() - qCeil(m_ascent + m_descent)) / 2 + qRound(m_ascent);
    m_glyphs.resize(text.size());
    m_positions.resize(text.size());
    qreal width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Glyph& g = glyphOf(text[i].unicode());
        // A character the font lacks is left to the caller's font fallback. The style clips a
        // cell's text to the cell; a row too low for accents above capitals or marks below the
        // line is left to it too.
        if (g.index == 0 || baseline - g.above < r.top() || baseline + g.below > r.top() + r.height())
            return false;
        m_glyphs[i] = g.index;
        m_positions[i] = QPointF(width, 0);
        width += g.advance;
    }
    if (width > r.width()) return false;
    const qreal left = (alignment & Qt::AlignRight) ? r.left() + r.width() - width : r.left();
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    p->drawGlyphRun(QPointF(left, baseline), run);
    return true;
}

} // namespace tavio
