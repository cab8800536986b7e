#pragma once
// A started session with a small table of report rows and helpers that write a template into
// Tsr/ and run it through the engine into a text file.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"

#include <QStringList>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tavio::test {

class ReportFixture : public SessionFixture {
protected:
    void SetUp() override;

    // Writes Tsr/name (Windows-1254, CRLF).
    void writeTemplate(const QString& name, const QStringList& lines);
    // Opens the statement into the list dataset.
    TDDSet& open(const QString& sql);
    // Runs the template with output kind 3 on the list dataset; the lines of the file written.
    QStringList run(const QString& name, const QStringList& templ, const QString& sql);

    std::unique_ptr<TDDSet> list;
};

} // namespace tavio::test
