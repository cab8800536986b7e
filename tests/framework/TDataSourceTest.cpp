// The data source of forms over a real guest table: what it tells controls, what it allows,
// how it writes, and the input of bound controls written before a post.
#include "framework/data/TDataSource.h"
#include "common/GuestData.h"
#include "platform/Errors.h"

#include <QSignalSpy>

using namespace tavio;
using tavio::test::GuestData;

namespace {

// GuestData supplies the guests dataset over MISAFIR, the db connection, and the scalar and exec
// helpers. A fresh data source is built for each test.
class DataSourceTest : public GuestData {
protected:
    TDataSource ds;
};

// Before the dataset opens, the source reports inactive.
TEST_F(DataSourceTest, SignalsFollowTheDataSet) {
    ds.setDataSet(&guests);
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.state(), DataSource::State::Inactive);
    QSignalSpy record(&ds, &DataSource::recordChanged);
    QSignalSpy state(&ds, &DataSource::stateChanged);
    QSignalSpy active(&ds, &DataSource::activeChanged);
    QSignalSpy field(&ds, &DataSource::fieldChanged);
    QSignalSpy rows(&ds, &DataSource::rowsChanged);

    guests.open();
    EXPECT_EQ(active.count(), 1);
    // Record and row counts are checked with at least one, because open may announce them more
    // than once.
    EXPECT_GE(record.count(), 1);
    EXPECT_GE(rows.count(), 1);
    EXPECT_TRUE(ds.isActive());

    record.clear();
    rows.clear();
    state.clear();
    guests.next();
    EXPECT_EQ(record.count(), 1);
    // Moving to another record changes the current record but not the row set.
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(ds.recNo(), 1);

    // A written field is announced on its own, not as a new record.
    record.clear();
    // Writing through the source in browse state puts the dataset into edit first, since auto edit
    // is on by default here. The next test shows it throws when auto edit is off.
    ds.setValue(QStringLiteral("SOYADI"), QStringLiteral("KARA"));
    EXPECT_EQ(ds.state(), DataSource::State::Edit);
    EXPECT_EQ(state.count(), 1);
    ASSERT_EQ(field.count(), 1);
    EXPECT_EQ(field.front().front().toString(), "SOYADI");
    EXPECT_EQ(record.count(), 0);
    EXPECT_EQ(rows.count(), 0);

    ds.post();
    EXPECT_EQ(record.count(), 1);
    EXPECT_EQ(rows.count(), 1);
    // After one next, the current record is the row with MID 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SOYADI FROM MISAFIR WHERE MID=2")).toString(), "KARA");

    active.clear();
    guests.close();
    EXPECT_EQ(active.count(), 1);
    EXPECT_FALSE(ds.isActive());
}

// defineField settings and calculated fields must be set up before open.
TEST_F(DataSourceTest, FieldsAndRows) {
    guests.defineField(QStringLiteral("ADI")).displayLabel = QStringLiteral("Adı");
    guests.defineField(QStringLiteral("SOYADI")).required = true;
    TField& calc = guests.addCalculatedField(QStringLiteral("TAM"), FieldType::String, 61);
    guests.OnCalcFields = [&](TDDSet& d) {
        calc.setValue(QString(d.fieldByName(u"ADI").asString() + u' ' + d.fieldByName(u"SOYADI").asString()));
    };
    ds.setDataSet(&guests);
    guests.open();

    struct Case {
        const char* field;
        FieldValueType type;
        int size;
        bool readOnly;
        bool required;
        const char* label;
    };
    const Case cases[] = {
        {"ADI", FieldValueType::Text, 30, false, false, "Adı"},
        {"soyadi", FieldValueType::Text, 30, false, true, "SOYADI"},
        {"MID", FieldValueType::Integer, 0, false, false, "MID"},
        {"TUTAR", FieldValueType::Float, 0, false, false, "TUTAR"},
        {"KARALISTE", FieldValueType::Boolean, 0, false, false, "KARALISTE"},
        {"DOGUMTARIHI", FieldValueType::DateTime, 0, false, false, "DOGUMTARIHI"},
        {"NOTLAR", FieldValueType::Memo, 0, false, false, "NOTLAR"},
        {"TAM", FieldValueType::Text, 61, true, false, "TAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // fieldInfo finds names case-insensitively, labels fall back to the field name, and
        // calculated fields are read-only.
        const FieldInfo info = ds.fieldInfo(QString::fromLatin1(c.field));
        EXPECT_TRUE(info.exists);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.size, c.size);
        EXPECT_EQ(info.readOnly, c.readOnly);
        EXPECT_EQ(info.required, c.required);
        EXPECT_EQ(info.label, QString::fromUtf8(c.label));
    }
    // An unknown name gives exists false and a null value rather than throwing; writing to it does
    // throw, as the end of this test checks.
    EXPECT_FALSE(ds.fieldInfo(QStringLiteral("YOK")).exists);
    EXPECT_TRUE(ds.value(QStringLiteral("YOK")).isNull());

    EXPECT_EQ(ds.displayText(QStringLiteral("TAM")), QString::fromUtf8("ALİ YILMAZ"));
    // Floats are shown with a comma decimal, and date-times as day.month.year followed by hours
    // and minutes.
    EXPECT_EQ(ds.displayText(QStringLiteral("TUTAR")), "10,5");
    EXPECT_EQ(ds.value(QStringLiteral("MID")).toInt(), 1);
    EXPECT_EQ(ds.valueAt(3, QStringLiteral("ADI")).toString(), "ZEYNEP");
    EXPECT_EQ(ds.displayTextAt(1, QStringLiteral("DOGUMTARIHI")), "31.12.1975 14:30");
    // A row past the end gives empty text instead of an error.
    EXPECT_EQ(ds.displayTextAt(9, QStringLiteral("ADI")), "");
    EXPECT_EQ(ds.recNo(), 0); // reading other rows leaves the current record alone

    EXPECT_THROW(ds.setValue(QStringLiteral("TAM"), QStringLiteral("x")), Error);
    EXPECT_THROW(ds.setValue(QStringLiteral("YOK"), 1), Error);
}

// A closed dataset reports both bof and eof. Unlike TDDSet::next, which moves past the end, last
// alone sets eof here.
TEST_F(DataSourceTest, PositionAtTheEnds) {
    ds.setDataSet(&guests);
    EXPECT_TRUE(ds.bof());
    EXPECT_TRUE(ds.eof());
    guests.open();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    ds.next();
    EXPECT_FALSE(ds.bof());
    EXPECT_FALSE(ds.eof());
    ds.last();
    EXPECT_FALSE(ds.bof());
    EXPECT_TRUE(ds.eof());
    ds.prior();
    ds.prior();
    ds.prior();
    EXPECT_TRUE(ds.bof());
}

TEST_F(DataSourceTest, WhatMayBeChanged) {
    struct Case {
        int kinds;
        bool autoEdit;
        bool editing;
        bool canModify, canEdit, canInsert, canDelete;
    };
    // canEdit follows ukModify, while canModify also needs auto edit or an edit in progress.
    // canInsert follows ukInsert and canDelete follows ukDelete.
    const int all = TDDSet::ukModify | TDDSet::ukInsert | TDDSet::ukDelete;
    const Case cases[] = {
        {all, true, false, true, true, true, true},
        {all, false, false, false, true, true, true},
        {all, false, true, true, true, true, true},
        {TDDSet::ukInsert | TDDSet::ukDelete, true, false, false, false, true, true},
        {TDDSet::ukModify, true, false, true, true, false, false},
        {0, true, false, false, false, false, false},
    };
    ds.setDataSet(&guests);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kinds << " autoEdit " << c.autoEdit << " editing " << c.editing);
        // The kinds are changed only while the dataset is closed, and a closed dataset never
        // allows modifying.
        guests.close();
        guests.eAllowedUpdateKinds = c.kinds;
        ds.setAutoEdit(c.autoEdit);
        EXPECT_FALSE(ds.canModify());
        guests.open();
        if (c.editing) guests.edit();
        EXPECT_EQ(ds.canModify(), c.canModify);
        EXPECT_EQ(ds.canEdit(), c.canEdit);
        EXPECT_EQ(ds.canInsert(), c.canInsert);
        EXPECT_EQ(ds.canDelete(), c.canDelete);
        guests.cancel();
    }
}

// With auto edit off, a write in browse throws Error. With modifying forbidden, the automatic edit
// throws Abort. In both cases the dataset stays in browse.
TEST_F(DataSourceTest, WritingOutsideEditState) {
    ds.setDataSet(&guests);
    guests.open();
    ds.setAutoEdit(false);
    EXPECT_THROW(ds.setValue(QStringLiteral("ADI"), QStringLiteral("X")), Error);
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);

    ds.setAutoEdit(true);
    guests.close();
    guests.eAllowedUpdateKinds = TDDSet::ukInsert;
    guests.open();
    EXPECT_THROW(ds.setValue(QStringLiteral("ADI"), QStringLiteral("X")), Abort);
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);
}

TEST_F(DataSourceTest, EditorsWriteBeforeThePostAndMayStopIt) {
    ds.setDataSet(&guests);
    guests.open();
    QObject editor;
    QString pending = QStringLiteral("BEKLEYEN");
    // The callback writes the pending text once, then clears it. For HATA it throws before writing
    // or clearing anything.
    ds.addEditor(&editor, [&] {
        if (pending == QLatin1String("HATA")) throw Error(QStringLiteral("geçersiz"));
        if (!pending.isEmpty()) ds.setValue(QStringLiteral("SOYADI"), pending);
        pending.clear();
    });
    guests.edit();
    guests.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT SOYADI FROM MISAFIR WHERE MID=1")).toString(), "BEKLEYEN");

    // Leaving an edited record writes the editors' input too.
    guests.edit();
    pending = QStringLiteral("SONRAKI");
    // Moving away from an edited record posts it, and the editors run first.
    guests.next();
    EXPECT_EQ(scalar(QStringLiteral("SELECT SOYADI FROM MISAFIR WHERE MID=1")).toString(), "SONRAKI");

    guests.edit();
    pending = QStringLiteral("HATA");
    EXPECT_THROW(guests.post(), Error);
    // The editor's exception stops the post and leaves the dataset in edit, so the input can still
    // be corrected.
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    guests.cancel();

    ds.removeEditor(&editor);
    guests.edit();
    // pending is still HATA from the failed post, so this post succeeds only because the editor
    // was removed.
    guests.post(); // no editor any more
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);
}

// refresh runs the same commandText again, so its WHERE clause still keeps out the row with MID
// -5.
TEST_F(DataSourceTest, RefreshRunsTheSameStatementAgain) {
    ds.setDataSet(&guests);
    guests.commandText = QStringLiteral("SELECT MID, ADI FROM MISAFIR WHERE MID > 1 ORDER BY MID");
    guests.open();
    guests.setRecNo(1);
    exec(QStringLiteral("UPDATE MISAFIR SET ADI='DEĞİŞTİ' WHERE MID=3"));
    exec(QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (-5, 'EKSİ'), (10, 'ON')"));
    ds.refresh();
    EXPECT_EQ(guests.recordCount(), 4); // the statement's filter still holds
    EXPECT_EQ(guests.fieldCount(), 2);
    // The current record is found again by its key, MID 3, and shows the name changed in the
    // database.
    EXPECT_EQ(ds.value(QStringLiteral("MID")).toInt(), 3);
    EXPECT_EQ(ds.value(QStringLiteral("ADI")).toString(), QString::fromUtf8("DEĞİŞTİ"));

    // The record is gone: the same position.
    exec(QStringLiteral("DELETE FROM MISAFIR WHERE MID=3"));
    // With MID 3 deleted, the position 1 is kept, so the next row, MID 4, becomes current.
    ds.refresh();
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("MID")).toInt(), 4);

    guests.close();
    ds.refresh(); // opens a closed dataset
    EXPECT_TRUE(guests.active());
}

// The test owns temp and deletes it while it is still attached.
TEST_F(DataSourceTest, ADestroyedDataSetLeavesAnInactiveSource) {
    auto* temp = new TDDSet;
    temp->connection = &db;
    temp->eTableName = QStringLiteral("UYRUK");
    temp->open();
    ds.setDataSet(temp);
    EXPECT_TRUE(ds.isActive());
    QSignalSpy active(&ds, &DataSource::activeChanged);
    delete temp;
    // Deleting the dataset emits activeChanged once and leaves the source inactive with no rows.
    // Navigation then throws Error instead of touching the freed dataset.
    EXPECT_EQ(active.count(), 1);
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_THROW(ds.next(), Error);
}

} // namespace
