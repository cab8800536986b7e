// The grid model over a real guest table: shape, texts, edits written through the dataset,
// rows added and removed in step with the dataset (checked by Qt's own model tester).
#include "framework/data/TDDSetModel.h"
#include "common/GuestData.h"
#include "platform/Errors.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>

using namespace tavio;
using tavio::test::GuestData;

namespace {

// Collects the warnings Qt prints (the model tester reports its findings so).
class WarningLog {
public:
    // The handler is a captureless lambda, so it reaches the list through the static s_log. Only
    // warnings and worse are kept; debug and info messages are dropped and nothing is passed on to
    // the previous handler.
    WarningLog() {
        s_log = &m_lines;
        m_previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type != QtDebugMsg && type != QtInfoMsg && s_log) s_log->append(text);
            });
    }
    // Puts the previous handler back and clears s_log, so later messages go nowhere near a
    // destroyed list.
    ~WarningLog() {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    const QStringList& lines() const { return m_lines; }

private:
    // Points at the list of the one WarningLog that is alive, or is null when there is none.
    static inline QStringList* s_log = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous;
};

class ModelTest : public GuestData {
protected:
    int col(const char* field) const { return model.columnOfField(QString::fromLatin1(field)); }
    QString shown(int row, const char* field) const {
        return model.data(model.index(row, col(field))).toString();
    }

    TDDSetModel model;
};

TEST_F(ModelTest, ColumnsTitlesAndTexts) {
    // Field settings are made before the dataset is attached and opened: ADI gets a title and
    // NOTLAR is hidden, so col gives -1 for it.
    guests.defineField(QStringLiteral("ADI")).displayLabel = QStringLiteral("Adı");
    guests.defineField(QStringLiteral("NOTLAR")).visible = false;
    model.setDataSet(&guests);
    EXPECT_EQ(model.rowCount(), 0);
    guests.open();

    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 8); // every field but the hidden NOTLAR
    EXPECT_EQ(col("NOTLAR"), -1);
    EXPECT_EQ(model.headerData(col("ADI"), Qt::Horizontal).toString(), QString::fromUtf8("Adı"));
    EXPECT_EQ(model.headerData(col("SOYADI"), Qt::Horizontal).toString(), "SOYADI");
    EXPECT_EQ(shown(1, "ADI"), QString::fromUtf8("AYŞE"));
    // Display texts: dates as dd.MM.yyyy HH:mm, decimals with a comma, and a null key as empty
    // text.
    EXPECT_EQ(shown(1, "DOGUMTARIHI"), "31.12.1975 14:30");
    EXPECT_EQ(shown(0, "TUTAR"), "10,5");
    EXPECT_EQ(shown(2, "UYRUKID"), "");
    // The numeric column TUTAR and the MID header are right-aligned.
    EXPECT_EQ(model.data(model.index(0, col("TUTAR")), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.headerData(col("MID"), Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    // Booleans are check marks, not text.
    const QModelIndex black = model.index(1, col("KARALISTE"));
    // A boolean gives a check state and no display value; a text field gives no check state.
    EXPECT_EQ(model.data(black, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(0, col("KARALISTE")), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.data(black).isValid());
    EXPECT_FALSE(model.data(model.index(0, col("ADI")), Qt::CheckStateRole).isValid());
    // The current record is marked in the row header.
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).toString().isEmpty());
    EXPECT_TRUE(model.headerData(1, Qt::Vertical).toString().isEmpty());
    guests.next();
    EXPECT_TRUE(model.headerData(0, Qt::Vertical).toString().isEmpty());
    EXPECT_FALSE(model.headerData(1, Qt::Vertical).toString().isEmpty());

    guests.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelTest, ExplicitLookupAndCalculatedColumns) {
    nations.open();
    guests.addLookupField(QStringLiteral("UYRUKADI"), QStringLiteral("UYRUKID"), &nations,
                          QStringLiteral("UYRUKID"), QStringLiteral("ADI"), 30);
    TField& full = guests.addCalculatedField(QStringLiteral("TAM"), FieldType::String, 61);
    // TAM is computed per record as ADI, a space and SOYADI, which gives ZEYNEP AK on row 3.
    guests.OnCalcFields = [&](TDDSet& d) {
        full.setValue(QString(d.fieldByName(u"ADI").asString() + u' ' + d.fieldByName(u"SOYADI").asString()));
    };
    model.setDataSet(&guests);
    // Columns come in list order with their titles and widths. YOKALAN names no field, so its
    // column has a title but no field or data, and still gets a width of at least 3.
    model.setColumns({{QStringLiteral("SOYADI"), QString::fromUtf8("Soyadı"), 12, {}},
                      {QStringLiteral("UYRUKADI"), QString::fromUtf8("Uyruğu"), 0, {}},
                      {QStringLiteral("TAM"), {}, 0, {}},
                      {QStringLiteral("YOKALAN"), QStringLiteral("Yok"), 0, {}}});
    guests.open();

    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Soyadı"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Yok");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "ALMANYA");
    // Record 2 has no UYRUKID, so its looked-up name is empty.
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "");
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "ZEYNEP AK");
    EXPECT_EQ(model.fieldAt(3), nullptr);
    EXPECT_FALSE(model.data(model.index(0, 3)).isValid());
    EXPECT_EQ(model.columnWidthChars(0), 12);
    EXPECT_GE(model.columnWidthChars(3), 3);

    // A looked-up name changes with its lookup table.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Posting a change in nations emits dataChanged on the model and changes the looked-up name on
    // row 0.
    nations.edit();
    nations.fieldByName(u"ADI").setValue(QStringLiteral("TÜRK"));
    nations.post();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QString::fromUtf8("TÜRK"));

    // A re-open that lacks a column's field leaves that column empty.
    guests.close();
    // The callback is cleared because it reads SOYADI, which the narrower statement no longer
    // selects.
    guests.OnCalcFields = nullptr;
    guests.commandText = QStringLiteral("SELECT MID, ADI FROM MISAFIR");
    guests.open();
    // Column 0 (SOYADI) has lost its field, so it has no field and no data.
    EXPECT_EQ(model.fieldAt(0), nullptr);
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
}

TEST_F(ModelTest, RowsComeAndGoInStepWithTheDataSet) {
    WarningLog log;
    model.setDataSet(&guests);
    // In Warning mode the tester reports through qWarning, and the log catches it; the test ends
    // by requiring the log to be empty.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    guests.open();
    EXPECT_EQ(reset.count(), 1);

    // A new record in the middle, posted.
    guests.setRecNo(2);
    // Inserting at record 2 emits rowsInserted with first row 2. Setting a field then emits
    // dataChanged for that row.
    guests.insert();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.front().at(1).toInt(), 2);
    EXPECT_EQ(model.rowCount(), 5);
    guests.fieldByName(u"ADI").setValue(QStringLiteral("ORTA"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(changed.back().at(0).value<QModelIndex>().row(), 2);
    guests.post();
    EXPECT_EQ(shown(2, "ADI"), "ORTA");
    EXPECT_EQ(shown(3, "ADI"), QString::fromUtf8("VELİ"));

    // Appended and given up.
    guests.append();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(inserted.back().at(1).toInt(), 5);
    guests.cancel();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.front().at(1).toInt(), 5);
    EXPECT_EQ(model.rowCount(), 5);

    // Deleted.
    guests.setRecNo(0);
    // Deleting record 0 removes model row 0, and AYŞE moves up.
    guests.deleteRecord();
    EXPECT_EQ(removed.back().at(1).toInt(), 0);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(shown(0, "ADI"), QString::fromUtf8("AYŞE"));

    // Sorted, closed, opened.
    guests.sortBy(guests.fieldByName(u"ADI"), false);
    EXPECT_EQ(shown(0, "ADI"), "ZEYNEP");
    guests.close();
    EXPECT_EQ(model.rowCount(), 0);
    guests.open();
    EXPECT_EQ(model.rowCount(), 4);

    // Controls off: nothing is told until they are on again, then all at once.
    guests.disableControls();
    // While controls are off the model reports no rows, so rowCount stays 4 and an existing row
    // still reads. enableControls then brings the fifth row, SESSİZ, in one go.
    guests.append();
    guests.fieldByName(u"ADI").setValue(QStringLiteral("SESSİZ"));
    guests.post();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_FALSE(model.data(model.index(3, col("ADI"))).toString().isEmpty());
    guests.enableControls();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(shown(4, "ADI"), QString::fromUtf8("SESSİZ"));

    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}

TEST_F(ModelTest, EditsGoThroughTheDataSet) {
    model.setDataSet(&guests);
    guests.open();
    const QModelIndex name = model.index(2, col("ADI"));
    // Without setEditable, cells are not editable, setData refuses and the dataset stays in
    // Browse.
    EXPECT_FALSE(model.flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(name, QStringLiteral("X")));
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);

    model.setEditable(true);
    EXPECT_TRUE(model.flags(name) & Qt::ItemIsEditable);
    // The boolean field is checkable but not editable as text.
    EXPECT_TRUE(model.flags(model.index(0, col("KARALISTE"))) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, col("KARALISTE"))) & Qt::ItemIsEditable);

    // An editor closed without a change starts no edit.
    EXPECT_TRUE(model.setData(name, model.data(name, Qt::EditRole)));
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);

    // A real change moves the dataset to the row and starts an edit there.
    EXPECT_TRUE(model.setData(name, QStringLiteral("DEĞİŞEN")));
    EXPECT_EQ(guests.recNo(), 2);
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    EXPECT_EQ(model.data(name).toString(), QString::fromUtf8("DEĞİŞEN"));

    // Ticking another row posts the edited one first.
    EXPECT_TRUE(model.setData(model.index(0, col("KARALISTE")), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(guests.recNo(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM MISAFIR WHERE MID=3")).toString(),
              QString::fromUtf8("DEĞİŞEN"));
    guests.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT KARALISTE FROM MISAFIR WHERE MID=1")).toInt(), 1);

    // Dates and numbers are edited as text the field takes back.
    const QModelIndex born = model.index(1, col("DOGUMTARIHI"));
    // The edit text carries seconds where the display text does not. Texts set back in the same
    // form are stored as ISO date-times and as 12.75.
    EXPECT_EQ(model.data(born, Qt::EditRole).toString(), "31.12.1975 14:30:00");
    EXPECT_TRUE(model.setData(born, QStringLiteral("01.01.1976 09:15:00")));
    const QModelIndex amount = model.index(1, col("TUTAR"));
    EXPECT_TRUE(model.setData(amount, QStringLiteral("12,75")));
    guests.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DOGUMTARIHI FROM MISAFIR WHERE MID=2")).toString(),
              "1976-01-01 09:15:00");
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT TUTAR FROM MISAFIR WHERE MID=2")).toDouble(), 12.75);

    // A value the field refuses: a Turkish message, nothing written.
    EXPECT_FALSE(model.setData(model.index(3, col("UYRUKID")), QStringLiteral("abc")));
    EXPECT_EQ(ui.messages(MsgIcon::Error),
              QStringList{QString::fromUtf8("'abc' geçerli bir tam sayı değil (UYRUKID)")});
    guests.cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT UYRUKID FROM MISAFIR WHERE MID=4")).toInt(), 3);
}

TEST_F(ModelTest, WhatMayNotBeEdited) {
    guests.defineField(QStringLiteral("SOYADI")).readOnly = true;
    guests.addCalculatedField(QStringLiteral("TAM"), FieldType::String, 61);
    // Only inserts are allowed, so existing rows are not editable. The appended row is editable
    // except for the read-only SOYADI and the calculated TAM.
    guests.eAllowedUpdateKinds = TDDSet::ukInsert;
    model.setDataSet(&guests);
    model.setEditable(true);
    guests.open();
    EXPECT_FALSE(model.flags(model.index(0, col("ADI"))) & Qt::ItemIsEditable);
    guests.append();
    const int fresh = guests.recNo();
    // The new record may be filled in, other rows stay as they are.
    EXPECT_TRUE(model.flags(model.index(fresh, col("ADI"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, col("ADI"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(fresh, col("SOYADI"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(fresh, col("TAM"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(fresh, col("ADI")), QStringLiteral("YENİ")));
    EXPECT_FALSE(model.setData(model.index(fresh, col("TAM")), QStringLiteral("x")));
    guests.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE ADI='YENİ'")).toInt(), 1);
}

TEST_F(ModelTest, RowAndColumnColours) {
    model.setDataSet(&guests);
    guests.open();
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    // The row hook wins where it returns a valid colour: row 0 is grey even in ADI. On odd rows it
    // returns an invalid colour and ADI shows the column colour.
    model.setColumnColour(col("ADI"), QColor(0xFF, 0xFF, 0xBB));
    model.rowColour = [](int row) { return row % 2 == 0 ? QColor(0xE6, 0xE6, 0xE6) : QColor(); };
    const auto background = [&](int row, const char* field) {
        return model.data(model.index(row, col(field)), Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(background(0, "ADI"), QColor(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(background(1, "ADI"), QColor(0xFF, 0xFF, 0xBB));
    EXPECT_FALSE(model.data(model.index(1, col("MID")), Qt::BackgroundRole).isValid());
    // The hook is asked about dataset rows.
    QList<int> asked;
    // Model row 3 is passed to the hook as dataset row 3.
    model.rowColour = [&](int row) {
        asked << row;
        return QColor();
    };
    model.data(model.index(3, 0), Qt::BackgroundRole);
    EXPECT_EQ(asked, QList<int>{3});
}

TEST_F(ModelTest, LargeRegisterIsReadInPlace) {
    addGuests(5, 12504);
    model.setDataSet(&guests);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Opening 12504 rows costs one reset. The last row's texts read correctly and the current
    // record stays at 0.
    guests.open();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 12504);
    EXPECT_EQ(shown(12503, "ADI"), QString::fromUtf8("MİSAFİR 12504"));
    EXPECT_EQ(shown(12503, "TUTAR"), "18756");
    EXPECT_EQ(guests.recNo(), 0);
}

} // namespace
