// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AboutBox.h"
#include "HelpWindow.h"
#include "LinkingStaticText.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

const QString version = QStringLiteral("1.0b031");
const QString credit = QStringLiteral("\u00A9 2026 The Quorlin developers");
const QString homePage = QStringLiteral("https://quorlin.app/");

// Reads the colour the application-name label is painted with.
QColor nameColor(const AboutBox& box)
{
    return box.txtAppName->palette().color(QPalette::WindowText);
}

} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The sizes below are the design's: at text of the design's size nothing is scaled.
        QFont designSized = QApplication::font();
        // At this size the box keeps its design size of 440 by 163.
        designSized.setPointSizeF(7.5);
        QApplication::setFont(designSized);
    }

    void open_showsNameVersionCreditAndLink()
    {
        QWidget parent;
        // The parent is shown so the box can be placed over its real frame.
        parent.setGeometry(200, 150, 800, 500);
        parent.show();
        AboutBox box(version, credit, homePage, &parent);
        box.show();
        // Geometry and frame are final only after the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        QCOMPARE(box.windowTitle(), QStringLiteral("About Quorlin"));
        QCOMPARE(box.txtAppName->text(), QStringLiteral("Quorlin"));
        QCOMPARE(box.txtAppVersion->text(), version);
        QCOMPARE(box.txtAppInfo->text(), credit);
        QCOMPARE(box.txtUrl->text(), homePage);
        QVERIFY(box.isModal());
        QCOMPARE(box.size(), QSize(440, 163));
        // Equal minimum and maximum sizes mean the box cannot be resized.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QVERIFY(!(box.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        QVERIFY(box.btnDone->isDefault());
        // Placed over its parent.
        QVERIFY(parent.frameGeometry().contains(box.frameGeometry().center()));
    }

    void nameColour_isLightAndNewEachTime()
    {
        QList<QColor> colours;
        int lowest = 255;
        int highest = 0;
        // 400 boxes give 1200 colour components.
        for (int i = 0; i < 400; ++i) {
            const AboutBox box(version, credit, homePage);
            const QColor c = nameColor(box);
            for (int component : {c.red(), c.green(), c.blue()}) {
                // Every component stays in 127..222, so the colour is always light.
                QVERIFY2(component >= 127 && component <= 222, qPrintable(c.name()));
                lowest = std::min(lowest, component);
                highest = std::max(highest, component);
            }
            colours.append(c);
        }
        // Two boxes in a row as a rule differ; over 1200 draws the whole range is reached.
        QVERIFY(colours.at(0) != colours.at(1) || colours.at(1) != colours.at(2));
        QVERIFY2(lowest <= 129 && highest >= 220, qPrintable(u"%1 .. %2"_qs.arg(lowest).arg(highest)));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("helpShown");
        // Return activates the default button, btnDone.
        QTest::newRow("Return answers OK") << QStringLiteral("return") << false;
        QTest::newRow("OK button") << QStringLiteral("ok") << false;
        QTest::newRow("Help button") << QStringLiteral("help") << true;
    }

    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, helpShown);

        AboutBox box(version, credit, homePage);
        // The application answers a Help request with its one Help window.
        QPointer<HelpWindow> help;
        // The window is made once and then only shown again. The QPointer becomes null if the
        // window is deleted.
        connect(&box, &AboutBox::HelpRequested, this, [&help] {
            if (!help)
                help = new HelpWindow(QStringLiteral("help@quorlin.app"));
            help->show();
        });

        bool wasModal = false;
        // The zero-delay timer fires only once exec has started its event loop. The key or click
        // therefore reaches the box while it is modal; without the timer, exec would block before
        // anything was sent.
        QTimer::singleShot(0, this, [&] {
            wasModal = QApplication::activeModalWidget() == &box;
            if (how == QStringLiteral("return"))
                QTest::keyClick(&box, Qt::Key_Return);
            else
                QTest::mouseClick(how == QStringLiteral("ok") ? box.btnDone : box.btnHelp, Qt::LeftButton);
        });
        // Help also accepts the dialog.
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QVERIFY(wasModal);
        QVERIFY(!box.isVisible());
        // isNull is tested first, so help is only dereferenced when a window was made.
        QCOMPARE(!help.isNull() && help->isVisible(), helpShown);
        // Deleting a null pointer does nothing, so rows without a Help window need no check.
        delete help;
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
