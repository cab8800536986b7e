// The guest register on real data: its save, delete and duplicate rules, colours, billing copy
// and the identity lookup.
#include "hotel/TFMisafir.h"
#include "GuestFixture.h"
#include "framework/data/TDBGrid.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "police/TFTcKimlikNo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

class Register : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        guest(1, QStringLiteral("ALİ"), QStringLiteral("YILMAZ"));
        guest(2, QStringLiteral("AYŞE"), QStringLiteral("KAYA"), QStringLiteral("KARALISTE=1, GRUBU='VIP'"));
        guest(3, QStringLiteral("VELİ"), QStringLiteral("ŞEN"), QStringLiteral("GRUBU='VIP'"));
    }
    void open(TFMisafir& form) {
        form.resize(1100, 760);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void go(TFMisafir& form, int mid) { ASSERT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {mid})); }
    // A new guest typed and saved; the guest's full name.
    QString saveNew(TFMisafir& form, const QString& ad, const QString& soyad) {
        form.NewRec->click();
        form.tDBG->fieldByName(u"AD").setValue(ad);
        form.tDBG->fieldByName(u"SOYAD").setValue(soyad);
        const qint64 mid = form.tDBG->fieldByName(u"MID").asLargeInt();
        form.BtnKaydet->click();
        return scalar(QStringLiteral("SELECT ADI FROM MISAFIR WHERE MID=") + QString::number(mid)).toString();
    }
};

TEST_F(Register, PagesMarksAndLegend) {
    TFMisafir form;
    open(form);
    EXPECT_EQ(form.caption(), QStringLiteral("Misafir Listesi"));
    EXPECT_EQ(form.tDBG->recordCount(), 3);
    EXPECT_GE(form.PC->indexOf(form.TSKonaklama), 0);
    EXPECT_GE(form.PC->indexOf(form.TSCRM), 0);
    EXPECT_EQ(form.PCKayit->tabText(0), QStringLiteral("Adres ve Kimlik"));
    EXPECT_EQ(form.PCKayit->tabText(1), QStringLiteral("Ek ve Geçmiş "));
    EXPECT_TRUE(form.LZorunlu->text().contains(QStringLiteral("** Kimlik Bildirme Kanununa Göre")));
    QStringList labels;
    for (QLabel* l : form.findChildren<QLabel*>())
        labels << l->text();
    for (const char* mark :
         {"Kimlik Belgesi **", "Kimlik Seri No **", "D.Tarihi **", "&TC Kimlik No *", "İl *",
          "İlçe / Mahalle *", "Baba* -  Anne Adı *", "Adres **", "&Uyruk **", "Cinsiyeti ** "})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(mark))) << mark;
    // The configurable labels.
    EXPECT_EQ(form.LPlaka->text(), QStringLiteral("Ek 1"));
    EXPECT_EQ(form.LEk2->text(), QStringLiteral("Ek 2"));
}

TEST_F(Register, FullNameRuleBothWaysAndDefaults) {
    TFMisafir form;
    open(form);
    form.NewRec->click();
    EXPECT_EQ(form.tDBG->fieldByName(u"UYRUK").asString(), QStringLiteral("TC"));
    EXPECT_EQ(form.tDBG->fieldByName(u"CINSIYETI").asString(), QStringLiteral("E"));
    EXPECT_EQ(form.tDBG->fieldByName(u"KUNVAN").asString(), QStringLiteral("Bay"));
    EXPECT_EQ(form.tDBG->fieldByName(u"GELISSAYISI").asInteger(), 0);
    EXPECT_FALSE(form.tDBG->fieldByName(u"KARALISTE").asBoolean());
    form.BtnVazgec->click();

    EXPECT_EQ(saveNew(form, QStringLiteral(" AHMET "), QStringLiteral("YILMAZ")),
              QStringLiteral("YILMAZ AHMET"));
    sdm->WriteConfig(QStringLiteral("Misafir"), QStringLiteral("SOYAD-AD KULLAN"), QStringLiteral("0"));
    EXPECT_EQ(saveNew(form, QStringLiteral("MEHMET"), QStringLiteral("DEMİR")),
              QStringLiteral("MEHMET DEMİR"));
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(Register, SaveWithoutNationalityOrWithAWrongIdentityNumberIsRefused) {
    TFMisafir form;
    open(form);
    form.NewRec->click();
    form.tDBG->fieldByName(u"AD").setValue(QStringLiteral("HANS"));
    form.tDBG->fieldByName(u"UYRUK").setValue(QVariant());
    form.PCKayit->setCurrentIndex(1);
    form.BtnKaydet->click();
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList{QStringLiteral("Uyruk Olmadan Kayıt Yapılamaz.Lütfen Uyruğu Seçiniz.")});
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Insert);
    EXPECT_EQ(form.PCKayit->currentWidget(), form.TSAdres);
    EXPECT_EQ(form.tDBG->fieldByName(u"AD").asString(), QStringLiteral("HANS"));

    form.tDBG->fieldByName(u"UYRUK").setValue(QStringLiteral("TC"));
    form.tDBG->fieldByName(u"VATNO").setValue(QStringLiteral("10000000147"));
    form.BtnKaydet->click();
    const QStringList errors = ui.messages(MsgIcon::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("11. hane"))) << errors[0].toStdString();
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Insert);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 3);

    form.tDBG->fieldByName(u"VATNO").setValue(QStringLiteral("10000000146"));
    form.BtnKaydet->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE VATNO='10000000146'")).toInt(), 1);
}

TEST_F(Register, TypingASurnameThatExistsJumpsToThatGuest) {
    TFMisafir form;
    open(form);
    form.NewRec->click();
    form.tDBG->fieldByName(u"AD").setValue(QStringLiteral("ALİ"));
    ui.answerYes();
    form.tDBG->fieldByName(u"SOYAD").setValue(QStringLiteral("YILMAZ"));
    EXPECT_EQ(ui.questions(), QStringList{QStringLiteral(
                                  "Bu Ad ve Soyattan Zaten Bulunmaktadır Bu Kayda Gitmek İster misiniz ?")});
    QCoreApplication::processEvents();
    form.runPendingJump();
    ASSERT_EQ(form.tDBG->recordCount(), 1);
    EXPECT_EQ(form.tDBG->fieldByName(u"MID").asInteger(), 1);
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Edit);
    EXPECT_EQ(form.PC->currentWidget(), form.TSR);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 3);
}

TEST_F(Register, GuestInReservationPersonsIsNotDeleted) {
    exec(QStringLiteral("INSERT INTO REZKISI (KNO, MID) VALUES (7, 3)"));
    TFMisafir form;
    open(form);
    go(form, 3);
    ui.answerYes();
    form.DeleteRec->click();
    EXPECT_EQ(ui.messages(MsgIcon::Error),
              QStringList{QStringLiteral("Bu Misafire Ait Rezervasyon Kayıtları Var; Silinemez")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE MID=3")).toInt(), 1);
}

TEST_F(Register, BlackListDrawnOverGroupColour) {
    TFMisafir form;
    open(form);
    TDDSetModel* model = form.DBG->dataModel();
    const auto rowOf = [&](int mid) {
        EXPECT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {mid}));
        return form.tDBG->recNo();
    };
    EXPECT_EQ(model->rowColour(rowOf(2)), QColor(Qt::black));
    EXPECT_EQ(model->rowTextColour(rowOf(2)), QColor(Qt::white));
    EXPECT_EQ(model->rowColour(rowOf(3)), QColor(Qt::darkGreen));
    EXPECT_EQ(model->rowTextColour(rowOf(3)), QColor(Qt::white));
    EXPECT_FALSE(model->rowTextColour(rowOf(1)).isValid());

    // As painted: the names of black-listed and grouped guests in white on their row colour.
    go(form, 1);
    QApplication::processEvents();
    const QImage shot = form.DBG->viewport()->grab().toImage();
    for (const int mid : {2, 3}) {
        const QRect cell =
            form.DBG->visualRect(model->index(rowOf(mid), model->columnOfField(QStringLiteral("ADI"))));
        int light = 0;
        for (int y = cell.top(); y < cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.right(); ++x)
                if (qGray(shot.pixel(x, y)) > 200) ++light;
        EXPECT_GT(light, 10) << "guest " << mid;
        EXPECT_EQ(shot.pixelColor(cell.left() + 1, cell.top() + 1), model->rowColour(rowOf(mid))) << mid;
    }
}

TEST_F(Register, BillingCopyKeepsAName) {
    exec(QStringLiteral("UPDATE MISAFIR SET ADRES1='Bağdat Cad. 5', ADRES2='KADIKÖY', SEHIR='İSTANBUL', "
                        "ULKE='TÜRKİYE'"));
    exec(QStringLiteral("UPDATE MISAFIR SET FUNVAN='ACME LTD' WHERE MID=1"));
    TFMisafir form;
    open(form);
    for (int mid : {1, 3}) {
        go(form, mid);
        form.EditRec->click();
        ui.answerYes();
        form.BtnFaturaKopya->click();
        form.BtnKaydet->click();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT FADRES2 FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("KADIKÖY İSTANBUL TÜRKİYE"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FUNVAN FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("ACME LTD"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FUNVAN FROM MISAFIR WHERE MID=3")).toString(),
              QStringLiteral("VELİ ŞEN"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FADRES1 FROM MISAFIR WHERE MID=3")).toString(),
              QStringLiteral("Bağdat Cad. 5"));
}

TEST_F(Register, IdentityLookupFillsTheRecord) {
    TFMisafir form;
    open(form);
    go(form, 1);
    form.EditRec->click();
    form.tDBG->fieldByName(u"AD").setValue(QStringLiteral("ALİ CAN"));
    form.tDBG->fieldByName(u"DOGUMTARIHI").setValue(QDateTime(QDate(1980, 5, 1), QTime(0, 0)));
    QString shownName, shownSurname, shownYear;
    ui.answerDialog([&](QDialog& d) {
        auto& lookup = static_cast<TFTcKimlikNo&>(d);
        shownName = lookup.text(QStringLiteral("ADI"));
        shownSurname = lookup.text(QStringLiteral("SOYADI"));
        shownYear = lookup.text(QStringLiteral("DOGUMYILI"));
        lookup.setText(QStringLiteral("KIMLIKNO"), QStringLiteral("10000000146"));
        lookup.setText(QStringLiteral("ADI"), QStringLiteral("ALİ"));
        lookup.setText(QStringLiteral("SOYADI"), QStringLiteral("YILMAZ"));
        lookup.setText(QStringLiteral("BABAADI"), QStringLiteral("HASAN"));
        lookup.setText(QStringLiteral("CINSIYETI"), QStringLiteral("Erkek"));
        return int(QDialog::Accepted);
    });
    form.BtnInternet->click();
    EXPECT_EQ(shownName, QStringLiteral("ALİ"));
    EXPECT_EQ(shownSurname, QStringLiteral("CAN"));
    EXPECT_EQ(shownYear, QStringLiteral("1980"));
    EXPECT_EQ(form.tDBG->fieldByName(u"VATNO").asString(), QStringLiteral("10000000146"));
    EXPECT_EQ(form.tDBG->fieldByName(u"AD").asString(), QStringLiteral("ALİ YILMAZ"));
    EXPECT_EQ(form.tDBG->fieldByName(u"BABAADI").asString(), QStringLiteral("HASAN"));
    EXPECT_EQ(form.tDBG->fieldByName(u"CINSIYETI").asString(), QStringLiteral("Erkek"));
    form.BtnKaydet->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT VATNO FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("10000000146"));
}

} // namespace
