/*
 * Fills text report templates from the Tsr folder with dataset rows and sends the result wherever
 * the session's DefaultOutputKind points: preview, text printer, text file, spreadsheet, designed
 * report or an XML rowset file. RunTextReport reads the template and builds a TextReportEngine
 * from a ReportContext whose callbacks reach back into the session. It also gives the engine a way
 * to open its own SQL cursor, then picks the output by kind. Default list templates are built from
 * a grid's columns and written only when no template file exists yet. RunReportText stores the
 * output kind in the session before running, because RunTextReport reads it from there.
 */
#include "framework/reportscreens/TextReport.h"

#include "framework/data/StatementPolicy.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/RightsDialogs.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reports/DataSetCursor.h"
#include "framework/reports/FilterReport.h"
#include "framework/reports/ReportContext.h"
#include "framework/reports/TextReportEngine.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TextOutputs.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <memory>
#include <optional>

namespace tavio {

// Any read failure is rethrown as one Error naming the full template path and a message,
// translated when a session exists, so the caller sees where the file was looked for.
QStringList ReadTemplate(const QString& templateName) {
    try {
        return ReadCp1254Lines(homePath(QStringLiteral("Tsr/") + templateName));
    } catch (const Error&) {
        const QString text = FSDM ? FSDM->Translate(QStringLiteral("Form Dosyasi Bulunamadi"))
                                  : QStringLiteral("Form Dosyasi Bulunamadi");
        throw Error(homeFolder() + QStringLiteral("/Tsr/") + templateName + u' ' + text);
    }
}

// The callbacks capture the session pointer, so the context is usable only while that session
// lives, and each call reads the session's current settings, date and translations.
ReportContext SessionReportContext(TFSDM& session) {
    TFSDM* const s = &session;
    ReportContext c;
    c.db = &session.DB;
    c.userCode = session.UserCode;
    c.hotelName = session.HotelName;
    c.title2 = session.StandardTitle2;
    c.workingDate = [s] { return s->ProgramDate(); };
    c.setting = [s](const QString& section, const QString& key, const QString& def) {
        return s->ReadConfig(section, key, def);
    };
    c.stationSetting = [s](const QString& section, const QString& key, const QString& def) {
        return s->ReadStationConfig(section, key, def);
    };
    c.translate = [s](const QString& text) { return s->Translate(text); };
    c.askYesNoCancel = [s](const QString& question) { return s->AskYesNoCancel(question); };
    c.inform = [s](const QString& text) { s->ShowInfo(text); };
    return c;
}

bool RunTextReport(const QString& templateName, TDDSet* headerDataset, TDDSet* lineDataset,
                   const QString& printerName, const TextReportOptions& options) {
    TFSDM& s = *FSDM;
    const QString upper = templateName.toUpper();
    // Extensions are found with contains on the upper-cased name, so both "a.lst" and "A.LST.bak"
    // count as a list.
    const bool list = upper.contains(QLatin1String(".LST"));
    const bool recordForm = upper.contains(QLatin1String(".RPF"));
    // For a record form, every kind except the text printer becomes preview, and the change stays
    // in the session for later reports.
    if (recordForm && s.DefaultOutputKind != okTextPrinter) s.DefaultOutputKind = okPreview;
    const int kind = s.DefaultOutputKind;
    // Editing the template needs both the edit kind and the system password; if the password is
    // refused, the template is still filled, and the switch below has no case for this kind, so
    // the call ends with false.
    if ((list || recordForm) && kind == okEditTemplate &&
        AskSystemPassword(QStringLiteral("Liste Çıktı Tasarımı"))) {
        EditTemplateFile(homePath(QStringLiteral("Tsr/") + templateName));
        return true;
    }
    ReportJob job{templateName, headerDataset, lineDataset, options.outputFile};
    // .RPR reports sent to the spreadsheet or the designed list skip reading and filling the text
    // template entirely.
    if (upper.contains(QLatin1String(".RPR"))) {
        if (kind == okSpreadsheet) return designedOutputs().exportReportToExcel(job);
        if (kind == okDesignedList) return designedOutputs().previewListAsDesignedReport(job);
    }

    QStringList lines = ReadTemplate(templateName);
    TextReportEngine engine(SessionReportContext(s));
    engine.clock = options.clock;
    engine.filterCondition = reportSession().FilterCondition;
    engine.reportConditions = reportSession().ReportConditions;
    std::unique_ptr<DataSetCursor> header, rows, statement;
    if (headerDataset) header = std::make_unique<DataSetCursor>(*headerDataset);
    if (lineDataset) rows = std::make_unique<DataSetCursor>(*lineDataset);
    // Gives the engine a cursor over a SQL statement from the template; the cursor reads the
    // session's shared query s.q, and job.lineDataset is pointed at it so the spreadsheet,
    // designed list and XML outputs use the statement's rows instead of the passed line dataset.
    engine.openStatement = [&](const QString& sql) -> ReportCursor* {
        // The template's statement is the user's: a query that reads nothing the guard refuses.
        const StatementCheck check = s.DB.checkStatement(sql, StatementPolicy::readOnly());
        // A statement the read-only policy understands and forbids ends the report with an Error
        // carrying check.why.
        if (!check.allowed && !check.notUnderstood) // that one fails in RunSQLW, which reports it
            throw Error(QStringLiteral("Rapor şablonundaki SQL satırı çalıştırılamadı: ") + check.why);
        if (!s.RunSQLW(sql)) throw Abort(); // RunSQLW has shown the failure
        statement = std::make_unique<DataSetCursor>(s.q);
        job.lineDataset = &s.q;
        return statement.get();
    };
    // A text file in batch mode is written while the report is filled, so the lines of a long
    // list are never all held at once.
    std::optional<Cp1254File> stream;
    // Streaming is used only for the text-file kind with a fixed output file; without one, the
    // lines go to the save dialog after filling.
    if (kind == okTextFile && !options.outputFile.isEmpty()) {
        stream.emplace(options.outputFile);
        if (stream->open())
            engine.sink = [&](const QString& line) { stream->add(line); };
        else
            stream.reset(); // the failure is reported below, as for any output
    }
    // fill replaces the template lines with the report's lines; the page headers it collected are
    // kept in the report session and also passed to the text printer below.
    lines = engine.fill(templateName, lines, header.get(), rows.get());
    reportSession().PageHeader1 = engine.pageHeader1;
    reportSession().PageHeader2 = engine.pageHeader2;

    // Without an output file the user picks one and the lines are appended to it; with one, it is
    // written through the open stream and committed, or in a single write when the stream could
    // not be opened; either failure is thrown.
    const auto textFile = [&] {
        if (options.outputFile.isEmpty()) return SaveLinesAsTextFile(lines);
        bool written = false;
        if (stream) {
            for (const QString& l : lines)
                stream->add(l);
            written = stream->commit();
        } else {
            written = WriteCp1254Lines(options.outputFile, lines);
        }
        if (!written) throw Error(QStringLiteral("Dosya yazılamadı: ") + options.outputFile);
        return true;
    };
    switch (kind) {
    case okPreview:
        ShowReportPreview(lines, templateName);
        return true;
    case okDesignedList:
        // A record form is never shown as a designed list; it goes to the text preview instead.
        if (recordForm) {
            ShowReportPreview(lines, templateName);
            return true;
        }
        return designedOutputs().previewListAsDesignedReport(job);
    case okSpreadsheet:
        return designedOutputs().exportReportToExcel(job);
    case okTextFile:
        return textFile();
    case okDesignedFile:
        // A list runs the designed report named like the upper-cased template with .LST replaced
        // by .FR3, e.g. "stok.lst" gives "STOK.FR3".
        if (list) {
            QString name = upper;
            name.replace(QLatin1String(".LST"), QLatin1String(".FR3"));
            return designedOutputs().runDesignedReport(name, job);
        }
        // Other reports are saved as an XML rowset of job.lineDataset, which is the statement's
        // query when the template ran one; a record form or no dataset gives false.
        if (recordForm || !job.lineDataset) return false;
        if (const QString xml = SaveDatasetAsXml(*job.lineDataset); !xml.isEmpty()) {
            s.ShowInfo(QStringLiteral("Liste XML dosyası olarak kaydedildi: ") + xml);
            return true;
        }
        throw Error(QStringLiteral("XML dosyası yazılamadı: ") + homePath(QStringLiteral("XMLDosya.XML")));
    case okTextPrinter:
        // A list is never sent to the text printer; this kind gives false for it.
        if (list) return false;
        return PrintLinesToDosPrinter(lines, engine.pageHeader1, engine.pageHeader2, printerName);
    default:
        return false;
    }
}

// --- default list template ---------------------------------------------------------------------

QStringList ListTemplateLines(const QList<ListColumn>& columns, const QString& title, const QString& language,
                              bool translationOn, const QString& brandLine) {
    // Only the exact name TURKISH selects the Turkish labels and the fixed brand line; other
    // languages use brandLine unless it is empty.
    const bool turkish = language == QLatin1String("TURKISH");
    const QString brand =
        (turkish || brandLine.isEmpty() ? QStringLiteral(" Kestrom Bilisim") : brandLine).leftJustified(87);
    QStringList out;
    out << QString();
    // Each bracketed header field starts at column 95: the padded brand is 87 characters plus 8
    // for the date label, and the other two lines have 8 + 77 characters plus a 10-character
    // label.
    out << brand + (turkish ? QStringLiteral("Tarih : ") : QStringLiteral("Date  : ")) +
               QStringLiteral("[BUGUN   ]");
    out << QStringLiteral(" [UNVAN1") + QString(77, u' ') +
               (turkish ? QStringLiteral("] Saat  : ") : QStringLiteral("] Time  : ")) +
               QStringLiteral("[>BUSAAT ]");
    out << QStringLiteral(" [UNVAN2") + QString(77, u' ') +
               (turkish ? QStringLiteral("] Yetki.: ") : QStringLiteral("] User  : ")) +
               QStringLiteral("[PYETKILI]");
    out << u' ' + title << QString();
    QString titles, dashes, tokens;
    for (const ListColumn& c : columns) {
        // Widths start in characters as pixels over 8. Example: 40 pixels give 5; a numeric field
        // TUTAR becomes ">TUTAR", whose 6 characters plus 2 brackets make 8; with a 5-letter title
        // the column is 8 wide.
        int w = c.pixelWidth / 8;
        const QString name =
            (c.numeric ? (translationOn ? QStringLiteral("|") : QStringLiteral(">")) : QString()) +
            c.fieldName;
        // Room for the field's name, its whole title and a date in the regional form.
        w = std::max({w, int(name.size()) + 2, int(c.title.size())});
        if ((c.date || c.fieldName == QStringLiteral("TARİH") || c.fieldName == QLatin1String("TARIH")) &&
            w < 10)
            w = 10;
        titles += u' ' + c.title.leftJustified(w);
        dashes += u' ' + QString(w, u'-');
        // A token is " [" plus the name padded to w-2 plus "]", so it is w+1 characters wide, the
        // same as its title and dash cells.
        tokens += QStringLiteral(" [") + name.leftJustified(w - 2) + u']';
    }
    // The token row loses its leading space, is cut to 1000 characters and is wrapped in braces;
    // the title and dash rows keep that space.
    out << titles << dashes << u'{' + tokens.mid(1).left(1000) + u'}';
    return out;
}

// Each title is the grid column's title, else the field's label, else the field name. Widths are
// the shown column width, else the model's character width times 8, which ListTemplateLines
// divides back by 8. The numeric and date flags stay false when the dataset has no such field.
QList<ListColumn> GridColumns(const TDBGrid& grid) {
    QList<ListColumn> columns;
    const TDDSetModel* model = grid.dataModel();
    TDDSet* ds = grid.dataSet();
    const QList<TDDSetModel::Column> cols = model->columns();
    for (int c = 0; c < cols.size(); ++c) {
        ListColumn lc;
        lc.fieldName = cols[c].field;
        const TField* f = ds ? ds->findField(cols[c].field) : nullptr;
        lc.title = !cols[c].title.isEmpty() ? cols[c].title : f ? f->label() : cols[c].field;
        lc.pixelWidth = grid.columnWidth(c) > 0 ? grid.columnWidth(c) : model->columnWidthChars(c) * 8;
        lc.numeric = f && isNumericType(f->dataType());
        lc.date = f && isDateType(f->dataType());
        columns << lc;
    }
    return columns;
}

void WriteListTemplate(const QList<ListColumn>& columns, const QString& templateName, const QString& title,
                       const QString& brandLine) {
    const QString path = homePath(QStringLiteral("Tsr/") + templateName);
    // An existing template, including one edited since it was made, is left as it is.
    if (QFileInfo::exists(path)) return;
    ensureFolder(homePath(QStringLiteral("Tsr")));
    const QStringList lines =
        ListTemplateLines(columns, title, FSDM->Language, FSDM->TranslationOn, brandLine);
    if (!WriteCp1254Lines(path, lines)) throw Error(QStringLiteral("Rapor şablonu yazılamadı: ") + path);
}

void BuildListTemplate(const TDBGrid& grid, const QString& templateName, const QString& title) {
    WriteListTemplate(GridColumns(grid), templateName, title);
}

void EditTemplateFile(const QString& path) {
    const QString editor = FSDM ? FSDM->ReadStationConfig(QStringLiteral("Rapor Tasarim"),
                                                          QStringLiteral("Şablon Düzenleyici"), QString())
                                : QString();
    // A configured editor program is tried first, with the path as its only argument; if none is
    // set or it fails to start, the file opens with the desktop's default handler.
    if (!editor.trimmed().isEmpty() && QProcess::startDetached(editor.trimmed(), {path})) return;
    openWithDesktop(path);
}

QString SaveDatasetAsXml(TDDSet& ds) {
    return SaveDatasetAsXml(ds, homePath(QStringLiteral("XMLDosya.XML")));
}

// Writes a rowset XML: a schema that gives each field its 1-based position and a data type, then
// one z:row element per record with one attribute per value that is not null.
QString SaveDatasetAsXml(TDDSet& ds, const QString& path) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartElement(QStringLiteral("xml"));
    w.writeAttribute(QStringLiteral("xmlns:s"), QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"));
    w.writeAttribute(QStringLiteral("xmlns:dt"), QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"));
    w.writeAttribute(QStringLiteral("xmlns:rs"), QStringLiteral("urn:schemas-microsoft-com:rowset"));
    w.writeAttribute(QStringLiteral("xmlns:z"), QStringLiteral("#RowsetSchema"));
    w.writeStartElement(QStringLiteral("s:Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(QStringLiteral("s:ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (int c = 0; c < ds.fieldCount(); ++c) {
        const TField& f = ds.field(c);
        w.writeStartElement(QStringLiteral("s:AttributeType"));
        w.writeAttribute(QStringLiteral("name"), f.fieldName());
        w.writeAttribute(QStringLiteral("rs:number"), QString::number(c + 1));
        w.writeEmptyElement(QStringLiteral("s:datatype"));
        const FieldType t = f.dataType();
        // Integer types are checked before Float, Currency and Boolean; every other type,
        // including unknown ones, is written as string.
        w.writeAttribute(QStringLiteral("dt:type"), isIntegerType(t)           ? QStringLiteral("int")
                                                    : t == FieldType::Float    ? QStringLiteral("float")
                                                    : t == FieldType::Currency ? QStringLiteral("number")
                                                    : t == FieldType::Boolean  ? QStringLiteral("boolean")
                                                    : isDateType(t)            ? QStringLiteral("dateTime")
                                                                               : QStringLiteral("string"));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("rs:data"));
    for (int row = 0; row < ds.recordCount(); ++row) {
        w.writeEmptyElement(QStringLiteral("z:row"));
        for (int c = 0; c < ds.fieldCount(); ++c) {
            const QVariant v = ds.valueAt(row, c);
            // A null value leaves its attribute out of the row rather than writing it empty; dates
            // are always written as yyyy-MM-ddTHH:mm:ss, whatever variantText would give.
            if (v.isNull()) continue;
            QString text = variantText(v);
            if (isDateType(ds.field(c).dataType()))
                text = variantDateTime(v).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            w.writeAttribute(ds.field(c).fieldName(), text);
        }
    }
    w.writeEndElement();
    w.writeEndElement();
    QSaveFile f(path);
    // QSaveFile replaces the target only on commit, so a failed open, short write or commit leaves
    // any earlier file in place and returns an empty string, which callers treat as failure.
    if (!openOwnerOnly(f) || f.write(xml) != xml.size() || !f.commit()) return {};
    return path;
}

// A template runs once per record, with the configured template printer and the same dataset as
// header and lines at its current row; other reports run once over the whole set. The results of
// RunTextReport are not checked.
void RunReportText(const ReportFile& report, TDDSet& rows, int kind) {
    FSDM->DefaultOutputKind = kind;
    if (report.isTemplate()) {
        const QString printer =
            FSDM->ReadConfig(QStringLiteral("Printer"), QStringLiteral("Şablon Standart Printer"), {});
        for (rows.first(); !rows.eof(); rows.next())
            RunTextReport(report.templateName, &rows, &rows, printer);
    } else {
        RunTextReport(report.templateName, &rows, &rows);
    }
}

} // namespace tavio
