#pragma once
// Latin text drawn as a glyph run straight from the font's character map and advances. That
// skips the shaping pass of QPainter::drawText, which costs more than the drawing itself; for
// text that needs no shaping, in a font that does not kern, both draw the same pixels. Text in
// other scripts, or with characters the font lacks, is left to drawText.
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>

class QPainter;
class QRect;

namespace tavio {

class GlyphRunText {
public:
    // Draws text at the left, centre or right of r (by alignment), centred vertically, as
    // drawText with Qt::AlignVCenter | Qt::TextSingleLine would. False, with nothing drawn, when
    // the font kerns, the text is not plain Latin or is wider than r.
    bool draw(QPainter* p, const QFont& font, const QRect& r, int alignment, const QString& text);

private:
    QFont m_font;
    QRawFont m_raw;
    qreal m_ascent = 0, m_descent = 0;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

} // namespace tavio
