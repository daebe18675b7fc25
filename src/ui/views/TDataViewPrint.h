#pragma once

#include <QString>

#include <array>

class QPagedPaintDevice;
class QWidget;
class TDataView;

// "Titelauswahl Drucken...": the grid's visible columns and rows as a report in a print preview.
class TDataViewPrint {
public:
    // Columns left out of the report.
    static const std::array<int, 8>& HiddenColumns();
    static QString ReportTitle() { return QStringLiteral("Duomix Report"); }
    static QString PreviewCaption()
    {
        return QStringLiteral("Vorschau auf die Duomix Druckausgabe");
    }

    // Hides the report's columns, shows the preview and gives each column its visibility back.
    static void Preview(TDataView& grid, QWidget* parent);
    // Draws the report onto the pages of a printer (or any paged device); answers the page count.
    static int Render(TDataView& grid, QPagedPaintDevice& device);
};
