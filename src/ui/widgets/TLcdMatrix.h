#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// A dot-matrix character display (5x7 dots a character), as on the clock panel.
class TLcdMatrix : public QWidget {
    Q_OBJECT
public:
    TLcdMatrix(int columns, int rows, QWidget* parent = nullptr);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    void Clear();
    void Draw(int row, int column, const QString& text);
    QString RowText(int row) const { return cells_.value(row); }

    QColor LitColor = QColor(255, 170, 0);
    QColor UnlitColor = QColor(50, 35, 0);
    QColor Background = Qt::black;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int columns_;
    int rows_;
    int updating_ = 0;
    QStringList cells_;  // one string of `columns_` characters per row
};
