/*
 * A dot-matrix text display. cells_ holds one string per row, Draw and Clear write into it, and
 * paintEvent draws each cell as 5x7 dots lit where the glyph has a set bit. Only digits, colon,
 * dot and dash have glyphs, so any other character shows all dots unlit. BeginUpdate and EndUpdate
 * nest a counter, so a batch of writes repaints once at the end.
 */
#include "TLcdMatrix.h"

#include <QPainter>

#include <array>

namespace {

// Rows of 5 bits, top to bottom; characters the clock needs.
const std::array<uint8_t, 7>* Glyph(QChar c)
{
    static const std::array<uint8_t, 7> digits[10] = {
        {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
        {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
        {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
        {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    };
    static const std::array<uint8_t, 7> colon = {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00};
    static const std::array<uint8_t, 7> dot = {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C};
    static const std::array<uint8_t, 7> dash = {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};
    // Null for characters without a glyph, which paintEvent draws with no lit dot.
    if (c.isDigit()) return &digits[c.digitValue()];
    if (c == QLatin1Char(':')) return &colon;
    if (c == QLatin1Char('.')) return &dot;
    if (c == QLatin1Char('-')) return &dash;
    return nullptr;
}

}  // namespace

TLcdMatrix::TLcdMatrix(int columns, int rows, QWidget* parent)
    : QWidget(parent), columns_(columns), rows_(rows)
{
    setMinimumSize(columns * 12, rows * 16);
    Clear();
}

void TLcdMatrix::EndUpdate()
{
    // Only the outermost EndUpdate repaints. An unmatched call is clamped back to zero and still
    // repaints.
    if (--updating_ <= 0) {
        updating_ = 0;
        update();
    }
}

void TLcdMatrix::Clear()
{
    cells_.clear();
    // Every row is refilled with blanks to full width, so Draw and paintEvent can index any
    // column.
    for (int r = 0; r < rows_; ++r) cells_.append(QString(columns_, QLatin1Char(' ')));
    if (!updating_) update();
}

void TLcdMatrix::Draw(int row, int column, const QString& text)
{
    if (row < 0 || row >= rows_) return;
    // Text past the last column is dropped, and characters left of column 0 are skipped. Drawing
    // "ABCD" at column -2 writes "CD" into columns 0 and 1.
    for (int i = 0; i < text.size() && column + i < columns_; ++i) {
        if (column + i >= 0) cells_[row][column + i] = text[i];
    }
    if (!updating_) update();
}

void TLcdMatrix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Background);
    p.setRenderHint(QPainter::Antialiasing);
    // Cells of 6x8 dots (one dot of spacing), scaled to fit and centred.
    const double dot = std::min(width() / (columns_ * 6.0 + 1), height() / (rows_ * 9.0 + 1));
    const double left = (width() - dot * (columns_ * 6 + 1)) / 2 + dot;
    const double top = (height() - dot * (rows_ * 9 + 1)) / 2 + dot;
    p.setPen(Qt::NoPen);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const auto* glyph = Glyph(cells_[r][c]);
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < 5; ++x) {
                    // Bit 4 of a glyph row is the leftmost dot. Each dot is 80 % of the pitch,
                    // which leaves a gap.
                    const bool lit = glyph && ((*glyph)[y] >> (4 - x)) & 1;
                    p.setBrush(lit ? LitColor : UnlitColor);
                    p.drawEllipse(QRectF(left + (c * 6 + x) * dot, top + (r * 9 + y) * dot,
                                         dot * 0.8, dot * 0.8));
                }
            }
        }
    }
}
