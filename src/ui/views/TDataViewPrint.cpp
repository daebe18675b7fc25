/*
 * Prints the grid as a paged report. Preview hides a fixed set of columns and runs a print preview
 * whose repaint requests call Render, then gives each column its previous visibility back. Render
 * takes the visible columns in visual order from the header and scales their widths to the page.
 * It then walks the view model's visible rows, putting each group's row before the row where that
 * group begins. Every page starts with a title and a bold caption line, and a new page begins
 * whenever the next line would pass the page bottom.
 */
#include "TDataViewPrint.h"

#include "TDataView.h"
#include "TDataViewItemModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <map>

const std::array<int, 8>& TDataViewPrint::HiddenColumns()
{
    // Built once on first call; Preview's hide and restore loops both walk these eight columns in
    // the same order.
    static const std::array<int, 8> columns = {
        int(TDataColumn::LengthCol),    int(TDataColumn::GenreCol),    int(TDataColumn::NoteCol),
        int(TDataColumn::PlayCountCol), int(TDataColumn::LastPlayCol), int(TDataColumn::YearCol),
        int(TDataColumn::FilenameCol),  int(TDataColumn::FavoritCol)};
    return columns;
}

void TDataViewPrint::Preview(TDataView& grid, QWidget* parent)
{
    // Each column's visibility is remembered before hiding, so the user's own layout comes back
    // afterwards.
    std::array<bool, 8> wasHidden{};
    for (size_t i = 0; i < HiddenColumns().size(); ++i) {
        wasHidden[i] = grid.isColumnHidden(HiddenColumns()[i]);
        grid.setColumnHidden(HiddenColumns()[i], true);
    }
    {
        // The printer and dialog live in this block so they are gone before the columns are
        // restored. The preview may call Render several times during exec, always with the columns
        // still hidden.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(ReportTitle());
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("PrintMusicDb"));
        dialog.setWindowTitle(PreviewCaption());
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&grid](QPrinter* target) { Render(grid, *target); });
        dialog.exec();
    }
    for (size_t i = 0; i < HiddenColumns().size(); ++i)
        grid.setColumnHidden(HiddenColumns()[i], wasHidden[i]);
}

int TDataViewPrint::Render(TDataView& grid, QPagedPaintDevice& device)
{
    const TDataViewModel& view = grid.Model().View();
    const QHeaderView* header = grid.header();
    std::vector<int> columns;  // visual order
    int totalWidth = 0;
    // The stretched last section would take the page; no column is wider than three usual ones.
    const int widest = header->defaultSectionSize() * 3;
    // A column's width before scaling; with a default section of 100, a 500-wide stretched last
    // section counts as 300.
    auto width = [&](int column) { return std::min(header->sectionSize(column), widest); };
    for (int visual = 0; visual < header->count(); ++visual) {
        // Visual positions map to logical columns, so the report keeps the column order the user
        // arranged.
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        columns.push_back(logical);
        totalWidth += width(logical);
    }
    // Group rows print before the first title of their group.
    std::multimap<int, const TDataGroup*> groupsAt;
    // A multimap, because several groups of different levels can begin at the same visible
    // position.
    for (const TDataGroup& group : view.Groups()) groupsAt.emplace(group.begin, &group);

    QPainter painter(&device);
    const QRect page = painter.viewport();
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    const int line = painter.fontMetrics().height() * 5 / 4;
    // One factor makes the column widths fill the page width: columns totalling 800 on a 4000-wide
    // page are each drawn five times as wide. With no visible column the factor stays 1.
    const double scale = totalWidth > 0 ? double(page.width()) / totalWidth : 1.0;
    int pages = 1;
    int y = 0;

    // Draws the 12 pt title over two lines, then the 8 pt bold captions and a rule. It leaves y
    // below the rule and restores the body font.
    auto pageHead = [&] {
        QFont bold = font;
        bold.setBold(true);
        bold.setPointSizeF(12);
        painter.setFont(bold);
        painter.drawText(QRect(0, 0, page.width(), line * 2), Qt::AlignLeft | Qt::AlignVCenter,
                         ReportTitle());
        bold.setPointSizeF(8);
        painter.setFont(bold);
        int x = 0;
        y = line * 2;
        for (int column : columns) {
            const int w = int(width(column) * scale);
            painter.drawText(QRect(x + 2, y, w - 4, line), Qt::AlignLeft | Qt::AlignVCenter,
                             DataColumnCaption(TDataColumn(column)));
            x += w;
        }
        y += line;
        painter.drawLine(0, y, page.width(), y);
        painter.setFont(font);
    };
    auto nextLine = [&] {
        // A page break happens only when the next line would overflow. The page count rises and
        // the head is drawn again.
        if (y + line <= page.height()) return;
        device.newPage();
        ++pages;
        pageHead();
    };

    pageHead();
    for (int position = 0; position < view.VisibleCount(); ++position) {
        // Each group row is indented by its level times the line height and checks for a page
        // break itself.
        for (auto [it, end] = groupsAt.equal_range(position); it != end; ++it) {
            nextLine();
            const TDataGroup& group = *it->second;
            painter.drawText(QRect(group.level * line, y, page.width(), line),
                             Qt::AlignLeft | Qt::AlignVCenter, group.Text());
            y += line;
        }
        nextLine();
        const int row = view.VisibleRow(position);
        int x = 0;
        for (int column : columns) {
            const int w = int(width(column) * scale);
            painter.drawText(QRect(x + 2, y, w - 4, line), Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(
                                 view.CellText(row, TDataColumn(column)), Qt::ElideRight, w - 4));
            x += w;
        }
        y += line;
    }
    // Never below 1, because the first page is counted before any row is drawn.
    return pages;
}
