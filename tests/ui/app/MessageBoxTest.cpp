/*
 * Tests TDMMessageBox and the confirmation call of TDmOperatorUi without a main window. Each test
 * registers an OnNextMessageBox handler that inspects the box and clicks or keys an answer, then
 * calls Execute or Confirm, which return once the handler has answered. Two tests are data-driven:
 * key answers by box kind, and picture indices by whether a pixmap is shown.
 */
#include "ui/UiTestSupport.h"
#include "ui/app/TDmOperatorUi.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void keysAnswerWithTheSecondButton_data()
    {
        QTest::addColumn<bool>("showButton2");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // With two buttons the focus is on Btn_2, so both Escape and Enter give kAnswerNo; a
        // notice with a single button gives kAnswerYes for both keys.
        QTest::newRow("question, Escape") << true << int(Qt::Key_Escape) << kAnswerNo;
        QTest::newRow("question, Enter") << true << int(Qt::Key_Return) << kAnswerNo;
        QTest::newRow("notice, Escape") << false << int(Qt::Key_Escape) << kAnswerYes;
        QTest::newRow("notice, Enter") << false << int(Qt::Key_Return) << kAnswerYes;
    }

    void keysAnswerWithTheSecondButton()
    {
        QFETCH(bool, showButton2);
        QFETCH(int, key);
        QFETCH(int, expected);
        MessageRequest request;
        request.caption = " Info ";
        request.text = "Fertig.";
        request.showButton2 = showButton2;
        request.button1Text = showButton2 ? "Ja" : "OK";
        bool checkedLayout = false;
        OnNextMessageBox([&](TDMMessageBox* box) {
            // The caption keeps its surrounding spaces and is wrapped in the quoted Duomix title.
            QCOMPARE(box->windowTitle(), QString("Duomix \" Info \""));
            QWidget* focused = showButton2 ? box->Btn_2 : box->Btn_1;
            QCOMPARE(box->focusWidget(), focused);
            if (!showButton2) {
                // The lone button stands at the right edge, where the second one would be.
                const int rightGap = box->width() - box->Btn_1->geometry().right();
                QVERIFY(rightGap < 30);
            }
            checkedLayout = true;
            QTest::keyClick(box->focusWidget(), Qt::Key(key));
        });
        const MessageAnswer answer = TDMMessageBox::Execute(nullptr, request);
        QVERIFY(checkedLayout);
        QCOMPARE(answer.result, expected);
        // DisableCheck was never ticked, so the answer must not be marked checked.
        QVERIFY(!answer.checked);
    }

    void tickedNeinStillAnswersNoAndSwitchesTheConfirmationOff()
    {
        TDmOperatorUi ui(nullptr);
        OnNextMessageBox([](TDMMessageBox* box) {
            QVERIFY(box->DisableCheck->isVisible());
            QCOMPARE(box->DisableCheck->text(), QString("Nicht mehr Fragen"));
            QVERIFY(!box->DisableCheck->isChecked());
            box->DisableCheck->setChecked(true);
            box->Btn_2->click();
        });
        bool confirm = true;
        // confirm is passed by reference and is cleared because the box was ticked, even though
        // the answer is No.
        QCOMPARE(ui.Confirm("Frage", "Playliste löschen?", confirm), kAnswerNo);
        QVERIFY(!confirm);
        QVERIFY(ui.DoNotAskAgain());
    }

    void pictures_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("shown");
        // Indices 0 to 3 must show a picture; 4 and -1, just outside that range, must show none.
        for (int i = 0; i < 4; ++i) QTest::newRow(qPrintable(QString::number(i))) << i << true;
        QTest::newRow("4") << 4 << false;
        QTest::newRow("-1") << -1 << false;
    }

    void pictures()
    {
        QFETCH(int, index);
        QFETCH(bool, shown);
        MessageRequest request;
        request.picture = index;
        TDMMessageBox box(nullptr, request);
        QCOMPARE(!box.Image->pixmap().isNull(), shown);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
