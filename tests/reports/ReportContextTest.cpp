// The text engine on a context built by hand: no session, no database, no home folder.
#include "framework/reports/ReportContext.h"
#include "framework/reports/TableCursor.h"
#include "framework/reports/TextReportEngine.h"
#include "platform/Errors.h"
#include "platform/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace tavio;

namespace {

// Makes a run of n spaces, so expected lines can spell out the padding between fields.
QString sp(int n) { return QString(n, u' '); }

// Builds a new two-row cursor on each call, with text column AD and integer column ADET, so the
// fills that use it start from separate data; ADET sums to 3+40=43.
TableCursor lines() {
    TableCursor t(
        {{QStringLiteral("AD"), ReportFieldKind::Text}, {QStringLiteral("ADET"), ReportFieldKind::Integer}});
    t.addRow({QStringLiteral("Ali"), 3});
    t.addRow({QStringLiteral("Veli"), 40});
    return t;
}

// Everything the context gives: the user, the hotel's titles, the working date (in the heading
// and in an SQL line), the report title setting, translation, the station setting of the count line.
TEST(ReportContext, FillsAReportWithoutASession) {
    ReportContext context;
    context.userCode = QStringLiteral("AYSE");
    context.hotelName = QStringLiteral("Deniz Otel");
    context.title2 = QStringLiteral("Merkez");
    // The working date comes from this function. The heading's BUGUN and BUGUN+3 tokens and the
    // BUGUN word in the SQL line all follow it, the SQL one as a quoted ISO date.
    context.workingDate = [] { return QDate(2026, 12, 12); };
    QStringList asked;
    // Records each section/key asked for. Only the report-title section gets its own answer, which
    // the last heading token prints. The final expectation shows this is the only setting asked,
    // and with an empty key.
    context.setting = [&](const QString& section, const QString& key, const QString& def) {
        asked << section + u'/' + key;
        return section == QLatin1String("Rapor Baslik") ? QStringLiteral("Zincir A.Ş.") : def;
    };
    // Lowercasing shows which texts pass through translation: the amount-in-words prefix and the
    // count line's word come out in lower case.
    context.translate = [](const QString& text) { return text.toLower(); };

    // The heading tokens read this one-row cursor; the % token spells TUTAR 10.5 in words.
    TableCursor header({{QStringLiteral("TUTAR"), ReportFieldKind::Float}});
    header.addRow({10.5});
    const QStringList templ = {QStringLiteral("[PYETKILI] [UNVAN1    ] [UNVAN2    ]"),
                               QStringLiteral("[BUGUN   ] [BUGUN+3   ] [KESTROM    ]"),
                               QStringLiteral("[%TUTAR                    ]"),
                               QStringLiteral(">>>>>>>>>>>>>>>"),
                               QStringLiteral("SELECT AD, ADET FROM SATIR WHERE TARIH >= BUGUN"),
                               QStringLiteral("{[AD  ] [+ADET]}")};
    // Braces print as spaces, AD fills the 6-wide [AD  ] field and ADET is right-aligned in the
    // 7-wide [+ADET] field, so each row is 16 wide; then come a rule and the total 43.
    const QStringList rows = {QStringLiteral(" Ali") + sp(10) + QStringLiteral("3 "),
                              QStringLiteral(" Veli") + sp(8) + QStringLiteral("40 "),
                              u' ' + QString(15, u'='), sp(13) + QStringLiteral("43 ")};
    const QStringList heading = {
        QStringLiteral("AYSE       Deniz Otel   Merkez      "),
        QStringLiteral("12.12.2026 15.12.2026   Zincir A.Ş.  "),
        QStringLiteral("yalniz:OnTL-ElliKR tur.     "),
    };

    TableCursor statementRows = lines();
    QStringList statements;
    TextReportEngine engine(context);
    // The filter goes first in the SQL line's WHERE, joined to the template's own condition with
    // AND.
    engine.filterCondition = QStringLiteral("G='X'");
    // Instead of a database, each SQL line's statement is recorded and answered with the prepared
    // statementRows cursor.
    engine.openStatement = [&](const QString& sql) -> ReportCursor* {
        statements << sql;
        return &statementRows;
    };
    // The count block: a line of one space, a rule, and the translated word with the row count 2.
    const QStringList counted = {QStringLiteral(" "), QStringLiteral(" _______________"),
                                 QStringLiteral(" listelenen    2")};
    // The >>>> line and the SELECT under it are not printed. The statement's rows fill the line
    // section even though fill gets no line cursor here.
    EXPECT_EQ(engine.fill(QStringLiteral("C.Lst"), templ, &header, nullptr),
              heading + rows + counted << QStringLiteral(" "));
    EXPECT_EQ(statements, QStringList{QStringLiteral(
                              "SELECT AD, ADET FROM SATIR WHERE G='X' AND TARIH >= '2026-12-12'")});
    EXPECT_EQ(asked, QStringList{QStringLiteral("Rapor Baslik/")});

    // This computer's setting leaves the count line out.
    context.stationSetting = [](const QString& section, const QString& key, const QString& def) {
        return section == QLatin1String("Rapor Ciktisi") && key == QLatin1String("Listelenen Kismi Yazsin")
                   ? QStringLiteral("0")
                   : def;
    };
    TableCursor data = lines();
    EXPECT_EQ(TextReportEngine(context).fill(QStringLiteral("C.Lst"), {QStringLiteral("{[AD  ] [+ADET]}")},
                                             nullptr, &data),
              rows + QStringList{QStringLiteral(" ")});
}

// A field the data lacks is asked about; no stops the report. Asked through the context's own
// question, or through the program's dialogs when the context keeps its default; so are bad
// printer codes told.
TEST(ReportContext, AFaultyFieldAnsweredNoStopsTheReport) {
    // <02701x> holds a non-digit, so the printer-code message is told once. NEYOK is not a column
    // of the data, so the engine asks whether to go on.
    const QStringList templ = {QStringLiteral("<02701x>T"), QStringLiteral("{[AD  ] [NEYOK]}")};
    const QString question = QStringLiteral("NEYOK isimli alan hatali ; Devam Edilsin mi ?");
    const QString badCodes = QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı");
    // Each pass runs the same report: first with the context's own question and inform, then with
    // the defaults, which reach the scripted dialogs.
    for (const bool ownQuestion : {true, false}) {
        SCOPED_TRACE(ownQuestion ? "context's question" : "dialogs");
        ScriptedInteraction ui;
        ScopedInteraction scope(ui);
        // One No is queued in both passes. When the context answers for itself, that No stays
        // queued, which the last check counts.
        ui.answerNo();
        ReportContext context;
        QStringList asked, told;
        if (ownQuestion) {
            context.askYesNoCancel = [&](const QString& text) {
                asked << text;
                return false;
            };
            context.inform = [&](const QString& text) { told << text; };
        }
        TableCursor data = lines();
        try {
            TextReportEngine(context).fill(QStringLiteral("N.Lst"), templ, nullptr, &data);
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("NEYOK alanı bulunamadı"));
        }
        EXPECT_EQ(ownQuestion ? asked : ui.questions(), QStringList{question});
        EXPECT_EQ(ownQuestion ? told : ui.messages(MsgIcon::Information), QStringList{badCodes});
        EXPECT_EQ(ui.pendingAnswers(), ownQuestion ? 1 : 0);
    }
}

} // namespace
