#pragma once
// The database-defined standard form: the standard form's pages and grids driven by toolbars
// and an action list, with its definition in table FORMLAR (caption, titles, row limit,
// read-only grids, date field, tab filter, mandatory fields, changed labels), a date bar with a
// range, a branch box, a filter on the grid's columns, sorting into the list's order, a state
// text, navigation that saves, grid layouts per user and fields designed at run time (table
// FORMDETAY) on the record page. Everything else behaves as TFStdAdo.
#include "framework/forms/StdDevRules.h"
#include "framework/forms/TFStdAdo.h"

#include <initializer_list>

class QAction;
class QDateEdit;
class QStatusBar;
class QToolBar;

namespace tavio {

class DesignSurface;

class TFStdDev : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFStdDev(QWidget* parent = nullptr);
    ~TFStdDev() override;

    // --- components ---------------------------------------------------------------------------
    QToolBar *BarCaption = nullptr, *BarStd = nullptr, *BarNav = nullptr, *PStdT = nullptr;
    QLabel* mnuFormCaption = nullptr; // title of the current page
    QLabel* mnuRecInfo = nullptr;     // "3/120"
    QDateEdit *dtpIlk = nullptr, *dtpSon = nullptr;
    QWidget* PSube = nullptr; // "Şube :" with BESubeler and its button
    QLineEdit* BESubeler = nullptr;
    QStatusBar* SBar = nullptr;
    QLabel* SBarState = nullptr; // first panel: state of the list
    QLabel* SBarInfo = nullptr;  // second panel
    QWidget* PDizayn = nullptr;  // designed fields of the record page
    DesignSurface* Designer = nullptr;

    // The action list; each action's object name is its component name.
    QList<QAction*> StdActList;
    QAction *AEkle = nullptr, *AYenile = nullptr, *ASil = nullptr, *ASec = nullptr, *ACogalt = nullptr,
            *ADetay = nullptr, *AYazdir = nullptr, *AListele = nullptr, *AFilitre = nullptr, *Kapat = nullptr,
            *AYetkiler = nullptr, *AKayitGecmisi = nullptr, *ARaporlama = nullptr, *AExceleGonder = nullptr,
            *ATextGonder = nullptr, *AHTMLGonder = nullptr, *AXMLGonder = nullptr, *AFormTasKaydet = nullptr,
            *AFormTasAc = nullptr, *AKolonTasSifirla = nullptr, *AFormSil = nullptr, *ATumunuSec = nullptr,
            *ATumBirak = nullptr, *AOtoKolonGenis = nullptr, *AEkranaSig = nullptr, *AKaydet = nullptr,
            *AZorunlu = nullptr, *AFormDizayn = nullptr, *AOnceki = nullptr, *ASonraki = nullptr,
            *AIlkKayit = nullptr, *ASonKayit = nullptr, *ACopyClip = nullptr, *ADilTablo = nullptr,
            *AEnglish = nullptr, *ATurkish = nullptr, *AGerman = nullptr, *ARussian = nullptr,
            *AKaydetYeni = nullptr, *AFormKapat = nullptr, *ATarihFilitre = nullptr;
    QAction* action(const QString& name) const;

    // --- state ---------------------------------------------------------------------------------
    FormRecord Definition; // the form's FORMLAR row as applied
    QString TarihAlani;    // date field of the date bar; empty: no date bar
    QString BaseFilter;    // the list's own filter at creation
    QString GridCondition; // the grid filter as SQL
    GridFilterList GridFilter;
    QList<SortColumn> SortColumns;
    QString LayoutFile;     // record and detail grid layouts
    QString ListLayoutFile; // list grid layout ("2.tnm")
    // The form is edited in its list: no record page; the list's editing follows AYenile and its
    // new rows AEkle. Set before the form is shown.
    bool ListOnly = false;

    // --- commands --------------------------------------------------------------------------------
    void FormShow() override;
    void PCChange() override;
    void NewRecClick() override;
    void EditRecClick() override;
    void BtnKaydetClick() override;
    // Asks before changes are dropped.
    void BtnVazgecClick() override;
    void ApplyRights() override;
    void DBGTitleClick(int column) override;
    // Shows the current record without editing.
    void SelectRecord();
    enum class Move { First, Prior, Next, Last };
    // Saves a pending change (the form stays open), moves and selects the record.
    void Navigate(Move move);
    // Sorts the list by the columns (lookup and calculated ones skipped); false when nothing is
    // left to sort by (the list stays as it is).
    bool SortBy(const QList<SortColumn>& columns);
    // Replaces the grid's filter and rebuilds the list; a filter that cannot be translated keeps
    // the previous one and throws Error.
    void SetGridFilter(const GridFilterList& filter);
    // Saves the list grid's layout to ListLayoutFile and those of the record-page and detail grids
    // to LayoutFile and to the form's FORMLAR row.
    void SaveColumnLayout();
    void ResetColumnLayout();
    void ResetFormDesign();
    void ChooseMandatoryFields();
    void ShowDefinitionRecord();
    void OpenLanguageTable();
    void ChooseBranches();
    void SetDesignMode(bool on);
    bool DesignMode() const;
    // Writes the designed fields to FORMDETAY; throws Error.
    void SaveDesign();
    // The date condition of the date bar; empty when it adds none.
    QString DateCondition() const;
    // The branch condition of the branch box and the session's branches.
    QString BranchCondition() const;

protected:
    bool opensBandedRights() const override { return true; }
    // Titles of the list's fields (field name, title).
    void labelFields(std::initializer_list<std::pair<const char*, const char*>> labels);
    void closeEvent(QCloseEvent* e) override;
    void readWindowDefaults() override;
    FormSettings readFormSettings() override;
    QStringList listConditions() const override;
    QStringList fixedConditions() const override;
    // Puts the designed fields (or, when there are none and the form brings no controls of its
    // own, an edit per field) on the record page.
    void loadDesignedFields();
    // Opens a grid's dataset; a table that fails is repaired, a lost connection opened again.
    void openRepairing(TDDSet& ds);

private:
    void buildBars();
    void buildActions();
    QAction* makeAction(const char* name, const QString& caption, void (TFStdDev::*handler)());
    void syncActionsFromButtons();
    void updateStateText();
    void updateRecordInfo();
    void updateCaptionTitle();
    void updateDateBar();
    void applyLabels();
    // The date of a date bar box, null while it is empty; a null date empties it.
    static QDate boxDate(const QDateEdit* box);
    static void setBoxDate(QDateEdit* box, const QDate& d);
    void navigationSave();
    void headerMenu(const QPoint& pos);
    void exportList(const QString& what);
    QList<std::pair<QString, int>> listLayout() const;
    // The layouts of the record-page and detail grids: from LayoutFile, else from the FORMLAR row
    // (the file is then written from it).
    void applyGridLayouts();
    // Shows a stored layout on a grid: its columns, titles and widths; fields the dataset lacks
    // are left out.
    void showGridLayout(TDBGrid& grid, const QList<std::pair<QString, QString>>& entries);

    QAction* m_branchItem = nullptr; // the branch box on its bar
    bool m_navigationSave = false;
    bool m_defaultFields = false;
};

} // namespace tavio
