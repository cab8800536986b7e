// Finding guests by the start of any word of their names, through the word index of the
// register, and the one order of names in lists and pickers.
#include "GuestFixture.h"
#include "common/Keys.h"
#include "common/TempDb.h"
#include "demo/DemoHotel.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/data/TDataSource.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/GuestNames.h"
#include "hotel/GuestPicker.h"
#include "hotel/GuestWords.h"
#include "hotel/TFMisafir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// Keeps only the display names, so the cases compare what the user sees.
QStringList names(const QList<GuestNames::Match>& found) {
    QStringList list;
    for (const GuestNames::Match& m : found)
        list << m.name;
    return list;
}

// The cases show the rules. Letters are uppercased the Turkish way (ı to I, i to İ), and words
// split at anything that is not a letter. A word met again is dropped and the first-seen order is
// kept. Input with no letters gives an empty list.
TEST(GuestWordsOf, FoldTurkishLettersAndSplitAtAnythingButLetters) {
    const struct {
        QStringList names;
        QStringList words;
    } cases[] = {
        {{QStringLiteral("John"), QStringLiteral("Evans"), QStringLiteral("John Evans")},
         {QStringLiteral("JOHN"), QStringLiteral("EVANS")}},
        {{QStringLiteral("ışıl"), QStringLiteral("inci"), QString()},
         {QStringLiteral("IŞIL"), QStringLiteral("İNCİ")}},
        {{QString(), QString(), QStringLiteral("O'NEIL-SMITH  jr.")},
         {QStringLiteral("O"), QStringLiteral("NEIL"), QStringLiteral("SMITH"), QStringLiteral("JR")}},
        {{QStringLiteral("Çağrı"), QStringLiteral("Öztürk"), QStringLiteral("ÖZTÜRK ÇAĞRI")},
         {QStringLiteral("ÇAĞRI"), QStringLiteral("ÖZTÜRK")}},
        {{QStringLiteral("José"), QString(), QString()}, {QStringLiteral("JOSÉ")}},
        {{QStringLiteral("  "), QString(), QStringLiteral("--")}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guestwords::wordsOf(c.names), c.words) << c.names.join(u'|').toStdString();
}

class Find : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        // Full names in both orders, as other programs wrote them.
        guest(1, QStringLiteral("John"), QStringLiteral("Evans"), QStringLiteral("ADI='John Evans'"));
        guest(2, QStringLiteral("Mary"), QStringLiteral("Evans"), QStringLiteral("ADI='EVANS MARY'"));
        guest(3, QStringLiteral("Evren"), QStringLiteral("Şen"));
        guest(4, QString(), QString(), QStringLiteral("AD=NULL, SOYAD=NULL, ADI='İNCİ IŞIK'"));
        guest(5, QStringLiteral("Ali"), QStringLiteral("Yılmaz"));
    }
    GuestNames guestNames;
    // find() returns display names in the order of the results.
    QStringList find(const QString& typed) { return names(guestNames.find(typed)); }
};

TEST_F(Find, AnyWordOfTheNameFromItsStartWithTurkishCase) {
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        // Ordered by the matched word, then by the full name; shown surname first.
        {"Evans", {QStringLiteral("Evans John"), QStringLiteral("Evans Mary")}},
        {"ev", {QStringLiteral("Evans John"), QStringLiteral("Evans Mary"), QStringLiteral("Şen Evren")}},
        {"john", {QStringLiteral("Evans John")}},
        {"jo EV", {QStringLiteral("Evans John")}},
        {"ışık", {QStringLiteral("İNCİ IŞIK")}},
        {"inci", {QStringLiteral("İNCİ IŞIK")}},
        {"şe", {QStringLiteral("Şen Evren")}},
        {"ALI", {}}, // dotless I is not İ
        {"ali", {QStringLiteral("Yılmaz Ali")}},
        {"vans", {}}, // the start of a word only
        {" - ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(QString::fromUtf8(c.typed)), c.found) << c.typed;
    // A guest two of whose words match comes once.
    guest(6, QStringLiteral("Eva"), QStringLiteral("Evans"));
    EXPECT_EQ(find(QStringLiteral("eva")).count(QStringLiteral("Evans Eva")), 1);
}

TEST_F(Find, GuestsWrittenByOtherProgramsAreFoundAsWritten) {
    EXPECT_TRUE(find(QStringLiteral("Ahmet")).isEmpty());
    // Rows written by plain SQL, not through the register, still reach the word index on insert,
    // update and delete.
    exec(QStringLiteral(
        "INSERT INTO MISAFIR (MID, AD, SOYAD, ADI) VALUES (10, 'Ahmet', 'Kara', 'KARA AHMET')"));
    EXPECT_EQ(find(QStringLiteral("ahm")), QStringList{QStringLiteral("Kara Ahmet")});
    exec(QStringLiteral("UPDATE MISAFIR SET SOYAD='Ak', ADI='AK AHMET' WHERE MID=10"));
    // After the update, the old surname no longer finds the guest.
    EXPECT_TRUE(find(QStringLiteral("kara")).isEmpty());
    EXPECT_EQ(find(QStringLiteral("ak")), QStringList{QStringLiteral("Ak Ahmet")});
    exec(QStringLiteral("DELETE FROM MISAFIR WHERE MID=10"));
    EXPECT_TRUE(find(QStringLiteral("ahmet")).isEmpty());
    // After the delete, no word of guest 10 remains and the queue table holds nothing pending.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIRKELIME WHERE MID=10")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIRKELIMEKUYRUK")).toInt(), 0);
}

TEST_F(Find, ADatabaseMadeBeforeTheWordsGetsThemOnce) {
    // Dropping the three triggers and both word tables gives the shape of an older database. The
    // first find must rebuild them.
    for (const char* drop :
         {"DROP TRIGGER TR_MISAFIR_KELIME_EKLE", "DROP TRIGGER TR_MISAFIR_KELIME_DEGISTIR",
          "DROP TRIGGER TR_MISAFIR_KELIME_SIL", "DROP TABLE MISAFIRKELIME", "DROP TABLE MISAFIRKELIMEKUYRUK"})
        exec(QString::fromLatin1(drop));
    EXPECT_EQ(find(QStringLiteral("evans")).size(), 2);
    // Ten words is two per guest for the five guests: JOHN and EVANS, MARY and EVANS, EVREN and
    // ŞEN, İNCİ and IŞIK, ALİ and YILMAZ. EVANS counts once for each guest.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIRKELIME")).toInt(), 10);
    // With its triggers: a guest added afterwards is found.
    exec(QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (11, 'EVLİYA ÇELEBİ')"));
    EXPECT_EQ(find(QStringLiteral("çel")), QStringList{QStringLiteral("EVLİYA ÇELEBİ")});
}

TEST_F(Find, LookupsReadTheWordIndexNotTheRegister) {
    const QStringList typed{QStringLiteral("JO"), QStringLiteral("EV")};
    // The first statement is the name look-up with a limit of 50. The second is the condition used
    // to filter the register by name.
    const QStringList statements{
        guestwords::findStatement(SqlDialect::sqlite(), typed, 50),
        QStringLiteral("SELECT * FROM MISAFIR WHERE ") +
            guestwords::guestCondition(SqlDialect::sqlite(), QStringLiteral("MID"), typed)};
    for (const QString& sql : statements) {
        QSqlQuery plan(sdm->DB.database());
        // EXPLAIN QUERY PLAN gives one row per step in SQLite, and column 3 holds the step's text.
        ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) << sql.toStdString();
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        const QString all = steps.join(u'|');
        // No SCAN means no full table pass. The prefix is looked up as a range on KELIME in the
        // word table's primary key.
        EXPECT_FALSE(all.contains(QStringLiteral("SCAN"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("USING PRIMARY KEY (KELIME>? AND KELIME<?)")))
            << all.toStdString();
    }
    // The same look-up in the SQL Server dialect.
    const QString server = guestwords::findStatement(SqlDialect::sqlServer(), typed, 50);
    EXPECT_TRUE(server.startsWith(QStringLiteral("SELECT TOP 50 K.KELIME, K.MID"))) << server.toStdString();
    // In this dialect each typed word is a LIKE prefix match, and the second word is matched
    // through the alias W1.
    EXPECT_TRUE(server.contains(QStringLiteral("K.KELIME LIKE 'JO%'"))) << server.toStdString();
    EXPECT_TRUE(server.contains(QStringLiteral("W1.KELIME LIKE 'EV%'"))) << server.toStdString();
    expectCompilesOnLiveServer({server});
}

TEST_F(Find, NamesFollowTheRegistersOrderInListsAndPickers) {
    // By default names are shown surname first. Guest 4 has only ADI, so it is shown as stored.
    EXPECT_EQ(guestNames.name(1), QStringLiteral("Evans John"));
    EXPECT_EQ(guestNames.name(4), QStringLiteral("İNCİ IŞIK"));
    // Setting SOYAD-AD KULLAN to 0 switches to given name first. The names are cleared afterwards
    // so the new order is taken up.
    sdm->WriteConfig(QStringLiteral("Misafir"), QStringLiteral("SOYAD-AD KULLAN"), QStringLiteral("0"));
    guestNames.clear();
    EXPECT_EQ(guestNames.name(2), QStringLiteral("Mary Evans"));
    EXPECT_EQ(find(QStringLiteral("evans")),
              (QStringList{QStringLiteral("John Evans"), QStringLiteral("Mary Evans")}));

    // The register's list shows them so.
    TFMisafir form;
    form.resize(1100, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The register's grid shows the combined ADSOYAD column, with a header in the chosen order,
    // and not the stored ADI.
    TDDSetModel* model = form.DBG->dataModel();
    const int column = model->columnOfField(u"ADSOYAD");
    ASSERT_GE(column, 0);
    EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Adı Soyadı"));
    EXPECT_EQ(model->columnOfField(u"ADI"), -1);
    ASSERT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {2}));
    // recNo() gives the grid row of the located guest.
    EXPECT_EQ(model->data(model->index(form.tDBG->recNo(), column)).toString(), QStringLiteral("Mary Evans"));
}

TEST_F(Find, ThePickerOffersWhatTypingFindsAndWritesTheChosenNumber) {
    TDDSet stays;
    stays.eTableName = QStringLiteral("CIN");
    // The stay starts with no guest in MID1, so the picker's write is the only source of the value
    // checked later.
    exec(QStringLiteral("INSERT INTO CIN (KNO, ODANO, MID1) VALUES (1, '101', NULL)"));
    stays.open();
    TDataSource source(&stays);
    GuestPicker picker(guestNames);
    picker.setDataSource(&source);
    picker.setDataField(QStringLiteral("MID1"));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // The dataset is put into edit before typing so choosing an offer can write MID1.
    stays.edit();
    picker.setFocus();
    typeText(&picker, QStringLiteral("evans"));
    ASSERT_EQ(picker.offeredCount(), 2);
    // Each offer reads as the name, two spaces, and the guest number in parentheses.
    EXPECT_EQ(picker.offeredText(0), QStringLiteral("Evans John  (1)"));
    // Offer 1 is Mary, the second of the two Evans names in name order.
    picker.chooseOffered(1);
    EXPECT_EQ(stays.fieldByName(u"MID1").asInteger(), 2);
    EXPECT_EQ(picker.text(), QStringLiteral("Evans Mary"));
}

TEST_F(Find, TheRegistersNameFilterFindsAnyWord) {
    TFMisafir form;
    form.resize(1100, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QLineEdit* box = form.filterBox(QStringLiteral("ADSOYAD"));
    ASSERT_NE(box, nullptr);
    // A guest another program added is found too.
    exec(QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (12, 'EVE ADAMS')"));
    box->setFocus();
    typeText(box, QStringLiteral("ev"));
    QTest::keyClick(box, Qt::Key_Return);
    QList<qint64> mids;
    for (int r = 0; r < form.tDBG->recordCount(); ++r)
        mids << form.tDBG->valueAt(r, form.tDBG->fieldByName(u"MID")).toLongLong();
    // The list is sorted first so that only which guests matched is checked, not the grid's order.
    std::sort(mids.begin(), mids.end());
    // Evans John, Evans Mary, Evren and EVE all have a word starting with "ev". Ali Yılmaz and
    // İNCİ IŞIK do not.
    EXPECT_EQ(mids, (QList<qint64>{1, 2, 3, 12}));
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(Find, SavingAGuestInTheRegisterUpdatesItsWords) {
    TFMisafir form;
    form.resize(1100, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {5}));
    form.EditRec->click();
    form.tDBG->fieldByName(u"SOYAD").setValue(QStringLiteral("Demir"));
    form.BtnKaydet->click();
    // Saving leaves nothing in the queue. The new surname is indexed as DEMİR, with a Turkish
    // dotted İ, and the old surname's word is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIRKELIMEKUYRUK")).toInt(), 0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIRKELIME WHERE MID=5 AND KELIME='DEMİR'")).toInt(),
        1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIRKELIME WHERE MID=5 AND KELIME='YILMAZ'")).toInt(),
        0);
}

TEST(DemoWords, TheDemoHotelsGuestsHaveTheirWords) {
    TempDb temp(true);
    // Every guest of the demo hotel has at least one word, and nothing is left in the queue.
    fillDemoHotel(temp.db(), 5);
    EXPECT_GT(scalar(temp.db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 0);
    EXPECT_EQ(
        scalar(temp.db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR M WHERE NOT EXISTS (SELECT 1 FROM "
                                         "MISAFIRKELIME K WHERE K.MID=M.MID)"))
            .toInt(),
        0);
    EXPECT_EQ(scalar(temp.db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIRKELIMEKUYRUK")).toInt(), 0);
    // Guests added by generateRegister also get their words.
    generateRegister(temp.db(), 50, 0, 1);
    EXPECT_EQ(
        scalar(temp.db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR M WHERE NOT EXISTS (SELECT 1 FROM "
                                         "MISAFIRKELIME K WHERE K.MID=M.MID)"))
            .toInt(),
        0);
}

} // namespace
