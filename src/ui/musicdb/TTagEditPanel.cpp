/*
 * Builds the tag editor: one editable combo box per tag field in a labelled form, an apply button,
 * and a fixed-size picture with its edit button. `Show` fills every box from the core's tag panel,
 * and `Texts` reads the edited text back in the same field order. Apply runs from the button or
 * from Ctrl+S typed in any box, which an event filter catches. Both actions only call their
 * callbacks, and only when those are set.
 */
#include "TTagEditPanel.h"

#include "core/views/TDataColumns.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One entry per box: its object name and the column whose caption labels its row.
struct BoxInfo {
    const char* name;
    TDataColumn column;  // its caption labels the box
};

// Entry f serves tag field f, because `Show` pairs `Boxes[f]` with `TTagField(f)`. The order must
// therefore follow the field numbering.
constexpr BoxInfo kBoxes[kTagFieldCount] = {
    {"EditTitle", TDataColumn::TitleCol},     {"EditInterpret", TDataColumn::InterpretCol},
    {"EditAlbum", TDataColumn::AlbumCol},     {"EditYear", TDataColumn::YearCol},
    {"EditTrack", TDataColumn::IndexCol},     {"EditGenre", TDataColumn::GenreCol},
    {"EditComment", TDataColumn::CommentCol}, {"EditCdNo", TDataColumn::DiscNumberCol},
};

}  // namespace

TTagEditPanel::TTagEditPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TagPanelContent"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (int f = 0; f < kTagFieldCount; ++f) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(kBoxes[f].name));
        box->setEditable(true);
        // Enter does not add the typed text to the list, so the items stay exactly those given by
        // `Show`.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(14);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Both the box and its line edit are watched, because key presses while typing go to the
        // line edit.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        Boxes[size_t(f)] = box;
        form->addRow(DataColumnCaption(kBoxes[f].column), box);
    }
    ApplyBtn = new QPushButton(QStringLiteral("Übernehmen"), this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyTagsBtn"));
    ApplyBtn->setToolTip(QStringLiteral("Tags der selektierten Titel speichern (Strg + S)"));
    connect(ApplyBtn, &QPushButton::clicked, this, [this] {
        if (OnApply) OnApply();
    });
    TitlePicture = new QLabel(this);
    TitlePicture->setObjectName(QStringLiteral("TitlePicture"));
    TitlePicture->setFixedSize(120, 120);
    TitlePicture->setAlignment(Qt::AlignCenter);
    TitlePicture->setFrameShape(QFrame::StyledPanel);
    EditPicturesBtn = new QPushButton(QStringLiteral("Bilder bearbeiten..."), this);
    EditPicturesBtn->setObjectName(QStringLiteral("EditPicturesBtn"));
    EditPicturesBtn->setToolTip(
        QStringLiteral("Bilder der selektierten Titel bearbeiten (Strg + P)"));
    connect(EditPicturesBtn, &QPushButton::clicked, this, [this] {
        if (OnEditPictures) OnEditPictures();
    });
    auto* side = new QVBoxLayout;
    side->addWidget(TitlePicture);
    side->addWidget(EditPicturesBtn);
    side->addStretch();
    auto* fields = new QVBoxLayout;
    fields->addLayout(form);
    fields->addWidget(ApplyBtn, 0, Qt::AlignRight);
    fields->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(side);
}

void TTagEditPanel::Show(const TTagPanel& panel)
{
    for (int f = 0; f < kTagFieldCount; ++f) {
        QComboBox* box = Boxes[size_t(f)];
        const TTagPanel::Box& content = panel.BoxAt(TTagField(f));
        // Clearing first stops items of the previous title from piling up. The text is set after
        // the items, so it may be a value that is not in the list.
        box->clear();
        box->addItems(content.items);
        box->setCurrentText(content.text);
    }
}

void TTagEditPanel::ShowPicture(const QByteArray& cover)
{
    QPixmap picture;
    // An empty cover skips decoding. A cover that fails to decode also leaves the pixmap null, and
    // both cases clear the label.
    if (!cover.isEmpty()) picture.loadFromData(cover);
    if (picture.isNull()) {
        TitlePicture->clear();
        return;
    }
    // The picture is scaled into 116×116 (the 120×120 label minus 4) with its aspect kept. For
    // example, a 300×200 cover becomes 116×77.
    TitlePicture->setPixmap(picture.scaled(TitlePicture->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation));
}

std::array<QString, kTagFieldCount> TTagEditPanel::Texts() const
{
    std::array<QString, kTagFieldCount> texts;
    // `currentText` returns the typed text, not only a picked item.
    for (int f = 0; f < kTagFieldCount; ++f) texts[size_t(f)] = Boxes[size_t(f)]->currentText();
    return texts;
}

bool TTagEditPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Control, so Ctrl+Shift+S does not match. Returning true
        // consumes the key, so the box never receives the S.
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_S) {
            if (OnApply) OnApply();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
