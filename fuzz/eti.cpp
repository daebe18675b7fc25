// The title-details file (.eti) as ImportTitleDetails reads it: sections by file name, DATA.
#include "core/base/TIniSectionReader.h"
#include "core/base/TextEncoding.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TitleValues.h"

// The fuzz input is decoded as text first, so any encoding DecodeText accepts reaches the section
// reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DecodedText text =
        DecodeText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TIniSectionReader reader(text.text);
    TPlayerTitle title;
    while (reader.Next()) {
        title.FileName = reader.Name().toString();
        (void)FileNamePart(reader.Name());
        // A missing DATA key reads as "--", the same as a stored "--", and both leave the data
        // fields of the title untouched.
        const QStringView value = reader.Value(u"DATA").value_or(u"--");
        if (value != u"--") ReadDataValue(title, value);
        ReadTagValue(title, reader.Value(u"TAG").value_or(u""));
        ReadDspValue(*title.Dsp, reader.Value(u"DSP").value_or(u""));
        (void)DataValue(title);
        (void)TagValue(title);
    }
    return 0;
}
