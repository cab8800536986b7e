/*
 * Tests the rights checks on USERD rows and user levels, run once per server by
 * INSTANTIATE_SERVER_TESTS. The RightsDesk fixture starts a session with rights on, subject KAT
 * and user ALI. A row decides with 1 or -1, a form without a row falls back to a level table,
 * codes are quoted, and StandardFormRights turns a form's row and its MENU row into button and
 * menu rights. It also covers system and master password dialogs answered by callbacks queued on
 * ui, clear-text passwords turning into hashes on their first match, branch and LIKE-list filter
 * texts, and the TFLCSecim check list.
 */
#include "framework/rights/Rights.h"
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "framework/forms/RightsDialogs.h"
#include "framework/forms/TFLCSecim.h"
#include "framework/forms/TFSifreGir.h"
#include "framework/rights/PasswordHash.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class RightsDesk : public SessionFixture {
protected:
    // The ui and status lists are cleared after the session starts, so only what a test causes is
    // counted.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ui.clear();
        status.clear();
        sdm->SecurityOn = true;
        sdm->RightsCode = "KAT";
        sdm->UserCode = "ALI";
    }
    // A USERD row of the subject for a form; every right given the same value unless listed.
    void grant(const QString& code, const QString& form, int liste, int yenile, int sec, int sil,
               int others = 1) {
        exec(QStringLiteral("INSERT INTO USERD "
                            "(KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) VALUES (") +
             QuoteSQL(code) + u',' + QuoteSQL(form) + u',' + QString::number(liste) + u',' +
             QString::number(others) + u',' + QString::number(yenile) + u',' + QString::number(sil) + u',' +
             QString::number(sec) + u',' + QString::number(others) + u',' + QString::number(others) + u',' +
             QString::number(others) + u',' + QString::number(others) + u')');
    }
};

// The rights are read and written the same way on the embedded database and on the server.
class Rights : public tavio::test::OnServers<RightsDesk> {};
INSTANTIATE_SERVER_TESTS(Rights);

// On the Misafir row, LISTE 1 and YENILE -1 grant while SEC 0 refuses. Looping over levels 0 and 7
// shows a row wins over the level either way. CanDelete reads the RightsCode KAT row, so SIL -1
// grants and SIL 0 on the Polis row refuses.
TEST_P(Rights, UserdRowsDecideWithOneOrMinusOne) {
    grant("KAT", "Misafir Listesi", 1, -1, 0, -1);
    grant("KAT", "Polis Listesi", -1, 0, 1, 0);
    grant("KAT", QStringLiteral("O'Neil Formu"), 0, 0, 0, 0);
    for (int level : {0, 7}) {
        sdm->UserLevel = level;
        EXPECT_TRUE(CanList("KAT", "Misafir Listesi"));
        EXPECT_TRUE(CanEdit("KAT", "Misafir Listesi"));
        EXPECT_FALSE(CanSelect("KAT", "Misafir Listesi"));
        EXPECT_TRUE(CanDelete("Misafir Listesi"));
        EXPECT_TRUE(CanList("KAT", "Polis Listesi"));
        EXPECT_FALSE(CanEdit("KAT", "Polis Listesi"));
        EXPECT_TRUE(CanSelect("KAT", "Polis Listesi"));
        EXPECT_FALSE(CanDelete("Polis Listesi"));
        // A row with the right off refuses even at level 7; the caption is quoted.
        EXPECT_FALSE(CanList("KAT", QStringLiteral("O'Neil Formu")));
        EXPECT_FALSE(CanEdit("KAT", QStringLiteral("O'Neil Formu")));
    }
    // Captions compare without regard to case.
    EXPECT_TRUE(CanList("KAT", "MISAFIR LISTESI"));
    // Another subject has no row: its level decides.
    sdm->UserLevel = 1;
    // BASKA has no row, so level 1 gives listing but not editing, as in the level table below.
    EXPECT_TRUE(CanList("BASKA", "Polis Listesi"));
    EXPECT_FALSE(CanEdit("BASKA", "Polis Listesi"));
}

// The statement right allows S whether rights are on or off. It refuses AYSE at levels 6 and 2,
// and refuses anyone logged out. The RESEPSIYON row, with LISTE 1 on 'Rapor Tasarımı', allows at
// level 2, and the MUHASEBE row with LISTE 0 refuses even at level 7 with rights off.
TEST_P(Rights, OwnStatementsAreASupervisorsUnlessARowGivesThem) {
    exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('RESEPSIYON','Rapor Tasarımı',1),('MUHASEBE','Rapor "
         "Tasarımı',0)");
    struct Case {
        bool loggedIn;
        const char* subject;
        int level;
        bool security;
        bool allowed;
    } cases[] = {
        {true, "S", 7, false, true},         {true, "S", 7, true, true},
        {true, "AYSE", 6, false, false},     {true, "AYSE", 2, true, false},
        {true, "RESEPSIYON", 2, true, true}, {true, "MUHASEBE", 7, false, false},
        {false, "S", 7, false, false},
    };
    for (const Case& c : cases) {
        sdm->LoggedIn = c.loggedIn;
        sdm->RightsCode = QString::fromLatin1(c.subject);
        sdm->UserLevel = c.level;
        sdm->SecurityOn = c.security;
        EXPECT_EQ(CanRunStatements(), c.allowed) << c.subject << " " << c.level << " " << c.security;
    }
}

// Without a row: level 0 gets nothing, levels 1 and 2 may only list, level 3 adds edit and select,
// and level 4 and above add delete.
TEST_P(Rights, LevelDefaultsWithoutRow) {
    struct Case {
        int level;
        bool list, edit, select, del;
    } cases[] = {{0, false, false, false, false}, {1, true, false, false, false},
                 {2, true, false, false, false},  {3, true, true, true, false},
                 {4, true, true, true, true},     {7, true, true, true, true}};
    for (const Case& c : cases) {
        sdm->UserLevel = c.level;
        EXPECT_EQ(CanList("KAT", "Bir Form"), c.list) << c.level;
        EXPECT_EQ(CanEdit("KAT", "Bir Form"), c.edit) << c.level;
        EXPECT_EQ(CanSelect("KAT", "Bir Form"), c.select) << c.level;
        EXPECT_EQ(CanDelete("Bir Form"), c.del) << c.level;
    }
    // Without the rights system nothing is refused for deletion.
    sdm->SecurityOn = false;
    sdm->UserLevel = 0;
    EXPECT_TRUE(CanDelete("Bir Form"));
}

// Even at level 7 and with LISTE 1 in its row, an empty subject is refused listing; editing is
// still expected to pass. Each check run here writes one report line with "0:" and the form name.
TEST_P(Rights, EmptySubjectWithRowIsRefusedAndChecksAreReported) {
    grant("", "Bir Form", 1, 1, 1, 1);
    sdm->UserLevel = 7;
    EXPECT_FALSE(CanList("", "Bir Form"));
    EXPECT_TRUE(CanEdit("", "Bir Form"));
    // At level 7 the statement monitor writes to the same panel; only the check texts count here.
    status = status.filter(QStringLiteral("Kontrol Edildi"));
    EXPECT_EQ(status,
              (QStringList{QStringLiteral("0: İçin Bir Form Formunda Listeleme Yetkisi Kontrol Edildi"),
                           QStringLiteral("0: İçin Bir Form Formunda Yenileme Yetkisi Kontrol Edildi")}));
    status.clear();
    // A check for a non-empty subject with no row writes no report line.
    CanSelect("KAT", "Bir Form");
    EXPECT_TRUE(status.filter(QStringLiteral("Kontrol Edildi")).isEmpty());
}

// The quote inside the code is doubled, so the text matches no KODU and level 0 refuses. With
// RightsCode set the same way, level 4 alone grants delete. No error message means the quoted text
// never broke a statement.
TEST_P(Rights, CodesAreQuotedNotPasted) {
    sdm->UserLevel = 0;
    grant("KAT", "Bir Form", 0, 0, 0, 0);
    // A subject code trying to widen the condition finds no row and falls back to the level.
    EXPECT_FALSE(CanList("X' OR '1'='1", "Bir Form"));
    sdm->RightsCode = "X' OR KODU='KAT";
    sdm->UserLevel = 4;
    EXPECT_TRUE(CanDelete("Bir Form"));
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty());
}

// With no rows, level 1 enables nothing, level 2 enables every button but edit and delete plus all
// twelve menu items, level 3 adds edit, and level 4 adds delete. listReadOnly is always the
// opposite of edit.
TEST_P(Rights, StandardFormButtonsAndMenu) {
    // No rows: the level table.
    struct Case {
        int level;
        bool others, edit, del;
    } cases[] = {
        {1, false, false, false}, {2, true, false, false}, {3, true, true, false}, {4, true, true, true}};
    for (const Case& c : cases) {
        sdm->UserLevel = c.level;
        const FormRights r = StandardFormRights("KAT", "Misafir Listesi");
        EXPECT_EQ(r.add, c.others) << c.level;
        EXPECT_EQ(r.select, c.others);
        EXPECT_EQ(r.copy, c.others);
        EXPECT_EQ(r.print, c.others);
        EXPECT_EQ(r.report, c.others);
        EXPECT_EQ(r.detail, c.others);
        EXPECT_EQ(r.edit, c.edit);
        EXPECT_EQ(r.listReadOnly(), !c.edit);
        EXPECT_EQ(r.remove, c.del);
        for (int item = 1; item <= 12; ++item)
            EXPECT_EQ(r.menuItem(item), c.others) << item;
    }
    // With rows: the form's row for the buttons, the " MENU" row (any case) for the menu.
    exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
         "VALUES ('KAT','Misafir Listesi',1,-1,0,1,0,-1,0,1,-1)");
    // The menu row is stored as "Menu" in mixed case; it is still found, which shows the " MENU"
    // row is matched without regard to case.
    exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
         "VALUES ('KAT','Misafir Listesi Menu',0,1,1,0,0,1,1,-1,0)");
    // Level 0 means any enabled button below can only come from the rows. The buttons follow the
    // form's row: EKLE -1 adds, YENILE 0 blocks editing, and YAZDIR 0 blocks printing.
    sdm->UserLevel = 0;
    const FormRights r = StandardFormRights("KAT", "Misafir Listesi");
    EXPECT_TRUE(r.add);
    EXPECT_FALSE(r.edit);
    EXPECT_TRUE(r.listReadOnly());
    EXPECT_TRUE(r.remove);
    EXPECT_FALSE(r.select);
    EXPECT_TRUE(r.copy);
    EXPECT_FALSE(r.print);
    EXPECT_TRUE(r.report);
    EXPECT_TRUE(r.detail);
    const bool menu[] = {false, true, true, false, false, true, true, true, true, true};
    for (int item = 1; item <= 10; ++item)
        EXPECT_EQ(r.menuItem(item), menu[item - 1]) << item;
    // Rights system off: everything enabled.
    sdm->SecurityOn = false;
    const FormRights all = StandardFormRights("KAT", "Misafir Listesi");
    EXPECT_TRUE(all.edit && all.select && all.print && all.menuItem(1) && all.menuItem(9));
}

// Purpose passwords: with no stored value the check passes without any dialog and leaves an empty
// CONFIG value under that key.
TEST_P(Rights, SystemPasswordOfAPurpose) {
    // No stored password: true without a dialog, and the empty setting is created.
    EXPECT_TRUE(AskSystemPassword(QStringLiteral("Ek Filitre Şifresi")));
    EXPECT_TRUE(ui.records().empty());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Sistem' AND KEYNAME='Ek Filitre Şifresi' AND "
               "VALUESTR=''")
            .toInt(),
        1);

    // Builds a dialog answer that checks the title, the purpose name followed by " Giriniz", and
    // the button text, then types the given text and returns the given result.
    const auto typing = [](const QString& text, int result) {
        return [text, result](QDialog& d) {
            auto& dialog = dynamic_cast<TFSifreGir&>(d);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rapor Tasarıma Giriş Şifresi Giriniz"));
            EXPECT_EQ(dialog.BtnPost->text(), QStringLiteral("&Tamam"));
            dialog.ESifre->setText(text);
            return result;
        };
    };
    sdm->WriteConfig("Sistem", QStringLiteral("Rapor Tasarıma Giriş Şifresi"), "1234");
    struct Case {
        const char* typed;
        int result;
        // The right password closed with Rejected also fails, with the same information message as
        // a wrong password.
        bool ok;
    } cases[] = {{"1234", QDialog::Accepted, true},
                 {"12345", QDialog::Accepted, false},
                 {"1234", QDialog::Rejected, false}};
    for (const Case& c : cases) {
        ui.clear();
        ui.answerDialog(typing(QString::fromUtf8(c.typed), c.result));
        EXPECT_EQ(AskSystemPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")), c.ok) << c.typed;
        EXPECT_EQ(ui.messages(MsgIcon::Information),
                  c.ok ? QStringList() : QStringList{QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
        EXPECT_TRUE(ui.unexpected().isEmpty());
    }
    // A hashed stored password is verified as a hash.
    sdm->WriteConfig("Sistem", QStringLiteral("Rapor Tasarıma Giriş Şifresi"),
                     hashPassword(QStringLiteral("GİZLİ"), 1000));
    ui.clear();
    ui.answerDialog(typing(QStringLiteral("GİZLİ"), QDialog::Accepted));
    EXPECT_TRUE(AskSystemPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")));
}

// The master password dialog appears even when no password is stored, and then only an empty entry
// matches. Each of the two refusals shows one information message.
TEST_P(Rights, MasterPasswordAlwaysAsks) {
    const auto typing = [](const QString& text) {
        return [text](QDialog& d) {
            auto& dialog = dynamic_cast<TFSifreGir&>(d);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lütfen Sistem Şifresini Giriniz"));
            dialog.ESifre->setText(text);
            return int(QDialog::Accepted);
        };
    };
    // An empty system password is matched by an empty entry only.
    ui.answerDialog(typing(QString()));
    EXPECT_TRUE(AskMasterPassword());
    ui.answerDialog(typing("X"));
    EXPECT_FALSE(AskMasterPassword());
    sdm->WriteConfig("Sistem", QStringLiteral("Sistem Şifresi"), "USTA");
    ui.answerDialog(typing("USTA"));
    EXPECT_TRUE(AskMasterPassword());
    ui.answerDialog(typing(QString()));
    EXPECT_FALSE(AskMasterPassword());
    EXPECT_EQ(ui.messages(MsgIcon::Information).size(), 2);
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

// System passwords the suite stored in clear are kept as hashes from their first match on; a
// wrong entry changes nothing.
TEST_P(Rights, SystemPasswordsInClearBecomeHashesOnTheirFirstMatch) {
    const auto typing = [](const QString& text) {
        return [text](QDialog& d) {
            dynamic_cast<TFSifreGir&>(d).ESifre->setText(text);
            return int(QDialog::Accepted);
        };
    };
    // The key is pasted into the statement, which works only because neither key holds a quote.
    const auto stored = [&](const char* key) {
        return scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Sistem' AND KEYNAME='%1'")
                          .arg(QString::fromUtf8(key)))
            .toString();
    };
    for (const char* key : {"Sistem Şifresi", "Ek Filitre Şifresi"}) {
        SCOPED_TRACE(key);
        const QString name = QString::fromUtf8(key);
        const auto ask = [&] {
            return name == QLatin1String("Sistem Şifresi") ? AskMasterPassword() : AskSystemPassword(name);
        };
        sdm->WriteConfig("Sistem", name, QStringLiteral("Usta'1"));
        ui.answerDialog(typing(QStringLiteral("yanlış")));
        EXPECT_FALSE(ask());
        EXPECT_EQ(stored(key), QStringLiteral("Usta'1"));
        ui.answerDialog(typing(QStringLiteral("Usta'1")));
        EXPECT_TRUE(ask());
        const QString hash = stored(key);
        EXPECT_TRUE(isPasswordHash(hash)) << hash.toStdString();
        EXPECT_TRUE(verifyPassword(hash, QStringLiteral("Usta'1")));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE VALUESTR = 'Usta''1'")).toInt(),
                  0);
        // The hash asks as the plain text did, and stays as it is.
        ui.answerDialog(typing(QStringLiteral("Usta'1")));
        EXPECT_TRUE(ask());
        // A later match against the hash leaves the stored value unchanged.
        EXPECT_EQ(stored(key), hash);
    }
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

// Empty parts between commas are dropped. With no codes left the filter is " 1=1 ", and quotes in
// codes are doubled. The leading and trailing blanks are part of the expected text.
TEST(BranchFilters, ExactTexts) {
    struct Case {
        const char* codes;
        const char* filter;
    } cases[] = {
        {",A,B,", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A','B') )) "},
        {"A", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A') )) "},
        {",01,", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01') )) "},
        {"", " 1=1 "},
        {",", " 1=1 "},
        {",,", " 1=1 "},
        {"O'N", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('O''N') )) "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BranchFilterByCodes(QString::fromUtf8(c.codes)), QString::fromUtf8(c.filter)) << c.codes;

    // The dialect is global state, so it is saved and restored for the tests that follow.
    const SqlDialect& saved = currentDialect();
    setCurrentDialect(SqlDialect::sqlServer());
    // Each code becomes a LIKE on ",code,", and the conditions are joined by OR. The dialect adds
    // ISNULL or IFNULL to also match rows with no codes. A lone comma leaves only that null test,
    // and an empty string gives no filter at all.
    EXPECT_EQ(LikeListFilter(",A,B,", "SKODU"),
              "(SKODU LIKE '%,A,%') OR (SKODU LIKE '%,B,%') OR  ISNULL(SKODU,'')=''");
    EXPECT_EQ(LikeListFilter("A", "SKODU"), "(SKODU LIKE '%,A,%') OR  ISNULL(SKODU,'')=''");
    EXPECT_EQ(LikeListFilter(",", "SKODU"), " ISNULL(SKODU,'')=''");
    EXPECT_EQ(LikeListFilter("", "SKODU"), "");
    EXPECT_EQ(LikeListFilter("X'Y", "SKODU"), "(SKODU LIKE '%,X''Y,%') OR  ISNULL(SKODU,'')=''");
    setCurrentDialect(SqlDialect::sqlite());
    EXPECT_EQ(LikeListFilter(",A,B,", "SKODU"),
              "(SKODU LIKE '%,A,%') OR (SKODU LIKE '%,B,%') OR  IFNULL(SKODU,'')=''");
    setCurrentDialect(saved);
}

// With ",A,C,", U1 matches A, U2 matches C, U3 (NULL) and U4 (empty) match the null test, and U5
// (",D,") is left out.
TEST_P(Rights, LikeListFilterRunsOnTheEmbeddedDatabase) {
    exec("INSERT INTO [USER] (KODU,SKODU) VALUES "
         "('U1',',A,'),('U2',',B,C,'),('U3',NULL),('U4',''),('U5',',D,')");
    std::unique_ptr<TDDSet> rows;
    ASSERT_TRUE(sdm->OpenNewQuery(rows, "SELECT KODU FROM [USER] WHERE " + LikeListFilter(",A,C,", "SKODU") +
                                            " ORDER BY KODU"));
    QStringList codes;
    for (int r = 0; r < rows->recordCount(); ++r)
        codes << rows->valueAt(r, 0).toString();
    EXPECT_EQ(codes, (QStringList{"U1", "U2", "U3", "U4"}));
}

TEST_P(Rights, PickBranchesThroughTheCheckList) {
    exec("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES "
         "(1,'01','Merkez'),(2,'02','Sahil'),(3,'03','Dağ')");
    // Statement texts.
    const SqlDialect& saved = currentDialect();
    setCurrentDialect(SqlDialect::sqlServer());
    // Without the user's own branches every branch is listed; with them, CHARINDEX keeps only
    // codes inside the comma list.
    EXPECT_EQ(BranchListSql(), "SELECT SUBEKODU+' '+SUBEADI FROM SUBELER ");
    sdm->UserBranchCodes = ",01,03,";
    EXPECT_EQ(BranchListSql(),
              "SELECT SUBEKODU+' '+SUBEADI FROM SUBELER WHERE CHARINDEX(','+SUBEKODU+',',',01,03,')>0");
    setCurrentDialect(saved);

    // The user sees only his branches; the current list ticks lines; OK gives the ticked codes.
    ui.answerDialog([](QDialog& d) {
        auto& list = dynamic_cast<TFLCSecim&>(d);
        EXPECT_EQ(list.windowTitle(), "Liste");
        EXPECT_EQ(list.lines(), (QStringList{"01 Merkez", QStringLiteral("03 Dağ")}));
        EXPECT_EQ(list.checkedLines(), QStringList{QStringLiteral("03 Dağ")});
        list.setChecked(0, true);
        return int(QDialog::Accepted);
    });
    // Only the user's branches 01 and 03 are shown. The current ",03," ticks the 03 line, and
    // ticking 01 as well gives ",01,03,".
    EXPECT_EQ(PickBranches(",03,"), ",01,03,");
    // Nothing ticked: empty text.
    ui.answerDialog([](QDialog& d) {
        dynamic_cast<TFLCSecim&>(d).checkAll(false);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(PickBranches(",03,"), "");
    // Closed: the list stays.
    ui.answerDialog([](QDialog& d) {
        dynamic_cast<TFLCSecim&>(d).checkAll(true);
        return int(QDialog::Rejected);
    });
    // Rejecting returns the argument unchanged, even though every line was ticked.
    EXPECT_EQ(PickBranches(",03,"), ",03,");
    // Without own branches every branch is listed.
    sdm->UserBranchCodes.clear();
    ui.answerDialog([](QDialog& d) {
        auto& list = dynamic_cast<TFLCSecim&>(d);
        EXPECT_EQ(list.lines().size(), 3);
        list.CBTumu->setChecked(true);
        return int(QDialog::Accepted);
    });
    // With no own branches all three are listed, and the tick-all box selects them all.
    EXPECT_EQ(PickBranches(""), ",01,02,03,");
    EXPECT_TRUE(ui.unexpected().isEmpty());
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty());
}

// A key is the text before the first blank, or the whole line when there is none. inSelection
// matches whole comma-delimited keys, so "1" is not in ",01,". Keys are joined inside commas, and
// an empty list gives "".
TEST(CheckList, KeysAndSelectionText) {
    EXPECT_EQ(selectionKey("01 Merkez Şube"), "01");
    EXPECT_EQ(selectionKey("TEK"), "TEK");
    EXPECT_TRUE(inSelection("01", ",02,01,"));
    EXPECT_FALSE(inSelection("1", ",01,"));
    EXPECT_EQ(selectionTextOf({"01", "02"}), ",01,02,");
    EXPECT_EQ(selectionTextOf({}), "");

    TFLCSecim list;
    list.setLines({"01 Bir", "02 İki", "ALAN"}, ",ALAN,02,");
    EXPECT_EQ(list.checkedLines(), (QStringList{QStringLiteral("02 İki"), "ALAN"}));
    // The selection text follows line order, not the order of the given text: ",ALAN,02," comes
    // back as ",02,ALAN,".
    EXPECT_EQ(list.selectionText(), ",02,ALAN,");
    list.CBTumu->setChecked(true);
    EXPECT_EQ(list.selectionText(), ",01,02,ALAN,");
    list.CBTumu->setChecked(false);
    EXPECT_EQ(list.selectionText(), "");
}

} // namespace
