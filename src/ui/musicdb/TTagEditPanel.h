#pragma once

#include "core/views/TTagPanel.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// The panel "Musik Tag's bearbeiten": eight boxes (`EditTitle` ... `EditCdNo`) filled by the
// core's tag panel, the apply button (also Ctrl+S in a box), the title's picture and the button
// that edits the pictures of the selected titles.
class TTagEditPanel : public QWidget {
    Q_OBJECT
public:
    explicit TTagEditPanel(QWidget* parent = nullptr);

    // The boxes as the core's panel filled them.
    void Show(const TTagPanel& panel);
    // The title's cover (encoded bytes); empty clears the picture.
    void ShowPicture(const QByteArray& cover);
    // What the boxes hold now, in field order.
    std::array<QString, kTagFieldCount> Texts() const;

    std::function<void()> OnApply;
    std::function<void()> OnEditPictures;

    std::array<QComboBox*, kTagFieldCount> Boxes{};
    QPushButton* ApplyBtn = nullptr;
    QPushButton* EditPicturesBtn = nullptr;
    QLabel* TitlePicture = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
