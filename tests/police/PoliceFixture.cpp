/*
 * Seeds police-report test data on a started session. SetUp adds two nationalities and the PKLC
 * group, then clears the recorded interactions. guest inserts a fully filled MISAFIR row and, if
 * given, applies the extra "COLUMN=value" text as a second UPDATE on that MID. stay inserts one
 * CIN row with fixed dates and times for a room.
 */
#include "police/PoliceFixture.h"

#include "framework/data/SqlDialect.h"

namespace tavio::test {

void PoliceFixture::SetUp() {
    SessionFixture::SetUp();
    startSession();
    exec("INSERT INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE'), ('DE', 'ALMANYA')");
    exec("INSERT INTO MISGRUP (GRUPK, ACIKLAMA) VALUES ('PKLC', 'Polise bildirilmez')");
    // Clearing after the inserts means each test's checks start from an empty record of
    // interactions.
    ui.clear();
}

void PoliceFixture::guest(int mid, const QString& name, const QString& overrides) {
    exec(QStringLiteral(
             "INSERT INTO MISAFIR (MID, ADI, UYRUK, CINSIYETI, KIMLIKTURU, KIMLIKNO, DOGUMTARIHI, ADRES1, "
             "ANNEADI, BABAADI, VATNO, NKOIL, NKOILCE, MHALI) VALUES (%1, %2, 'TC', 'E', 'NÜFUS CUZDANI', "
             "'A12', '1980-05-01', 'Atatürk Cad. 1', 'AYŞE', 'ALİ', '10000000146', 'ANKARA', 'ÇANKAYA', 'E')")
             .arg(mid)
             .arg(QuoteSQL(name)));
    if (!overrides.isEmpty())
        exec(QStringLiteral("UPDATE MISAFIR SET ") + overrides + QStringLiteral(" WHERE MID=") +
             QString::number(mid));
}

void PoliceFixture::stay(int kno, const QString& room, const QString& agency,
                         std::initializer_list<int> mids) {
    QStringList values;
    for (int m : mids)
        values << (m < 0 ? QStringLiteral("NULL") : QString::number(m));
    // Padding fills all five MID columns, so {1, 2} becomes 1,2,NULL,NULL,NULL; at most five mids
    // fit the column list.
    while (values.size() < 5)
        values << QStringLiteral("NULL");
    exec(QStringLiteral(
             "INSERT INTO CIN (KNO, ODANO, ACENTA, CITARIHI, GCISAATI, COUTTARIHI, MID1, MID2, MID3, MID4, "
             "MID5) VALUES (%1, %2, %3, '2026-12-11', '22:00:45', '2026-12-14', %4)")
             .arg(kno)
             .arg(QuoteSQL(room))
             .arg(agency.isEmpty() ? QStringLiteral("NULL") : QuoteSQL(agency))
             .arg(values.join(u',')));
}

} // namespace tavio::test
