// Cell text drawn as a glyph run must land on exactly the pixels the style gives an item
// view's cell text.
#include "framework/widgets/GlyphRunText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

// A white 220 by 32 canvas in one fixed format, so two images compare equal only when every pixel
// matches; 32 rows hold the tallest cell tried, which ends at row 2 + 27 = 29.
QImage blank() {
    QImage img(220, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

} // namespace

TEST(GlyphRunTextTest, DrawsTheSamePixelsAsTheStylesCellText) {
    QFont font = QApplication::font();
    // Kerning is switched off because draw refuses a kerning font (see the next test), and this
    // test needs text it accepts.
    font.setKerning(false);
    const QStyle* style = QApplication::style();
    // The style insets cell text by the focus frame margin plus one pixel on each side, so the
    // glyph run gets the cell rect shrunk by the same amount to start at the same x.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    GlyphRunText runs;
    const char* texts[] = {"AHMET YILMAZ", "Şeri Çağlayan İğdır", "ığüşöç ÖĞÜŞÇ",
                           "12.345,67",    "14.12.2026 09:30",    "a (b) [c] 'd' \"e\" %"};
    // Heights from 15 to 27 with left and right alignment only, since centred text is refused.
    for (const int height : {15, 16, 17, 18, 19, 20, 21, 24, 27})
        for (const int alignment : {int(Qt::AlignLeft), int(Qt::AlignRight)})
            for (const char* t : texts) {
                const QString text = QString::fromUtf8(t);
                QStyleOptionViewItem cell;
                cell.rect = QRect(3, 2, 206, height);
                cell.text = text;
                cell.features = QStyleOptionViewItem::HasDisplay;
                cell.displayAlignment = Qt::Alignment(alignment) | Qt::AlignVCenter;
                cell.font = font;
                cell.fontMetrics = QFontMetrics(font);
                cell.palette = QApplication::palette();
                cell.state = QStyle::State_Enabled | QStyle::State_Active;
                QImage expected = blank(), drawn = blank();
                {
                    QPainter p(&expected);
                    style->drawControl(QStyle::CE_ItemViewItem, &cell, &p);
                }
                {
                    QPainter p(&drawn);
                    // The style paints cell text in the palette's Text colour, so the run gets the
                    // same pen.
                    p.setPen(cell.palette.color(QPalette::Text));
                    // A row too low for the marks is left to the style, which clips them.
                    if (!runs.draw(&p, font, cell.rect.adjusted(margin, 0, -margin, 0), alignment, text)) {
                        // A refusal only passes for rows lower than 20 pixels; a refused taller
                        // row fails here.
                        EXPECT_LT(height, 20) << t;
                        continue;
                    }
                }
                EXPECT_EQ(drawn, expected) << t << " height " << height << " alignment " << alignment;
            }
}

TEST(GlyphRunTextTest, LeavesWhatItCannotDrawExactlyToTheCaller) {
    QFont font = QApplication::font();
    font.setKerning(false);
    QFont kerning = font;
    kerning.setKerning(true);
    GlyphRunText runs;
    QImage img = blank();
    QPainter p(&img);
    const QRect r(0, 0, 200, 20);
    EXPECT_FALSE(runs.draw(&p, kerning, r, Qt::AlignLeft, QStringLiteral("AVATAR")));
    EXPECT_FALSE(runs.draw(&p, font, r, Qt::AlignLeft, QStringLiteral("Светлана")));     // another script
    EXPECT_FALSE(runs.draw(&p, font, r, Qt::AlignLeft, QStringLiteral("محمد")));         // needs shaping
    EXPECT_FALSE(runs.draw(&p, font, r, Qt::AlignLeft, QStringLiteral("satır\nsatır"))); // a line break
    EXPECT_FALSE(runs.draw(&p, font, r, Qt::AlignHCenter, QStringLiteral("ORTA")));
    // Ten pixels are too low for the marks above Ö, Ğ and Ü, so the text is refused.
    EXPECT_FALSE(runs.draw(&p, font, QRect(0, 0, 200, 10), Qt::AlignLeft, QStringLiteral("ÖĞÜ"))); // too low
    // A rect 20 pixels wide cannot hold the long text, so it is refused rather than clipped.
    EXPECT_FALSE(
        runs.draw(&p, font, QRect(0, 0, 20, 20), Qt::AlignLeft, QStringLiteral("ÇOK UZUN BİR METİN")));
    p.end();
    // Each refusal must leave the image untouched, so the caller can still draw the text some
    // other way.
    EXPECT_EQ(img, blank()); // nothing was drawn
}
