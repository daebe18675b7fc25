/*
 * Tests the tag edit panel and the cover dialog without a real operator. The tag test fills a
 * TTagPanel from two titles and shows it in a TTagEditPanel; the cover test opens TCreateCover on
 * a copy of an audio file that carries two pictures. Questions the dialog asks go to
 * ScriptedQuestions, which records each text and answers what was scripted. Shot saves a widget
 * image only when DUOMIX_SHOT_DIR is set, so the tests run the same without it.
 */
#include "support/AudioFixtures.h"
#include "support/FakeOperator.h"
#include "ui/musicdb/TCreateCover.h"
#include "ui/musicdb/TTagEditPanel.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A picture file of one colour.
QString PictureFile(const QString& folder, const QString& name, Qt::GlobalColor colour)
{
    // A 64 by 64 picture of one colour; the returned path is what LoadFile reads.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    image.save(path);
    return path;
}

// Saves what a widget shows when DUOMIX_SHOT_DIR names a folder, for a look by eye.
void Shot(QWidget& widget, const char* name)
{
    const QString folder = qEnvironmentVariable("DUOMIX_SHOT_DIR");
    if (!folder.isEmpty()) widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

}  // namespace

class TagAndCoverPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void tagPanelShowsTheCoresBoxesAndAppliesWithCtrlS()
    {
        // The records own the titles and selected only holds pointers to them, so the records must
        // live as long as the panel uses the list.
        std::vector<std::unique_ptr<TPlayerTitle>> records;
        TTitleList selected;
        for (const char* album : {"Arrival", "Voulez-Vous"}) {
            records.push_back(std::make_unique<TPlayerTitle>());
            records.back()->Interpret = "ABBA";
            records.back()->Album = QString::fromLatin1(album);
            selected.push_back(records.back().get());
        }
        TTagPanel panel;
        panel.Fill(selected);
        TTagEditPanel view;
        view.resize(460, 330);
        view.Show(panel);
        QComboBox* album = view.Boxes[size_t(TTagField::Album)];
        QCOMPARE(album->objectName(), QString("EditAlbum"));
        // Both titles share the interpret but not the album, so the album box shows the keep entry
        // and Texts() answers kKeep for it, while the interpret box shows ABBA.
        QCOMPARE(album->currentText(), QString(" < beibehalten >"));
        QCOMPARE(album->count(), 4);
        QCOMPARE(view.Boxes[size_t(TTagField::Interpret)]->currentText(), QString("ABBA"));
        QCOMPARE(view.Texts()[size_t(TTagField::Album)], TTagPanel::kKeep);
        int applied = 0;
        view.OnApply = [&] { ++applied; };
        view.show();
        // Ctrl+S typed inside the box's line edit still reaches OnApply, once.
        QTest::keyClick(album->lineEdit(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(applied, 1);
        Shot(view, "tags-panel.png");
    }

    void coverDialogAddsRemovesAndSavesItsSlots()
    {
        QTemporaryDir dir;
        const QString song = dir.filePath("frontback.mp3");
        QVERIFY(QFile::copy(AudioFixtures::Path("frontback.mp3"), song));
        TPlayerTitle title;
        title.FileName = song;
        ScriptedQuestions questions;
        TCreateCover dialog(questions, {&title});
        dialog.resize(620, 420);
        QCOMPARE(dialog.windowTitle(), QString("Duomix \"Cover bearbeiten\""));
        // The copied audio file carries two pictures, the first in the front-cover slot.
        QCOMPARE(dialog.PictureList->count(), 2);
        QCOMPARE(dialog.PictureList->item(0)->text(), QString("CoverFront"));
        QCOMPARE(dialog.AddMenu->actions().size(), 11);  // ten entries and a separator

        // Loading into slot 2 adds a third entry, makes it current and marks the pictures
        // modified.
        QVERIFY(dialog.LoadFile(2, PictureFile(dir.path(), "logo.png", Qt::darkGreen), true));
        QCOMPARE(dialog.PictureList->count(), 3);
        QCOMPARE(dialog.PictureList->currentItem()->text(), QString("Logo"));
        QVERIFY(dialog.Pictures().Modified());
        // A missing file fails, and the reason goes to the question object.
        QVERIFY(!dialog.LoadFile(4, dir.filePath("fehlt.png"), true));
        QCOMPARE(
            questions.asked.back().text,
            QString("Die Datei \"%1\" ist kein lesbares Bild.").arg(dir.filePath("fehlt.png")));
        dialog.show();
        Shot(dialog, "tags-cover-dialog.png");

        // Removing the current Logo entry leaves two and selects slot 0.
        dialog.RemoveSelected();
        QCOMPARE(dialog.PictureList->count(), 2);
        QCOMPARE(dialog.SelectedSlot(), 0);
        // Closing with unsaved changes asks; "Ja" saves.
        questions.Script(kAnswerYes);
        dialog.reject();
        QCOMPARE(questions.asked.back().text,
                 QString("Sollen die nicht gespeicherten Änderungen jetzt gespeichert werden?"));
        // The scripted "Ja" saved on close, so nothing is modified any more.
        QVERIFY(!dialog.Pictures().Modified());
    }
};

QTEST_MAIN(TagAndCoverPanelsTest)
#include "TagAndCoverPanelsTest.moc"
