#pragma once

#include <QString>

#include <taglib/tstring.h>

// TagLib keeps its texts as UTF-16 units, one in each wchar_t. The standard wide-string
// conversions read wchar_t as UTF-32 on Linux and break every character outside the Basic
// Multilingual Plane (emoji, rare CJK) into replacement characters; these keep it whole.
inline QString FromTagLibText(const TagLib::String& text)
{
    const wchar_t* units = text.toCWString();
    const qsizetype size = qsizetype(text.size());
    QString out(size, Qt::Uninitialized);
    char16_t* target = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i) target[i] = char16_t(units[i]);
    return out;
}

inline TagLib::String ToTagLibText(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}
