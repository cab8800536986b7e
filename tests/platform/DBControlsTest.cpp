// Data-aware controls on a real guest table: following the record, writing input through to
// the database, refusals and read-only states.
#include "common/GuestData.h"
#include "framework/data/TDataSource.h"
#include "platform/Errors.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBDateEdit.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBLookupComboBox.h"
#include "platform/dbcontrols/TDBMemo.h"
#include "platform/dbcontrols/TDBNavigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tavio;
using tavio::test::GuestData;

namespace {

// The record page of a guest form: one control of each kind on the guest data source.
class Controls : public GuestData {
protected:
    // Runs before each test. The base SetUp comes first, because guests, nations, ui, scalar and
    // exec are not declared here and come from GuestData. Then every control is laid out in the
    // window, bound to its field and given its data source, and only after that are the datasets
    // opened, so the bound controls already exist when the first record is loaded.
    void SetUp() override {
        GuestData::SetUp();
        auto* layout = new QVBoxLayout(&window);
        // addWidget reparents each control to the window, which from then on owns and deletes it.
        for (QWidget* w : std::initializer_list<QWidget*>{adi, soyadi, dogum, karaliste, notlar, cinsiyet,
                                                          uyruk, other, nav})
            layout->addWidget(w);
        adi->setDataField(QStringLiteral("ADI"));
        // Upper-case mode follows Turkish rules, so a typed 'i' becomes 'İ' (see
        // UpperCaseEditTypesTurkishCapitals).
        adi->setCharCase(TDBEdit::CharCase::Upper);
        soyadi->setDataField(QStringLiteral("SOYADI"));
        dogum->setDataField(QStringLiteral("DOGUMTARIHI"));
        karaliste->setDataField(QStringLiteral("KARALISTE"));
        notlar->setDataField(QStringLiteral("NOTLAR"));
        cinsiyet->setDataField(QStringLiteral("CINSIYET"));
        // These two are the only items. A record whose value matches neither shows index -1, as
        // the third record does in FollowTheCurrentRecord.
        cinsiyet->setItems({QStringLiteral("E"), QStringLiteral("K")});
        uyruk->setDataField(QStringLiteral("UYRUKID"));
        // The lookup combo lists the rows of the nations dataset and shows their ADI. It stores
        // the chosen row's UYRUKID into the guest record's UYRUKID.
        uyruk->setListSource(&dsNations);
        uyruk->setKeyField(QStringLiteral("UYRUKID"));
        uyruk->setListField(QStringLiteral("ADI"));
        for (auto* c : {adi, soyadi})
            c->setDataSource(&ds);
        dogum->setDataSource(&ds);
        karaliste->setDataSource(&ds);
        notlar->setDataSource(&ds);
        cinsiyet->setDataSource(&ds);
        uyruk->setDataSource(&ds);
        nav->setDataSource(&ds);
        // Nations opens before guests, so the list the lookup matches against already has rows
        // when the first guest record is shown.
        nations.open();
        guests.open();
        window.show();
        window.activateWindow();
        // Focus only reaches a widget in the active window. Without this wait, focus() would fail,
        // and the focus-out writes the tests rely on would never happen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The controls write their input when they lose focus, so a focus change that silently failed
    // would make later checks meaningless. The ASSERT fails the test, but it returns only from
    // this helper.
    void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }
    // Leaves the control the way a user does: focus goes elsewhere.
    void leave() { focus(other); }

    // Runs a one-value SQL query on the test database and returns it as text, to check what was
    // actually stored rather than what the dataset holds in memory.
    QString text(const char* sql) { return scalar(QString::fromUtf8(sql)).toString(); }
    // A click on the box itself (the control is as wide as the window).
    void clickBox() { QTest::mouseClick(karaliste, Qt::LeftButton, {}, QPoint(6, karaliste->height() / 2)); }

    // ds binds the controls to guests, and dsNations feeds the lookup list. Members are destroyed
    // in reverse order, so window and its child controls go before these data sources.
    TDataSource ds{&guests};
    TDataSource dsNations{&nations};
    QWidget window;
    // Created without a parent; SetUp's layout hands each one to window.
    TDBEdit* adi = new TDBEdit;
    TDBEdit* soyadi = new TDBEdit;
    TDBDateEdit* dogum = new TDBDateEdit;
    TDBCheckBox* karaliste = new TDBCheckBox(QStringLiteral("Kara liste"));
    TDBMemo* notlar = new TDBMemo;
    TDBComboBox* cinsiyet = new TDBComboBox;
    TDBLookupComboBox* uyruk = new TDBLookupComboBox;
    // An unbound line edit that exists only as a place to move focus to.
    QLineEdit* other = new QLineEdit;
    TDBNavigator* nav = new TDBNavigator;
};

// After opening, record 0 is shown. The navigator then moves to record 1, and setRecNo moves to
// record 2 without it; the controls must follow both kinds of move.
TEST_F(Controls, FollowTheCurrentRecord) {
    EXPECT_EQ(adi->text(), QString::fromUtf8("ALİ"));
    EXPECT_EQ(soyadi->text(), "YILMAZ");
    EXPECT_EQ(dogum->text(), "01/05/1980");
    EXPECT_FALSE(karaliste->isChecked());
    EXPECT_EQ(notlar->toPlainText(), "ilk not");
    EXPECT_EQ(cinsiyet->currentText(), "E");
    EXPECT_EQ(uyruk->currentText(), QString::fromUtf8("TÜRKİYE"));
    // All three nation rows are in the list, not only the selected one.
    EXPECT_EQ(uyruk->count(), 3);

    nav->click(TDBNavigator::nbNext);
    EXPECT_EQ(guests.recNo(), 1);
    EXPECT_EQ(adi->text(), QString::fromUtf8("AYŞE"));
    EXPECT_EQ(dogum->text(), "31/12/1975");
    EXPECT_TRUE(karaliste->isChecked());
    EXPECT_EQ(notlar->toPlainText(), "");
    EXPECT_EQ(cinsiyet->currentText(), "K");
    EXPECT_EQ(uyruk->currentText(), "ALMANYA");

    guests.setRecNo(2); // moved by anything else (a grid, a search)
    EXPECT_EQ(adi->text(), QString::fromUtf8("VELİ"));
    // A null date shows the empty input mask rather than a stale date.
    EXPECT_EQ(dogum->displayText(), "__/__/____");
    // A null lookup key leaves no entry selected.
    EXPECT_EQ(uyruk->currentIndex(), -1);
    EXPECT_EQ(cinsiyet->currentIndex(), -1);

    // None of these moves may have shown a message.
    EXPECT_TRUE(ui.records().empty());
}

TEST_F(Controls, ControlsOnAHiddenPageShowTheRecordWhenThePageAppears) {
    // The record page behind a list: its controls catch up when it is shown, with the record
    // and the read-only state of that moment.
    auto* page = new QWidget(&window);
    auto* onPage = new TDBEdit(page);
    onPage->setDataField(QStringLiteral("ADI"));
    onPage->setDataSource(&ds);
    window.layout()->addWidget(page);
    page->hide();
    soyadi->hide(); // hidden on its own: keeps following
    guests.setRecNo(1);
    EXPECT_EQ(soyadi->text(), "KAYA");
    // The edit state starts while the page is hidden. Showing the page must bring both the record
    // and the writable state.
    guests.edit();
    page->show();
    EXPECT_EQ(onPage->text(), QString::fromUtf8("AYŞE"));
    EXPECT_FALSE(onPage->isReadOnly());
    guests.cancel();
    page->hide();
    // The dataset closes while the page is hidden. On showing, the control must be empty and
    // read-only.
    guests.close();
    page->show();
    EXPECT_EQ(onPage->text(), QString());
    EXPECT_TRUE(onPage->isReadOnly());
}

TEST_F(Controls, NavigatorButtonsFollowPositionAndState) {
    const auto enabled = [this](TDBNavigator::Button b) { return nav->button(b)->isEnabled(); };
    // On the first record First and Prior are off. Post and Cancel are off until an edit is in
    // progress.
    EXPECT_FALSE(enabled(TDBNavigator::nbFirst));
    EXPECT_FALSE(enabled(TDBNavigator::nbPrior));
    EXPECT_TRUE(enabled(TDBNavigator::nbNext));
    EXPECT_TRUE(enabled(TDBNavigator::nbLast));
    EXPECT_TRUE(enabled(TDBNavigator::nbEdit));
    EXPECT_FALSE(enabled(TDBNavigator::nbPost));
    EXPECT_FALSE(enabled(TDBNavigator::nbCancel));
    // Every button carries a tooltip.
    EXPECT_FALSE(nav->button(TDBNavigator::nbFirst)->toolTip().isEmpty());

    // There are four records, so Last lands on record 3 and leaves Next and Last with nowhere to
    // go.
    nav->click(TDBNavigator::nbLast);
    EXPECT_EQ(guests.recNo(), 3);
    EXPECT_TRUE(enabled(TDBNavigator::nbFirst));
    EXPECT_FALSE(enabled(TDBNavigator::nbNext));
    EXPECT_FALSE(enabled(TDBNavigator::nbLast));

    nav->click(TDBNavigator::nbEdit);
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    EXPECT_FALSE(enabled(TDBNavigator::nbEdit));
    EXPECT_TRUE(enabled(TDBNavigator::nbPost));
    EXPECT_TRUE(enabled(TDBNavigator::nbCancel));
    nav->click(TDBNavigator::nbCancel);
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);

    // With the dataset closed, every one of the buttonCount buttons is disabled.
    guests.close();
    for (int b = 0; b < TDBNavigator::buttonCount; ++b)
        EXPECT_FALSE(enabled(TDBNavigator::Button(b))) << b;
}

TEST_F(Controls, TypingEditsAndLeavingWritesThroughToThePostedRow) {
    // selectAll makes the typed text replace the stored surname instead of being added to it.
    focus(soyadi);
    soyadi->selectAll();
    QTest::keyClicks(soyadi, "Demir");
    // The first key put the record into edit state; the field has not changed yet.
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    EXPECT_EQ(guests.fieldByName(u"SOYADI").asString(), "YILMAZ");
    EXPECT_TRUE(soyadi->isDataModified());

    // Moving focus away copies the edit's text into the field and clears the control's modified
    // flag. Post then writes the field to the table.
    leave();
    EXPECT_FALSE(soyadi->isDataModified());
    EXPECT_EQ(guests.fieldByName(u"SOYADI").asString(), "Demir");
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);
    EXPECT_EQ(text("SELECT SOYADI FROM MISAFIR WHERE MID=1"), "Demir");
    // The whole sequence must show no message to the user.
    EXPECT_TRUE(ui.records().empty());
}

TEST_F(Controls, UpperCaseEditTypesTurkishCapitals) {
    focus(adi);
    adi->selectAll();
    // With Turkish upper casing, 'i' becomes dotted 'İ', not 'I'. The stored text in the table
    // keeps the dotted capitals.
    QTest::keyClicks(adi, "istanbul ili");
    EXPECT_EQ(adi->text(), QString::fromUtf8("İSTANBUL İLİ"));
    leave();
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(text("SELECT ADI FROM MISAFIR WHERE MID=1"), QString::fromUtf8("İSTANBUL İLİ"));
}

TEST_F(Controls, PostWritesInputOfTheFocusedControl) {
    // The post button takes no focus: the text still in the edit must be posted all the same.
    focus(notlar);
    notlar->selectAll();
    QTest::keyClicks(notlar, "yeni not");
    ASSERT_TRUE(notlar->hasFocus());
    // The post button does not take focus, so the memo never sees a focus-out. Post itself must
    // take the text still in the control.
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);
    EXPECT_EQ(text("SELECT NOTLAR FROM MISAFIR WHERE MID=1"), "yeni not");
}

TEST_F(Controls, MovingAwayPostsInputOfTheFocusedControl) {
    focus(soyadi);
    soyadi->selectAll();
    QTest::keyClicks(soyadi, "Tok");
    // Moving to another record posts the pending text first. Afterwards the edit shows the next
    // record's surname, and the table holds the typed one.
    nav->click(TDBNavigator::nbNext);
    EXPECT_EQ(guests.recNo(), 1);
    EXPECT_EQ(soyadi->text(), "KAYA");
    EXPECT_EQ(text("SELECT SOYADI FROM MISAFIR WHERE MID=1"), "Tok");
}

TEST_F(Controls, EscapeAndCancelBringTheStoredValueBack) {
    focus(soyadi);
    soyadi->selectAll();
    QTest::keyClicks(soyadi, "Yanlis");
    // Escape throws away the typed text and clears the modified flag while the control keeps
    // focus.
    QTest::keyClick(soyadi, Qt::Key_Escape);
    EXPECT_EQ(soyadi->text(), "YILMAZ");
    EXPECT_FALSE(soyadi->isDataModified());

    // Typing again changes the text once more. The navigator's Cancel restores YILMAZ while the
    // edit still has focus, and the later focus-out writes nothing and leaves Browse state.
    QTest::keyClicks(soyadi, "Yine");
    nav->click(TDBNavigator::nbCancel);
    EXPECT_EQ(soyadi->text(), "YILMAZ");
    leave();
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);
    EXPECT_EQ(text("SELECT SOYADI FROM MISAFIR WHERE MID=1"), "YILMAZ");
}

TEST_F(Controls, CheckBoxToggleWritesAtOnce) {
    // Unlike the text controls, the check box writes to the field on the click itself, without
    // waiting for a focus-out.
    clickBox();
    EXPECT_TRUE(karaliste->isChecked());
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    EXPECT_TRUE(guests.fieldByName(u"KARALISTE").asBoolean());
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(scalar("SELECT KARALISTE FROM MISAFIR WHERE MID=1").toInt(), 1);

    nav->click(TDBNavigator::nbNext);
    EXPECT_TRUE(karaliste->isChecked());
    // On record 1 the box starts checked, and the Space key clears it just as a click would.
    QTest::keyClick(karaliste, Qt::Key_Space);
    EXPECT_FALSE(karaliste->isChecked());
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(scalar("SELECT KARALISTE FROM MISAFIR WHERE MID=2").toInt(), 0);
}

TEST_F(Controls, ComboBoxWritesTheChosenItem) {
    focus(cinsiyet);
    // Typing 'K' selects the item that starts with K and writes it to the field at once, before
    // any focus-out.
    QTest::keyClicks(cinsiyet, "K");
    EXPECT_EQ(cinsiyet->currentText(), "K");
    EXPECT_EQ(guests.fieldByName(u"CINSIYET").asString(), "K");
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(text("SELECT CINSIYET FROM MISAFIR WHERE MID=1"), "K");

    // Editable, it takes typed text when left.
    cinsiyet->setEditable(true);
    EXPECT_EQ(cinsiyet->currentText(), "K");
    focus(cinsiyet);
    cinsiyet->lineEdit()->selectAll();
    QTest::keyClicks(cinsiyet, "X");
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    leave();
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(text("SELECT CINSIYET FROM MISAFIR WHERE MID=1"), "X");
}

TEST_F(Controls, LookupComboWritesTheKeyAndDeleteClearsIt) {
    focus(uyruk);
    // Typing selects by the shown ADI, so 'R' finds RUSYA. What goes into the field is that row's
    // key, 3, not the text.
    QTest::keyClicks(uyruk, "R");
    EXPECT_EQ(uyruk->currentText(), "RUSYA");
    EXPECT_EQ(guests.fieldByName(u"UYRUKID").asInteger(), 3);
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(scalar("SELECT UYRUKID FROM MISAFIR WHERE MID=1").toInt(), 3);

    // Delete clears the selection and sets the key field to null, which Post stores as NULL.
    QTest::keyClick(uyruk, Qt::Key_Delete);
    EXPECT_EQ(uyruk->currentIndex(), -1);
    EXPECT_TRUE(guests.fieldByName(u"UYRUKID").isNull());
    nav->click(TDBNavigator::nbPost);
    EXPECT_TRUE(scalar("SELECT UYRUKID FROM MISAFIR WHERE MID=1").isNull());
}

TEST_F(Controls, LookupListFollowsItsSource) {
    exec(QStringLiteral("INSERT INTO UYRUK VALUES (4, 'İRAN')"));
    // After its source is refreshed, the list holds the new row as well.
    dsNations.refresh();
    EXPECT_EQ(uyruk->count(), 4);
    EXPECT_EQ(uyruk->currentText(), QString::fromUtf8("TÜRKİYE")); // still the record's key
    // Closing the list source empties the list.
    nations.close();
    EXPECT_EQ(uyruk->count(), 0);
}

TEST_F(Controls, MemoWritesWhenLeft) {
    focus(notlar);
    notlar->selectAll();
    QTest::keyClicks(notlar, "satir");
    // The first key puts the record into edit state. The memo's text reaches the field only when
    // focus leaves.
    EXPECT_EQ(guests.state(), TDDSet::State::Edit);
    leave();
    EXPECT_EQ(guests.fieldByName(u"NOTLAR").asString(), "satir");
}

// Types into the date edit after clearing it; "_" skips a position.
void typeDate(TDBDateEdit* e, const char* keys) {
    // Select-all plus Delete clear the mask, and Home goes to its first slot, so each key fills
    // the next slot. For example, "12__1990" gives day 12, skips both month slots with Right and
    // fills the year, which shows as 12/__/1990.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_Home);
    for (const char* k = keys; *k; ++k) {
        if (*k == '_')
            QTest::keyClick(e, Qt::Key_Right);
        else
            QTest::keyClick(e, *k);
    }
}

TEST_F(Controls, DateEditTakesValidDatesRefusesOthersAndBlankIsNull) {
    struct Case {
        const char* keys;
        const char* shown;
        const char* stored; // nullptr: refused, the stored value stays
        bool null;
    };
    // 31/02/1990 fits the mask but is not a real date. "0102199" leaves one year slot blank. An
    // empty input means null and is accepted.
    const Case cases[] = {
        {"01021990", "01/02/1990", "1990-02-01", false},
        {"31021990", "31/02/1990", nullptr, false},
        {"12__1990", "12/__/1990", nullptr, false},
        {"0102199", "01/02/199_", nullptr, false},
        {"", "__/__/____", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case starts with no recorded messages and a stored date of 1980-05-01, so the
        // refused cases can check that this value survives.
        ui.clear();
        exec(QStringLiteral("UPDATE MISAFIR SET DOGUMTARIHI='1980-05-01' WHERE MID=1"));
        ds.refresh();
        focus(dogum);
        typeDate(dogum, c.keys);
        EXPECT_EQ(dogum->displayText(), c.shown);
        leave();
        // An accepted input raises no message, either when focus leaves or when posting, and then
        // reaches the table as a date or as NULL.
        if (c.stored || c.null) {
            EXPECT_TRUE(ui.records().empty());
            nav->click(TDBNavigator::nbPost);
            EXPECT_TRUE(ui.records().empty());
            const QVariant v = scalar("SELECT DOGUMTARIHI FROM MISAFIR WHERE MID=1");
            if (c.null)
                EXPECT_TRUE(v.isNull());
            else
                EXPECT_EQ(v.toString(), c.stored);
            continue;
        }
        // Refused: a Turkish message, the text stays for correction, nothing is written.
        ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
        EXPECT_EQ(ui.messages(MsgIcon::Error).front(),
                  u'\'' + QString::fromLatin1(c.shown) + QString::fromUtf8("' geçerli bir tarih değil"));
        EXPECT_EQ(dogum->displayText(), c.shown);
        EXPECT_EQ(guests.fieldByName(u"DOGUMTARIHI").asDate(), QDate(1980, 5, 1));
        // Posting refuses it again and leaves the record being edited.
        nav->click(TDBNavigator::nbPost);
        EXPECT_EQ(ui.messages(MsgIcon::Error).size(), 2);
        EXPECT_EQ(guests.state(), TDDSet::State::Edit);
        EXPECT_EQ(text("SELECT DOGUMTARIHI FROM MISAFIR WHERE MID=1"), "1980-05-01");
        // Cancel drops the refused text, and the control shows the stored date again.
        nav->click(TDBNavigator::nbCancel);
        EXPECT_EQ(dogum->displayText(), "01/05/1980");
    }
}

TEST_F(Controls, DateEditTakesDigitsTypedRightAfterAClick) {
    struct Case {
        const char* stored; // nullptr: no date
        const char* before; // typed from the start before the click
        int clickAt;        // where the click lands: 0 behind the text's end, else that character
        const char* typed;  // after the click
        const char* shown;
    };
    // y is the vertical middle of the control. behindText is 8 pixels from its right edge, past
    // the last character.
    const int y = dogum->height() / 2;
    const auto behindText = [&] { return QPoint(dogum->width() - 8, y); };
    // The first point where a click puts the cursor at a position.
    const auto pointOf = [&](int position) {
        // Scans from the left edge for the first x whose cursor position is the wanted one. If no
        // x gives it, the click goes behind the text.
        for (int x = 0; x < dogum->width(); ++x)
            if (dogum->cursorPositionAt(QPoint(x, y)) == position) return QPoint(x, y);
        return behindText();
    };
    const Case cases[] = {
        {nullptr, "", 0, "15122026", "15/12/2026"}, // empty: from the first blank
        {nullptr, "", 7, "15122026", "15/12/2026"}, // in the year's blanks: the same
        {nullptr, "12", 0, "06", "12/06/____"},     // half typed: on at the next blank
        {"1980-05-01", "", 0, "16", "16/05/1980"},  // a whole date: over it from the start
        {"1980-05-01", "", 4, "6", "01/06/1980"},   // inside a whole date: where clicked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : "null") << " at " << c.clickAt);
        exec(QStringLiteral("UPDATE MISAFIR SET DOGUMTARIHI=") +
             (c.stored ? u'\'' + QString::fromLatin1(c.stored) + u'\'' : QStringLiteral("NULL")) +
             QStringLiteral(" WHERE MID=1"));
        ds.refresh();
        focus(dogum);
        // Home and the "before" keys run before the click, so the half-typed date of the "12" case
        // exists when the click lands.
        QTest::keyClick(dogum, Qt::Key_Home);
        QTest::keyClicks(dogum, QString::fromLatin1(c.before));
        QTest::mouseClick(dogum, Qt::LeftButton, {}, c.clickAt == 0 ? behindText() : pointOf(c.clickAt));
        QTest::keyClicks(dogum, QString::fromLatin1(c.typed));
        EXPECT_EQ(dogum->displayText(), QString::fromLatin1(c.shown));
        // Cancel drops the typing, so each case starts from its own stored value.
        nav->click(TDBNavigator::nbCancel);
    }
    // What was typed after the click is saved.
    exec(QStringLiteral("UPDATE MISAFIR SET DOGUMTARIHI=NULL WHERE MID=1"));
    ds.refresh();
    focus(dogum);
    QTest::mouseClick(dogum, Qt::LeftButton, {}, behindText());
    QTest::keyClicks(dogum, QStringLiteral("15122026"));
    leave();
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(text("SELECT DOGUMTARIHI FROM MISAFIR WHERE MID=1"), "2026-12-15");
}

TEST_F(Controls, DateEditKeepsTheTimeOfDay) {
    // Record 1 stores 1975-12-31 14:30:00.
    nav->click(TDBNavigator::nbNext); // 1975-12-31 14:30:00
    focus(dogum);
    typeDate(dogum, "01011976");
    leave();
    nav->click(TDBNavigator::nbPost);
    // Only the date part is typed, and the stored time of day 14:30:00 is kept.
    EXPECT_EQ(text("SELECT DOGUMTARIHI FROM MISAFIR WHERE MID=2"), "1976-01-01 14:30:00");
}

TEST_F(Controls, RefusedWriteIsShownAndTheStoredValueComesBack) {
    // The field's validate hook throws for any value containing 'X'. The control hits it when it
    // writes on focus-out.
    guests.fieldByName(u"SOYADI").onValidate = [](TField&, const QVariant& v) {
        if (v.toString().contains(u'X')) throw Error(QStringLiteral("Soyadında X olamaz"));
    };
    focus(soyadi);
    soyadi->selectAll();
    QTest::keyClicks(soyadi, "AXE");
    leave();
    // The refusal is shown once, as an error message. The edit then returns to the stored value
    // instead of keeping the refused input.
    EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QString::fromUtf8("Soyadında X olamaz")});
    EXPECT_EQ(soyadi->text(), "YILMAZ");
    EXPECT_FALSE(soyadi->isDataModified());
}

TEST_F(Controls, ReadOnlyWhenTheDataSetForbidsChanges) {
    guests.close();
    // Only insert and delete are allowed. The setting is made while the dataset is closed and
    // takes effect when it opens again, so editing existing records is off.
    guests.eAllowedUpdateKinds = TDDSet::ukInsert | TDDSet::ukDelete;
    guests.open();
    EXPECT_TRUE(adi->isReadOnly());
    EXPECT_TRUE(dogum->isReadOnly());
    EXPECT_TRUE(notlar->isReadOnly());
    EXPECT_TRUE(karaliste->isReadOnly());
    EXPECT_TRUE(cinsiyet->isReadOnly());
    EXPECT_TRUE(uyruk->isReadOnly());
    EXPECT_FALSE(nav->button(TDBNavigator::nbEdit)->isEnabled());

    // One input attempt on each kind of control. None may start an edit or change what is shown.
    focus(soyadi);
    QTest::keyClicks(soyadi, "Z");
    clickBox();
    QTest::keyClicks(uyruk, "R");
    QTest::keyClick(uyruk, Qt::Key_Delete);
    QTest::keyClicks(cinsiyet, "K");
    leave();
    EXPECT_EQ(guests.state(), TDDSet::State::Browse);
    EXPECT_EQ(soyadi->text(), "YILMAZ");
    EXPECT_FALSE(karaliste->isChecked());
    EXPECT_EQ(uyruk->currentText(), QString::fromUtf8("TÜRKİYE"));
    EXPECT_EQ(cinsiyet->currentText(), "E");

    // A new record may still be filled in.
    nav->click(TDBNavigator::nbInsert);
    EXPECT_EQ(guests.state(), TDDSet::State::Insert);
    EXPECT_FALSE(soyadi->isReadOnly());
    EXPECT_EQ(soyadi->text(), "");
    // Insert stays possible even though modify is forbidden, and the new record's controls are
    // writable.
    EXPECT_TRUE(ui.records().empty());
}

TEST_F(Controls, ReadOnlyFieldAndReadOnlyFlagAndNoAutoEdit) {
    // The read-only flag is set on the field itself. The control is bound to the field again
    // afterwards and then reports read-only, while the other controls stay writable.
    guests.fieldByName(u"SOYADI").readOnly = true;
    soyadi->setDataField(QStringLiteral("SOYADI"));
    EXPECT_TRUE(soyadi->isReadOnly());
    EXPECT_FALSE(adi->isReadOnly());

    // The control's own read-only flag works on its own as well.
    adi->setReadOnly(true);
    EXPECT_TRUE(adi->isReadOnly());
    adi->setReadOnly(false);

    // Without autoEdit controls wait for an explicit edit.
    ds.setAutoEdit(false);
    EXPECT_TRUE(adi->isReadOnly());
    nav->click(TDBNavigator::nbEdit);
    EXPECT_FALSE(adi->isReadOnly());
    // In edit state adi becomes writable, but SOYADI stays read-only because its field is.
    EXPECT_TRUE(soyadi->isReadOnly());
    nav->click(TDBNavigator::nbCancel);
    EXPECT_TRUE(adi->isReadOnly());

    // A field the dataset does not have.
    TDBEdit missing;
    missing.setDataSource(&ds);
    missing.setDataField(QStringLiteral("YOKALAN"));
    // An unknown field name gives an empty, read-only control rather than an error.
    EXPECT_TRUE(missing.isReadOnly());
    EXPECT_EQ(missing.text(), "");
}

TEST_F(Controls, InsertTypePostAddsARow) {
    nav->click(TDBNavigator::nbInsert);
    focus(adi);
    QTest::keyClicks(adi, "yeni");
    focus(soyadi);
    QTest::keyClicks(soyadi, "KISI");
    focus(dogum);
    typeDate(dogum, "05061999");
    // Post goes out while the date edit still has focus, and its date is taken all the same.
    nav->click(TDBNavigator::nbPost);
    EXPECT_TRUE(ui.records().empty());
    // There were four rows before the insert and five after.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR").toInt(), 5);
    // The upper-case edit stored the typed "yeni" as "YENİ".
    EXPECT_EQ(text("SELECT DOGUMTARIHI FROM MISAFIR WHERE ADI='YENİ' AND SOYADI='KISI'"), "1999-06-05");
}

TEST_F(Controls, TypingIntoAnEmptyListStartsANewRecord) {
    guests.close();
    // No row matches this filter, so the dataset opens empty.
    guests.eFilter = QStringLiteral("MID > 100");
    guests.open();
    ASSERT_TRUE(guests.isEmpty());
    focus(soyadi);
    // Typing into an empty dataset starts Insert state rather than Edit.
    QTest::keyClicks(soyadi, "Ilk");
    EXPECT_EQ(guests.state(), TDDSet::State::Insert);
    // Starting the new record did not wipe the typed text.
    EXPECT_EQ(soyadi->text(), "Ilk"); // the new record did not wipe the typed key
    nav->click(TDBNavigator::nbPost);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR WHERE SOYADI='Ilk'").toInt(), 1);
}

TEST_F(Controls, NavigatorDeleteAsksFirst) {
    // The first confirmation is answered No, so all four rows stay.
    ui.answerNo();
    nav->click(TDBNavigator::nbDelete);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR").toInt(), 4);
    ui.answerYes();
    nav->click(TDBNavigator::nbDelete);
    // Both clicks asked the same question.
    EXPECT_EQ(ui.questions(), QStringList(2, QString::fromUtf8("Kayıt silinsin mi?")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR WHERE MID=1").toInt(), 0);
    // After record MID 1 is deleted, the controls show AYŞE, the next row.
    EXPECT_EQ(adi->text(), QString::fromUtf8("AYŞE"));

    // The allowed kinds change while the dataset is open. After the next move, Delete and Insert
    // are disabled because only modify is allowed.
    guests.eAllowedUpdateKinds = TDDSet::ukModify;
    nav->click(TDBNavigator::nbNext);
    EXPECT_FALSE(nav->button(TDBNavigator::nbDelete)->isEnabled());
    EXPECT_FALSE(nav->button(TDBNavigator::nbInsert)->isEnabled());
}

TEST_F(Controls, RefreshReadsTheTableAgainOnTheSameRecord) {
    nav->click(TDBNavigator::nbNext);
    exec(QStringLiteral("UPDATE MISAFIR SET SOYADI='YENİKAYA' WHERE MID=2"));
    // Both changes are made behind the dataset. Refresh must show the new surname and count the
    // new row, yet stay on MID 2.
    exec(QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (0, 'SIFIR')"));
    nav->click(TDBNavigator::nbRefresh);
    EXPECT_EQ(guests.recordCount(), 5);
    EXPECT_EQ(guests.fieldByName(u"MID").asInteger(), 2);
    EXPECT_EQ(soyadi->text(), QString::fromUtf8("YENİKAYA"));
}

TEST_F(Controls, ControlsLetGoOfADataSourceThatIsDestroyed) {
    auto* temp = new TDataSource(&guests);
    TDBEdit edit;
    TDBNavigator navigator;
    edit.setDataSource(temp);
    navigator.setDataSource(temp);
    edit.setDataField(QStringLiteral("ADI"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("ALİ"));
    // Deleting the source must clear the edit's and the navigator's links to it. The edit empties
    // and turns read-only, and the navigator's buttons turn off.
    delete temp;
    EXPECT_EQ(edit.dataSource(), nullptr);
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_FALSE(navigator.button(TDBNavigator::nbNext)->isEnabled());
    guests.next(); // nothing follows a dead source
}

} // namespace
