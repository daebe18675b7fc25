#pragma once

#include <QChar>
#include <QStringView>

// A name the operator gave that becomes one file or folder inside a folder of the program (a
// layout, an export folder): it must never lead out of that folder. Not empty, not "." or "..",
// no "/" and no NUL. ("\" is an ordinary character of a name here.)
inline bool IsPlainName(QStringView name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(QChar(0));
}
