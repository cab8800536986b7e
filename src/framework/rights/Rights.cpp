/*
 * Answers rights questions by running USERD selects through the session. A form's row for the
 * subject decides when it exists; otherwise UserLevel is compared with a threshold. openRightsRow
 * and CanDelete load the row into the session's shared report query, and flag reads the current
 * row from there. flag must therefore follow a successful open of the row it reads. Branch and
 * list filters are returned as SQL fragments to embed in WHERE clauses.
 */
#include "framework/rights/Rights.h"

#include "framework/data/SqlDialect.h"
#include "framework/session/TFSDM.h"

namespace tavio {

namespace {

// The form's name matches in any letter case, as the other databases' collations compare it.
QString formIs(const QString& caption) {
    const SqlDialect& d = FSDM->DB.dialect();
    // On PostgreSQL the dialect builds the comparison so that any letter case matches; elsewhere a
    // plain equality is used.
    return d.isPostgres() ? d.textCondition(u"FORM", u" = ", caption)
                          : QStringLiteral("FORM = ") + QuoteSQL(caption);
}

QString subjectAndForm(const QString& code, const QString& caption) {
    return QStringLiteral(" WHERE KODU = ") + QuoteSQL(code) + QStringLiteral(" AND ") + formIs(caption);
}

// A right of the subject on the form: with a USERD row the column decides, without one the level.
bool formRight(const QString& code, const QString& caption, const QString& column, int levelAbove,
               bool emptyCodeFails) {
    FSDM->NoteFormName(caption);
    // The first select only asks whether any row exists for subject and form; the second requires
    // the column to hold 1 or -1.
    if (FSDM->OpenSQL(QStringLiteral("SELECT KODU FROM USERD") + subjectAndForm(code, caption))) {
        // With a row present, an empty subject code fails outright when the caller asks for that.
        if (emptyCodeFails && code.isEmpty()) return false;
        return FSDM->OpenSQL(QStringLiteral("SELECT KODU,FORM,") + column +
                             QStringLiteral(" FROM USERD WHERE KODU = ") + QuoteSQL(code) +
                             QStringLiteral(" AND (") + column + QStringLiteral(" = 1 OR ") + column +
                             QStringLiteral(" = -1) AND ") + formIs(caption));
    }
    // For example, CanEdit passes 2, so level 3 may edit a form without a row and level 2 may not.
    return FSDM->UserLevel > levelAbove;
}

// Opens the subject's USERD row for a form (or its menu) into the shared report query.
bool openRightsRow(const QString& code, const QString& form) {
    return FSDM->OpenSQL(
        QStringLiteral("SELECT KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY FROM USERD") +
        subjectAndForm(code, form));
}

bool flag(const char* column) { return FSDM->qRapor.fieldByName(QString::fromLatin1(column)).asBoolean(); }

} // namespace

bool CanUseCommand(const QString& caption) {
    if (!FSDM->LoggedIn) return false;
    // Threshold 6 means that without a row only level 7 passes.
    return formRight(FSDM->RightsCode, caption, QStringLiteral("LISTE"), 6, true);
}

bool CanRunStatements() { return CanUseCommand(QStringLiteral("Rapor Tasarımı")); }

bool CanList(const QString& rightsCode, const QString& caption) {
    const bool r = formRight(rightsCode, caption, QStringLiteral("LISTE"), 0, true);
    // The status line is shown whatever the result.
    FSDM->ShowStatus(rightsCode + QStringLiteral(" İçin ") + caption +
                         QStringLiteral(" Formunda Listeleme Yetkisi Kontrol Edildi"),
                     0);
    return r;
}

bool CanEdit(const QString& rightsCode, const QString& caption) {
    const bool r = formRight(rightsCode, caption, QStringLiteral("YENILE"), 2, false);
    FSDM->ShowStatus(rightsCode + QStringLiteral(" İçin ") + caption +
                         QStringLiteral(" Formunda Yenileme Yetkisi Kontrol Edildi"),
                     0);
    return r;
}

bool CanSelect(const QString& rightsCode, const QString& caption) {
    return formRight(rightsCode, caption, QStringLiteral("SEC"), 2, false);
}

bool CanDelete(const QString& caption) {
    if (!FSDM->SecurityOn) return true;
    if (FSDM->OpenSQL(QStringLiteral("SELECT SIL FROM USERD") + subjectAndForm(FSDM->RightsCode, caption)))
        return flag("SIL");
    return FSDM->UserLevel > 3;
}

FormRights StandardFormRights(const QString& rightsCode, const QString& caption) {
    FormRights r;
    if (!FSDM->SecurityOn) return r;
    const int level = FSDM->UserLevel;
    // With a row, each button follows its own column. Without one, level 2 gets everything but
    // edit and delete, and level 4 gets all.
    if (openRightsRow(rightsCode, caption)) {
        r.add = flag("EKLE");
        r.edit = flag("YENILE");
        r.remove = flag("SIL");
        r.select = flag("SEC");
        r.copy = flag("COGALT");
        r.print = flag("YAZDIR");
        r.report = flag("RAPOR");
        r.detail = flag("DETAY");
    } else {
        r.add = r.select = r.copy = r.print = r.report = r.detail = level > 1;
        r.edit = level > 2;
        r.remove = level > 3;
    }
    // Menu rights come from a separate row whose form is the caption followed by " MENU".
    if (openRightsRow(rightsCode, caption + QStringLiteral(" MENU"))) {
        const char* names[8] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR"};
        for (int i = 0; i < 8; ++i)
            r.menu[i] = flag(names[i]);
    } else {
        for (bool& m : r.menu)
            m = level > 1;
    }
    return r;
}

bool SimpleFormSaveRight(const QString& rightsCode, const QString& caption) {
    // No row means any level above 0 may save.
    return openRightsRow(rightsCode, caption) ? flag("EKLE") : FSDM->UserLevel > 0;
}

QString BranchFilterByCodes(const QString& codes) {
    QString list = codes;
    // One leading and one trailing comma are dropped, so ",A,B," gives the codes 'A' and 'B'.
    if (list.startsWith(u',')) list.remove(0, 1);
    if (list.endsWith(u',')) list.chop(1);
    if (list.isEmpty()) return QStringLiteral(" 1=1 ");
    QStringList quoted;
    for (const QString& code : list.split(u','))
        quoted << QuoteSQL(code);
    return QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (") + quoted.join(u',') +
           QStringLiteral(") )) ");
}

QString LikeListFilter(const QString& codes, const QString& column) {
    if (codes.isEmpty()) return {};
    QStringList parts;
    // For example, codes "A,B" on SKODU give (SKODU LIKE '%,A,%') OR (SKODU LIKE '%,B,%'),
    // followed by the empty-column test. The column is expected to wrap each code in commas.
    for (const QString& code : codes.split(u',', Qt::SkipEmptyParts))
        parts << u'(' + column + QStringLiteral(" LIKE ") +
                     QuoteSQL(QString(QStringLiteral("%,") + code + QStringLiteral(",%"))) + u')';
    QString result = parts.join(QStringLiteral(" OR "));
    // Codes made only of commas leave no parts, so just the empty-column test remains.
    if (!result.isEmpty()) result += QStringLiteral(" OR ");
    return result + u' ' + currentDialect().ifNull(column, QStringLiteral("''")) + QStringLiteral("=''");
}

QString BranchListSql() {
    const SqlDialect& d = currentDialect();
    QString sql = QStringLiteral("SELECT ") +
                  d.concat({QStringLiteral("SUBEKODU"), QStringLiteral("' '"), QStringLiteral("SUBEADI")}) +
                  QStringLiteral(" FROM SUBELER ");
    // The test looks for ",CODE," inside UserBranchCodes, so only codes the user's list holds
    // between commas match.
    if (!FSDM->UserBranchCodes.isEmpty())
        sql += QStringLiteral("WHERE ") +
               d.charIndex(d.concat({QuoteSQL(u","), QStringLiteral("SUBEKODU"), QuoteSQL(u",")}),
                           QuoteSQL(FSDM->UserBranchCodes)) +
               QStringLiteral(">0");
    return sql;
}

} // namespace tavio
