// The database-defined standard form on a real embedded database, shown offscreen.
#include "framework/forms/TFStdDev.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/DesignedFields.h"
#include "framework/forms/FormDesigner.h"
#include "framework/forms/StdDevRules.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace tavio;
using namespace tavio::test;

namespace {

// Every test gets KISI with five rows; the AKTIF and GRUP columns serve the boolean and tab cases.
// In KID order: ŞENOL 30 A, ayşe 25 B, Şen 41 A (2024-03-31 10:00), İSMAİL 52 B (no date), ISIK 19
// A (2024-04-01, AKTIF -1).
class StdDevTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("CREATE TABLE KISI (KID INTEGER PRIMARY KEY, ADI NVARCHAR(30), YAS INTEGER, "
                            "TARIH DATETIME, UYRUK NVARCHAR(5), AKTIF BIT, GRUP NVARCHAR(10))"));
        exec(QStringLiteral("DELETE FROM UYRUK"));
        exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE'), ('DE', 'ALMANYA')"));
        const char* rows[] = {"'ŞENOL', 30, '2024-03-01', 'TC', 1, 'A'",
                              "'ayşe', 25, '2024-03-02', 'DE', 0, 'B'",
                              "'Şen', 41, '2024-03-31 10:00:00', 'TC', 1, 'A'",
                              "'İSMAİL', 52, NULL, 'DE', 0, 'B'", "'ISIK', 19, '2024-04-01', NULL, -1, 'A'"};
        int id = 0;
        for (const char* row : rows)
            exec(QStringLiteral("INSERT INTO KISI VALUES (%1, %2)").arg(++id).arg(QString::fromUtf8(row)));
    }

    void TearDown() override {
        form.reset();
        // ListLimit is shared by every form, and a definition row's MAXKAYIT can change it, so it
        // is reset after each test.
        TFStdAdo::ListLimit = QStringLiteral("1000");
        SessionFixture::TearDown();
    }

    // The object name is the form's key (FORMADI) in FORMLAR. Caption, table and order are set
    // before show, because the first opening stores them. When asked for, the maximized state is
    // also set before show so that it is stored.
    TFStdDev& open(const QString& name = QStringLiteral("FKisiDev"), bool maximized = false) {
        form = std::make_unique<TFStdDev>();
        form->setObjectName(name);
        form->setCaption(QStringLiteral("Kişiler"));
        form->tDBG->eTableName = QStringLiteral("KISI");
        form->tDBG->eOrder = QStringLiteral("KID");
        if (maximized) form->setWindowState(Qt::WindowMaximized);
        form->show();
        return *form;
    }

    QStringList names() const {
        QStringList r;
        const TDDSet& ds = *form->tDBG;
        for (int i = 0; i < ds.recordCount(); ++i)
            r << ds.valueAt(i, ds.fieldByName(u"ADI")).toString();
        return r;
    }

    std::unique_ptr<TFStdDev> form;
};

TEST_F(StdDevTest, FirstOpeningInsertsTheDefinitionRowAndShowsBothPages) {
    TFStdDev& f = open();
    // The first opening inserted the form's row with the caption, window state 0 and the table
    // name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAPTION FROM FORMLAR WHERE FORMADI='FKisiDev'")).toString(),
              QStringLiteral("Kişiler"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WSTATE FROM FORMLAR WHERE FORMADI='FKisiDev'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ETABLENAME FROM FORMLAR WHERE FORMADI='FKisiDev'")).toString(),
              QStringLiteral("KISI"));
    // The table has a TARIH field, named like the date bar: it becomes the date field.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TARIHALANI FROM FORMLAR WHERE FORMADI='FKisiDev'")).toString(),
              QStringLiteral("TARIH"));
    EXPECT_EQ(f.tDBG->recordCount(), 5);
    EXPECT_EQ(f.mnuFormCaption->text(), QStringLiteral("Kişiler"));
    EXPECT_EQ(f.SBarState->text(), QString());
    // The record info reads current row over total, counting from 1.
    EXPECT_EQ(f.mnuRecInfo->text(), QStringLiteral("1/5"));
    // With no definition row to say otherwise, the list grid opens read-only.
    EXPECT_FALSE(f.DBG->isEditable());

    // Edit: the record page shows an edit per field, bound to the list.
    f.AYenile->trigger();
    EXPECT_EQ(f.PC->currentWidget(), f.TSR);
    EXPECT_EQ(f.SBarState->text(), QStringLiteral("Düzelt"));
    auto* name = f.findChild<QLineEdit*>(QStringLiteral("EADI"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("ŞENOL"));
    EXPECT_FALSE(f.PStdT->isVisible()); // no date bar on the record page
    f.BtnVazgec->click();
    EXPECT_EQ(f.PC->currentWidget(), f.TSG);

    f.AEkle->trigger();
    EXPECT_EQ(f.SBarState->text(), QStringLiteral("Yeni Kayıt"));
    f.BtnVazgec->click();
    // Closing the dataset moves the status text to "Aktif Değil".
    f.tDBG->close();
    EXPECT_EQ(f.SBarState->text(), QStringLiteral("Aktif Değil"));
    // No dialog opened that the test did not arrange.
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'\n').toStdString();
}

TEST_F(StdDevTest, DefinitionRowDrivesCaptionTitlesLimitGridsDateFieldAndTabs) {
    // The row exists before the first opening, so every value is read from it. ZORUNLUALAN ends
    // with a comma, ETIKETLER holds name=text pairs split by semicolons, and TARIHALANI is left
    // empty on purpose.
    exec(QStringLiteral(
        "INSERT INTO FORMLAR (FORMADI, CAPTION, WSTATE, MAXKAYIT, LBASLIK, KBASLIK, DBASLIK, "
        "LGIRIS, DGIRIS, TARIHALANI, TABALAN, TABS, ZORUNLUALAN, ETIKETLER, WIDTH, HEIGHT) VALUES "
        "('FKisiDev', 'Kişi Kartları', 0, 2, 'Kişi Listesi', 'Kişi Kartı', 'Kişi Detayı', 1, 0, "
        "'', 'GRUP', 'A,B', 'ADI,YAS,', 'LIlkTarih=Başlangıç : ;ADI=Ad Soyad;', 700, 500)"));
    TFStdDev& f = open();
    EXPECT_EQ(f.caption(), QStringLiteral("Kişi Kartları"));
    EXPECT_EQ(f.height(), 500);
    // The height is applied exactly, while the width only has to be at least 700.
    EXPECT_GE(f.width(), 700);
    EXPECT_EQ(f.mnuFormCaption->text(), QStringLiteral("Kişi Listesi"));
    EXPECT_EQ(f.tDBG->recordCount(), 2); // MAXKAYIT
    EXPECT_TRUE(f.DBG->isEditable());    // LGIRIS = 1
    EXPECT_TRUE(f.tDBG->fieldByName(u"ADI").required);
    EXPECT_TRUE(f.tDBG->fieldByName(u"YAS").required);
    EXPECT_FALSE(f.tDBG->fieldByName(u"TARIH").required);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LIlkTarih"))->text(), QStringLiteral("Başlangıç : "));
    EXPECT_EQ(f.tDBG->fieldByName(u"ADI").label(), QStringLiteral("Ad Soyad"));
    // An empty date field with a TARIH field: the date bar follows it.
    EXPECT_EQ(f.TarihAlani, QStringLiteral("TARIH"));
    // Fixed tabs with "&0 HEPSI" first; a tab filters and lifts the limit.
    ASSERT_EQ(f.TabG->count(), 3);
    EXPECT_EQ(f.TabG->tabText(0), QStringLiteral("&0 HEPSI"));
    // Tab 2 is B. It lists ayşe and İSMAİL, although İSMAİL (KID 4) was outside the two-row limit,
    // which shows that the tab lifted the limit.
    f.TabG->setCurrentIndex(2);
    EXPECT_TRUE(f.TabCondition.contains(QStringLiteral("GRUP")));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ayşe"), QStringLiteral("İSMAİL")}));
    f.TabG->setCurrentIndex(0);
    EXPECT_TRUE(f.TabCondition.isEmpty());
    // The record page's title.
    f.AYenile->trigger();
    EXPECT_EQ(f.mnuFormCaption->text(), QStringLiteral("Kişi Kartı"));
    f.BtnVazgec->click();
}

TEST_F(StdDevTest, MaximizedFirstOpeningIsRememberedInTheRow) {
    open(QStringLiteral("FKisiDev"), true);
    // Destroying the form stores the maximized state as WSTATE 2. The next opening, made without
    // asking for it, reads that back.
    form.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT WSTATE FROM FORMLAR WHERE FORMADI='FKisiDev'")).toInt(), 2);
    TFStdDev& f = open();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
}

TEST_F(StdDevTest, DateBarRangeByTag) {
    // Tag 2 gives the month of today (29 days for February 2024, 28 for 2023). Tag 3 gives the
    // year and tag 1 gives that single day. Tags 0 and 7 give invalid dates, an empty range.
    const struct {
        int tag;
        QDate today, from, to;
    } cases[] = {
        {2, QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)}, // leap year
        {2, QDate(2023, 2, 10), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {2, QDate(2024, 12, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)},
        {3, QDate(2024, 7, 4), QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {1, QDate(2024, 2, 29), QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {0, QDate(2024, 2, 29), QDate(), QDate()},
        {7, QDate(2024, 2, 29), QDate(), QDate()},
    };
    for (const auto& c : cases) {
        const DateRange r = dateBarRange(c.tag, c.today);
        EXPECT_EQ(r.from, c.from) << c.tag << " " << c.today.toString().toStdString();
        EXPECT_EQ(r.to, c.to) << c.tag << " " << c.today.toString().toStdString();
    }
}

TEST_F(StdDevTest, DateBarTabAndGridFilterJoinWithAnd) {
    // The row names TARIH as the date field, GRUP with tabs A and B as the tab filter, and a
    // read-only list.
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, CAPTION, TARIHALANI, TABALAN, TABS, LGIRIS) VALUES "
                        "('FKisiDev', 'Kişiler', 'TARIH', 'GRUP', 'A,B', 0)"));
    TFStdDev& f = open();
    EXPECT_TRUE(f.PStdT->isVisible());
    // Both boxes empty (tag 0): no date condition, the limit holds.
    EXPECT_TRUE(f.DateCondition().isEmpty());
    f.dtpIlk->setDate(QDate(2024, 3, 1));
    EXPECT_TRUE(f.DateCondition().isEmpty()); // one box empty
    f.dtpSon->setDate(QDate(2024, 3, 31));
    // A first date after the second moves the second.
    f.dtpIlk->setDate(QDate(2024, 4, 2));
    EXPECT_EQ(f.dtpSon->date(), QDate(2024, 4, 2));
    f.dtpIlk->setDate(QDate(2024, 3, 1));
    f.dtpSon->setDate(QDate(2024, 3, 31));
    // March 1 to 31 keeps ŞENOL, ayşe and Şen; Şen's 10:00 on the 31st falls within the 23:59:59
    // bound. ISIK (April 1) and the undated İSMAİL drop out.
    f.Filitrele();
    // The last day counts to its end.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ŞENOL"), QStringLiteral("ayşe"), QStringLiteral("Şen")}));
    f.TabG->setCurrentIndex(1); // A
    GridFilterList g;
    g.criteria.push_back({QStringLiteral("YAS"), FilterOp::Greater, 35, {}});
    // Tab A leaves ŞENOL and Şen, and YAS > 35 leaves Şen. The grid, date and tab conditions are
    // joined with AND, in that order.
    f.SetGridFilter(g);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Şen")});
    EXPECT_TRUE(f.ListCondition.startsWith(
        QStringLiteral(" ([YAS] > 35) AND ([TARIH] BETWEEN '2024-03-01' AND '2024-03-31 23:59:59') AND ")))
        << f.ListCondition.toStdString();
    EXPECT_TRUE(f.ListCondition.endsWith(f.TabCondition));
    // With conditions in place the row limit is not set.
    EXPECT_TRUE(f.tDBG->eTop.isEmpty());
    // A filter that cannot be translated keeps the list and the previous filter.
    GridFilterList bad;
    bad.criteria.push_back({QStringLiteral("YAS"), FilterOp::Equal, QStringLiteral("otuz"), {}});
    // The refused filter throws. The list and the one-criterion GridFilter stay as they were.
    EXPECT_THROW(f.SetGridFilter(bad), Error);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Şen")});
    EXPECT_EQ(f.GridFilter.criteria.size(), 1u);
}

TEST_F(StdDevTest, GridFilterTranslation) {
    TDDSet nations;
    nations.eTableName = QStringLiteral("UYRUK");
    TDDSet ds;
    ds.eTableName = QStringLiteral("KISI");
    // 1=0 makes open read no rows, so ds only provides the field types that the translation looks
    // up.
    ds.eFilter = QStringLiteral("1=0");
    ds.addLookupField(QStringLiteral("LUYRUK"), QStringLiteral("UYRUK"), &nations, QStringLiteral("KODU"),
                      QStringLiteral("ADI"));
    // HESAP is calculated and SAAT is a time field. Neither has a plain stored value, and the
    // cases below cover both.
    ds.addCalculatedField(QStringLiteral("HESAP"), FieldType::Integer);
    ds.defineField(QStringLiteral("SAAT"), FieldType::Time).displayFormat = QStringLiteral("hh:mm");
    // SAAT is added to the table before ds opens, so the open finds the column.
    exec(QStringLiteral("ALTER TABLE KISI ADD SAAT TIME"));
    nations.eFilter = QStringLiteral("1=0");
    nations.open();
    ds.open();
    const SqlDialect& server = SqlDialect::sqlServer();
    using C = GridCriterion;
    const struct {
        std::vector<C> criteria;
        bool orList, negated;
        // Each case gives the exact SQL Server text, leading spaces included. An empty value
        // becomes IS NULL and a quote is doubled. Dates come out as MM.dd.yyyy, and times are
        // compared through CONVERT with seconds added. A time of 00:00 and a calculated field give
        // no condition. Booleans test against 0, a lookup becomes a sub-query on its key, and an
        // OR list that is negated is wrapped in NOT.
        const char* sql;
    } cases[] = {
        {{C{QStringLiteral("ADI"), FilterOp::Equal, QString(), {}}}, false, false, " ([ADI] IS NULL)"},
        {{C{QStringLiteral("ADI"), FilterOp::NotEqual, QVariant(), {}}},
         false,
         false,
         " ([ADI] IS NOT NULL)"},
        {{C{QStringLiteral("ADI"), FilterOp::Equal, QStringLiteral("O'NEIL"), {}}},
         false,
         false,
         " ([ADI] = 'O''NEIL')"},
        {{C{QStringLiteral("ADI"), FilterOp::Like, QStringLiteral("ŞEN%"), {}}},
         false,
         false,
         " ([ADI] LIKE 'ŞEN%')"},
        {{C{QStringLiteral("ADI"), FilterOp::Between, QStringLiteral("A"), QStringLiteral("C")}},
         false,
         false,
         " ([ADI] BETWEEN 'A' AND 'C')"},
        {{C{QStringLiteral("YAS"), FilterOp::GreaterEqual, QStringLiteral("30"), {}}},
         false,
         false,
         " ([YAS] >= 30)"},
        {{C{QStringLiteral("TARIH"), FilterOp::Equal, QStringLiteral("01.03.2024"), {}}},
         false,
         false,
         " ([TARIH] = '03.01.2024')"},
        {{C{QStringLiteral("TARIH"), FilterOp::Between, QDate(2024, 3, 1), QDate(2024, 3, 31)}},
         false,
         false,
         " ([TARIH] BETWEEN '03.01.2024' AND '03.31.2024')"},
        {{C{QStringLiteral("SAAT"), FilterOp::Greater, QStringLiteral("08:30"), {}}},
         false,
         false,
         " (CONVERT(NVARCHAR(10),[SAAT],8) > '08:30:00')"},
        {{C{QStringLiteral("SAAT"), FilterOp::Greater, QStringLiteral("00:00"), {}}}, false, false, ""},
        {{C{QStringLiteral("AKTIF"), FilterOp::Equal, QStringLiteral("True"), {}}},
         false,
         false,
         " ([AKTIF] <> 0)"},
        {{C{QStringLiteral("AKTIF"), FilterOp::NotEqual, true, {}}}, false, false, " ([AKTIF] = 0)"},
        {{C{QStringLiteral("LUYRUK"), FilterOp::Equal, QStringLiteral("ALMANYA"), {}}},
         false,
         false,
         "(UYRUK IN (SELECT KODU FROM UYRUK WHERE ([ADI] = 'ALMANYA'))) "},
        {{C{QStringLiteral("HESAP"), FilterOp::Equal, 1, {}}}, false, false, ""},
        {{C{QStringLiteral("YAS"), FilterOp::Less, 20, {}},
          C{QStringLiteral("ADI"), FilterOp::Equal, QString(), {}}},
         true,
         true,
         "NOT ( ([YAS] < 20) OR  ([ADI] IS NULL))"},
    };
    for (const auto& c : cases) {
        GridFilterList list;
        list.criteria = c.criteria;
        list.orList = c.orList;
        list.negated = c.negated;
        EXPECT_EQ(gridFilterSql(list, ds, server).toStdString(), c.sql);
    }
    // Nested lists are bracketed.
    GridFilterList outer, inner;
    inner.orList = true;
    inner.criteria = {C{QStringLiteral("YAS"), FilterOp::Equal, 1, {}},
                      C{QStringLiteral("YAS"), FilterOp::Equal, 2, {}}};
    // The outer list is not an OR list, so its criterion and the bracketed inner OR list are
    // joined with AND.
    outer.criteria = {C{QStringLiteral("ADI"), FilterOp::NotEqual, QString(), {}}};
    outer.lists = {inner};
    EXPECT_EQ(gridFilterSql(outer, ds, server).toStdString(),
              " ([ADI] IS NOT NULL) AND ( ([YAS] = 1) OR  ([YAS] = 2))");
    // Values that do not fit their column are refused in Turkish.
    for (const C& bad : {C{QStringLiteral("YAS"), FilterOp::Equal, QStringLiteral("1; DROP TABLE KISI"), {}},
                         C{QStringLiteral("TARIH"), FilterOp::Equal, QStringLiteral("dün"), {}},
                         C{QStringLiteral("AKTIF"), FilterOp::Equal, QStringLiteral("belki"), {}}}) {
        GridFilterList list;
        list.criteria = {bad};
        EXPECT_THROW(gridFilterSql(list, ds, server), Error) << bad.value.toString().toStdString();
    }
    // On the embedded database: Turkish-aware text and the time of day from the stored text.
    GridFilterList text;
    text.criteria = {C{QStringLiteral("ADI"), FilterOp::Like, QStringLiteral("şen%"), {}}};
    // The SQLite form of "şen%" matches both ŞENOL and Şen regardless of case, so the count is 2.
    const QString cond = gridFilterSql(text, ds, SqlDialect::sqlite());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE ") + cond).toInt(), 2)
        << cond.toStdString();
    GridFilterList time;
    time.criteria = {C{QStringLiteral("SAAT"), FilterOp::Greater, QStringLiteral("08:30"), {}}};
    // On SQLite the time of day is the last eight characters of the stored text.
    EXPECT_EQ(gridFilterSql(time, ds, SqlDialect::sqlite()).toStdString(),
              " (substr([SAAT],-8) > '08:30:00')");
}

TEST_F(StdDevTest, SortingGoesIntoTheOrderAndSkipsLookupColumns) {
    TFStdDev& f = open();
    const int adi = f.DBG->dataModel()->columnOfField(u"ADI");
    // A title click writes the sort into eOrder. A second click on the same column adds DESC,
    // which comes after COLLATE TURKCE.
    f.DBGTitleClick(adi);
    EXPECT_EQ(f.tDBG->eOrder, QStringLiteral("ADI"));
    f.DBGTitleClick(adi);
    EXPECT_EQ(f.tDBG->eOrder, QStringLiteral("ADI DESC"));
    EXPECT_TRUE(f.tDBG->commandText.contains(QStringLiteral("ORDER BY ADI COLLATE TURKCE DESC")));
    // Each pair is a field and whether it sorts descending. YAS descending puts İSMAİL (52) first.
    EXPECT_TRUE(f.SortBy({{QStringLiteral("YAS"), true}, {QStringLiteral("ADI"), false}}));
    EXPECT_EQ(f.tDBG->eOrder, QStringLiteral("YAS DESC,ADI"));
    EXPECT_EQ(names().first(), QStringLiteral("İSMAİL"));
    // A sort on a calculated column alone leaves the list alone.
    f.tDBG->addCalculatedField(QStringLiteral("HESAP"), FieldType::Integer);
    QSignalSpy reset(f.tDBG, &TDDSet::dataReset);
    // A sort on a calculated field alone returns false. The list is not reopened and eOrder keeps
    // the previous sort.
    EXPECT_FALSE(f.SortBy({{QStringLiteral("HESAP"), false}}));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(f.tDBG->eOrder, QStringLiteral("YAS DESC,ADI"));
}

TEST_F(StdDevTest, NavigationSavesAndStaysOpen) {
    TFStdDev& f = open();
    f.AYenile->trigger();
    f.tDBG->fieldByName(u"ADI").setValue(QStringLiteral("ŞENOL YENİ"));
    // Moving to the next record saves the change first. The form stays open, and SelectedValue
    // becomes the saved KID, 1.
    f.ASonraki->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM KISI WHERE KID=1")).toString(),
              QStringLiteral("ŞENOL YENİ"));
    EXPECT_EQ(f.tDBG->recNo(), 1);
    EXPECT_EQ(f.DBG->selectedRows(), QList<int>{1});
    EXPECT_EQ(f.mnuRecInfo->text(), QStringLiteral("2/5"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(TFStdAdo::SelectedValue, QStringLiteral("1"));
    f.ASonKayit->trigger();
    EXPECT_EQ(f.tDBG->recNo(), 4);
    f.AIlkKayit->trigger();
    EXPECT_EQ(f.tDBG->recNo(), 0);
    // A mandatory field left empty stops the navigation with its message.
    f.tDBG->fieldByName(u"ADI").required = true;
    f.MandatoryFields = QStringList{QStringLiteral("ADI")};
    f.AYenile->trigger();
    f.tDBG->fieldByName(u"ADI").setValue(QVariant());
    EXPECT_THROW(f.Navigate(TFStdDev::Move::Next), Error);
    EXPECT_EQ(f.tDBG->recNo(), 0);
    // Closing and cancelling ask before the change is dropped; No keeps it.
    ui.answerNo();
    // Closing with an unsaved change asks first; the No answer makes close() return false.
    EXPECT_FALSE(f.close());
    ui.answerNo();
    f.BtnVazgec->click();
    // No to the cancel question keeps the edit. Yes drops it. The three questions are checked in
    // the order they were asked.
    EXPECT_TRUE(f.tDBG->editing());
    ui.answerYes();
    f.BtnVazgec->click();
    EXPECT_FALSE(f.tDBG->editing());
    EXPECT_EQ(ui.questions(),
              (QStringList{QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?"),
                           QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?"),
                           QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")}));
}

TEST_F(StdDevTest, EmptyListRefusesEditAndReadOnlyListRefusesAdd) {
    TFStdDev& f = open();
    // With no update kinds allowed, adding is refused with an information message and the list
    // page stays.
    f.tDBG->eAllowedUpdateKinds = 0;
    f.AEkle->trigger();
    EXPECT_EQ(ui.messages(MsgIcon::Information).last(), QStringLiteral("Sadece Okuma Modu Aktif"));
    EXPECT_EQ(f.PC->currentWidget(), f.TSG);
    exec(QStringLiteral("DELETE FROM KISI"));
    f.tDBG->close();
    // The rows are deleted and the list is reopened empty. Clearing ui leaves only the message
    // from the edit attempt.
    f.Filitrele();
    ui.clear();
    f.AYenile->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Kayıt Yok!")});
}

TEST_F(StdDevTest, ColumnLayoutIsKeptPerUser) {
    sdm->UserCode = QStringLiteral("ALI");
    TFStdDev& f = open();
    // The layout file sits under Tnm, in a folder named after UserCode, with the form name
    // followed by 2.
    EXPECT_TRUE(f.ListLayoutFile.endsWith(QStringLiteral("Tnm/ALI/FKisiDev2.tnm")))
        << f.ListLayoutFile.toStdString();
    f.DBG->horizontalHeader()->resizeSection(1, 222);
    // KID is column 0, so moving section 1 to 0 puts ADI first.
    f.DBG->horizontalHeader()->moveSection(1, 0); // ADI first
    // The saved layout is read back by the next opening. Resetting it deletes the file and
    // restores the KID-first order.
    f.AFormTasKaydet->trigger();
    form.reset();
    TFStdDev& again = open();
    EXPECT_EQ(again.DBG->dataModel()->column(0).field, QStringLiteral("ADI"));
    EXPECT_EQ(again.DBG->horizontalHeader()->sectionSize(0), 222);
    again.AKolonTasSifirla->trigger();
    EXPECT_FALSE(QFile::exists(again.ListLayoutFile));
    EXPECT_EQ(again.DBG->dataModel()->column(0).field, QStringLiteral("KID"));
}

TEST_F(StdDevTest, DesignedFieldsAreSavedAndReadBack) {
    TFStdDev& f = open();
    // Opening the record page creates the generated edits, which are the designer's starting
    // controls.
    f.AYenile->trigger();
    DesignSurface* d = f.Designer;
    // The generated fields are the starting design.
    ASSERT_NE(d->control(QStringLiteral("EADI")), nullptr);
    f.SetDesignMode(true);
    EXPECT_TRUE(f.DesignMode());
    // Place, move (snapped to 4), resize, delete.
    QWidget* memo = d->addControl(QStringLiteral("TDBMemo"), QStringLiteral("GRUP"), QPoint(301, 401));
    EXPECT_EQ(memo->pos(), QPoint(300, 400));
    EXPECT_EQ(memo->objectName(), QStringLiteral("DDBMemo1"));
    d->moveSelected(4, -8);
    d->resizeSelected(8, 4);
    EXPECT_EQ(memo->geometry(), QRect(304, 392, 248, 84));
    QTest::keyClick(d, Qt::Key_Right);
    EXPECT_EQ(memo->pos(), QPoint(308, 392));
    d->select(d->control(QStringLiteral("EYAS")));
    d->removeSelected();
    EXPECT_EQ(d->control(QStringLiteral("EYAS")), nullptr);
    // This gives LADI a new caption and a size of 120x20, and the edited properties are read back
    // after reopening.
    d->setControlProperties(d->control(QStringLiteral("LADI")), QStringLiteral("Adı Soyadı"), {},
                            QSize(120, 20));
    // Drag the name edit with the mouse.
    QWidget* name = d->control(QStringLiteral("EADI"));
    const QPoint start = name->geometry().center();
    QTest::mousePress(d, Qt::LeftButton, {}, start);
    // The move event is built by hand so that it carries the held left button during the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(41, 21)),
                     QPointF(d->mapToGlobal(start + QPoint(41, 21))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(d, &move);
    QTest::mouseRelease(d, Qt::LeftButton, {}, start + QPoint(41, 21));
    const QPoint moved = name->pos();
    // Wherever the drag ends, the drop position snaps to multiples of 4.
    EXPECT_EQ(moved.x() % 4, 0);
    EXPECT_EQ(moved.y() % 4, 0);
    // Leaving design mode asks whether to save, and Yes writes the controls to FORMDETAY.
    ui.answerYes(); // save on leaving the designer
    f.SetDesignMode(false);
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FKisiDev'")).toInt(), 5);
    f.BtnVazgec->click();
    form.reset();

    TFStdDev& again = open();
    DesignSurface* d2 = again.Designer;
    QWidget* memo2 = d2->control(QStringLiteral("DDBMemo1"));
    ASSERT_NE(memo2, nullptr);
    EXPECT_EQ(memo2->geometry(), QRect(308, 392, 248, 84));
    EXPECT_EQ(d2->control(QStringLiteral("EYAS")), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(d2->control(QStringLiteral("LADI")))->text(),
              QStringLiteral("Adı Soyadı"));
    EXPECT_EQ(d2->control(QStringLiteral("EADI"))->pos(), moved);
    again.AYenile->trigger();
    // The memo is bound to GRUP, and the first record (ŞENOL) has GRUP A.
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(memo2)->toPlainText(), QStringLiteral("A"));
    again.BtnVazgec->click();

    // A broken row is reported and the others still load.
    exec(QStringLiteral("INSERT INTO FORMDETAY (FORMADI, CLASSNAME, OBJEADI, GENISLIK, YUKSEKLIK) VALUES "
                        "('FKisiDev', 'TBilinmez', 'X1', 10, 10)"));
    form.reset();
    ui.clear();
    open();
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("LoadControl Hata :Bilinmeyen denetim türü: TBilinmez")});
    EXPECT_NE(form->Designer->control(QStringLiteral("DDBMemo1")), nullptr);
}

} // namespace

namespace {

// Tests in this fixture collect the SQL text they send in seen.
class StdDevSqlServer : public SqlServerTextFixture {};

TEST_F(StdDevSqlServer, DefinitionTablesAreCreatedAndUpgradedOncePerDatabase) {
    // The form is opened and closed twice against the same database, so every statement counted
    // below can be compared across the two openings.
    for (int opening = 0; opening < 2; ++opening) {
        TFStdDev f;
        f.setObjectName(QStringLiteral("FUyrukDev"));
        f.tDBG->eTableName = QStringLiteral("UYRUK");
        f.show();
        f.close();
    }
    // Counts the collected statements that contain the given fragment.
    const auto count = [&](const char* text) { return seen.filter(QString::fromUtf8(text)).size(); };
    EXPECT_EQ(count("CREATE TABLE [dbo].FORMLAR ( [FORMADI] [nvarchar] (50) NOT NULL"), 1);
    EXPECT_EQ(count("CREATE TABLE [dbo].FORMDETAY ( [FORMDETAYID] [int] IDENTITY (1, 1) NOT NULL"), 1);
    EXPECT_EQ(count("CREATE TABLE [dbo].LANGCAPT ( [LANGID] [int] IDENTITY (1, 1) NOT NULL"), 1);
    EXPECT_EQ(count("ALTER TABLE FORMLAR ADD WIDTH  Integer"), 1);
    EXPECT_EQ(count("ALTER TABLE FORMLAR ADD   EFILTER [nvarchar] (150)  NULL "), 1);
    // A config flag records that the upgrade has run.
    EXPECT_EQ(sdm->ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Formlar Tablosu 3.Kez Yenilendi"),
                              QStringLiteral("0")),
              QStringLiteral("1"));
    // The form's row is read three times over the two openings.
    EXPECT_EQ(count("SELECT  * FROM FORMLAR WHERE FORMADI='FUyrukDev'"), 2 * 2 - 1);
}

} // namespace

namespace {

// The form's row of FORMLAR without a window.
class FormRecordRules : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
    }
};

TEST_F(FormRecordRules, TheFirstOpeningWritesTheFormsRowAndLaterOnesReadIt) {
    TDDSet list;
    list.eTableName = QStringLiteral("UYRUK");
    list.eFilter = QStringLiteral("KODU<>'XX'");
    list.eOrder = QStringLiteral("ADI");
    // The form's state, taken with the list's table, filter and order and a limit of 250, makes
    // the first record. With these values the record has windowState 2, the number the maximized
    // opening stores, and both titles default to the caption.
    const FormState built{
        QStringLiteral("FUyrukDev"), QStringLiteral("Uyruk Listesi"), true, 640, 480, true, false,
        QStringLiteral("TARIH")};
    const FormRecord first = firstFormRecord(built, list, 250);
    EXPECT_EQ(first.windowState, 2);
    EXPECT_EQ(first.maxRows, 250);
    EXPECT_EQ(first.listTitle, QStringLiteral("Uyruk Listesi"));
    EXPECT_EQ(first.detailTitle, QStringLiteral("Uyruk Listesi"));
    EXPECT_TRUE(first.listEditable);
    EXPECT_FALSE(first.detailEditable);
    EXPECT_EQ(first.tableName, QStringLiteral("UYRUK"));
    EXPECT_EQ(first.filter, QStringLiteral("KODU<>'XX'"));
    EXPECT_EQ(first.order, QStringLiteral("ADI"));

    // The first load writes the row and returns what is stored. Exactly one row exists afterwards.
    const FormRecord stored = loadFormRecord(first);
    EXPECT_EQ(stored.caption, QStringLiteral("Uyruk Listesi"));
    EXPECT_EQ(stored.filter, QStringLiteral("KODU<>'XX'"));
    EXPECT_EQ(stored.width, 640);
    EXPECT_EQ(stored.dateField, QStringLiteral("TARIH"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FUyrukDev'")).toInt(), 1);

    // What the users changed since is read, and nothing is written again.
    sdm->RunSQLW(
        formRecordUpdate(QStringLiteral("FUyrukDev"), "CAPTION", QStringLiteral("Ülkeler'in Listesi")));
    EXPECT_EQ(loadFormRecord(first).caption, QStringLiteral("Ülkeler'in Listesi"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FUyrukDev'")).toInt(), 1);
    // Quotes are doubled in both the value and the form name, so F'X becomes 'F''X'.
    EXPECT_EQ(formRecordUpdate(QStringLiteral("F'X"), "ZORUNLUALAN", QStringLiteral("A,B,")),
              QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN='A,B,' WHERE FORMADI='F''X'"));
}

TEST_F(FormRecordRules, ChangedLabelsTitleTheFieldsAndCaptionTheRest) {
    TDDSet list;
    list.eTableName = QStringLiteral("UYRUK");
    list.defineField(QStringLiteral("ADI")).displayLabel = QStringLiteral("Adı");
    list.open();
    FormRecord r;
    // Pairs that name a field set its display label. Other pairs are returned as name and text. An
    // entry without '=' and the empty piece after the last ';' are dropped.
    r.labels = QStringLiteral("ADI=Ülke Adı;LBaslik=Ülkeler;bozuk;");
    const QList<std::pair<QString, QString>> others = applyFieldLabels(r, list);
    EXPECT_EQ(list.fieldByName(u"ADI").displayLabel, QStringLiteral("Ülke Adı"));
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others[0].first, QStringLiteral("LBaslik"));
    EXPECT_EQ(others[0].second, QStringLiteral("Ülkeler"));

    // With labelsOff, nothing is applied and nothing is returned, so ADI keeps "Adı".
    r.labelsOff = true;
    list.fieldByName(u"ADI").displayLabel = QStringLiteral("Adı");
    EXPECT_TRUE(applyFieldLabels(r, list).isEmpty());
    EXPECT_EQ(list.fieldByName(u"ADI").displayLabel, QStringLiteral("Adı"));
}

TEST_F(StdDevSqlServer, DefinitionTablesNeedNoForm) {
    // Called twice, it creates each table once and drops EFILTER once.
    ensureFormDefinitionTables();
    ensureFormDefinitionTables();
    const auto count = [&](const char* text) { return seen.filter(QString::fromUtf8(text)).size(); };
    EXPECT_EQ(count("CREATE TABLE [dbo].FORMLAR ( [FORMADI] [nvarchar] (50) NOT NULL"), 1);
    EXPECT_EQ(count("CREATE TABLE [dbo].LANGCAPT ( [LANGID] [int] IDENTITY (1, 1) NOT NULL"), 1);
    EXPECT_EQ(count("ALTER TABLE FORMLAR DROP COLUMN EFILTER"), 1);
}

} // namespace
