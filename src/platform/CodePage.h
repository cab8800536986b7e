#pragma once
// Conversions between QString and the two single-byte code pages the program meets: Windows-1254
// (Turkish ANSI: old ini files, exchange files) and OEM 857 (Turkish DOS: raw printer output).
// A character the code page cannot hold becomes '?'.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tavio {

QByteArray toCp1254(QStringView s);
QString fromCp1254(QByteArrayView bytes);
// toCp1254 appended to out (no buffer of its own).
void appendCp1254(QByteArray& out, QStringView s);

// The Windows-1254 byte of one character, or -1 when the code page cannot hold it.
int cp1254ByteOf(char32_t c);

QByteArray toOem857(QStringView s);
QString fromOem857(QByteArrayView bytes);

} // namespace tavio
