/*
 * Holds the key overview as one fixed list of rows, built once by MakeRows on the first call to
 * Rows, and renders it as HTML. The texts are display strings only; nothing in this code reads or
 * binds the keys.
 */
#include "TShortcutOverview.h"

#include <QStringList>

namespace {

std::vector<TShortcutRow> MakeRows()
{
    std::vector<TShortcutRow> rows;
    // A category row carries only its name, and IsCategory tests that name, so a category name
    // must not be empty or it would render as an action row.
    const auto category = [&](const char* name) {
        rows.push_back({QString::fromUtf8(name), {}, {}});
    };
    // Action rows leave category empty.
    const auto row = [&](const char* action, const char* key) {
        rows.push_back({{}, QString::fromUtf8(action), QString::fromUtf8(key)});
    };
    // The order of the calls is the order shown: each category's rows follow it until the next
    // category.
    category("Allgemein");
    row("Lautstärke herabsetzen (MUTE)", "Strg + M");
    row("Focus auf \"Importierte Verzeichnisse\"", "F5");
    row("Focus auf \"Playlisten\"", "F6");
    row("Focus auf \"Ausgewählte Titel\"", "F7");
    row("Focus auf \"Aktuelle Playliste\"", "F8");
    row("Zum nächsten Titel überblenden (Fade)", "F11");
    row("Zwischen \"Play\" und \"Pause\" wecheln", "PAUSE");
    category("Navigator (Importierte Verzeichnisse)");
    row("Auswahl an die Aktuelle Playliste anhängen", "Strg + (Curser nach oben)");
    row("Verzeichnis entfernen", "Strg + Entfernen");
    category("Navigator (Playlisten)");
    row("Auswahl an die Aktuelle Playliste anhängen", "Strg + (Curser nach oben)");
    row("Verzeichnis entfernen", "Strg + Entfernen");
    category("Ausgewählte Titel");
    row("Auswahl an die Aktuelle Playliste anhängen", "Strg + (Curser nach oben)");
    row("Markierte Titel löschen", "Strg + Entfernen");
    row("Selektierten Titel als nächsten abspielen", "Strg + Leertaste");
    row("Selektierten Titel direkt abspielen", "Strg + Return");
    row("Verzeichnis in dem sich der Selektierte Titel befindet im Navigator auswählen",
        "Strg + 'O'");
    row("Aktivieren des Bearbeitungsmodus", "Strg + 'E'");
    row("Aktivieren der Gruppierten Darstellung", "Strg + 'G'");
    row("Fußzeile darstellen", "Strg + 'F'");
    row("Zurücksetzen aller Filtereinstellungen", "Strg + 'R'");
    category("Aktuelle Playliste");
    row("Selektierten Titel als nächsten abspielen", "Strg + Leertaste");
    row("Selektierten Titel direkt abspielen", "Strg + Return");
    row("Auswahl entfernen", "Strg + Entfernen");
    row("Auswahl nach oben verschieben", "Strg + (Curser nach oben)");
    row("Auswahl nach unten verschieben", "Strg + (Curser nach unten)");
    row("Zufällige Anordnung der Titel innerhalb der Playliste (RANDOM)", "Strg + 'R'");
    row("Verzeichnis in dem sich der Selektierte Titel befindet im Navigator auswählen",
        "Strg + 'O'");
    row("Speichern der Aktuellen Playliste", "Strg + 'S'");
    category("Unterstützte Medien-Tasten");
    row("Selektierten Titel aus der Aktuellen Playliste abspielen", "PLAY");
    row("Laufenden Titel unterbrechen", "PAUSE");
    row("Laufenden Titel beenden", "STOP");
    row("Zum nächsten Titel überblenden", "NEXT");
    row("Den vorherigen Titel abspielen", "PREVIOUS");
    category("Remote-Control Unterstützung");
    row("ZURÜCK", "STRG + ALT + Z");
    row("STOP", "STRG + ALT + S");
    row("PLAY", "STRG + ALT + X");
    row("PAUSE", "STRG + ALT + P");
    row("NÄCHSTER", "STRG + ALT + N");
    row("FADE", "F11");
    row("PLAY/PAUSE", "STRG + F11");
    return rows;
}

}  // namespace

const std::vector<TShortcutRow>& TShortcutOverview::Rows()
{
    // Built on the first call and kept for the program's life; later calls return the same list.
    static const std::vector<TShortcutRow> rows = MakeRows();
    return rows;
}

QString TShortcutOverview::Html()
{
    QString html;
    // open tracks whether a table has been started, so each new category first closes the previous
    // one.
    bool open = false;
    for (const TShortcutRow& row : Rows()) {
        if (row.IsCategory()) {
            if (open) html += QStringLiteral("</table>\n");
            // All texts are HTML-escaped, so quotes and ampersands in them show as written; e.g.
            // "Allgemein" gives an h3 heading followed by an opening keys table.
            html += QStringLiteral("<h3>%1</h3>\n<table class=\"keys\">\n")
                        .arg(row.category.toHtmlEscaped());
            open = true;
            continue;
        }
        html += QStringLiteral("<tr><td>%1</td><td><kbd>%2</kbd></td></tr>\n")
                    .arg(row.action.toHtmlEscaped(), row.key.toHtmlEscaped());
    }
    // The last category's table is closed here; with no category row at all, nothing is added.
    if (open) html += QStringLiteral("</table>\n");
    return html;
}
