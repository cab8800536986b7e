// The digest check on any bytes: it must never crash, must accept only files that begin with
// the two header lines, and must accept a body signed with its digest in either letter case.
#include "FuzzSupport.h"
#include "police/NotificationFile.h"

#include <QBuffer>
#include <cctype>

using namespace tavio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static const QByteArray declaration("<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n");
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray stated, computed;
    const notification::Check raw = notification::verify(input, &stated, &computed);
    if (!input.startsWith(declaration) && raw != notification::Check::NotNotification)
        fuzz::fail("a file without the declaration line was not refused");
    if (raw == notification::Check::Matches) {
        const QByteArray body = input.mid(declaration.size() + 43);
        if (!body.startsWith("<Konaklama") || notification::digest(body) != stated.toUpper())
            fuzz::fail("a file was accepted whose body does not give its digest");
    }
    // The same bytes as the body of a signed file.
    const QByteArray file = notification::sign(declaration + "<Konaklama" + input);
    if (notification::verify(file) != notification::Check::Matches)
        fuzz::fail("a signed file does not check");
    QByteArray lower = file;
    const qsizetype at = declaration.size() + 7;
    for (qsizetype i = at; i < at + 32; ++i)
        lower[i] = char(std::tolower(static_cast<unsigned char>(lower[i])));
    if (notification::verify(lower) != notification::Check::Matches)
        fuzz::fail("a digest in lower case does not check");
    if (!input.isEmpty() && notification::verify(input + file) == notification::Check::Matches &&
        !input.startsWith(declaration))
        fuzz::fail("bytes before the header were accepted");
    return 0;
}
