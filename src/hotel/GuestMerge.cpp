/*
 * Merges a duplicate "faulty" guest record into a main one. run checks rights, both selections and
 * the clerk's consent, prepares the guest-words index, then runs merge inside one database
 * transaction. On any Error it rolls back and reopens both datasets. merge fills main's empty
 * fields, rewrites the guest's nationality and name copies in reservations, and repoints every
 * guest-number column listed in a resource file from the faulty MID to the main one. It then
 * recomputes main's statistics, deletes the faulty record and refolds both names' words. Progress
 * goes out through the optional status and step callbacks.
 */
#include "hotel/GuestMerge.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/rights/Rights.h"
#include "framework/session/Schema.h"
#include "framework/session/TFSDM.h"
#include "hotel/GuestWords.h"
#include "platform/Errors.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>

namespace tavio {

GuestMerge::GuestMerge(TFSDM& session) : m_session(session) {}

// Each line of the resource is a table followed by its guest columns, separated by whitespace.
// Lines with fewer than two words, or starting with '#', are skipped, so "RES MID1 MID2" gives
// {RES, [MID1, MID2]}.
QList<GuestMerge::GuestColumns> GuestMerge::guestNumberColumns() {
    schema::initResources();
    QFile file(QStringLiteral(":/schema/guest-number-columns.txt"));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Program içindeki dosya okunamadı: ") + file.fileName());
    QList<GuestColumns> list;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList parts = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (parts.size() < 2 || parts[0].startsWith(u'#')) continue;
        list.append({parts[0], parts.mid(1)});
    }
    return list;
}

void GuestMerge::tell(const QString& text) {
    if (status) status(text);
}

void GuestMerge::advance() {
    if (step) step();
}

bool GuestMerge::run(TDDSet& main, TDDSet& faulty, const QString& caption) {
    // Each check below shows its error and returns false before anything in the database changes.
    if (!CanDelete(caption)) {
        m_session.ShowError(QStringLiteral("Silme Yetkisi Olmadığından Birleştirme Yapılamaz!"));
        return false;
    }
    if (!main.active() || main.isEmpty()) {
        m_session.ShowError(QStringLiteral("Önce Ana Kaydı Seçiniz"));
        return false;
    }
    if (!faulty.active() || faulty.isEmpty()) {
        m_session.ShowError(QStringLiteral("Önce Hatalı Kaydı Seçiniz"));
        return false;
    }
    if (main.fieldByName(u"MID").asLargeInt() == faulty.fieldByName(u"MID").asLargeInt()) {
        m_session.ShowError(QStringLiteral("İki Farklı Kayıt Seçmelisiniz"));
        return false;
    }
    if (!m_session.AskYesNo(QStringLiteral(
            "Hatalı Kayıt ile Ana Kayıt Birleştirilecek ve Hatalı Kayıt Silinecektir ; Emin misiniz ? ")))
        return false;
    const auto differs = [&](const char* column) {
        const QString name = QString::fromLatin1(column);
        return main.fieldByName(name).asString() != faulty.fieldByName(name).asString();
    };
    // The second question comes only when both AD and SOYAD differ; a difference in just one of
    // them goes on without asking.
    if (differs("AD") && differs("SOYAD") &&
        !m_session.AskYesNo(
            QStringLiteral("Seçilen Kayıtlar Biribirinden Farklı İsimlere Sahip ; Emin misiniz ? ")))
        return false;

    m_session.BusyCursor();
    // The destructor restores the cursor on every return from here on, including the early
    // failures.
    struct Normal {
        TFSDM& s;
        ~Normal() { s.NormalCursor(); }
    } normal{m_session};
    QSqlDatabase db = m_session.DB.database();
    try {
        guestwords::ensure(m_session.DB);
    } catch (const Error& e) {
        m_session.AppendErrorLog(e.message());
        m_session.ShowError(
            QStringLiteral("Birleştirme başlatılamadı: misafir adları dizini hazırlanamadı."));
        return false;
    }
    if (!db.transaction()) {
        m_session.ShowError(QStringLiteral("Birleştirme başlatılamadı: ") + db.lastError().text());
        return false;
    }
    // A failed commit becomes an Error, so it takes the same rollback path as a failure inside
    // merge.
    try {
        merge(main, faulty);
        if (!db.commit()) throw Error(db.lastError().text());
    } catch (const Error& e) {
        // The datasets are reopened after rollback, and their own errors are swallowed so the
        // clerk still sees the original message.
        db.rollback();
        // The datasets show again what the database holds.
        for (TDDSet* ds : {&main, &faulty}) {
            try {
                if (ds->editing()) ds->cancel();
                ds->close();
                ds->open();
            } catch (const Error&) {
            }
        }
        tell(QStringLiteral("Birleştirme geri alındı."));
        m_session.ShowError(
            QStringLiteral("Birleştirme yapılamadı; yapılan tüm değişiklikler geri alındı.\n") + e.message());
        return false;
    }
    // Runs only after a commit; its errors are ignored because the merge already stands.
    if (refreshList) {
        try {
            refreshList();
        } catch (const Error&) {
        }
    }
    tell(QStringLiteral("Hatalı Misafir Kaydı Silindi; İşlem Tamamlandı..."));
    return true;
}

void GuestMerge::merge(TDDSet& main, TDDSet& faulty) {
    const QString mainMid = QString::number(main.fieldByName(u"MID").asLargeInt());
    const QString faultyMid = QString::number(faulty.fieldByName(u"MID").asLargeInt());

    advance();
    tell(QStringLiteral("Ana Kayıtta Eksik Olan Alanlar Aktarılıyor..."));
    main.edit();
    // Index 0 is skipped. A data field empty in main takes faulty's non-null value, so main's
    // values win: main TEL "" and faulty "123" gives "123", while main EMAIL "a" and faulty "b"
    // keeps "a".
    for (int i = 1; i < main.fieldCount(); ++i) {
        TField& f = main.field(i);
        if (!f.isData()) continue;
        const TField* from = faulty.findField(f.fieldName());
        if (!from || from->isNull()) continue;
        if (f.asString().isEmpty()) f.setValue(from->value());
    }
    main.post();
    // Editing is reopened so the statistics set by recomputeStatistics are written by the post at
    // the end.
    main.edit();

    const auto run = [this](const QString& sql) { m_session.DB.execute(sql); };
    const QList<GuestColumns> guestColumns = guestNumberColumns();
    const auto move = [&](const QString& table) {
        for (const GuestColumns& g : guestColumns)
            if (g.table == table) moveGuest(g, faultyMid, mainMid);
    };
    tell(QStringLiteral("Rezervasyonlardaki Uyruklar Düzenleniyor..."));
    advance();
    // Slot 1's nationality is kept beside the guest in reservations and stays.
    for (const char* table : {"RES", "CIN", "COUT"})
        run(QStringLiteral("UPDATE ") + QLatin1String(table) + QStringLiteral(" SET MUYRUK1=") +
            QuoteSQL(main.fieldByName(u"UYRUK").asString()) + QStringLiteral(" WHERE MID1=") + faultyMid);
    tell(QStringLiteral("Rezervasyonlardaki İsimler Düzenleniyor..."));
    advance();
    run(QStringLiteral("UPDATE RES SET MADI1=") + QuoteSQL(main.fieldByName(u"ADI").asString()) +
        QStringLiteral(" WHERE MID1=") + faultyMid);
    advance();
    tell(QStringLiteral("Rezervasyonlardaki Profiller Düzenleniyor..."));
    // RES goes first, then REZKISI, then every other listed table in the file's order.
    move(QStringLiteral("RES"));
    advance();
    tell(QStringLiteral("Rezervasyonlardaki Kişiler Düzenleniyor..."));
    move(QStringLiteral("REZKISI"));
    tell(QStringLiteral("Konaklamalar, İstekler ve Bildirim Kayıtları Düzenleniyor..."));
    for (const GuestColumns& g : guestColumns)
        if (g.table != QLatin1String("RES") && g.table != QLatin1String("REZKISI"))
            moveGuest(g, faultyMid, mainMid);
    advance();
    recomputeStatistics(main);

    main.post();
    advance();
    advance();
    tell(QStringLiteral("Hatalı Misafir Kaydı Silindi..."));
    faulty.deleteRecord();
    // The words of both names go with the merge.
    guestwords::refold(m_session.DB.database(),
                       {main.fieldByName(u"MID").asLargeInt(), faultyMid.toLongLong()});
    advance();
}

// Every column of the table that holds the faulty guest gets the main guest; in a row of slots
// that holds the main guest already the slot is emptied instead.
void GuestMerge::moveGuest(const GuestColumns& where, const QString& faultyMid, const QString& mainMid) {
    // For columns MID1 and MID2 with faulty 7 and main 3, this runs "UPDATE T SET MID1=CASE WHEN
    // MID2=3 THEN NULL ELSE 3 END WHERE MID1=7", then the same for MID2. A single column gets a
    // plain "SET MID=3".
    for (const QString& column : where.columns) {
        QStringList others;
        for (const QString& other : where.columns)
            if (other != column) others << other + u'=' + mainMid;
        const QString value = others.isEmpty()
                                  ? mainMid
                                  : QStringLiteral("CASE WHEN ") + others.join(QStringLiteral(" OR ")) +
                                        QStringLiteral(" THEN NULL ELSE ") + mainMid + QStringLiteral(" END");
        m_session.DB.execute(QStringLiteral("UPDATE ") + where.table + QStringLiteral(" SET ") + column +
                             u'=' + value + QStringLiteral(" WHERE ") + column + u'=' + faultyMid);
    }
}

// The first failure ends the recomputation silently; what was set so far stays.
void GuestMerge::recomputeStatistics(TDDSet& main) {
    // Each look-up below puts both topClause and limitClause into its query, so it asks for a
    // single row in the dialect's own form.
    const SqlDialect& d = m_session.DB.dialect();
    const QString mid = QString::number(main.fieldByName(u"MID").asLargeInt());
    const QString one = QStringLiteral("1");
    try {
        advance();
        tell(QStringLiteral("Misafir Kaydındaki Son Oda Belirlendi..."));
        main.fieldByName(u"SONODA").setValue(m_session.SQLLookup(
            QStringLiteral("SELECT ") + d.topClause(one) + QStringLiteral("ODANO FROM RES WHERE MID1=") +
            mid + QStringLiteral(" ORDER BY CITARIHI DESC") + d.limitClause(one)));
        advance();
        tell(QStringLiteral("Misafir Kaydındaki Gelis Sayısı Yeniden Hesaplandı..."));
        TField& visits = main.fieldByName(u"GELISSAYISI");
        // Adds to the value main already holds the count of RES rows with DURUM 'O' under main's
        // MID, counted after the moves. For example, 2 held plus 3 rows gives 5.
        visits.setValue(visits.asInteger() +
                        int(m_session.SQLLookupNumber(
                            QStringLiteral("SELECT COUNT(*) FROM RES WHERE DURUM='O' AND MID1=") + mid)));
        advance();
        tell(QStringLiteral("Misafir Kaydındaki Son Gelis Yazıldı..."));
        tell(QStringLiteral("Misafir Kaydındaki Geceleme Sayısı Hesaplandı..."));
        TField& nights = main.fieldByName(u"GECELEMESAYISI");
        nights.setValue(nights.asInteger() +
                        int(m_session.SQLLookupNumber(
                            QStringLiteral("SELECT SUM(") +
                            d.daysBetween(QStringLiteral("CITARIHI"), QStringLiteral("COUTTARIHI")) +
                            QStringLiteral(") FROM RES WHERE  DURUM='O' AND  MID1=") + mid)));
        const QString last =
            m_session.SQLLookup(QStringLiteral("SELECT ") + d.topClause(one) +
                                QStringLiteral("CITARIHI FROM RES WHERE  DURUM='O' AND MID1=") + mid +
                                QStringLiteral(" ORDER BY CITARIHI DESC") + d.limitClause(one));
        // Text not in dd.MM.yyyy form, or empty, gives an invalid date, and SONGELIS is then left
        // unchanged.
        const QDate date = QDate::fromString(last, QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid()) return;
        main.fieldByName(u"SONGELIS").setValue(QDateTime(date, QTime(0, 0)));
        advance();
    } catch (const Error&) {
    }
}

} // namespace tavio
