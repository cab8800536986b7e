/*
 * Drives the field chooser TFAlanSec, the column chooser TFKolonD and the help window TFHelp
 * through their buttons and checks their lists, the generated statement, the written definition
 * columns and the saved files. The Pickers fixture adds helpers that set and read list selections
 * and that read or write files under the session folder through path(). Answers to dialogs and
 * questions are arranged before the click that raises them. The help window outlives each ShowHelp
 * call and is reused by the next one, so the fixture deletes it before the session is torn down.
 */
#include "common/SessionFixture.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/TFAlanSec.h"
#include "framework/forms/TFHelp.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class Pickers : public SessionFixture {
protected:
    // Deleted before the base TearDown because the help window stays alive between ShowHelp calls.
    void TearDown() override {
        delete helpWindow();
        SessionFixture::TearDown();
    }
    // Selects every row whose text is in names; names not present in the list are ignored.
    static void select(QListWidget* list, const QStringList& names) {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (names.contains(list->item(i)->text())) list->item(i)->setSelected(true);
    }
    static QStringList selected(QListWidget* list) {
        QStringList r;
        for (QListWidgetItem* item : list->selectedItems())
            r << item->text();
        return r;
    }
    // Gives the text <missing> when the file cannot be opened, so a missing file and an existing
    // empty file compare differently.
    QByteArray fileBytes(const QString& relative) const {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Parent folders are created first. ASSERT_TRUE in a void helper returns only from this
    // helper, not from the calling test.
    void writeFile(const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

} // namespace

TEST_F(Pickers, FieldChooserMovesItemsAndKeepsButtonsInStep) {
    TFAlanSec f;
    EXPECT_EQ(f.windowTitle(), "Alan Seçimi");
    f.setLists({"MID", "ADI", "SOYADI", "UYRUK"}, {});
    // With an empty right list, only the buttons that move items to the right side are enabled.
    EXPECT_TRUE(f.IncludeBtn->isEnabled());
    EXPECT_FALSE(f.ExcludeBtn->isEnabled());
    EXPECT_FALSE(f.ExAllBtn->isEnabled());

    // ">" moves the selection to the end of the right list; the left list selects what now
    // stands where the first moved item was.
    select(f.SrcList, {"ADI", "UYRUK"});
    f.IncludeBtn->click();
    EXPECT_EQ(f.sourceItems(), QStringList({"MID", "SOYADI"}));
    EXPECT_EQ(f.chosenItems(), QStringList({"ADI", "UYRUK"}));
    // Worked case: MID, ADI, SOYADI, UYRUK minus ADI and UYRUK leaves MID, SOYADI; index 1 held
    // ADI and now holds SOYADI, so SOYADI is selected.
    EXPECT_EQ(selected(f.SrcList), QStringList({"SOYADI"}));
    EXPECT_TRUE(f.ExcludeBtn->isEnabled());

    // Moving the last item selects the new last one; a double click moves like its button.
    select(f.SrcList, {"SOYADI"});
    f.SrcListDblClick();
    EXPECT_EQ(f.chosenItems(), QStringList({"ADI", "UYRUK", "SOYADI"}));
    // SOYADI stood at index 1, the last row; with only MID left, the new last row is MID.
    EXPECT_EQ(selected(f.SrcList), QStringList({"MID"}));

    // ">>" empties the left list and disables its buttons.
    f.IncAllBtn->click();
    EXPECT_TRUE(f.sourceItems().isEmpty());
    EXPECT_FALSE(f.IncludeBtn->isEnabled());
    EXPECT_FALSE(f.IncAllBtn->isEnabled());
    EXPECT_EQ(f.chosenItems(), QStringList({"ADI", "UYRUK", "SOYADI", "MID"}));

    // "<" without a selection moves nothing.
    f.DstList->clearSelection();
    f.ExcludeBtn->click();
    EXPECT_EQ(f.chosenItems().size(), 4);
    // ">>" in the other direction appends the right list in its own order, so the left list ends
    // in the order the items were chosen, not the original one.
    f.ExAllBtn->click();
    EXPECT_EQ(f.sourceItems(), QStringList({"ADI", "UYRUK", "SOYADI", "MID"}));
    EXPECT_FALSE(f.ExcludeBtn->isEnabled());
}

TEST_F(Pickers, FieldChooserOrderButtons) {
    struct Case {
        const char* name;
        const char* selected; // nullptr: nothing selected
        bool up;
        QStringList expected;
    } cases[] = {
        {"up on the first changes nothing", "A", true, {"A", "B", "C"}},
        {"down on the last changes nothing", "C", false, {"A", "B", "C"}},
        {"down without a selection", nullptr, false, {"A", "B", "C"}},
        {"up", "B", true, {"B", "A", "C"}},
        {"down", "A", false, {"B", "A", "C"}},
    };
    TFAlanSec f;
    // The same form is reused across cases; setLists resets both lists each round, so no case sees
    // the previous move.
    for (const Case& c : cases) {
        f.setLists({}, {"A", "B", "C"});
        select(f.DstList, c.selected ? QStringList{c.selected} : QStringList{});
        (c.up ? f.UpBtn : f.DownBtn)->click();
        EXPECT_EQ(f.chosenItems(), c.expected) << c.name;
        // The selected text stays selected whether or not it moved.
        if (c.selected) {
            EXPECT_EQ(selected(f.DstList), QStringList{c.selected}) << c.name;
        }
    }
}

TEST_F(Pickers, FieldChooserBuildsTheReportStatement) {
    startSession();
    TFAlanSec f;
    f.TableName = "UYRUK";
    f.FormShow();
    const QStringList fields = f.sourceItems();
    // FormShow fills the left list from the table named in TableName. The sort combo holds one
    // extra entry besides the fields, and index 0 is the entry that gives no ORDER BY.
    EXPECT_EQ(fields, QStringList({"KODU", "ADI"}));
    EXPECT_EQ(f.cbSiralama->count(), fields.size() + 1);
    select(f.SrcList, {"ADI", "KODU"});
    f.IncludeBtn->click();
    f.cbSiralama->setCurrentText("ADI");
    f.OKBtnClick();
    // The chosen fields are joined by commas in chosen order. The expected text must match the
    // builder's double spaces before FROM and before ORDER BY exactly.
    EXPECT_EQ(f.Statement, "SELECT KODU,ADI  FROM UYRUK WHERE 1=1  ORDER BY ADI");
    f.Hepsi->setChecked(true);
    f.cbSiralama->setCurrentIndex(0);
    f.OKBtnClick();
    // With Hepsi checked the field list becomes *, and sort index 0 drops the ORDER BY clause,
    // leaving a trailing space after WHERE 1=1.
    EXPECT_EQ(f.Statement, "SELECT *  FROM UYRUK WHERE 1=1 ");

    struct Case {
        const char* text;
        const char* expected;
    } lines[] = {
        {"", "SELECT 1"},
        {"SELECT * FROM X", "SELECT 1"},
        {"SELECT * FROM X\r\n[ADI]\r\n", "SELECT 1\r\n[ADI]\r\n"},
        {"SELECT * FROM X\n[ADI]", "SELECT 1\n[ADI]"},
    };
    // replaceFirstLine swaps only the text before the first line break and keeps the break itself,
    // CRLF or LF; text without a break, empty text included, is replaced whole.
    for (const Case& c : lines)
        EXPECT_EQ(replaceFirstLine(c.text, "SELECT 1"), c.expected) << c.text;
}

TEST_F(Pickers, ColumnChooserWritesTheChosenColumns) {
    TFKolonD k;
    EXPECT_EQ(k.windowTitle(), "Kolon Dizayn");
    // The sort combo, Hepsi and the sort label are hidden on the column chooser.
    EXPECT_TRUE(k.cbSiralama->isHidden());
    EXPECT_TRUE(k.Hepsi->isHidden());
    EXPECT_TRUE(k.LSiralama->isHidden());

    // Seeds the definition with one column, ADI, whose title Adı the later checks expect to
    // survive.
    IniFile(path("Tnm/FMisafir.Tnm")).writeString("Alanlar", "ADI", "Adı,100");
    FormDefinition def("FMisafir");
    // Only UYRUK gets a title different from its field name.
    const auto label = [](const QString& f) { return f == "UYRUK" ? QStringLiteral("Uyruğu") : f; };

    // Closed with "&Vazgeç": nothing changes.
    ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    // Rejecting returns false and leaves the single seeded column untouched.
    EXPECT_FALSE(ChooseListColumns(def, {"MID", "ADI", "UYRUK"}, 500, label));
    EXPECT_EQ(def.columns("Alanlar").size(), 1);

    QStringList offered;
    bool removable = false;
    ui.answerDialog([&](QDialog& d) {
        auto& chooser = static_cast<TFKolonD&>(d);
        offered = chooser.sourceItems();
        removable = chooser.ExcludeBtn->isEnabled();
        select(chooser.SrcList, {"UYRUK"});
        chooser.IncludeBtn->click();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ChooseListColumns(def, {"MID", "ADI", "UYRUK"}, 500, label));
    // ADI is already in the definition, so it is not offered on the left; it starts on the right,
    // which is why the exclude button is enabled.
    EXPECT_EQ(offered, QStringList({"MID", "UYRUK"}));
    EXPECT_TRUE(removable);
    const QList<DefinitionColumn> columns = def.columns("Alanlar");
    // The new column is appended after the kept one, and both widths are recomputed from the 500
    // passed in; the seeded width is not kept.
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].title, "Adı");
    EXPECT_EQ(columns[0].width, 231); // round((500 - 39) / 2)
    EXPECT_EQ(columns[1].title, "Uyruğu");
    EXPECT_EQ(columns[1].width, 224); // 500 - 231 - 45
}

TEST_F(Pickers, HelpWindowWithoutFilesShowsEmptyPagesAndWritesNotesOnClose) {
    ShowHelp("FMisafir");
    TFHelp* help = helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Yardım"));
    EXPECT_EQ(help->LDosya->text(), "FMisafir");
    EXPECT_TRUE(help->HelpText->toPlainText().isEmpty());
    EXPECT_TRUE(help->KullaniciText->toPlainText().isEmpty());
    EXPECT_TRUE(help->HelpText->isReadOnly());
    EXPECT_EQ(help->PC->currentIndex(), 0);
    // ShowHelp creates the Help folder even when no help file exists.
    EXPECT_TRUE(QDir(path("Help")).exists());

    help->BtnKapat->click();
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(ui.questions().isEmpty());
    // Closing with unchanged notes asks nothing but still writes the notes file, so it exists with
    // zero bytes instead of reading as <missing>.
    EXPECT_EQ(fileBytes("Help/FMisafirEk"), QByteArray());
}

TEST_F(Pickers, HelpWindowLoadsEditsAndSavesTexts) {
    // The manual bytes are code page 1254 and the notes bytes UTF-8; both must load as the same
    // Turkish text.
    writeFile("Help/FCin", toCp1254(QStringLiteral("Konaklayanlar listesi: çıkış için F2.")));
    writeFile("Help/FCinEk", "Gece vardiyası notu\n");
    ShowHelp("FCin");
    TFHelp* help = helpWindow();
    EXPECT_EQ(help->HelpText->toPlainText(), QStringLiteral("Konaklayanlar listesi: çıkış için F2."));
    EXPECT_EQ(help->KullaniciText->toPlainText(), "Gece vardiyası notu\n");

    // Changed notes: "No" keeps the window open and the file as it was; Esc asks the same.
    help->KullaniciText->appendPlainText("Yeni not");
    ui.answerNo();
    help->BtnKapat->click();
    EXPECT_TRUE(help->isVisible());
    ui.answerNo();
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_TRUE(help->isVisible());
    // QStringList(2, text) is two copies of one question: one from the button and one from Esc.
    EXPECT_EQ(ui.questions(), QStringList(2, QStringLiteral("Kullanıcı Notlarında Yaptığınız Değişiklikler "
                                                            "Kaydedilecektir; Emin misiniz ?")));
    EXPECT_EQ(fileBytes("Help/FCinEk"), "Gece vardiyası notu\n");

    // "Yazılabilir Yap" opens the manual for editing; "Kaydet" saves both after asking.
    help->YazilabilirYap->trigger();
    EXPECT_FALSE(help->HelpText->isReadOnly());
    help->HelpText->setPlainText("Yeni kılavuz");
    ui.answerYes();
    help->Kaydet->trigger();
    // Saving writes both files as UTF-8, so the manual no longer keeps its code page 1254 bytes.
    EXPECT_EQ(fileBytes("Help/FCin"), QStringLiteral("Yeni kılavuz").toUtf8());
    // appendPlainText starts a new paragraph after the existing trailing newline, which gives the
    // blank line between the old and new notes.
    EXPECT_EQ(fileBytes("Help/FCinEk"), QStringLiteral("Gece vardiyası notu\n\nYeni not").toUtf8());
    EXPECT_EQ(ui.questions().last(), QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?"));

    // Help for another form in the same window: the notes of the first are kept first.
    help->KullaniciText->setPlainText("son hali");
    ui.answerYes();
    ShowHelp("FMisafir");
    // The same window is reused; after the yes, the first form's edited notes are saved before the
    // new form's empty notes are loaded.
    EXPECT_EQ(helpWindow(), help);
    EXPECT_EQ(fileBytes("Help/FCinEk"), "son hali");
    EXPECT_EQ(help->LDosya->text(), "FMisafir");
    EXPECT_TRUE(help->KullaniciText->toPlainText().isEmpty());
}
