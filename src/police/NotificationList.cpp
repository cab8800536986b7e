/*
 * Builds the SQL for the police notification list of staying guests and runs it through the
 * session. prepare() goes in a fixed order: it writes blanks into NULL address parts, upper-cases
 * the three code columns, runs the seven data checks and asks the user about each, opens the list
 * into the caller's dataset, and then collects the warning lines. SQL Server runs each check as
 * its own statement; the other databases find all seven in one survey pass. The check runners and
 * warning helpers all read through the session's shared qRapor2 dataset and close it when done.
 * With dryRun set nothing is updated, and the statements upper-case the codes themselves.
 */
#include "police/NotificationList.h"

#include "police/IdentityNumber.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/TurkishText.h"
#include "police/NotificationFile.h"
#include "police/PoliceReport.h"

#include <QRegularExpression>
#include <QSet>

namespace tavio {

// Positions match the result of listStatement(): MNO first, then the aliases of selectList() in
// order, so the colXxx indices address result columns. withColumnNames() builds its quoting
// pattern from these names.
const char* const kNotificationColumns[25] = {"MNO",
                                              "TCKimlikNo",
                                              "Adi",
                                              "Soyadi",
                                              "BabaAdi",
                                              "AnaAdi",
                                              "DogumYeri",
                                              "DogumTarihi",
                                              "Uyrugu",
                                              "KimlikBelgesiTuru",
                                              "KimlikSeriNo",
                                              "NufusaKayitliOlduguIl",
                                              "NufusaKayitliOlduguIlce",
                                              "NufusaKayitliOlduguMahalle",
                                              "NufusCilt",
                                              "NufusAileSira",
                                              "NufusSiraNo",
                                              "Cinsiyet",
                                              "MedeniHali",
                                              "Isi",
                                              "IkametAdresi",
                                              "GelisTarihi",
                                              "AyrilisTarihi",
                                              "VerilenOdaNo",
                                              "AracPlakaNo"};

namespace {

// Guests of the PKLC group stay out; a guest without a group is checked like any other.
const QString kGroupTest = QStringLiteral("(MISAFIR.GRUBU IS NULL OR MISAFIR.GRUBU<>'PKLC')");

// A code column as the checks and the list read it: upper-cased first unless the clean-up has
// already done so in the database.
QString code(const char* column, bool asCleaned) {
    const QString c = QString::fromLatin1(column);
    // code("MHALI", true) gives "UPPER(MHALI)", and code("MHALI", false) gives "MHALI".
    return asCleaned ? QStringLiteral("UPPER(") + c + u')' : c;
}

// PostgreSQL folds names that are not quoted to lower case: there the file's column names are
// quoted where the list names them (after AS and in its ORDER BY), so the columns keep them.
QString withColumnNames(const SqlDialect& d, QString sql) {
    // Other dialects get the text unchanged.
    if (!d.isPostgres()) return sql;
    // Built once. The \b after the name keeps NufusaKayitliOlduguIl from matching inside
    // NufusaKayitliOlduguIlce. The pattern is case-sensitive, so only "AS" and "Order By" spelled
    // exactly like this are matched.
    static const QRegularExpression named = [] {
        QStringList names;
        for (const char* c : kNotificationColumns)
            names << QString::fromLatin1(c);
        return QRegularExpression(QStringLiteral("\\b(AS|Order By) (") + names.join(u'|') +
                                  QStringLiteral(")\\b"));
    }();
    // "AS Adi" becomes "AS \"Adi\"". Text that is already quoted has a quote right after the
    // blank, so a second pass leaves it alone.
    sql.replace(named, QStringLiteral("\\1 \"\\2\""));
    return sql;
}

} // namespace

NotificationList::NotificationList(TFSDM& session) : m_session(session) {}

// Keeps a guest whose MID appears in any of CIN's five slots. The leading blank lets callers
// append it directly after "WHERE" or "AND".
QString NotificationList::stayingGuestCondition() {
    return QStringLiteral(
        " MID IN (SELECT DISTINCT MID1 FROM CIN UNION ALL SELECT DISTINCT MID2 FROM CIN UNION ALL "
        "SELECT DISTINCT MID3 FROM CIN UNION ALL SELECT DISTINCT MID4 FROM CIN UNION ALL SELECT "
        "DISTINCT MID5 FROM CIN )");
}

// The order is relied on: entries 0 to 3 write blanks into the NULL address parts (prepare runs
// these), and entries 4 to 6 upper-case KIMLIKTURU, CINSIYETI and MHALI (upperCaseCodes starts at
// 4). Adding a statement in front shifts both.
QStringList NotificationList::cleanupStatements(const SqlDialect& d) {
    QStringList s{QStringLiteral("UPDATE MISAFIR SET ADRES2=' ' WHERE ADRES2 IS NULL"),
                  QStringLiteral("UPDATE MISAFIR SET SEHIR=' ' WHERE SEHIR IS NULL"),
                  QStringLiteral("UPDATE MISAFIR SET ALANKODU=' ' WHERE ALANKODU IS NULL"),
                  QStringLiteral("UPDATE MISAFIR SET ULKE=' ' WHERE ULKE IS NULL")};
    for (const char* column : {"KIMLIKTURU", "CINSIYETI", "MHALI"}) {
        const QString c = QString::fromLatin1(column);
        QString sql = QStringLiteral("UPDATE MISAFIR SET ") + c + QStringLiteral("=UPPER(") + c +
                      QStringLiteral(") WHERE ") + stayingGuestCondition();
        // The embedded database rewrites only the values that change.
        if (!d.isSqlServer()) sql += QStringLiteral(" AND ") + c + QStringLiteral("<>UPPER(") + c + u')';
        s << sql;
    }
    return s;
}

namespace {

// The seven checks: the question asked when guests fail one, and the condition a guest fails.
// A check of a code column reads its first letter (the dialect's substring function of the code,
// see code()) and lists the letters allowed. A part of the condition may stand in front of the
// staying-guest condition in the check's own statement.
struct CheckRule {
    // The text passed to AskYesNo and to checkFound.
    const char* question;
    // An empty string means no extra condition; callers test its first character.
    const char* leading;
    const char* codeColumn; // nullptr: condition is the whole condition
    // For a code column, the parenthesised list of allowed first letters; otherwise the complete
    // SQL condition.
    const char* condition;
};

// Order matters: surveyStatement names the flags C1 to C7 in this order, and runChecksInOnePass
// pairs flag c+1 with checks()[c].
const CheckRule kCheckRules[] = {
    {"KimlikTürü Hatalı Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ", "", "KIMLIKTURU",
     "('P','N','A','D','E')"},
    {"Medeni Hali Hatalı Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ", "MHALI IS NOT NULL", "MHALI",
     "('E','B')"},
    {"Cinsiyeti Hatalı Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ", "", "CINSIYETI", "('E','K')"},
    {"Uyruğu Hatalı Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ", "", nullptr,
     "UYRUK NOT IN (SELECT KODU FROM UYRUK)"},
    {"Doğum Tarihi Boş Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ", "", nullptr, "DOGUMTARIHI IS NULL "},
    {"Kimlik Nosu Boş Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ", "", nullptr, "KIMLIKNO IS NULL "},
    {"Adresi Boş Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ", "", nullptr, "ADRES1 IS NULL "},
};

// For KIMLIKTURU with asCleaned set, the result is "<sub>(UPPER(KIMLIKTURU),1,1)  NOT IN
// ('P','N','A','D','E')", where <sub> is the dialect's substring function.
QString ruleCondition(const CheckRule& rule, const SqlDialect& d, bool asCleaned) {
    if (!rule.codeColumn) return QString::fromUtf8(rule.condition);
    return d.substringFunction() + u'(' + code(rule.codeColumn, asCleaned) +
           QStringLiteral(",1,1)  NOT IN ") + QString::fromUtf8(rule.condition);
}

} // namespace

// Each statement selects whole MISAFIR rows: the group test, then the rule's leading part if it
// has one, then the staying-guest condition, then the rule's condition.
QList<NotificationCheck> NotificationList::checks(const SqlDialect& d, bool asCleaned) {
    QList<NotificationCheck> list;
    for (const CheckRule& rule : kCheckRules) {
        QString sql = QStringLiteral("SELECT * FROM MISAFIR WHERE ") + kGroupTest + QStringLiteral(" AND ");
        if (*rule.leading) sql += QString::fromUtf8(rule.leading) + QStringLiteral(" AND ");
        sql += stayingGuestCondition() + QStringLiteral(" AND ") + ruleCondition(rule, d, asCleaned);
        list.append({QString::fromUtf8(rule.question), sql});
    }
    return list;
}

// Produces the 24 columns that follow MNO, each cut to a fixed length by the substring function.
QString NotificationList::selectList(const SqlDialect& d, bool surnameFirst, bool asCleaned) {
    const QString sub = d.substringFunction();
    // Name split at the first blank of RTRIM(ADI): the part up to and including the blank,
    // and the part after it.
    QString upToBlank, afterBlank;
    // On SQL Server, a name with no blank gives CHARINDEX 0: upToBlank becomes empty and
    // afterBlank holds the whole name. For example, "AHMET" lands entirely in afterBlank.
    if (d.isSqlServer()) {
        upToBlank = sub + QStringLiteral("(Left(RTRIM(ADI),CHARINDEX(' ',RTRIM(ADI))),1,80)");
        afterBlank =
            sub + QStringLiteral("(Right(RTRIM(ADI), LEN(RTRIM(ADI))-CHARINDEX(' ',RTRIM(ADI))),1,80)");
    } else {
        // substr up to the blank's position keeps the blank; starting at position+1 skips it. For
        // "YILMAZ AHMET", the parts are "YILMAZ " and "AHMET".
        const QString blank = d.charIndex(QStringLiteral("' '"), QStringLiteral("RTRIM(ADI)"));
        upToBlank = sub + QStringLiteral("(substr(RTRIM(ADI),1,") + blank + QStringLiteral("),1,80)");
        afterBlank = sub + QStringLiteral("(substr(RTRIM(ADI),") + blank + QStringLiteral("+1),1,80)");
    }
    // The first name and surname as typed (AD, SOYAD) when both are filled; the split of the
    // full name, by the setting, for guests that lack them (rows written by other programs).
    const QString typed = QStringLiteral("CASE WHEN LTRIM(RTRIM(AD))<>'' AND LTRIM(RTRIM(SOYAD))<>'' THEN ");
    // With surnameFirst, "YILMAZ AHMET" gives Adi "AHMET" and Soyadi "YILMAZ ". If either AD or
    // SOYAD is blank, both values come from the split.
    const QString adi = typed + sub + QStringLiteral("(LTRIM(RTRIM(AD)),1,80) ELSE ") +
                        (surnameFirst ? afterBlank : upToBlank) + QStringLiteral(" END");
    const QString soyadi = typed + sub + QStringLiteral("(LTRIM(RTRIM(SOYAD)),1,80) ELSE ") +
                           (surnameFirst ? upToBlank : afterBlank) + QStringLiteral(" END");
    // Every part after ADRES1 starts with a blank, so the joined address separates the parts with
    // spaces.
    QStringList parts{QStringLiteral("ADRES1"), QStringLiteral(" ADRES2"), QStringLiteral(" SEHIR"),
                      QStringLiteral(" ALANKODU"), QStringLiteral(" ULKE")};
    // The clean-up blanks the empty parts after ADRES1.
    if (asCleaned)
        for (int i = 1; i < parts.size(); ++i)
            parts[i] = u' ' + d.ifNull(parts[i].trimmed(), QStringLiteral("' '"));
    // The joined address is cut to 255 characters where it is selected as IkametAdresi.
    const QString address = d.concat(parts);
    // The arrival date with the check-in time, or at 00:00:00 when the time is empty; NULL without
    // an arrival date. The time is the last eight characters of GCISAATI.
    QString arrival;
    // SQL Server adds the time text straight to CITARIHI. The other two branches build the text
    // themselves and return NULL when there is no date.
    if (d.isSqlServer())
        arrival = QStringLiteral(
            "CITARIHI+CASE WHEN RTRIM(GCISAATI)<>'' THEN RIGHT(GCISAATI,8) ELSE '00:00:00' END ");
    else if (d.isPostgres())
        // The date as ISO text whatever the server's date style; the text is read back as a
        // date-time like the embedded database's.
        arrival = QStringLiteral(
            "CASE WHEN CITARIHI IS NULL THEN NULL WHEN RTRIM(GCISAATI)<>'' THEN "
            "TO_CHAR(CITARIHI,'YYYY-MM-DD')||' '||RIGHT(GCISAATI,8) ELSE TO_CHAR(CITARIHI,'YYYY-MM-DD')||' "
            "00:00:00' END ");
    else
        arrival = QStringLiteral(
            "CASE WHEN RTRIM(CITARIHI)='' THEN NULL WHEN RTRIM(GCISAATI)<>'' THEN "
            "substr(CITARIHI,1,10)||' '||substr(GCISAATI,-8) ELSE substr(CITARIHI,1,10)||' 00:00:00' END ");
    // The trailing comma is needed because AyrilisTarihi follows.
    arrival += QStringLiteral("AS GelisTarihi,  ");
    // The aliases must stay in kNotificationColumns order, because warnings() and
    // identityWarnings() read values by position.
    return withColumnNames(
        d, sub + QStringLiteral("(VATNO,1,11) AS TCKimlikNo,  ") + adi + QStringLiteral(" AS Adi,  ") +
               soyadi + QStringLiteral(" AS Soyadi,  ") + sub +
               QStringLiteral("(BABAADI ,1,80) AS BabaAdi,  ") + sub +
               QStringLiteral("(ANNEADI ,1,80) AS AnaAdi,  ") + sub +
               QStringLiteral("(DOGUMYERI ,1,80) AS DogumYeri,  ") +
               QStringLiteral("DOGUMTARIHI AS DogumTarihi,  ") + sub +
               QStringLiteral("(UYRUK ,1,5) AS Uyrugu,  ") + sub + u'(' + code("KIMLIKTURU", asCleaned) +
               QStringLiteral(" ,1,1) AS KimlikBelgesiTuru,  ") + sub +
               QStringLiteral("(KIMLIKNO ,1,20) AS KimlikSeriNo,  ") + sub +
               QStringLiteral("(NKOIL ,1,80) AS NufusaKayitliOlduguIl,  ") + sub +
               QStringLiteral("(NKOILCE ,1,80) AS NufusaKayitliOlduguIlce,  ") + sub +
               QStringLiteral("(NKOMAHALLE ,1,80) AS NufusaKayitliOlduguMahalle,  ") +
               QStringLiteral("NCILT AS NufusCilt,  ") + QStringLiteral("NAILESIRA AS NufusAileSira,  ") +
               QStringLiteral("NSIRANO AS NufusSiraNo,  ") + sub + u'(' + code("CINSIYETI", asCleaned) +
               QStringLiteral(",1,1) AS Cinsiyet,  ") + sub + u'(' + code("MHALI", asCleaned) +
               QStringLiteral(",1,1) AS MedeniHali,  ") + sub + QStringLiteral("(ISI,1,80) AS Isi,  ") + sub +
               u'(' + address + QStringLiteral(",1,255) AS IkametAdresi,  ") + arrival +
               QStringLiteral("COUTTARIHI AS AyrilisTarihi,  ") + sub +
               QStringLiteral("(ODANO,1,15) AS VerilenOdaNo,  ") + sub +
               QStringLiteral("(PLAKANO,1,20) AS AracPlakaNo "));
}

// One SELECT per CIN slot, MID1 to MID5, each joined to MISAFIR on that slot, joined with UNION
// ALL and sorted by room. Empty slots (0), stays without ACENTA and rooms beginning with G are
// left out; leftOutStatement selects those instead.
QString NotificationList::listStatement(const SqlDialect& d, bool surnameFirst, bool asCleaned) {
    const QString list = selectList(d, surnameFirst, asCleaned);
    QStringList slots;
    for (int slot = 1; slot <= 5; ++slot) {
        const QString mid = QStringLiteral("MID") + QString::number(slot);
        // The same group rule as kGroupTest, written inline.
        slots << QStringLiteral("SELECT ") + mid + QStringLiteral(" AS MNO ,") + list +
                     QStringLiteral(" FROM CIN,MISAFIR WHERE (MISAFIR.GRUBU<>") + QStringLiteral("'PKLC'") +
                     QStringLiteral(" OR MISAFIR.GRUBU IS NULL) AND CIN.") + mid +
                     QStringLiteral("=MISAFIR.MID AND ") + mid +
                     QStringLiteral("<>0 AND ACENTA IS NOT NULL AND ODANO NOT LIKE ") + QStringLiteral("'") +
                     QStringLiteral("G%") + QStringLiteral("'");
    }
    // The second pass quotes "AS MNO" and the ORDER BY name. The names from selectList are already
    // quoted and are not matched again.
    return withColumnNames(d, QStringLiteral("SELECT * FROM (") + slots.join(QStringLiteral(" UNION ALL ")) +
                                  QStringLiteral(") tbl1 Order By VerilenOdaNo "));
}

// Always built with the SQLite substring function, since only the embedded database runs it.
// CHECKED returns the group test as a value rather than filtering on it. The raw codes are
// selected for the lower-case scan.
QString NotificationList::surveyStatement(bool asCleaned) {
    QString flags;
    int number = 0;
    for (const CheckRule& rule : kCheckRules) {
        flags += u'(';
        if (*rule.leading) flags += QString::fromUtf8(rule.leading) + QStringLiteral(" AND ");
        // Rule 2 gives "(MHALI IS NOT NULL AND substr(MHALI,1,1) NOT IN ('E','B')) AS C2, ".
        flags += ruleCondition(rule, SqlDialect::sqlite(), asCleaned) + QStringLiteral(") AS C") +
                 QString::number(++number) + QStringLiteral(", ");
    }
    // Removes the ", " after the last flag.
    flags.chop(2);
    return QStringLiteral("SELECT MID, ADI, ") + kGroupTest +
           QStringLiteral(" AS CHECKED, KIMLIKTURU, CINSIYETI, MHALI, ") + flags +
           QStringLiteral(" FROM MISAFIR WHERE ") + stayingGuestCondition();
}

// Reports the check first, then asks. If the user answers yes, the register opens once per guest,
// in list order. opened is only ever set to true, never cleared, and it stays false when openGuest
// is unset.
void NotificationList::askAndOpen(const NotificationCheck& check, const QList<CheckedGuest>& guests,
                                  bool* opened) {
    if (checkFound) checkFound(check.question, guests);
    if (!m_session.AskYesNo(check.question)) return;
    for (const CheckedGuest& g : guests) {
        if (openGuest) {
            openGuest(g.first);
            *opened = true;
        }
    }
}

// The checks as separate statements, each run after the corrections of the one before.
void NotificationList::runChecks() {
    bool opened = false;
    // dryRun doubles as asCleaned, because prepare skips the upper-casing in a dry run. Each
    // statement runs only after the previous question and its modal edits have finished, so it
    // sees those corrections.
    for (const NotificationCheck& check : checks(m_session.DB.dialect(), dryRun)) {
        // A check that fails is reported by the runner and counts as finding nothing.
        if (!m_session.OpenSQL2(check.sql)) continue;
        QList<CheckedGuest> guests;
        // The guests are copied out and the dataset is closed before the question is asked.
        TDDSet& found = m_session.qRapor2;
        const TField& mid = found.fieldByName(u"MID");
        const TField& name = found.fieldByName(u"ADI");
        for (int r = 0; r < found.recordCount(); ++r)
            guests.append({found.valueAt(r, mid).toInt(), found.valueAt(r, name).toString()});
        found.close();
        askAndOpen(check, guests, &opened);
    }
}

// The same checks on the embedded database from one pass over the staying guests. The codes are
// upper-cased first when any needs it, and the pass is made again after the user corrected
// guests in the register, so every check sees what its own statement would see.
void NotificationList::runChecksInOnePass() {
    // Flag column c+1 of the survey belongs to list[c].
    const QList<NotificationCheck> list = checks(m_session.DB.dialect(), dryRun);
    const QString survey = surveyStatement(dryRun);
    TDDSet& found = m_session.qRapor2;
    // On failure, read() leaves the shared dataset closed and returns false.
    const auto read = [&]() -> bool {
        if (!m_session.OpenSQL2(survey)) {
            found.close();
            return false;
        }
        return true;
    };
    bool present = read();
    if (present) {
        // A code that upper-casing would change: any small letter (Turkish rules).
        const auto lowerCase = [](QByteArrayView t) {
            bool ascii = true;
            for (char c : t) {
                if (c >= 'a' && c <= 'z') return true;
                ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            }
            if (ascii) return false;
            const QString s = QString::fromUtf8(t);
            return turkishUpper(s) != s;
        };
        bool upper = false;
        // The scan stops at the first code that needs upper-casing. Once upper is true, the inner
        // loops of the remaining columns run zero times. Raw stored text is used when available,
        // otherwise the converted value.
        for (const char* column : {"KIMLIKTURU", "CINSIYETI", "MHALI"}) {
            const TField& f = found.fieldByName(QString::fromLatin1(column));
            QByteArrayView text;
            for (int r = 0; r < found.recordCount() && !upper; ++r)
                upper = found.storedText(r, f, &text) ? lowerCase(text)
                                                      : lowerCase(found.valueAt(r, f).toString().toUtf8());
        }
        // After the update, the survey is read again so the flags reflect the stored codes. In a
        // dry run, the survey already upper-cases them itself.
        if (upper && !dryRun) {
            upperCaseCodes();
            present = read();
        }
    } else if (!dryRun) {
        // The pass failed (reported by the runner): the codes are still upper-cased.
        upperCaseCodes();
    }
    // Ends early if a read fails. The fields are looked up on every round because read() can
    // reopen the dataset.
    for (int c = 0; c < list.size() && present; ++c) {
        const TField& mid = found.fieldByName(u"MID");
        const TField& name = found.fieldByName(u"ADI");
        const TField& checked = found.fieldByName(u"CHECKED");
        const TField& flag = found.fieldByName(QStringLiteral("C%1").arg(c + 1));
        QList<CheckedGuest> guests;
        for (int r = 0; r < found.recordCount(); ++r)
            if (found.valueAt(r, checked).toInt() == 1 && found.valueAt(r, flag).toInt() == 1)
                guests.append({found.valueAt(r, mid).toInt(), found.valueAt(r, name).toString()});
        // A check that found no guest is neither reported nor asked.
        if (guests.isEmpty()) continue;
        bool opened = false;
        askAndOpen(list[c], guests, &opened);
        // Re-reading after edits lets later checks see the corrected guests.
        if (opened) present = read();
    }
    found.close();
}

// The three code columns of the staying guests in upper case.
void NotificationList::upperCaseCodes() {
    // Runs only entries 4 to 6 of cleanupStatements(), the code upper-casing; the address blanks
    // are skipped.
    const QStringList cleanup = cleanupStatements(m_session.DB.dialect());
    for (int i = 4; i < cleanup.size(); ++i)
        m_session.DB.execute(cleanup[i]);
}

// Any previous state of qkb is discarded first.
void NotificationList::prepare(TDDSet& qkb, QStringList& warnings) {
    qkb.close();
    const SqlDialect& d = m_session.DB.dialect();
    const QStringList cleanup = cleanupStatements(d);
    // Writes blanks into NULL ADRES2, SEHIR, ALANKODU and ULKE, unless this is a dry run.
    for (int i = 0; i < 4 && !dryRun; ++i)
        m_session.DB.execute(cleanup[i]);
    // SQL Server upper-cases the codes unconditionally before the separate checks. The other
    // databases upper-case only when the survey finds a lower-case code.
    if (d.isSqlServer()) {
        if (!dryRun) upperCaseCodes();
        runChecks();
    } else {
        runChecksInOnePass();
    }
    // Only the value "1" turns on surname-first; a missing setting reads as "0".
    const bool surnameFirst =
        m_session.ReadConfig(QStringLiteral("Misafir"), QStringLiteral("ADSOYAD Yerine SOYADAD Kullan"),
                             QStringLiteral("0")) == QLatin1String("1");
    qkb.connection = &m_session.DB;
    qkb.eTableName.clear();
    // The list is rebuilt after the checks, so it shows the user's corrections.
    qkb.commandText = listStatement(d, surnameFirst, dryRun);
    // The arrival is a date-time like the departure, whatever the database makes of the
    // joined text.
    qkb.defineField(QString::fromLatin1(kNotificationColumns[colGelisTarihi]), FieldType::DateTime);
    qkb.open();
    // The warning lines come in this order: missing required data per row, missing arrival date or
    // time per room, value checks, identity numbers, left-out guests, then the facility code.
    warnings += NotificationList::warnings(qkb);
    warnings += arrivalWarnings();
    warnings += notification::valueWarnings(qkb);
    warnings += identityWarnings(qkb);
    warnings += leftOutWarnings();
    const QString facility = facilityCode(m_session);
    // The code "9999" is warned about even when validFacilityCode accepts it.
    if (facility == QLatin1String("9999") || !validFacilityCode(facility))
        warnings << QStringLiteral("DİKKAT : Tesis kodu \"") + facility +
                        QStringLiteral("\" emniyetten alınan kod değil; Tesis Kodunu Tanımlayınız ;");
    qkb.first();
}

// The complement of the list's stay rule within the same group test: stays without ACENTA, or
// rooms beginning with G. Columns 0 and 3 (ODANO, ADI) are read by leftOutWarnings.
QString NotificationList::leftOutStatement() {
    QStringList slots;
    for (int slot = 1; slot <= 5; ++slot) {
        const QString mid = QStringLiteral("MID") + QString::number(slot);
        slots << QStringLiteral("SELECT ODANO, ACENTA, MISAFIR.MID, ADI FROM CIN,MISAFIR WHERE ") +
                     kGroupTest + QStringLiteral(" AND CIN.") + mid + QStringLiteral("=MISAFIR.MID AND ") +
                     mid + QStringLiteral("<>0 AND (ACENTA IS NULL OR ODANO LIKE 'G%')");
    }
    return QStringLiteral("SELECT * FROM (") + slots.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") tbl1 ORDER BY ODANO");
}

// Selects the listed stays (with an agency and a room not beginning with G) that lack a date or a
// time and have at least one guest passing the group test. There is one row per stay, not per
// guest.
QString NotificationList::arrivalStatement(const SqlDialect& d) {
    // An arrival date is there when it is not NULL; the embedded database also counts an empty
    // text as none.
    const QString dated =
        d.isPostgres() ? QStringLiteral("CITARIHI IS NOT NULL") : QStringLiteral("RTRIM(CITARIHI)<>''");
    // TARIHYOK is 1 when the date is missing. A stay with a date but a blank GCISAATI passes the
    // outer filter with TARIHYOK 0 and yields the "Giriş saati boş" line.
    return QStringLiteral("SELECT ODANO, CASE WHEN ") + dated +
           QStringLiteral(" THEN 0 ELSE 1 END AS TARIHYOK FROM CIN WHERE "
                          "ACENTA IS NOT NULL AND ODANO NOT LIKE 'G%' AND (CASE WHEN ") +
           dated +
           QStringLiteral(
               " AND RTRIM(GCISAATI)<>'' THEN 0 ELSE 1 END)=1 AND EXISTS (SELECT "
               "MISAFIR.MID FROM MISAFIR WHERE MISAFIR.MID IN (CIN.MID1,CIN.MID2,CIN.MID3,CIN.MID4,CIN.MID5) "
               "AND MISAFIR.MID<>0 AND ") +
           kGroupTest + QStringLiteral(") ORDER BY ODANO");
}

QStringList NotificationList::arrivalWarnings() {
    QStringList lines;
    TDDSet& found = m_session.qRapor2;
    // A failed statement yields no lines.
    if (!m_session.OpenSQL2(arrivalStatement(m_session.DB.dialect()))) {
        found.close();
        return lines;
    }
    for (int r = 0; r < found.recordCount(); ++r) {
        // Column 1 is TARIHYOK and column 0 is ODANO.
        const bool noDate = found.valueAt(r, 1).toInt() == 1;
        lines << QStringLiteral("UYARI : ") + found.valueAt(r, 0).toString() +
                     QStringLiteral(" Nolu Odada ") +
                     (noDate ? QStringLiteral("Geliş tarihi boş; GelisTarihi dosyaya boş yazıldı ;")
                             : QStringLiteral("Giriş saati boş; geliş 00:00:00 olarak yazıldı ;"));
    }
    found.close();
    return lines;
}

QStringList NotificationList::leftOutWarnings() {
    QStringList lines;
    TDDSet& found = m_session.qRapor2;
    if (!m_session.OpenSQL2(leftOutStatement())) {
        found.close();
        return lines;
    }
    for (int r = 0; r < found.recordCount(); ++r) {
        const QString room = found.valueAt(r, 0).toString();
        // A G room without an agency is reported with the G reason. The test ignores case.
        const QString reason = room.startsWith(u'G', Qt::CaseInsensitive)
                                   ? QStringLiteral("oda numarası G ile başladığı için")
                                   : QStringLiteral("konaklamanın acentası olmadığı için");
        // One line per slot row, with the guest's name whitespace-collapsed.
        lines << QStringLiteral("DİKKAT : ") + room + QStringLiteral(" Nolu Odada ") +
                     found.valueAt(r, 3).toString().simplified() + QStringLiteral(" : ") + reason +
                     QStringLiteral(" bildirime alınmadı ;");
    }
    found.close();
    return lines;
}

// Only NULL values count; an empty string is not reported. Fields in everyone are always required.
// Fields in citizens are required only when Uyrugu is exactly "TC", which is read at most once per
// row. Example: a TC row with NULL AnaAdi and Cinsiyet gives "UYARI : 101 Nolu Odada 123 ALI :
// AnaAdi Boş ;Cinsiyet Boş ;".
QStringList NotificationList::warnings(const TDDSet& qkb) {
    static const QSet<QString> everyone{QStringLiteral("Adi"),          QStringLiteral("Soyadi"),
                                        QStringLiteral("Cinsiyet"),     QStringLiteral("Uyrugu"),
                                        QStringLiteral("DogumTarihi"),  QStringLiteral("KimlikBelgesiTuru"),
                                        QStringLiteral("KimlikSeriNo"), QStringLiteral("IkametAdresi")};
    static const QSet<QString> citizens{
        QStringLiteral("AnaAdi"), QStringLiteral("BabaAdi"), QStringLiteral("TCKimlikNo"),
        QStringLiteral("NufusaKayitliOlduguIlce"), QStringLiteral("NufusaKayitliOlduguIl")};
    QStringList lines;
    // Caps the scan at the 25 notification columns, even if the dataset has extra fields.
    const int columns = std::min(qkb.fieldCount(), 25);
    for (int r = 0; r < qkb.recordCount(); ++r) {
        QString line;
        bool citizen = false;
        bool citizenKnown = false;
        for (int c = 0; c < columns; ++c) {
            const TField& f = qkb.field(c);
            if (!qkb.isNullAt(r, f)) continue;
            const QString& alias = f.fieldName();
            bool required = everyone.contains(alias);
            if (!required && citizens.contains(alias)) {
                if (!citizenKnown) {
                    citizen = qkb.valueAt(r, colUyrugu).toString() == QLatin1String("TC");
                    citizenKnown = true;
                }
                required = citizen;
            }
            if (!required) continue;
            // The room, number and name prefix is written once, before the first missing field of
            // the row.
            if (line.isEmpty())
                line = QStringLiteral("UYARI : ") + qkb.valueAt(r, colVerilenOdaNo).toString() +
                       QStringLiteral(" Nolu Odada ") + qkb.valueAt(r, colTCKimlikNo).toString() + u' ' +
                       qkb.valueAt(r, colAdi).toString() + QStringLiteral(" : ");
            line += alias + QStringLiteral(" Boş ;");
        }
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

QStringList NotificationList::identityWarnings(const TDDSet& qkb) {
    QStringList lines;
    // A dataset without the identity column yields no lines.
    if (qkb.fieldCount() <= colTCKimlikNo) return lines;
    for (int r = 0; r < qkb.recordCount(); ++r) {
        const QString number = qkb.valueAt(r, colTCKimlikNo).toString().trimmed();
        // Blank numbers are skipped here; a NULL number is reported by warnings() instead. An
        // empty result from tcKimlikNoError means the number passed.
        if (number.isEmpty()) continue;
        const QString problem = tcKimlikNoError(number);
        if (problem.isEmpty()) continue;
        lines << QStringLiteral("DİKKAT : ") + qkb.valueAt(r, colVerilenOdaNo).toString() +
                     QStringLiteral(" Nolu Odada ") + number + u' ' + qkb.valueAt(r, colAdi).toString() +
                     QStringLiteral(" : ") + problem + QStringLiteral(" ;");
    }
    return lines;
}

} // namespace tavio
