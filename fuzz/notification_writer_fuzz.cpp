// The notification file writer on hostile values: the input gives the 24 values of one listed
// guest ("|" between them, "~N" for NULL), stored byte for byte as text. Every file must be
// well-formed XML with exactly one Kisi of 25 attributes, and its digest must check.
#include "FuzzSupport.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"

#include <QSqlQuery>
#include <QXmlStreamReader>

using namespace tavio;

namespace {

struct Table {
    TKestromDB db{QStringLiteral("fuzz-writer")};
    TDDSet qkb;
    Table() {
        db.setConnectionString(QStringLiteral("Driver=SQLite;Data Source=:memory:"));
        db.open();
        QString columns = QStringLiteral("MNO INTEGER");
        for (int c = 1; c < 25; ++c) {
            const bool date = c == colDogumTarihi || c == colGelisTarihi || c == colAyrilisTarihi;
            columns += QStringLiteral(", ") + QString::fromLatin1(kNotificationColumns[c]) +
                       (date ? QStringLiteral(" DATETIME") : QStringLiteral(" NVARCHAR(255)"));
        }
        db.execute(QStringLiteral("CREATE TABLE KB (") + columns + u')');
        qkb.connection = &db;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static Table t;
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('|');
    t.qkb.close();
    t.db.execute(QStringLiteral("DELETE FROM KB"));
    QString sql = QStringLiteral("INSERT INTO KB VALUES (1");
    QVariantList values;
    for (int c = 1; c < 25; ++c) {
        const QByteArray v = c - 1 < parts.size() ? QByteArray(parts[c - 1].constData(), parts[c - 1].size())
                                                  : QByteArray("~N");
        if (v == "~N") {
            sql += QStringLiteral(", NULL");
        } else {
            sql += QStringLiteral(", CAST(? AS TEXT)");
            values << QVariant(v);
        }
    }
    t.db.execute(sql + u')', values);
    t.qkb.commandText = QStringLiteral("SELECT * FROM KB"); // a close forgets it
    t.qkb.open();
    const QByteArray file = notification::buildSignedText(t.qkb, QStringLiteral("1234"),
                                                          QDateTime(QDate(2026, 12, 12), QTime(0, 30)));
    notification::valueWarnings(t.qkb);
    if (notification::verify(file) != notification::Check::Matches)
        fuzz::fail("the digest of a written file does not check");
    // Single-byte text either way: Latin-1 reads the same structure as ISO-8859-9.
    QByteArray latin = file;
    latin.replace("iso-8859-9", "iso-8859-1");
    QXmlStreamReader xml(latin);
    int persons = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Kisi")) {
            ++persons;
            if (xml.attributes().size() != 25) fuzz::fail("a Kisi element without exactly 25 attributes");
            // The arrival is what is stored or empty, never made up as the zero date.
            const QByteArray stored =
                colGelisTarihi - 1 < parts.size() ? parts[colGelisTarihi - 1] : QByteArray();
            if (xml.attributes()
                    .value(QLatin1String("GelisTarihi"))
                    .startsWith(QLatin1String("1899-12-30")) &&
                !stored.startsWith("1899-12-30"))
                fuzz::fail("an arrival written as the zero date");
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "%s\n", qPrintable(xml.errorString()));
        fuzz::fail("a written file is not well-formed XML");
    }
    if (persons != 1) fuzz::fail("the file does not hold exactly the listed person");
    return 0;
}
