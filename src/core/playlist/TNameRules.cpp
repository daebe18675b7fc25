/*
 * Turns a typed playlist name into a verdict and, in Accept, into the notice that explains a
 * refusal.
 */
#include "TNameRules.h"

#include "core/base/OperatorQuestions.h"

TNameRules::TVerdict TNameRules::Check(const QString& text, bool checkExisting,
                                       const QStringList& names)
{
    // Order matters: an empty text is reported before the system names, and the existing names are
    // searched only when checkExisting is set.
    if (text.isEmpty()) return TVerdict::Empty;
    const QString upper = text.toUpper();
    // toUpper makes the system names match in any letter case, so "__imported" is refused too.
    if (upper == u"__STATISTIK" || upper == u"__IMPORTED") return TVerdict::SystemName;
    if (checkExisting && names.contains(text, Qt::CaseInsensitive)) return TVerdict::Exists;
    return TVerdict::Accepted;
}

bool TNameRules::Accept(const QString& text, bool checkExisting, const QStringList& names,
                        OperatorQuestions& questions)
{
    const QString caption = QStringLiteral(" Info ");
    const QString ok = QStringLiteral("Ok");
    // Each refusal shows one notice with an "Ok" button and answers false, so the caller keeps the
    // dialog open.
    switch (Check(text, checkExisting, names)) {
        case TVerdict::Accepted:
            return true;
        case TVerdict::Empty:
            questions.Notice(caption, QStringLiteral("Es muß ein Namen angegeben werden!!"), ok, 0);
            return false;
        case TVerdict::SystemName:
            questions.Notice(caption,
                             QStringLiteral("Der angegebene Name ist ein Duomix Systembezeichner "
                                            "und darf nicht verwendet werden!"),
                             ok, 0);
            return false;
        case TVerdict::Exists:
            questions.Notice(
                caption,
                QStringLiteral("Der angegebene Name \"%1\" existiert bereits!\n\nGeben "
                               "Sie bitte einen anderen Namen ein!")
                    .arg(text),
                ok, 2);
            return false;
    }
    // Reached only for a value outside the enumerators, and then the name is refused.
    return false;
}
