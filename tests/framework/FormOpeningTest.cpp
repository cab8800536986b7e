/*
 * Tests OpenForm, OpenModal, AndFilter and TForm::componentName using test forms whose QPointer
 * globals the opening functions fill and that turn null once a form is freed. SetUp starts a
 * session, creates DENEME with three rows and builds a list dataset with base filter DURUM=1 that
 * records each opened command; TFDeneme takes that dataset through g_list. The ui stub answers
 * each modal dialog through the callback set with answerDialog and records the messages shown.
 * Tests check the filter and state while the dialog runs, the restored filter afterwards, the
 * chosen page, tab hosting when MdiActive is set, and rights taken from USERD rows.
 */
#include "framework/forms/FormOpening.h"
#include "common/SessionFixture.h"
#include "framework/forms/TFSimple.h"
#include "framework/forms/TForm.h"

#include <QApplication>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTabWidget>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

// The list dataset of the test forms lives outside them, so what the opening leaves behind can be
// seen after the form is freed.
TDDSet* g_list = nullptr;
// Counts TFDeneme constructions so a test can show that reopening reuses the existing instance.
int g_created = 0;

class TFDeneme : public TForm {
    Q_OBJECT
public:
    // The three-page "PC" stack lets tests read which page a mode selects, such as 1 for record
    // mode and 2 for mode -2.
    TFDeneme() : TForm(nullptr, Kind::Standard) {
        setWindowTitle(QStringLiteral("Deneme Listesi"));
        // The form works on the fixture's dataset, so its filter and state can be checked from the
        // test and after the form is freed.
        tDBG = g_list;
        auto* pc = new QStackedWidget(this);
        pc->setObjectName(QStringLiteral("PC"));
        pc->addWidget(new QWidget);
        pc->addWidget(new QWidget);
        pc->addWidget(new QWidget);
        ++g_created;
    }
};

// A TForm that is not Kind::Standard; the rights test shows such a form needs the change right.
class TFArac : public TForm {
    Q_OBJECT
public:
    TFArac() { setWindowTitle(QStringLiteral("Araç Formu")); }
};

// Used with OpenModal, where page 0 needs the list right and other pages need the change right.
class TFBasit : public TFSimple {
    Q_OBJECT
public:
    TFBasit() { setWindowTitle(QStringLiteral("Basit Pencere")); }
};

// Stands for the user definitions form.
class TFUser : public TForm {
    Q_OBJECT
public:
    TFUser() { setWindowTitle(QStringLiteral("Kullanici Tanimlari")); }
};

// The opening functions take these pointers by reference; the objectName they give a form is the
// class name without its leading T, such as "FDeneme".
QPointer<TFDeneme> FDeneme;
QPointer<TFArac> FArac;
QPointer<TFBasit> FBasit;
QPointer<TFUser> FUser;

// Freed forms go through deleteLater; sending the deferred-delete events runs those deletions
// without an event loop, so the QPointers turn null at once.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class FormOpening : public SessionFixture {
protected:
    // The session must start before exec, and g_list must be set before any TFDeneme is built.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec("CREATE TABLE DENEME (MID INTEGER PRIMARY KEY, ADI NVARCHAR(30), SOYADI NVARCHAR(30), DURUM "
             "INTEGER)");
        exec("INSERT INTO DENEME (MID,ADI,SOYADI,DURUM) VALUES "
             "(5,'Ayşe','Kaya',1),(6,'Veli','Deniz',1),(7,'Can','Er',0)");
        list = std::make_unique<TDDSet>();
        list->eTableName = "DENEME";
        list->eFilter = "DURUM=1";
        // Collects each opened command text so tests can count queries and check the filter used.
        list->AfterOpen = [this](TDDSet& ds) { opened << ds.commandText; };
        g_list = list.get();
        g_created = 0;
        ui.clear();
        status.clear();
        // "KAT" must match the KODU that grantRow inserts; it also appears in the refusal
        // messages.
        sdm->RightsCode = "KAT";
        sdm->UserLevel = 1;
    }
    // The main window and the pending deletions go first, so no form still points at list when it
    // is reset.
    void TearDown() override {
        delete main;
        flushDeletes();
        g_list = nullptr;
        list.reset();
        SessionFixture::TearDown();
    }
    // Adds one USERD row for KAT, keyed by the form's window title, with the LISTE, YENILE and SEC
    // values.
    void grantRow(const QString& form, int liste, int yenile, int sec) {
        exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,YENILE,SEC) VALUES ('KAT',") +
             QuoteSQL(form) + u',' + QString::number(liste) + u',' + QString::number(yenile) + u',' +
             QString::number(sec) + u')');
    }
    // setupFormsTabStrip prepares the tab widget so that non-modal openings under MDI are hosted
    // as tabs.
    QTabWidget* makeMainWindow() {
        main = new QMainWindow;
        main->setObjectName("FMain");
        auto* tabs = new QTabWidget;
        setupFormsTabStrip(tabs);
        main->setCentralWidget(tabs);
        main->show();
        return tabs;
    }

    std::unique_ptr<TDDSet> list;
    QStringList opened;
    QPointer<QMainWindow> main;
};

// Record mode joins the where text to the base filter with AND, puts the found record in Edit on
// page 1, and runs the form modally.
TEST_F(FormOpening, RecordModeJoinsTheFilterAndRestoresIt) {
    sdm->MdiActive = true;
    ui.answerDialog([this](QDialog& d) {
        EXPECT_EQ(&d, FDeneme.data());
        EXPECT_EQ(d.objectName(), "FDeneme");
        EXPECT_TRUE(FDeneme->RunsModal);
        EXPECT_EQ(FDeneme->activePage(), 1);
        EXPECT_EQ(list->eFilter, "DURUM=1 AND MID=5");
        EXPECT_EQ(list->state(), TDDSet::State::Edit);
        EXPECT_EQ(list->recordCount(), 1);
        EXPECT_EQ(list->fieldByName(u"ADI").asString(), QStringLiteral("Ayşe"));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(OpenForm(FDeneme, omRecord, true, "MID=5"), QDialog::Accepted);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].contains("DURUM=1 AND MID=5")) << opened[0].toStdString();
    EXPECT_EQ(list->eFilter, "DURUM=1");
    EXPECT_TRUE(FDeneme.isNull());
    EXPECT_TRUE(ui.unexpected().isEmpty());
    EXPECT_TRUE(ui.messages(MsgIcon::Warning).isEmpty());
}

// With no matching record, a warning is shown, the dataset goes to Insert, and the filter holds
// only the where text until the form closes.
TEST_F(FormOpening, RecordModeWithoutRecordOpensANewOne) {
    list->eFilter.clear();
    ui.answerDialog([this](QDialog&) {
        EXPECT_EQ(list->eFilter, "MID=99");
        EXPECT_EQ(list->state(), TDDSet::State::Insert);
        return int(QDialog::Rejected);
    });
    OpenForm(FDeneme, omRecord, true, "MID=99");
    EXPECT_EQ(ui.messages(MsgIcon::Warning),
              QStringList{QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!")});
    EXPECT_EQ(list->eFilter, "");
}

// NOTU is defined on the dataset but not in the table, so the opening adds the column to DENEME
// before inserting.
TEST_F(FormOpening, RecordModeAddsMissingColumns) {
    list->defineField("NOTU", FieldType::String, 20);
    ui.answerDialog([this](QDialog&) {
        EXPECT_EQ(list->state(), TDDSet::State::Insert);
        EXPECT_NE(list->findField(u"NOTU"), nullptr);
        return int(QDialog::Rejected);
    });
    OpenForm(FDeneme, omRecord, true, "NOTU='X'");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM pragma_table_info('DENEME') WHERE name='NOTU'").toInt(), 1);
    EXPECT_EQ(ui.messages(MsgIcon::Warning),
              QStringList{QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!")});
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty()) << ui.texts().join(" | ").toStdString();
}

TEST_F(FormOpening, NewRecordAndListModes) {
    ui.answerDialog([this](QDialog&) {
        // New-record mode filters with "1=0" so no rows load before the dataset goes to Insert.
        EXPECT_EQ(list->eFilter, "1=0");
        EXPECT_EQ(list->state(), TDDSet::State::Insert);
        EXPECT_EQ(FDeneme->activePage(), 1);
        return int(QDialog::Accepted);
    });
    OpenForm(FDeneme, omNewRecord, true);
    EXPECT_EQ(list->eFilter, "DURUM=1");

    // Any other mode: the where text joins the filter, the form opens the list on page |mode|.
    list->open();
    // The list was open before the call and is inactive inside the dialog, so the opening closes
    // it to apply the joined filter.
    ui.answerDialog([this](QDialog&) {
        EXPECT_FALSE(list->active());
        EXPECT_EQ(list->eFilter, "DURUM=1 AND SOYADI LIKE 'K%'");
        EXPECT_EQ(FDeneme->activePage(), 2);
        return int(QDialog::Accepted);
    });
    OpenForm(FDeneme, -2, true, "SOYADI LIKE 'K%'");
    EXPECT_EQ(list->eFilter, "DURUM=1");
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

// An empty side gives the other side unchanged, and a side containing OR, in any case, is put in
// parentheses.
TEST(AndFilter, JoinsAndKeepsOrTogether) {
    EXPECT_EQ(AndFilter("DURUM=1", "MID=5"), "DURUM=1 AND MID=5");
    EXPECT_EQ(AndFilter("", "MID=5"), "MID=5");
    EXPECT_EQ(AndFilter("DURUM=1", ""), "DURUM=1");
    EXPECT_EQ(AndFilter("DURUM=1 OR DURUM=2", "MID=5"), "(DURUM=1 OR DURUM=2) AND MID=5");
    EXPECT_EQ(AndFilter("ADI='ORHAN'", "MID=5 or MID=6"), "ADI='ORHAN' AND (MID=5 or MID=6)");
}

TEST_F(FormOpening, TabbedReopeningBringsTheFirstInstanceForward) {
    sdm->MdiActive = true;
    QTabWidget* tabs = makeMainWindow();
    // Under MDI a non-modal opening returns Rejected at once and leaves the form alive in a tab,
    // with its filter still joined.
    EXPECT_EQ(OpenForm(FDeneme, omRecord, false, "MID=6"), QDialog::Rejected);
    ASSERT_FALSE(FDeneme.isNull());
    TFDeneme* first = FDeneme;
    EXPECT_FALSE(first->RunsModal);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "Deneme Listesi");
    EXPECT_EQ(first->hostTabs(), tabs);
    EXPECT_EQ(tabs->widget(0), first->tabPage());
    // The filter stays while the form is open.
    EXPECT_EQ(list->eFilter, "DURUM=1 AND MID=6");

    OpenForm(FArac, 0);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentWidget(), FArac->tabPage());

    // Again: same instance, its tab in front, nothing queried, no new form made.
    FDeneme.clear();
    EXPECT_EQ(OpenForm(FDeneme, omRecord, false, "MID=7"), QDialog::Rejected);
    EXPECT_EQ(FDeneme.data(), first);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentWidget(), first->tabPage());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(list->eFilter, "DURUM=1 AND MID=6");
    // No dialog was recorded, because every opening in this test was tabbed.
    EXPECT_TRUE(ui.records().empty());

    // Closing a tabbed form removes its tab and frees it.
    first->close();
    flushDeletes();
    EXPECT_TRUE(FDeneme.isNull());
    EXPECT_EQ(tabs->count(), 1);
    FArac->reject();
    flushDeletes();
    EXPECT_TRUE(FArac.isNull());
    EXPECT_EQ(tabs->count(), 0);

    // A modal opening frees a tabbed instance of the same form first.
    OpenForm(FArac, 0);
    QPointer<TFArac> tabbed = FArac;
    ui.answerDialog([&](QDialog& d) {
        EXPECT_NE(&d, tabbed.data());
        return int(QDialog::Accepted);
    });
    // The dialog is a new instance, and the tabbed one is freed after the deferred deletions run.
    EXPECT_EQ(OpenForm(FArac, 0, true), QDialog::Accepted);
    flushDeletes();
    EXPECT_TRUE(tabbed.isNull());
    EXPECT_EQ(tabs->count(), 0);
}

TEST_F(FormOpening, NoTabsWithoutMdi) {
    sdm->MdiActive = false;
    makeMainWindow();
    ui.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
    // Without MDI the default opening still runs as a dialog, recorded once, and the form is freed
    // afterwards.
    EXPECT_EQ(OpenForm(FArac, 0), QDialog::Accepted);
    EXPECT_TRUE(FArac.isNull());
    EXPECT_EQ(ui.records().size(), 1u);
}

TEST_F(FormOpening, RightsOfOpenForm) {
    sdm->SecurityOn = true;
    sdm->MdiActive = false;
    const QString refused =
        QStringLiteral("KAT Kodlu Grup veya Kullanıcının Deneme Listesi Formunu Açma Yetkisi Yok");
    // omList opens with LISTE alone and is refused without it even when YENILE and SEC are set;
    // omRecord also needs YENILE or SEC; omNewRecord is refused with LISTE alone.
    struct Case {
        int liste, yenile, sec;
        int mode;
        bool opens;
    } cases[] = {
        {1, 0, 0, omList, true},       {0, 1, 1, omList, false},   {1, 1, 0, omRecord, true},
        {1, 0, 1, omRecord, true},     {1, 0, 0, omRecord, false}, {-1, 0, -1, 3, true},
        {1, 0, 0, omNewRecord, false},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM USERD");
        grantRow("Deneme Listesi", c.liste, c.yenile, c.sec);
        ui.clear();
        // A dialog is answered only for cases expected to open, so a refused case that still shows
        // a dialog is caught.
        if (c.opens) ui.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        const int result = OpenForm(FDeneme, c.mode, true, "MID=5");
        EXPECT_EQ(result, c.opens ? QDialog::Accepted : QDialog::Rejected)
            << c.liste << c.yenile << c.sec << " " << c.mode;
        EXPECT_EQ(ui.messages(MsgIcon::Information), c.opens ? QStringList() : QStringList{refused});
        // Whether refused or accepted, the form is freed and the base filter is restored.
        EXPECT_TRUE(FDeneme.isNull());
        EXPECT_EQ(list->eFilter, "DURUM=1");
    }
    // A form that is not a standard form needs the change right; level 2 has none.
    ui.clear();
    sdm->UserLevel = 2;
    OpenForm(FArac, 0, true);
    EXPECT_EQ(
        ui.messages(MsgIcon::Information),
        QStringList{QStringLiteral("KAT Kodlu Grup veya Kullanıcının Araç Formu Formunu Açma Yetkisi Yok")});
    // The special text replaces the standard one.
    ui.clear();
    sdm->NoRightMessage = "Yetkiniz yok, yöneticinize başvurun.";
    OpenForm(FArac, 0, true);
    EXPECT_EQ(ui.messages(MsgIcon::Information), QStringList{"Yetkiniz yok, yöneticinize başvurun."});
    // Rights system off: a level-0 user opens everything.
    ui.clear();
    sdm->SecurityOn = false;
    sdm->UserLevel = 0;
    ui.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(OpenForm(FArac, 0, true), QDialog::Accepted);
}

TEST_F(FormOpening, OpenModalRightsAndPages) {
    sdm->SecurityOn = true;
    sdm->UserLevel = 7;
    // Only YENILE is granted, so page 0 is refused and page 1 opens.
    grantRow("Basit Pencere", 0, 1, 0);
    // Page 0 needs the list right, any other page the change right.
    EXPECT_EQ(OpenModal(FBasit, 0), QDialog::Rejected);
    // OpenModal's refusal text is spelled without Turkish letters, unlike OpenForm's.
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList{
                  QStringLiteral("KAT Kodlu Grup veya Kullanicinin Basit Pencere Formunu Acma Yetkisi Yok")});
    ui.clear();
    ui.answerDialog([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "FBasit");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(OpenModal(FBasit, 1), QDialog::Accepted);
    EXPECT_TRUE(FBasit.isNull());
    // Plain forms are not checked.
    sdm->UserLevel = 0;
    ui.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(OpenModal(FArac), QDialog::Accepted);
    // A standard form starts on the page asked for.
    ui.answerDialog([](QDialog&) {
        EXPECT_EQ(FDeneme->activePage(), 2);
        return int(QDialog::Accepted);
    });
    sdm->SecurityOn = false;
    OpenModal(FDeneme, 2);
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST_F(FormOpening, UserDefinitionsNeedLevelFive) {
    // The level check applies whether or not SecurityOn is set. Both OpenModal and OpenForm throw
    // Error below level 5 and leave no instance behind.
    for (bool security : {false, true}) {
        sdm->SecurityOn = security;
        sdm->UserLevel = 4;
        try {
            OpenModal(FUser);
            ADD_FAILURE() << "opened at level 4";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır"));
        }
        EXPECT_TRUE(FUser.isNull());
        EXPECT_THROW(OpenForm(FUser, 0, true), Error);
        EXPECT_TRUE(FUser.isNull());
        sdm->UserLevel = 5;
        ui.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        EXPECT_EQ(OpenModal(FUser), QDialog::Accepted);
    }
}

TEST_F(FormOpening, ComponentNames) {
    // The namespace and the leading T are stripped.
    EXPECT_EQ(TForm::componentName("tavio::TFMisafir"), "FMisafir");
    EXPECT_EQ(TForm::componentName("TFPolis"), "FPolis");
}

} // namespace

#include "FormOpeningTest.moc"
