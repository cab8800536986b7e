/*
 * Prepares a started session with two nationality rows (TC and DE) and one guest group, then
 * clears the ui record so each test sees only its own messages. guest() inserts a register row
 * with ADI built as surname, space, given name, then applies any overrides in a second UPDATE.
 */
#include "GuestFixture.h"

#include "framework/data/SqlDialect.h"

namespace tavio::test {

void GuestFixture::SetUp() {
    SessionFixture::SetUp();
    startSession();
    exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE'), ('DE', 'ALMANYA')"));
    exec(QStringLiteral("INSERT INTO MISGRUP (GRUPK, ACIKLAMA) VALUES ('VIP', 'Önemli misafir')"));
    ui.clear();
}

void GuestFixture::guest(int mid, const QString& ad, const QString& soyad, const QString& overrides) {
    exec(QStringLiteral(
             "INSERT INTO MISAFIR (MID, AD, SOYAD, ADI, UYRUK, KARALISTE) VALUES (%1, %2, %3, %4, 'TC', 0)")
             .arg(mid)
             .arg(QuoteSQL(ad), QuoteSQL(soyad), QuoteSQL(QString(soyad + u' ' + ad))));
    // Overrides run as a raw UPDATE after the insert, so they can replace AD, SOYAD or ADI, even
    // with NULL, and must be valid SQL assignments for that table.
    if (!overrides.isEmpty())
        exec(QStringLiteral("UPDATE MISAFIR SET ") + overrides + QStringLiteral(" WHERE MID=") +
             QString::number(mid));
}

} // namespace tavio::test
