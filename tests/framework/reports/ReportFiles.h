#pragma once
// Reading output files back in tests: PDF pages through poppler's tools, xlsx through openpyxl.
#include <QString>
#include <QStringList>

namespace tavio::test {

int pdfPageCount(const QString& pdf);
// Text of one page (1-based).
QString pdfPageText(const QString& pdf, int page);
// Runs a Python snippet with the system's python3 (openpyxl installed); the snippet finds the
// file in the variable "path". Returns its standard output.
QString runPython(const QString& snippet, const QString& path);

} // namespace tavio::test
