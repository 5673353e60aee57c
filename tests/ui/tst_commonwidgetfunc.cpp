/*
 * Qt Test cases for commonWidgetFunc's table factory and message helpers, and for the folder
 * chooser behind modalSeam. Before each test, init resets the seam and points its exitHook at
 * m_exitCodes, so a test can see whether the program would have exited. cleanup resets the seam
 * again and schedules any leftover messageDialog for deletion. Table tests check the returned
 * QTableWidget's settings and how it reacts to clicks. Message tests either install messageHook,
 * so that no dialog opens, or use onNextModal to act on the dialog the helper opens and then check
 * what it did.
 */
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeView>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QThread>
#include <QtTest>

#include <vector>

#include "tests/support/modaldriver.h"
#include "ui/aboutmessagebox.h"
#include "ui/commonwidgetfunc.h"
#include "ui/infomessage.h"
#include "ui/modalseam.h"

// Lets MessageKind be used as a QTest data column and read back with QFETCH in the data-driven
// message tests.
Q_DECLARE_METATYPE(modalSeam::MessageKind)

namespace {

// Lists every top-level widget that is a messageDialog. Tests use it to prove no dialog was opened
// or that exactly one notice is up, and cleanup uses it to remove stray dialogs.
QList<messageDialog *> openMessageDialogs()
{
    QList<messageDialog *> found;
    for (QWidget *pWidget : QApplication::topLevelWidgets()) {
        if (auto *pDialog = qobject_cast<messageDialog *>(pWidget))
            found << pDialog;
    }
    return found;
}

} // namespace

class tst_commonwidgetfunc : public QObject
{
    Q_OBJECT
private:
    // Codes received by exitHook, in call order. An exit message that ends the program leaves {0},
    // and any other path leaves it empty.
    std::vector<int> m_exitCodes;

private slots:
    // Each test starts from a reset seam with exits recorded, not performed. This is what lets the
    // exit-message cases run inside the test process.
    void init()
    {
        m_exitCodes.clear();
        modalSeam::instance().reset();
        modalSeam::instance().exitHook = [this](int iCode) { m_exitCodes.push_back(iCode); };
    }
    // deleteLater only queues each dialog. qWait(0) runs the event loop once so the queued
    // deletions happen before the next test counts open dialogs.
    void cleanup()
    {
        modalSeam::instance().reset();
        for (messageDialog *pDialog : openMessageDialogs())
            pDialog->deleteLater();
        QTest::qWait(0);
    }

    // The rows cover a header-only table with zero rows, a very low row height of 12, and both
    // selection behaviours.
    void makeTable_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<bool>("alternating");
        QTest::addColumn<bool>("headerShown");
        QTest::addColumn<bool>("wholeRows");
        QTest::newRow("picture list 5x3") << 5 << 3 << 35 << false << true << true;
        QTest::newRow("settings navigation 3x1") << 3 << 1 << 45 << false << false << true;
        QTest::newRow("category grid cells") << 4 << 2 << 25 << false << false << false;
        QTest::newRow("alternating, no header") << 2 << 4 << 40 << true << false << false;
        QTest::newRow("empty parameter table") << 0 << 7 << 40 << false << true << true;
        QTest::newRow("low rows") << 3 << 2 << 12 << true << true << true;
    }
    // The parent is on the stack, so its destructor also deletes the table. Every assertion
    // compares a setting of the returned table with the value passed in.
    void makeTable()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, rowHeight);
        QFETCH(bool, alternating);
        QFETCH(bool, headerShown);
        QFETCH(bool, wholeRows);

        QWidget parent;
        QTableWidget *pTable = commonWidgetFunc::makeTable(rows, columns, rowHeight, alternating, headerShown,
                                                           &parent, wholeRows);
        QVERIFY(pTable);
        QCOMPARE(pTable->parentWidget(), &parent);
        QCOMPARE(pTable->rowCount(), rows);
        QCOMPARE(pTable->columnCount(), columns);
        QVERIFY(pTable->verticalHeader()->isHidden());
        QCOMPARE(pTable->horizontalHeader()->isHidden(), !headerShown);
        QCOMPARE(pTable->selectionBehavior(),
                 wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        QCOMPARE(pTable->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(pTable->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
        QCOMPARE(pTable->focusPolicy(), Qt::NoFocus);
        QCOMPARE(pTable->frameShape(), QFrame::NoFrame);
        QVERIFY(!pTable->showGrid());
        QCOMPARE(pTable->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(pTable->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(pTable->verticalHeader()->defaultSectionSize(), rowHeight);
        // Checks the height of each existing row, not just the default section size. For the empty
        // row set the loop does nothing.
        for (int iRow = 0; iRow < rows; ++iRow)
            QCOMPARE(pTable->rowHeight(iRow), rowHeight);
        QCOMPARE(pTable->alternatingRowColors(), alternating);
        QCOMPARE(pTable->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        for (int iColumn = 0; iColumn < columns; ++iColumn)
            QCOMPARE(pTable->horizontalHeader()->sectionResizeMode(iColumn), QHeaderView::Stretch);

        // Rows added later get the same height.
        pTable->insertRow(pTable->rowCount());
        // Checks that the last row, added after creation, gets rowHeight too, so the height is the
        // header's default and not set only on the rows that existed.
        QCOMPARE(pTable->rowHeight(pTable->rowCount() - 1), rowHeight);
    }

    void makeTableSelectsAndStretches_data()
    {
        QTest::addColumn<bool>("wholeRows");
        QTest::newRow("whole rows") << true;
        QTest::newRow("single cells") << false;
    }
    // The table is shown and exposed so column widths and cell rectangles are real pixel geometry
    // when the clicks land.
    void makeTableSelectsAndStretches()
    {
        QFETCH(bool, wholeRows);
        QTableWidget *pTable = commonWidgetFunc::makeTable(3, 3, 30, false, true, nullptr, wholeRows);
        // With nullptr as parent nothing else owns the table, so the scoped pointer deletes it.
        QScopedPointer<QTableWidget> owner(pTable);
        for (int iRow = 0; iRow < 3; ++iRow) {
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                pTable->setItem(iRow, iColumn, commonWidgetFunc::makeTableItem(QString::number(iRow * 3 + iColumn)));
        }
        pTable->resize(300, 200);
        pTable->show();
        QVERIFY(QTest::qWaitForWindowExposed(pTable));

        // The three columns share the width.
        QCOMPARE(pTable->columnWidth(0) + pTable->columnWidth(1) + pTable->columnWidth(2),
                 pTable->viewport()->width());

        // Row 1, column 1 holds "4" (1*3+1). A click on its centre selects the 3 items of row 1
        // with whole-row selection, or just that one cell otherwise.
        const QRect cell = pTable->visualItemRect(pTable->item(1, 1));
        QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(pTable->selectedItems().size(), wholeRows ? 3 : 1);
        QCOMPARE(pTable->currentRow(), 1);

        // A double click opens no editor.
        QTest::mouseDClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // A double click would create a QLineEdit child if editing were allowed. Finding none and
        // the text still "4" shows the table stays read-only.
        QVERIFY(pTable->findChildren<QLineEdit *>().isEmpty());
        QCOMPARE(pTable->item(1, 1)->text(), QStringLiteral("4"));
    }

    void makeTableItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "a.jpg";
        QTest::newRow("chinese") << "图片名称";
        QTest::newRow("empty") << "";
    }
    // textAlignment returns an int, so the expected flags are cast to int before the comparison.
    void makeTableItem()
    {
        QFETCH(QString, text);
        QScopedPointer<QTableWidgetItem> item(commonWidgetFunc::makeTableItem(text));
        QCOMPARE(item->text(), text);
        QCOMPARE(item->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    }

    // The answer is what the hook returns. Only an ExitMessage answered true should record exit
    // code 0; Notice and Message never exit.
    void messagesGoThroughTheHook_data()
    {
        QTest::addColumn<modalSeam::MessageKind>("kind");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("exits");
        QTest::newRow("notice") << modalSeam::MessageKind::Notice << true << false;
        QTest::newRow("message") << modalSeam::MessageKind::Message << true << false;
        QTest::newRow("exit message accepted") << modalSeam::MessageKind::ExitMessage << true << true;
        QTest::newRow("exit message declined") << modalSeam::MessageKind::ExitMessage << false << false;
    }
    // The hook records each kind and text and returns the row's answer. The test expects exactly
    // one call with the same text, no dialog, and an exit only in the accepted case.
    void messagesGoThroughTheHook()
    {
        QFETCH(modalSeam::MessageKind, kind);
        QFETCH(bool, answer);
        QFETCH(bool, exits);
        QList<QPair<modalSeam::MessageKind, QString>> seen;
        modalSeam::instance().messageHook = [&](modalSeam::MessageKind k, const QString &strText) {
            seen << qMakePair(k, strText);
            return answer;
        };
        const QString text = QStringLiteral("特征属性配置文件有问题，请确认!");
        switch (kind) {
        case modalSeam::MessageKind::Notice: commonWidgetFunc::showNotice(text); break;
        case modalSeam::MessageKind::Message: commonWidgetFunc::showMessage(text); break;
        case modalSeam::MessageKind::ExitMessage: commonWidgetFunc::showExitMessage(text); break;
        }
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().first, kind);
        QCOMPARE(seen.first().second, text);
        QVERIFY(openMessageDialogs().isEmpty());
        QCOMPARE(m_exitCodes, exits ? std::vector<int>{0} : std::vector<int>{});
    }

    void messageFromWorkerThreadShownOnGuiThread_data()
    {
        QTest::addColumn<modalSeam::MessageKind>("kind");
        QTest::newRow("notice") << modalSeam::MessageKind::Notice;
        QTest::newRow("message") << modalSeam::MessageKind::Message;
        QTest::newRow("exit message") << modalSeam::MessageKind::ExitMessage;
    }
    // The helpers are called from a worker thread, and the hook records which thread it runs on.
    void messageFromWorkerThreadShownOnGuiThread()
    {
        QFETCH(modalSeam::MessageKind, kind);
        QList<QThread *> threads;
        QStringList texts;
        modalSeam::instance().messageHook = [&](modalSeam::MessageKind, const QString &strText) {
            threads << QThread::currentThread();
            texts << strText;
            return true;
        };
        QScopedPointer<QThread> worker(QThread::create([kind]() {
            const QString text = QStringLiteral("来自工作线程");
            switch (kind) {
            case modalSeam::MessageKind::Notice: commonWidgetFunc::showNotice(text); break;
            case modalSeam::MessageKind::Message: commonWidgetFunc::showMessage(text); break;
            case modalSeam::MessageKind::ExitMessage: commonWidgetFunc::showExitMessage(text); break;
            }
        }));
        // The GUI thread is blocked in wait() until the worker ends, so the helper must return
        // without waiting for the GUI thread. Otherwise wait would time out after 30 s.
        worker->start();
        QVERIFY(worker->wait(30000));
        // QTRY_COMPARE spins the event loop. The hook is expected to run only then, once the call
        // has been handed to the application thread.
        QTRY_COMPARE(texts, QStringList{QStringLiteral("来自工作线程")});
        QCOMPARE(threads.first(), qApp->thread());
        // The hook answers true, so only the exit message records code 0, even though it started
        // on the worker.
        QCOMPARE(m_exitCodes, kind == modalSeam::MessageKind::ExitMessage ? std::vector<int>{0} : std::vector<int>{});
    }

    // No messageHook is set here, so a real infoMessage opens. showNotice returns while the notice
    // is still visible and has no parent.
    void showNoticeDoesNotWait()
    {
        commonWidgetFunc::showNotice(QStringLiteral("图片标记成功！"));
        const QList<messageDialog *> open = openMessageDialogs();
        QCOMPARE(open.size(), 1);
        QPointer<infoMessage> notice(qobject_cast<infoMessage *>(open.first()));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QVERIFY(!notice->parentWidget());
        QCOMPARE(notice->messageText(), QStringLiteral("图片标记成功！"));
        // The QPointer becomes null once the notice is deleted. The test waits up to 30 s for the
        // notice to close itself with no input.
        QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), 30000);
        QVERIFY(m_exitCodes.empty());
    }

    // showMessage blocks while the box is modal. The onNextModal callback reads the text, finds
    // the second button hidden, and clicks the first button to close it.
    void showMessageRunsModally()
    {
        QPointer<AboutMessageBox> shown;
        QString seenText;
        bool bSecondHidden = false;
        onNextModal([&](QWidget *pModal) {
            shown = qobject_cast<AboutMessageBox *>(pModal);
            QVERIFY(shown);
            QVERIFY(!shown->parentWidget());
            seenText = shown->messageText();
            bSecondHidden = shown->secondButton()->isHidden();
            QTest::mouseClick(shown->firstButton(), Qt::LeftButton);
        });
        commonWidgetFunc::showMessage(QStringLiteral("xml后处理成功！"));
        QCOMPARE(seenText, QStringLiteral("xml后处理成功！"));
        QVERIFY(bSecondHidden);
        // The QPointer is null once showMessage returns, so the box is deleted, not just hidden.
        QVERIFY(shown.isNull());
        QVERIFY(m_exitCodes.empty());
    }

    // The real folder chooser: a folder is chosen, but the pictures are listed in a detail
    // view so the operator sees what each folder holds.
    void folderChooserListsThePictures()
    {
        // The folder holds a subfolder, two .jpg files and a .txt file. With the *.jpg filter the
        // detail view is expected to list only the jpgs and the subfolder.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("sub")));
        for (const char *name : {"p1.jpg", "p2.jpg", "notes.txt"}) {
            QFile file(root.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList listed;
        QStringList filters;
        bool bDetail = false;
        onNextModal([&](QWidget *pModal) {
            auto *pDialog = qobject_cast<QFileDialog *>(pModal);
            QVERIFY(pDialog);
            filters = pDialog->nameFilters();
            bDetail = pDialog->viewMode() == QFileDialog::Detail;
            // Looks up the dialog's child named treeView, the view used in detail mode, to read
            // what it lists.
            auto *pView = pDialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(pView);
            auto *pModel = pView->model();
            // The file model fills its rows after the dialog opens, so the test waits until the
            // root has at least the three expected entries.
            QTRY_VERIFY(pModel->rowCount(pView->rootIndex()) >= 3);
            for (int i = 0; i < pModel->rowCount(pView->rootIndex()); ++i)
                listed << pModel->index(i, 0, pView->rootIndex()).data().toString();
            listed.sort();
            // Accepting while the dialog shows root makes chooseFolder return that folder.
            QMetaObject::invokeMethod(pDialog, "accept");
        });
        const QString chosen = modalSeam::chooseFolder(nullptr, QStringLiteral("选择路径"), root.path());
        QCOMPARE(filters, QStringList{QStringLiteral("Images (*.jpg)")});
        QVERIFY(bDetail);
        QCOMPARE(listed, (QStringList{QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("sub")}));
        // Compares as QDir so that differences in how the same path is spelled do not fail the
        // test.
        QCOMPARE(QDir(chosen), QDir(root.path()));
    }

    // The first button and the close button end the program with code 0. Escape closes the box
    // without exiting.
    void showExitMessage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("exits");
        QTest::newRow("确定 ends the program") << "ok" << true;
        QTest::newRow("close button ends the program") << "close" << true;
        QTest::newRow("Escape goes on") << "escape" << false;
    }
    void showExitMessage()
    {
        QFETCH(QString, how);
        QFETCH(bool, exits);
        QPointer<AboutMessageBox> shown;
        onNextModal([&](QWidget *pModal) {
            shown = qobject_cast<AboutMessageBox *>(pModal);
            QVERIFY(shown);
            QCOMPARE(shown->messageText(), QStringLiteral("特征属性配置文件有问题，请确认!"));
            if (how == QLatin1String("ok"))
                QTest::mouseClick(shown->firstButton(), Qt::LeftButton);
            else if (how == QLatin1String("close"))
                QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
            else
                QTest::keyClick(shown, Qt::Key_Escape);
        });
        commonWidgetFunc::showExitMessage(QStringLiteral("特征属性配置文件有问题，请确认!"));
        QCOMPARE(m_exitCodes, exits ? std::vector<int>{0} : std::vector<int>{});
        // Whatever the way out, the box has been deleted by the time showExitMessage returns.
        QVERIFY(shown.isNull());
    }
};

// QTEST_MAIN creates the QApplication that the widget tests and the dialogs need.
QTEST_MAIN(tst_commonwidgetfunc)
#include "tst_commonwidgetfunc.moc"
