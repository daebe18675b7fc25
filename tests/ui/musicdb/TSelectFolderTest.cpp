#include "ui/musicdb/TSelectFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class SelectFolderTest : public QObject {
    Q_OBJECT
private slots:
    void emptyDatabaseCannotBeAddedTo()
    {
        TImportChoice initial;
        initial.folder = "/musik";
        TSelectFolder empty(nullptr, initial, true);
        QVERIFY(!empty.AddToOld->isChecked());
        QVERIFY(!empty.AddToOld->isEnabled());
        TSelectFolder filled(nullptr, initial, false);
        QVERIFY(filled.AddToOld->isChecked());
        QVERIFY(filled.AddToOld->isEnabled());
        QCOMPARE(filled.windowTitle(), QString("Duomix \"Audiodateien importieren\""));
    }

    void okAnswersTheChoiceAndAbbruchNothing()
    {
        TImportChoice initial;
        initial.folder = "/musik";
        initial.fileTypes = {false, false, true, false, false, false, false, false};
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TSelectFolder*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->FolderEdit->setText("/musik/rock");
            d->FileTypes[5]->setChecked(true);
            d->OkButton->click();
        });
        const auto choice = TSelectFolder::Execute(nullptr, initial, false);
        QVERIFY(choice.has_value());
        QCOMPARE(choice->folder, QString("/musik/rock"));
        QCOMPARE(choice->fileTypes,
                 (std::array<bool, 8>{false, false, true, false, false, true, false, false}));

        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TSelectFolder*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->CancelButton->click();
        });
        QVERIFY(!TSelectFolder::Execute(nullptr, initial, false).has_value());
    }
};

QTEST_MAIN(SelectFolderTest)
#include "TSelectFolderTest.moc"
