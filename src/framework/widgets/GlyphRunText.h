#pragma once
// Latin text drawn as a glyph run straight from the font's character map and advances. That
// skips the shaping pass of text layout, which costs more than the drawing itself; for text
// that needs no shaping, in a font that does not kern, both draw the same pixels. Text in other
// scripts, or with characters the font lacks, is left to the caller.
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <array>

class QPainter;
class QRect;

namespace tavio {

class GlyphRunText {
public:
    // Draws text at the left or right of r (by alignment), centred vertically, where an item
    // view's style puts a cell's single line (r being the cell less the style's text margins).
    // False, with nothing drawn, when the font kerns, the text is centred, is not plain Latin,
    // is wider than r or would reach out of the row.
    bool draw(QPainter* p, const QFont& font, const QRect& r, int alignment, const QString& text);

private:
    // A character's glyph, its advance and how far its ink reaches above and below the baseline.
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        float above = 0, below = 0;
        bool known = false;
    };
    const Glyph& glyphOf(char16_t c);

    QFont m_font;
    QRawFont m_raw;
    qreal m_ascent = 0, m_descent = 0;
    std::array<Glyph, 0x250> m_chars; // the plain Latin characters (to U+024F), looked up once each
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

} // namespace tavio
