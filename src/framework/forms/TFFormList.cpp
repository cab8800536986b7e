/*
 * Builds the "Form Listesi" list-and-record form over FORMLAR. The constructor labels each FORMLAR
 * field and lays out a bound control for it on a two-column record page. It also adds a second
 * data set on FORMDETAY, shown in the RDBD grid and filtered to the current row's FORMADI.
 * PCChange closes that set and resets its filter on every page change, and a press on Panel5
 * reopens it through OpenDesignedFields. The form owns the detail set through tFormDetay, so the
 * destructor detaches the grid first.
 */
#include "framework/forms/TFFormList.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormOpening.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBRadioGroup.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace tavio {

TFFormList::TFFormList(QWidget* parent) : TFStdDev(parent) {
    setCaption(QStringLiteral("Form Listesi"));
    tDBG->eTableName = QStringLiteral("FORMLAR");
    tDBG->eOrder = QStringLiteral("FORMADI");
    // The array order sets both the grid labels and the page layout: entry n goes to grid row n/2,
    // in the left pair of columns when n is even and in the right pair when it is odd.
    const std::pair<const char*, const char*> fields[] = {{"FORMADI", "Formun Adı"},
                                                          {"CAPTION", "Formun Başlığı"},
                                                          {"WSTATE", "Büyüklüğü (1:Normal/2:Max)"},
                                                          {"MAXKAYIT", "Max Kayıt Sayısı"},
                                                          {"LBASLIK", "Liste Başlığı"},
                                                          {"KBASLIK", "Kayıt Başlığı"},
                                                          {"DBASLIK", "Detay Başlığı"},
                                                          {"LGIRIS", "Listeden Giriş Yapılamasın"},
                                                          {"DGIRIS", "Detay Listeden Giriş Yapılamasın"},
                                                          {"TARIHALANI", "Açılıştaki Tarih Alanı"},
                                                          {"TABALAN", "Grup Alanı"},
                                                          {"TABGENISLIK", "Grup Genişliği"},
                                                          {"TABSQL", "Grup SQl"},
                                                          {"TABS", "Gruplar"},
                                                          {"ETABLENAME", "Table Adı"},
                                                          {"EFILTER", "Filtresi"},
                                                          {"ECOLUMNS", "Alanları"},
                                                          {"EORDER", "Sıralaması"},
                                                          {"ZORUNLUALAN", "Zorunlu Alanlar"},
                                                          {"ETIKETLER", "Değişen Etiketler"},
                                                          {"ETIKETPASIF", "Etiketleri Kullanma"},
                                                          {"WIDTH", "Genişlik"},
                                                          {"HEIGHT", "Yükseklik"}};
    auto* page = new QWidget(Panel3);
    page->setObjectName(QStringLiteral("PFormlar"));
    auto* grid = new QGridLayout(page);
    int i = 0;
    for (const auto& [field, title] : fields) {
        const QString name = QString::fromLatin1(field);
        tDBG->defineField(name).displayLabel = QString::fromUtf8(title);
        // Each field takes two grid columns, label then control, and i counts the fields placed so
        // far, so after ++i the row is (i - 1) / 2. For example, LBASLIK is entry 4: column = 0, i
        // becomes 5, and the row is 2, so its label sits at (2,0) and its edit at (2,1).
        const int column = (i % 2) * 2;
        ++i;
        // Flags are check boxes, the window size a choice of two.
        if (name == QLatin1String("LGIRIS") || name == QLatin1String("DGIRIS") ||
            name == QLatin1String("ETIKETPASIF")) {
            // A check box carries its own text, so no label is made; the label column of that cell
            // stays empty and the box goes into column + 1.
            auto* box = new TDBCheckBox(QString::fromUtf8(title), page);
            box->setObjectName(QStringLiteral("CB") + name);
            box->setDataSource(dsDBG);
            box->setDataField(name);
            grid->addWidget(box, (i - 1) / 2, column + 1);
            continue;
        }
        auto* label = new QLabel(QString::fromUtf8(title), page);
        label->setObjectName(QStringLiteral("L") + name);
        grid->addWidget(label, (i - 1) / 2, column);
        if (name == QLatin1String("WSTATE")) {
            // The radio group stores "1" or "2" in WSTATE, the two values named in that field's
            // label.
            auto* size = new TDBRadioGroup(QStringLiteral("Form Büyüklüğü"), page);
            size->setObjectName(QStringLiteral("RG") + name);
            size->setItems({{QStringLiteral("Normal"), QStringLiteral("1")},
                            {QStringLiteral("Maximum"), QStringLiteral("2")}});
            size->setDataSource(dsDBG);
            size->setDataField(name);
            grid->addWidget(size, (i - 1) / 2, column + 1);
            continue;
        }
        auto* edit = new TDBEdit(page);
        edit->setObjectName(QStringLiteral("E") + name);
        edit->setDataSource(dsDBG);
        edit->setDataField(name);
        edit->setMinimumWidth(220);
        grid->addWidget(edit, (i - 1) / 2, column + 1);
    }
    // FORMADI is the key that designedFieldsFilter reads to select the designed fields, so a row
    // may not be saved without it.
    tDBG->defineField(QStringLiteral("FORMADI")).required = true;
    // The page goes to the top of Panel3 only when Panel3 has a box layout; otherwise the page
    // stays a child of Panel3 but is not added to any layout.
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, page);

    // The detail set lives as long as the form through the unique_ptr, while dsRDBD is a Qt child
    // of the form.
    tFormDetay = std::make_unique<TDDSet>();
    tFormDetay->setObjectName(QStringLiteral("tFormDetay"));
    tFormDetay->eTableName = QStringLiteral("FORMDETAY");
    tFormDetay->eOrder = QStringLiteral("SIRALAMA,FORMDETAYID");
    dsRDBD = new TDataSource(tFormDetay.get(), this);
    dsRDBD->setObjectName(QStringLiteral("dsRDBD"));
    RDBD->setDataSet(tFormDetay.get());
    RDBD->setMinimumHeight(160);
    // This stays null when no child is named Panel5, and then no press in eventFilter can match
    // it.
    m_panel5 = findChild<QWidget*>(QStringLiteral("Panel5"));
}

// Members are destroyed before the base widget deletes its children, so RDBD is detached now to
// keep it from holding the destroyed tFormDetay.
TFFormList::~TFFormList() { RDBD->setDataSet(nullptr); }

QString TFFormList::designedFieldsFilter() const {
    // With the list closed, or with no FORMADI field, an empty name goes into the filter;
    // otherwise the current row's FORMADI is quoted after "FORMADI=".
    const TField* name = tDBG->active() ? tDBG->findField(u"FORMADI") : nullptr;
    return QStringLiteral("FORMADI=") + QuoteSQL(name ? name->asString() : QString());
}

void TFFormList::PCChange() {
    // The record page's grid shows the designed fields of the current form.
    confirmDetailChanges(tFormDetay.get());
    tFormDetay->close();
    // The filter is only updated when the record page TSR becomes current; the set is not reopened
    // here, so it stays closed until OpenDesignedFields runs.
    if (PC->currentWidget() == TSR) tFormDetay->eFilter = designedFieldsFilter();
    TFStdDev::PCChange();
}

void TFFormList::OpenDesignedFields() {
    tFormDetay->close();
    tFormDetay->eFilter = designedFieldsFilter();
    // The filter is recomputed right before opening, so the grid follows whichever form row is
    // current at the time of the press.
    openRepairing(*tFormDetay);
}

bool TFFormList::eventFilter(QObject* watched, QEvent* e) {
    // A mouse press on Panel5 opens the designed fields inside guarded; the base result is still
    // returned, so the event is not consumed here.
    if (watched == m_panel5 && e->type() == QEvent::MouseButtonPress) guarded([&] { OpenDesignedFields(); });
    return TFStdDev::eventFilter(watched, e);
}

void OpenFormList(const QString& where) {
    // The static QPointer lets successive calls share one list window, and it reads null once that
    // window has been deleted.
    static QPointer<TFFormList> list;
    OpenForm(list, omList, true, where);
}

} // namespace tavio
