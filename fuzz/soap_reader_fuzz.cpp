// The identity service's answer readers on any body: each reads it or refuses it with a Turkish
// message, never crashes, and never gives more entries than the answer holds elements; a fault's
// text is cut to a length fit to be shown.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "police/KpsSoap.h"

using namespace tavio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype elements = xml.count('<');
    const auto within = [&](qsizetype entries) {
        if (entries > elements) fuzz::fail("more entries than elements");
    };
    const auto shown = [](const QString& text) {
        if (text.size() > 400) fuzz::fail("an error text too long to be shown");
    };
    const auto guarded = [&](auto read) {
        try {
            read();
        } catch (const Error& e) {
            shown(e.message());
        }
    };
    guarded([&] { within(kps::readIlListesiGetirResponse(xml).size()); });
    guarded([&] { within(kps::readIlceListesiGetirResponse(xml).size()); });
    guarded([&] { within(kps::readIleBagliIlceListesiGetirResponse(xml).size()); });
    guarded([&] { kps::readKisiBilgisindenKimlikBilgisiSorgulaResponse(xml); });
    guarded([&] { kps::readKayitYerindenKimlikBilgisiSorgulaResponse(xml); });
    guarded([&] { kps::readTCKimlikNoDogrulaResponse(xml); });
    shown(kps::faultText(xml));
    return 0;
}
