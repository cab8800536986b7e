#pragma once
// The standard data form: a list page with a grid whose columns come from the form's definition
// file, a filter box over every column, quick search, tab, date and extra filters, title-click
// sorting and a count line; a record page that descendants fill with their controls; a detail
// page with its own grid. Descendants set tDBG's table (and fields), put controls on Panel3 and
// call the inherited handlers from their own. The statement itself is built by ListStatement.
#include "framework/forms/TForm.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabBar;
class QTabWidget;
class QToolButton;
class QDateEdit;

namespace tavio {

class TDBGrid;
class TDataSource;
class TDDSet;
class TField;
class ListStatement;
class FormDefinition;
struct FormSettings;
struct DefinitionColumn;
struct DesignedColumn;

class TFStdAdo : public TForm {
    Q_OBJECT
public:
    explicit TFStdAdo(QWidget* parent = nullptr);
    ~TFStdAdo() override;

    // --- components (object names as the members) --------------------------------------
    QTabWidget* PC = nullptr;
    QWidget *TSG = nullptr, *TSR = nullptr, *TSD = nullptr;
    QWidget *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr;
    QLabel* Panel1Caption = nullptr;
    QToolButton *LOGO = nullptr, *LogImage = nullptr, *GuvenlikImage = nullptr, *RapImg = nullptr,
                *SBHelp = nullptr;
    QWidget* PFilter = nullptr;
    QToolButton* SBSil = nullptr;
    TDBGrid* DBG = nullptr;
    QLabel *LBul = nullptr, *LCount = nullptr, *EkFilitre = nullptr;
    QLineEdit* EAra = nullptr;
    QCheckBox* cbTarihFiltreVar = nullptr;
    QPushButton* BBul = nullptr;
    QToolButton* SBEkFilitre = nullptr;
    QTabBar* TabG = nullptr;
    QPushButton *BtnPost = nullptr, *NewRec = nullptr, *EditRec = nullptr, *DeleteRec = nullptr,
                *SelectRec = nullptr, *CloneRec = nullptr, *PrintRec = nullptr, *Report = nullptr,
                *BtnDetay = nullptr, *SelectRecBYKCHE = nullptr, *btnFilitrele = nullptr;
    // Record page.
    TDBGrid* RDBD = nullptr;
    QPushButton *BtnVazgec = nullptr, *BtnKaydet = nullptr, *BitBtn10 = nullptr, *BitBtn22 = nullptr,
                *KYaz = nullptr;
    // Detail page.
    TDBGrid* DBD = nullptr;
    QPushButton *BitBtn1 = nullptr, *BtnAdd = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr,
                *BitBtn5 = nullptr, *BitBtn6 = nullptr, *BitBtn7 = nullptr, *BitBtn8 = nullptr,
                *BitBtn9 = nullptr;
    QLabel *LCountD = nullptr, *DBakiye = nullptr;
    QLineEdit* EAraD = nullptr;
    QMenu* PupM = nullptr;
    QMenuBar* StdMenu = nullptr;
    TDataSource* dsDBG = nullptr;
    // Data sources of the detail grids; a descendant sets them to use the grids.
    TDataSource* dsRDBD = nullptr;
    TDataSource* dsDBD = nullptr;

    // --- state ----------------------------------------------------------------------------
    int FormModu = 0;      // page the form was opened on: 0 list, 1 record, 2 detail
    QString ListCondition; // WHERE text of the last statement built
    QString TabCondition;  // condition of the selected tab
    QString TabField;      // "Tab de kullanilacak Alan"
    bool DateFilterActive = false;
    QString DateField = QStringLiteral("TARIH");
    bool DateFieldHasTime = false;
    QString ListTitle, CardTitle, DetailTitle;
    QStringList MandatoryFields;
    bool DataSetWasOpen = false;
    bool SaveAndNew = false;
    QString ExtraFilter;    // raw SQL condition behind its password
    QString AutoOpenColumn; // "Otomatik Acilacak Kolon" of the record-page detail grid

    // The current list limit, shared by every standard form (the last one created decides).
    static QString ListLimit;
    // First field of the record saved in record mode, for the opener to read.
    static QString SelectedValue;

    // --- virtual operations -----------------------------------------------------------------
    virtual void RecordNoShow();
    virtual void PCChange();
    virtual void Filitrele();

    // --- handlers (descendants call the inherited one) ------------------------------------
    virtual void FormShow();
    virtual void FormClose();
    void AlanlariOku();
    virtual void DBGTitleClick(int column);
    void TabGChange(int index);
    void cbTarihFiltreVarClick();
    void SBSilClick();
    void SBEkFilitreClick();
    void Bul();
    void EAraChange();
    virtual void NewRecClick();
    virtual void EditRecClick();
    virtual void CloneRecClick();
    virtual void KayitSil();
    virtual void BtnKaydetClick();
    virtual void BtnVazgecClick();
    void BitBtn10Click();
    void KYazClick();
    virtual void PrintRecClick();
    virtual void ReportClick();
    virtual void BtnDetayClick();
    void BitBtn1Click();
    // The detail page's commands: "&Ekle", "&Yenile" (and a double click), " &Sil  ", "Ç&oğalt",
    // "Ya&zdır", "&Excel", "&Yenile" (read again); the record page's "Satır &Sil  ".
    void DetailAddClick();
    void DetailEditClick();
    void DetailEditRow();
    void DetailDeleteClick();
    void DetailCloneClick();
    void DetailPrintClick();
    void DetailExportClick();
    void DetailReloadClick();
    void RecordRowDeleteClick();
    void RecordShow();
    void ZorunluAlanKontrol();
    virtual void ApplyRights();
    void LOGOClick();

    // The filter box of a list column's field; nullptr when the column has none.
    QLineEdit* filterBox(const QString& field) const;
    // Field of the sort column, empty when none.
    QString sortField() const { return m_sortField; }
    // The statement the next Filitrele would open (throws Error when a filter is untranslatable).
    QString buildStatement();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The form's own dataset when the descendant does not bring one.
    std::unique_ptr<TDDSet> m_ownList;

    // What the show applies: columns, titles, filters (the definition file here).
    virtual FormSettings readFormSettings();
    // The list's visible fields as columns, each wide enough for its values and title.
    QList<DesignedColumn> designedColumns() const;
    // Window state and row limit on opening (the definition file here).
    virtual void readWindowDefaults();
    // Conditions that lift the row limit besides the filter boxes (the tab condition here),
    // and conditions that keep it (the extra filter here); the empty ones are skipped.
    virtual QStringList listConditions() const;
    virtual QStringList fixedConditions() const;
    // Whether a name typed into MADI1's filter box is also looked for in MADI2 (by a setting).
    virtual bool searchBothNames() const;
    // A condition of the form's own for the text typed into a list column's filter box; empty:
    // the standard condition of the column.
    virtual QString ownFilterCondition(const TField& field, const QString& text) const;
    // Posts the list's pending change; a failure says "Kayıt yapılamadı : ...".
    void postList();
    bool hasRecordPage() const;
    // Shows the columns on a detail grid (RDBD or DBD) with their titles and widths, which it
    // keeps when its dataset opens again; false when there are none.
    bool showColumns(TDBGrid& grid, const QList<DefinitionColumn>& columns);
    // A failure that comes from the connection, not from the table ("Bağlantı ", "Connection").
    static bool isConnectionFailure(const QString& message);
    QString firstFieldText() const;
    void notAvailable(const QString& command);
    // Whether "Yetki Tanımları" opens the banded rights list (a click on it changes no right).
    virtual bool opensBandedRights() const { return false; }
    // Commands whose part lies elsewhere, each through its hook.
    void openChangeLogCommand();
    void openRightsCommand();
    void openReportDesignerCommand();
    void openPhoneBookCommand();
    void openCalculatorCommand();
    // Saves the shown columns of the grid of the page in view to the definition file.
    void saveColumnDesign();
    // A detail grid's row with unsaved changes is saved or dropped as the user answers; an
    // untouched new or edited row is dropped without asking.
    static void confirmDetailChanges(TDDSet* detail);

private:
    // The widgets, one part each (TFStdAdoLayout.cpp).
    void buildLayout();
    QWidget* buildTitleBar();
    QWidget* buildListPage();
    QWidget* buildRecordPage();
    QWidget* buildDetailPage();
    void connectGrids();
    void buildPopupMenu();
    TDDSet* detailDataSet() const;
    // Labels in English (the session's language is not Turkish).
    static bool isEnglish();
    // Widths in pixels for a grid's first columns.
    static void resizeColumns(TDBGrid& grid, const QList<int>& widths);
    // The tag of a date filter box.
    static constexpr int kDateBoxTag = 99;
    void rebuildFilterBoxes();
    void placeFilterBoxes();
    void applyColumnWidths();
    void readDetailColumns(FormDefinition& def, TDBGrid* grid, TDDSet& ds, const QString& section,
                           const QString& titleColour);
    void rebuildTabs(const QStringList& captions, int width);
    void showPageTitle();
    void centreRecordPanel();
    void onFilterEnter(QLineEdit* box);
    bool handleKey(QObject* watched, QKeyEvent* key);
    // Whether a control is this form's own: the nearest standard form above it, in its window.
    bool ownsControl(const QWidget* w) const;
    // Whether Enter in this control of the record page moves the focus on.
    bool movesOnWithEnter(QObject* watched) const;
    void removeEmptyPages();
    void setRecordButtonsEnabled(bool on);

    std::unique_ptr<ListStatement> m_builder;
    QList<QLineEdit*> m_filterBoxes;
    QList<int> m_columnWidths; // pixels, from the definition file
    QDateEdit* m_datePicker = nullptr;
    QString m_sortField;
    bool m_shown = false;
    mutable int m_searchBothNames =
        -1; // setting "Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"; -1 unread
    QList<int> m_recordGridWidths, m_detailGridWidths; // pixels, of RDBD's and DBD's columns
    bool m_recordDetailWasOpen = false;                // the record-page detail dataset was open on show
    bool m_recordPageRemoved = false;
    bool m_detailPageRemoved = false;
};

} // namespace tavio
