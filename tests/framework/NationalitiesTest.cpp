// The nationality list every database starts with, and the one-time completion of a database that
// holds only part of it.
#include "common/SessionFixture.h"
#include "framework/session/Schema.h"
#include "platform/TurkishText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace tavio;
using namespace tavio::test;

namespace {

// Maps each code to its name; on a repeated code `QHash::insert` keeps the later name, so the
// uniqueness check below relies on `list`, not on this map.
QHash<QString, QString> listByCode() {
    QHash<QString, QString> byCode;
    for (const schema::Nationality& n : schema::nationalities())
        byCode.insert(n.code, n.name);
    return byCode;
}

TEST(NationalityList, EveryCountryOnceUnderTheCodesTheHotelUses) {
    const QList<schema::Nationality> list = schema::nationalities();
    // Codes are capped at five characters and names at fifty to fit the column sizes. Names must
    // already be in Turkish uppercase, so uppercasing them changes nothing.
    EXPECT_EQ(list.size(), 249); // ISO 3166-1, Türkiye under "TC"
    QSet<QString> codes;
    for (const schema::Nationality& n : list) {
        SCOPED_TRACE(n.code.toStdString());
        EXPECT_FALSE(n.code.isEmpty());
        EXPECT_LE(n.code.size(), 5); // UYRUK.KODU
        EXPECT_FALSE(n.name.isEmpty());
        EXPECT_LE(n.name.size(), 50); // UYRUK.ADI
        EXPECT_EQ(n.name, turkishUpper(n.name));
        EXPECT_FALSE(codes.contains(n.code));
        codes.insert(n.code);
    }
    const QHash<QString, QString> byCode = listByCode();
    // Türkiye is listed under "TC", so "TR" must not appear as a code.
    EXPECT_FALSE(byCode.contains(QStringLiteral("TR")));
    for (const auto& [code, name] : {std::pair{"TC", "TÜRKİYE CUMHURİYETİ"}, std::pair{"IE", "İRLANDA"},
                                     std::pair{"TCA", "TURKS VE CAİCOS ADALARI"}, std::pair{"DE", "ALMANYA"},
                                     std::pair{"GB", "BİRLEŞİK KRALLIK"}, std::pair{"AZ", "AZERBAYCAN"}})
        EXPECT_EQ(byCode.value(QString::fromLatin1(code)), QString::fromUtf8(name)) << code;
}

TEST(NationalityList, DemoHotelCodesMeanTheSameCountries) {
    // Resources are initialised first so the embedded JSON file can be opened.
    schema::initResources();
    QFile file(QStringLiteral(":/data/demo-people.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QHash<QString, QString> byCode = listByCode();
    int seen = 0;
    // Every entry of both arrays must carry the same name as the list, and the two arrays together
    // hold 24 entries.
    for (const char* key : {"nations", "otherNationalities"})
        for (const QJsonValue& v : root.value(QLatin1String(key)).toArray()) {
            const QString code = v.toObject().value(QLatin1String("code")).toString();
            EXPECT_EQ(byCode.value(code), v.toObject().value(QLatin1String("name")).toString())
                << code.toStdString();
            ++seen;
        }
    EXPECT_EQ(seen, 24);
}

class Nationalities : public SessionFixture {
protected:
    // A database made before the list was complete: the rows given, the completion not yet done.
    void startOn(std::initializer_list<const char*> rows) {
        const QString db = path(QStringLiteral("DB/KESTROM.db"));
        TFSDM::CreateEmbeddedDatabase(db);
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            c.setDatabaseName(db);
            ASSERT_TRUE(c.open());
            QSqlQuery q(c);
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('Deneme Otel')")));
            for (const char* row : rows)
                ASSERT_TRUE(
                    q.exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES ") + QString::fromUtf8(row)));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        restart();
    }
    void restart(bool readOnly = false) {
        // A new `TFSDM` replaces the previous session; read-only mode must be set before `start()`
        // for it to take effect on startup.
        sdm = std::make_unique<TFSDM>();
        sdm->DB.setReadOnly(readOnly);
        sdm->start();
        ASSERT_TRUE(sdm->ConnectionReady);
    }
    int count() { return scalar(QStringLiteral("SELECT COUNT(*) FROM UYRUK")).toInt(); }
    // The code is concatenated into the SQL. A missing code is expected to give an empty name, as
    // the check after the deletion relies on.
    QString name(const char* code) {
        return scalar(QStringLiteral("SELECT ADI FROM UYRUK WHERE KODU='") + QLatin1String(code) + u'\'')
            .toString();
    }
};

TEST_F(Nationalities, NewDatabaseStartsWithTheWholeList) {
    startOn({});
    EXPECT_EQ(count(), 249);
    EXPECT_EQ(name("IE"), QStringLiteral("İRLANDA"));
    EXPECT_EQ(name("TC"), QStringLiteral("TÜRKİYE CUMHURİYETİ"));
}

TEST_F(Nationalities, OlderDatabaseGetsTheMissingCountriesOnceAndKeepsItsOwnRows) {
    // The hotel renamed one country, wrote another shorter and added a code of its own.
    startOn({"('TC','TÜRKİYE')", "('DE','ALMANYA FEDERAL CUMHURİYETİ')", "('FR','FRANSA')",
             "('KKTC','KUZEY KIBRIS TÜRK CUMHURİYETİ')"});
    // Three of the four given codes are in the list and "KKTC" is the hotel's own, so 249 + 1 =
    // 250 rows. The hotel's names are kept rather than overwritten.
    EXPECT_EQ(count(), 250);
    EXPECT_EQ(name("TC"), QStringLiteral("TÜRKİYE"));
    EXPECT_EQ(name("DE"), QStringLiteral("ALMANYA FEDERAL CUMHURİYETİ"));
    EXPECT_EQ(name("KKTC"), QStringLiteral("KUZEY KIBRIS TÜRK CUMHURİYETİ"));
    EXPECT_EQ(name("IE"), QStringLiteral("İRLANDA"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM UYRUK WHERE KODU='TR'")).toInt(), 0);

    // Once only: a country the hotel deletes afterwards stays deleted.
    exec(QStringLiteral("DELETE FROM UYRUK WHERE KODU='FR'"));
    restart();
    // Deleting FR gives 249, and the restart leaves it at that, so the completion does not run
    // again.
    EXPECT_EQ(count(), 249);
    EXPECT_TRUE(name("FR").isEmpty());
}

TEST_F(Nationalities, DryRunLeavesTheListAsItIs) {
    startOn({});
    exec(QStringLiteral("DELETE FROM UYRUK"));
    // Removing this config key, together with the rows, makes the completion pending again. The
    // read-only start then adds nothing, and the normal start fills all 249.
    exec(QStringLiteral("DELETE FROM CONFIG WHERE KEYNAME='ISO 3166 Listesi Eklendi'"));
    restart(true);
    EXPECT_EQ(count(), 0);
    restart();
    EXPECT_EQ(count(), 249);
}

} // namespace
