/*
 * Edits the cover pictures of a title list in a modal dialog. TCoverPictures loads its slots from
 * the titles. The list shows one row per filled slot, and each row carries its slot number. The
 * viewer shows the selected slot scaled to fit. Pictures come from a file or from the clipboard,
 * are stored as tag bytes by TagPicture, and Save hands them to SaveTo for the whole title list
 * while a progress bar runs. Closing with unsaved changes first asks whether to save.
 */
#include "TCreateCover.h"

#include "core/base/OperatorQuestions.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// File dialog filter; the first entry lists every accepted extension, so the dialog opens showing
// all of them.
const char* const kFilter =
    "Alle (*.pcx *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png);;JPEG (*.jpg *.jpeg);;"
    "BITMAP (*.bmp);;PCX Image (*.pcx);;PNG (*.png)";

// Bytes a tag can carry and other players show: JPEG and PNG as they are, others as PNG.
QByteArray TagPicture(const QByteArray& bytes, const QImage& image)
{
    // Bytes that start with one of the two kept signatures return unchanged. Anything else is
    // encoded again from the decoded image as PNG into a memory buffer. Paste passes empty bytes,
    // so clipboard pictures always take the PNG path.
    if (bytes.startsWith("\xFF\xD8") || bytes.startsWith("\x89PNG")) return bytes;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace

TCreateCover::TCreateCover(OperatorQuestions& questions, TTitleList titles, QWidget* parent)
    : QDialog(parent), questions_(questions), titles_(std::move(titles))
{
    setObjectName(QStringLiteral("CreateCover"));
    setWindowTitle(QStringLiteral("Duomix \"Cover bearbeiten\""));
    setModal(true);
    resize(560, 400);

    auto* bar = new QToolBar(QStringLiteral("Duomix \"Bilder\""), this);
    bar->setObjectName(QStringLiteral("PictureBar"));
    bar->addAction(QStringLiteral("Schließen"), this, [this] { reject(); });
    bar->addAction(QStringLiteral("Speichern"), this, [this] { Save(); });
    AddMenu = new QMenu(this);
    AddMenu->setObjectName(QStringLiteral("AddPictureMenu"));
    // Every slot gets its own file entry and clipboard entry. They are kept per slot so
    // UpdateAddMenu can disable the entries of slots that are already filled.
    for (int slot = 0; slot < kCoverSlotCount; ++slot) {
        const TCoverKind& kind = CoverKinds()[size_t(slot)];
        fileEntries_[size_t(slot)] =
            AddMenu->addAction(QString::fromUtf8(kind.fileEntry), this, [this, slot] {
                // An unset ChooseFile or an empty path, such as a cancelled dialog, loads nothing.
                const QString path = ChooseFile ? ChooseFile() : QString();
                if (!path.isEmpty()) LoadFile(slot, path, true);
            });
    }
    AddMenu->addSeparator();
    for (int slot = 0; slot < kCoverSlotCount; ++slot) {
        const TCoverKind& kind = CoverKinds()[size_t(slot)];
        clipboardEntries_[size_t(slot)] = AddMenu->addAction(
            QString::fromUtf8(kind.clipboardEntry), this, [this, slot] { Paste(slot, true); });
    }
    // The entries are re-enabled on every opening, so a slot removed since the last opening can be
    // filled again.
    connect(AddMenu, &QMenu::aboutToShow, this, [this] { UpdateAddMenu(); });
    auto* add = new QToolButton(bar);
    add->setText(QStringLiteral("Bild hinzufügen"));
    add->setMenu(AddMenu);
    add->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(add);
    bar->addAction(QStringLiteral("Bild entfernen"), this, [this] { RemoveSelected(); });

    PictureList = new QListWidget(this);
    PictureList->setObjectName(QStringLiteral("PictureList"));
    PictureList->setMaximumWidth(160);
    PictureList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Once done() has set closing_, row changes no longer redraw the viewer.
    connect(PictureList, &QListWidget::currentRowChanged, this, [this] {
        if (!closing_) ShowSlot(SelectedSlot());
    });
    // A double-click replaces the picture of the row's slot (add is false), so no new row appears.
    connect(PictureList, &QListWidget::itemDoubleClicked, this, [this] {
        const int slot = SelectedSlot();
        const QString path = slot >= 0 && ChooseFile ? ChooseFile() : QString();
        if (!path.isEmpty()) LoadFile(slot, path, false);
    });
    connect(PictureList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        const bool selected = SelectedSlot() >= 0;
        menu.addAction(QStringLiteral("In Zwischenablage kopieren"), this,
                       [this] {
                           // The entries are disabled when no row is selected, so SelectedSlot is
                           // a real slot here. The stored bytes are decoded before they reach the
                           // clipboard.
                           QApplication::clipboard()->setImage(
                               QImage::fromData(pictures_.Slot(SelectedSlot())));
                       })
            ->setEnabled(selected);
        menu.addAction(QStringLiteral("Aus Zwischenablage einfügen"), this,
                       [this] { Paste(SelectedSlot(), false); })
            ->setEnabled(selected);
        menu.exec(PictureList->viewport()->mapToGlobal(pos));
    });
    PictureViewer = new QLabel(this);
    PictureViewer->setObjectName(QStringLiteral("PictureViewer"));
    PictureViewer->setAlignment(Qt::AlignCenter);
    PictureViewer->setMinimumSize(300, 300);
    PictureViewer->setFrameShape(QFrame::StyledPanel);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(PictureList);
    body->addWidget(PictureViewer, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(body, 1);
    layout->addWidget(Progress);

    // The default picker is the file dialog. The menu lambdas read ChooseFile only when triggered,
    // so assigning it after them is enough.
    ChooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QString::fromLatin1(kFilter));
    };
    // Rows are built only for filled slots, so row index and slot number can differ. That is why
    // each row stores its slot in Qt::UserRole.
    pictures_.LoadFrom(titles_);
    for (int slot : pictures_.FilledSlots()) AddRow(slot);
    if (PictureList->count() > 0) PictureList->setCurrentRow(0);
    PictureList->setFocus();
}

int TCreateCover::SelectedSlot() const
{
    const QListWidgetItem* item = PictureList->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TCreateCover::AddRow(int slot)
{
    auto* item = new QListWidgetItem(QString::fromLatin1(CoverKinds()[size_t(slot)].name));
    item->setData(Qt::UserRole, slot);
    PictureList->addItem(item);
}

void TCreateCover::ShowSlot(int slot)
{
    QPixmap picture;
    // A slot of -1, or bytes that do not decode, leave the viewer empty.
    if (slot >= 0) picture.loadFromData(pictures_.Slot(slot));
    if (picture.isNull()) {
        PictureViewer->clear();
        return;
    }
    // The picture is scaled to fit 4 pixels less than the label on each axis, keeping its aspect
    // ratio. For example, a 300x300 viewer fits the picture into 296x296.
    PictureViewer->setPixmap(picture.scaled(PictureViewer->size() - QSize(4, 4),
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TCreateCover::UpdateAddMenu()
{
    for (int slot = 0; slot < kCoverSlotCount; ++slot) {
        fileEntries_[size_t(slot)]->setEnabled(!pictures_.Filled(slot));
        clipboardEntries_[size_t(slot)]->setEnabled(!pictures_.Filled(slot));
    }
}

bool TCreateCover::LoadFile(int slot, const QString& path, bool add)
{
    QFile file(path);
    // A file that cannot be opened yields empty bytes, which then fail to decode, so one notice
    // covers both cases.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        questions_.Notice(QStringLiteral(" Info "),
                          QStringLiteral("Die Datei \"%1\" ist kein lesbares Bild.").arg(path),
                          QStringLiteral("Ok"), int(MessagePicture::Warning));
        return false;
    }
    const QByteArray picture = TagPicture(bytes, image);
    // Adding stores the picture, appends a row and selects it. Replacing keeps the rows as they
    // are and only swaps the slot's bytes.
    if (add) {
        pictures_.Add(slot, picture);
        AddRow(slot);
        PictureList->setCurrentRow(PictureList->count() - 1);
    } else {
        pictures_.Replace(slot, picture);
    }
    ShowSlot(slot);
    return true;
}

bool TCreateCover::Paste(int slot, bool add)
{
    if (slot < 0) return false;
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull()) {
        questions_.Notice(QStringLiteral(" Info "),
                          QStringLiteral("Die Zwischenablage enthält kein Bild."),
                          QStringLiteral("Ok"), int(MessagePicture::Warning));
        return false;
    }
    // Both cases store with Add; add only decides whether a new row is appended and selected.
    pictures_.Add(slot, TagPicture({}, image));
    if (add) {
        AddRow(slot);
        PictureList->setCurrentRow(PictureList->count() - 1);
    }
    ShowSlot(slot);
    return true;
}

void TCreateCover::RemoveSelected()
{
    const int slot = SelectedSlot();
    if (slot < 0) return;
    pictures_.Remove(slot);
    // Takes out the current row, then selects the first remaining row, or none. With no rows left,
    // SelectedSlot gives -1 and the viewer clears.
    delete PictureList->takeItem(PictureList->currentRow());
    PictureList->setCurrentRow(PictureList->count() > 0 ? 0 : -1);
    ShowSlot(SelectedSlot());
}

void TCreateCover::Save()
{
    // The bar runs from 0 to the title count. The callback gets a zero-based index, so after title
    // 0 the bar shows 1 and after the last title it shows the count. Events are processed without
    // user input, so the bar repaints while the dialog takes no clicks.
    Progress->setRange(0, int(titles_.size()));
    Progress->setValue(0);
    Progress->show();
    pictures_.SaveTo(titles_, [this](int index) {
        Progress->setValue(index + 1);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    Progress->hide();
    // The operator hears of every title that kept its old pictures.
    if (!pictures_.NotWritten().isEmpty()) {
        questions_.Notice(QStringLiteral("Fehler"), pictures_.NotWrittenText(),
                          QStringLiteral("Ok"), int(MessagePicture::Warning));
    }
}

void TCreateCover::done(int result)
{
    // closing_ is set before the question, so row changes from here on leave the viewer alone.
    closing_ = true;
    // The question is asked only when pictures are modified. Any answer other than yes closes
    // without saving, and the dialog closes in every case.
    if (pictures_.Modified() &&
        questions_.Question(QStringLiteral(" Frage "),
                            QStringLiteral("Sollen die nicht gespeicherten Änderungen jetzt "
                                           "gespeichert werden?"),
                            1) == kAnswerYes) {
        QCoreApplication::processEvents();
        Save();
    }
    QDialog::done(result);
}
