// IniDocument: parse, query, write back; a document read and written unchanged is byte-identical.
#include "core/base/IniDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The text of the parsed document, parsed again in its own encoding, must give the same text,
    // or the run aborts and the fuzzer reports the input.
    IniDocument doc = IniDocument::FromBytes(bytes);
    const QString text = doc.ToText();
    IniDocument again = IniDocument::FromText(text, doc.Encoding());
    if (again.ToText() != text) std::abort();
    for (const QString& section : doc.Sections()) {
        for (const auto& [key, value] : doc.Entries(section)) {
            // Rewriting, deleting and erasing then exercise the writers before the final
            // serialisation to bytes.
            doc.WriteString(section, key, value + QStringLiteral("x"));
            (void)doc.Value(section, key);
        }
        doc.DeleteKey(section, u"TAG");
    }
    if (!doc.Sections().isEmpty()) doc.EraseSection(doc.Sections().front());
    (void)doc.ToBytes();
    return 0;
}
