#pragma once

#include <QString>
#include <QStringList>

class OperatorQuestions;

// The rules of the name dialog, checked when "OK" closes it. A refused name is explained to the
// operator, who stays in the dialog.
class TNameRules {
public:
    enum class TVerdict { Accepted, Empty, SystemName, Exists };

    // The text as typed; names are compared ignoring letter case.
    static TVerdict Check(const QString& text, bool checkExisting, const QStringList& names);
    // Checks and shows the notice of a refusal; true when the dialog may close.
    static bool Accept(const QString& text, bool checkExisting, const QStringList& names,
                       OperatorQuestions& questions);
};
