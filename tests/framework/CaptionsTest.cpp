// Captions a clerk reads on the common screens are Turkish: the standard form's pages and
// right-click menu, the change-log list and the output-kind dialog.
#include "common/SessionFixture.h"
#include "framework/data/TDDSetModel.h"
#include "framework/forms/TFLog.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reportscreens/TFLCTuru.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

using namespace tavio;
using namespace tavio::test;

namespace {

// Each test runs with a started session.
class Captions : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
    }
};

// The right-click menu's items are compared in order with separators left out; the trailing space
// in one caption is part of the expected text.
TEST_F(Captions, StandardFormPagesAndRightClickMenu) {
    auto list = std::make_unique<TFStdAdo>();
    list->tDBG->eTableName = QStringLiteral("UYRUK");
    // indexOf finds each page by its widget, so the check holds whatever the tab order.
    EXPECT_EQ(list->PC->tabText(list->PC->indexOf(list->TSG)), QStringLiteral("Liste"));
    EXPECT_EQ(list->PC->tabText(list->PC->indexOf(list->TSR)), QStringLiteral("Kayıt"));
    QStringList items;
    for (const QAction* a : list->PupM->actions())
        if (!a->isSeparator()) items << a->text();
    EXPECT_EQ(items, (QStringList{"Kayıt Tarihçesi (Log)", "Tüm Kayıtları Seçili Yap", "Yetki Tanımları",
                                  "Rapor Tasarımı", "Telefon Rehberi", "Hesap Makinesi", "Dil Tasarımı",
                                  "Form Tasarım Dosyasını Aç", "Form Tasarımını Kaydet",
                                  "Formda Gözükecek Alanları Seç", "Liste Çıktısı Dizaynını Göster",
                                  "Kayıt Yaz Formu Dizaynı", "Detay Listesi Rapor Dizaynı",
                                  "Detay Listesi Kayıt Yaz Formu ", "Liste Çıktısını Otomatik Dizayn Et"}));
}

// Column headers come from the grid's data model after the form is shown, and each field's caption
// is the QLabel that its parent's QFormLayout pairs with it; the asserts stop the test if a field
// sits outside a form layout or its label is not a QLabel.
TEST_F(Captions, ChangeLogListColumnsAndRecordPage) {
    TFLog log;
    log.setObjectName(QStringLiteral("FLog"));
    log.show();
    QStringList titles;
    const TDDSetModel* model = log.DBG->dataModel();
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Log No", "Tarih", "Saat", "Kullanıcı", "İşlem", "Tablo", "İçerik",
                                   "Kayıt No", "Değişiklik"}));
    QStringList labels;
    for (QWidget* field : std::initializer_list<QWidget*>{log.ETarih, log.ESaat, log.EDosya, log.EKullanici,
                                                          log.EDegisiklik}) {
        auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        ASSERT_NE(form, nullptr);
        auto* label = qobject_cast<QLabel*>(form->labelForField(field));
        ASSERT_NE(label, nullptr);
        labels << label->text();
    }
    EXPECT_EQ(labels, (QStringList{"Tarih", "Saat", "Dosya", "Kullanıcı", "Değişiklik"}));
}

// The six buttons of the Items group have ids 0 to 5; the & before each digit marks its shortcut
// key.
TEST_F(Captions, OutputKindDialogNamesNoForeignProduct) {
    TFLCTuru kinds;
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts << kinds.Items->button(i)->text();
    EXPECT_EQ(texts, (QStringList{"&1-Ekran I", "&2-Ekran II", "&3-Excel Çıktısı", "&4-Dosyaya Ekle",
                                  "&5-Tasarımı Göster", "&6-Tasarım Raporu (FR3)"}));
}

} // namespace
