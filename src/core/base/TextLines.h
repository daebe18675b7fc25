#pragma once

#include <QStringView>

// Calls line(view) for each line of the text: lines end in LF, a CR before it is not part of the
// line, and a text that ends in LF has no empty last line. The views point into the text.
template <typename OnLine>
void ForEachLine(QStringView text, OnLine&& line)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = size;
        qsizetype lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == QLatin1Char('\r')) --lineEnd;
        line(text.mid(start, lineEnd - start));
        start = end + 1;
    }
}
