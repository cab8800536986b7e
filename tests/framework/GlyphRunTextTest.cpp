// Cell text drawn as a glyph run must land on exactly the pixels drawText gives it.
#include "framework/data/GlyphRunText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

QImage blank() {
    QImage img(220, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

} // namespace

TEST(GlyphRunTextTest, DrawsTheSamePixelsAsDrawText) {
    QFont font = QApplication::font();
    font.setKerning(false);
    GlyphRunText runs;
    const char* texts[] = {"AHMET YILMAZ", "Şeri Çağlayan İğdır", "ığüşöç ÖĞÜŞÇ",
                           "12.345,67",    "14.12.2026 09:30",    "a (b) [c] 'd' \"e\" %"};
    for (const int height : {17, 18, 21, 24})
        for (const int alignment : {int(Qt::AlignLeft), int(Qt::AlignRight), int(Qt::AlignHCenter)})
            for (const char* t : texts) {
                const QString text = QString::fromUtf8(t);
                const QRect r(3, 2, 200, height);
                QImage expected = blank(), drawn = blank();
                {
                    QPainter p(&expected);
                    p.setFont(font);
                    p.drawText(r, alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
                }
                {
                    QPainter p(&drawn);
                    p.setFont(font);
                    ASSERT_TRUE(runs.draw(&p, font, r, alignment, text)) << t;
                }
                EXPECT_EQ(drawn, expected) << t << " height " << height << " alignment " << alignment;
            }
}

TEST(GlyphRunTextTest, LeavesWhatItCannotDrawExactlyToDrawText) {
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
    EXPECT_FALSE(
        runs.draw(&p, font, QRect(0, 0, 20, 20), Qt::AlignLeft, QStringLiteral("ÇOK UZUN BİR METİN")));
    p.end();
    EXPECT_EQ(img, blank()); // nothing was drawn
}
