/*
 * Checks the box widget rectWidget from several sides: how it copies a CurrentBoxInfo record, how
 * it sizes itself, how its label text and colours follow the configuration, how it paints over the
 * picture, how it flashes, how it turns back into an ObjectInfo, and how it stacks with the
 * picture, the wrapper items and the guides. Tests that need only the configuration build a
 * parentless box under a StoreFixture. Tests of painting, zoom or stacking add the box to a live
 * scene through CanvasFixture and grab the viewport. The last test calls boxLabel::readableOnPlate
 * directly with plain colours.
 */
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QLayout>
#include <QtTest>

#include <cmath>

#include "canvas/boxlabel.h"
#include "canvas/myqgraphicswidget.h"
#include "canvas/picwidget.h"
#include "canvas/rulerwidget.h"
#include "config/initsystemconfigxml.h"
#include "core/appclock.h"
#include "tests/canvas/canvasfixture.h"

// The box widget, its wrapper, its look and its record.
class tst_boxitems : public QObject
{
    Q_OBJECT
private slots:
    // Every slot is declared here, and some are defined after QTEST_MAIN; moc reads only this
    // list, so a slot body without a declaration here would not run.
    void constructionCopiesTheRecord();
    void sizeIsTruncatedRectangle_data();
    void sizeIsTruncatedRectangle();
    void labelTextFollowsTextShowParm_data();
    void labelTextFollowsTextShowParm();
    void colourComesFromCategory_data();
    void colourComesFromCategory();
    void lookIsFrameAndTranslucentInside();
    void flashLightsTheBoxUpBriefly();
    void attributeChangeRebuildsLabel();
    void toObjectInfoFormatsEdges();
    void boxIdIsStampAndNumber();
    void zOrderPictureBoxesGuides();
    void labelKeepsItsScreenSizeWhenZoomed();
    void labelReadsOnAPictureOfItsOwnColour();
    void labelsHideAndShowTogether();
    void emptyLabelShowsNoPlate();
    void darkColoursAreLiftedOnThePlate_data();
    void darkColoursAreLiftedOnThePlate();
};

namespace {

// Builds a record with fixed attributes and pixel texts whose concatenation is "11223344", so a
// single comparison checks all four; only the name and the scene edges vary, and pixelCoordsValid
// is set so the pixel texts must be carried through.
CurrentBoxInfo record(const QString &strName, double dXmin, double dYmin, double dXmax, double dYmax)
{
    CurrentBoxInfo box;
    box.name = strName;
    box.pose = QStringLiteral("Left");
    box.truncated = QStringLiteral("1");
    box.difficult = QStringLiteral("0");
    box.occluded = QStringLiteral("1");
    box.xmin = dXmin;
    box.ymin = dYmin;
    box.xmax = dXmax;
    box.ymax = dYmax;
    box.pixelCoordsValid = true;
    box.pixelXmin = QStringLiteral("11");
    box.pixelXmax = QStringLiteral("22");
    box.pixelYmin = QStringLiteral("33");
    box.pixelYmax = QStringLiteral("44");
    return box;
}

} // namespace

void tst_boxitems::constructionCopiesTheRecord()
{
    StoreFixture f;
    // Built from the record alone, with no scene: the box has no parent and keeps every field,
    // with the edges as the exact doubles given.
    rectWidget box(record(QStringLiteral("行人"), 1.5, 2.5, 30.25, 40.75));
    QVERIFY(!box.parent());
    QCOMPARE(box.left, 1.5);
    QCOMPARE(box.top, 2.5);
    QCOMPARE(box.right, 30.25);
    QCOMPARE(box.bottom, 40.75);
    QCOMPARE(box.category(), QStringLiteral("行人"));
    QCOMPARE(box.pose, QStringLiteral("Left"));
    // The three flags are compared as one string: truncated 1, difficult 0 and occluded 1 from
    // record() give "101".
    QCOMPARE(box.truncated + box.difficult + box.occluded, QStringLiteral("101"));
    QVERIFY(box.pixelCoordsValid);
    QCOMPARE(box.pixelXmin + box.pixelXmax + box.pixelYmin + box.pixelYmax, QStringLiteral("11223344"));
}

void tst_boxitems::sizeIsTruncatedRectangle_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QSize>("size");
    // Width and height are truncated toward zero, so 5.9 x 7.2 gives 5 x 7; a negative width gives
    // 0, and sides too large for an int are capped at rectWidget::kMaxSide.
    QTest::newRow("5.9 x 7.2") << 5.9 << 7.2 << QSize(5, 7);
    QTest::newRow("whole") << 100.0 << 50.0 << QSize(100, 50);
    QTest::newRow("degenerate") << -3.0 << 0.0 << QSize(0, 0);
    QTest::newRow("huge") << 1e300 << 1e12 << QSize(rectWidget::kMaxSide, rectWidget::kMaxSide);
}

void tst_boxitems::sizeIsTruncatedRectangle()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QSize, size);
    StoreFixture f;
    rectWidget box(record(QStringLiteral("行人"), 10, 20, 10 + width, 20 + height));
    QCOMPARE(box.size(), size);
    // The size is pinned: minimum and maximum equal the truncated size, so a layout cannot stretch
    // the box.
    QCOMPARE(box.minimumSize(), size);
    QCOMPARE(box.maximumSize(), size);
    // QCOMPARE on doubles is fuzzy, so (10 + 5.9) - 10 still equals 5.9; the edges keep the
    // fraction that the widget size drops.
    QCOMPARE(box.right - box.left, width);
}

void tst_boxitems::labelTextFollowsTextShowParm_data()
{
    QTest::addColumn<QString>("textShow");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << QStringLiteral("0") << QString();
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("行人");
    // With "2" the label has three lines: name, pose, and truncated_difficult_occluded, so
    // record()'s 1, 0, 1 become "1_0_1". "0" gives no text, while "3" and an empty value fall back
    // to the name alone, as "1" does.
    QTest::newRow("2") << QStringLiteral("2") << QStringLiteral("行人\nLeft\n1_0_1");
    QTest::newRow("3") << QStringLiteral("3") << QStringLiteral("行人");
    QTest::newRow("empty") << QString() << QStringLiteral("行人");
}

void tst_boxitems::labelTextFollowsTextShowParm()
{
    QFETCH(QString, textShow);
    QFETCH(QString, label);
    // StoreFixture writes the given textShowParm into gSystemConfigXml before the box is built,
    // and the box reads it during construction.
    StoreFixture f(textShow);
    QCOMPARE(gSystemConfigXml->textShowParm, textShow);
    rectWidget box(record(QStringLiteral("行人"), 0, 0, 50, 50));
    QCOMPARE(box.labelText(), label);
    QCOMPARE(box.label()->text(), label);
    // The coloured frame stays whatever the text.
    QCOMPARE(box.styleSheet(), QStringLiteral("border:2px solid #00FF00"));
}

void tst_boxitems::colourComesFromCategory_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("colour");
    QTest::newRow("shown") << QStringLiteral("汽车") << QStringLiteral("#0000FF");
    // A category the configuration holds but does not offer still keeps its own colour.
    QTest::newRow("not offered, still coloured") << QStringLiteral("自行车") << QStringLiteral("#FFAA00");
    // A name no category has (a tag carried through as it was read) is drawn in the neutral colour.
    QTest::newRow("unknown") << QStringLiteral("飞机") << QStringLiteral("#808080");
    QTest::newRow("unknown tag") << QStringLiteral("truck") << QStringLiteral("#808080");
    QTest::newRow("empty") << QString() << QStringLiteral("#808080");
}

void tst_boxitems::colourComesFromCategory()
{
    QFETCH(QString, category);
    QFETCH(QString, colour);
    StoreFixture f;
    rectWidget box(record(category, 0, 0, 50, 50));
    // The same colour goes into the box's frame and into the label's text colour; the label style
    // has no border of its own.
    QCOMPARE(box.styleSheet(), QStringLiteral("border:2px solid %1").arg(colour));
    QCOMPARE(box.label()->styleSheet(),
             QStringLiteral("border:none;color:%1;font:10pt;font-weight:500;padding:0px 3px;").arg(colour));
}

void tst_boxitems::lookIsFrameAndTranslucentInside()
{
    CanvasFixture f;
    // Category 汽车 is drawn in #0000FF, over the fixture's picture of colour (90, 120, 150).
    rectWidget *box = f.addBox(QStringLiteral("汽车"), 100, 100, 300, 250);
    // The window opacity is kept in 8 bits.
    QVERIFY(qAbs(box->windowOpacity() - 0.9) < 0.005);
    QVERIFY(box->testAttribute(Qt::WA_TranslucentBackground));
    // The label lies 2 units in from the box's top-left corner, in an item of its own.
    const QGraphicsProxyWidget *labelItem = box->label()->graphicsProxyWidget();
    QVERIFY(labelItem);
    QCOMPARE(labelItem->parentItem(), box->graphicsProxyWidget());
    QCOMPARE(labelItem->scenePos(), QPointF(102, 102));
    box->label()->ensurePolished();
    QCOMPARE(box->label()->font().pointSize(), 10);
    // Weight 500 of the style sheet: heavier than normal, lighter than bold.
    QVERIFY(box->label()->font().weight() > QFont::Normal && box->label()->font().weight() < QFont::Bold);

    // Painted: a blue frame two pixels wide, the picture inside, the label at the top left.
    const QImage shot = f.viewport()->grab().toImage();
    auto isBlueish = [](const QColor &c) { return c.blue() > 150 && c.red() < 60 && c.green() < 90; };
    // At 0.9 opacity a tenth of the picture (90, 120, 150) shows through the #0000FF frame.
    const QColor frame = shot.pixelColor(100, 200);
    // Blended per channel: 0.9 × 255 + 0.1 × 150 ≈ 244 blue, 0.1 × 90 = 9 red and 0.1 × 120 = 12
    // green, each within 4.
    QVERIFY2(qAbs(frame.red() - 9) <= 4 && qAbs(frame.green() - 12) <= 4 && qAbs(frame.blue() - 244) <= 4,
             qPrintable(frame.name()));
    QVERIFY2(isBlueish(shot.pixelColor(100, 200)), qPrintable(shot.pixelColor(100, 200).name()));
    // Columns 100 and 101 are the two pixels of the left frame, column 299 is the last column of
    // the right frame, and row 249 is the bottom frame: the frame is drawn inside the 200 x 150
    // box.
    QVERIFY2(isBlueish(shot.pixelColor(101, 200)), qPrintable(shot.pixelColor(101, 200).name()));
    QVERIFY2(isBlueish(shot.pixelColor(299, 200)), qPrintable(shot.pixelColor(299, 200).name()));
    QVERIFY2(isBlueish(shot.pixelColor(200, 249)), qPrintable(shot.pixelColor(200, 249).name()));
    // Inside the frame the background is translucent, so the picture's own red and green come
    // through almost unchanged; the same holds beyond the box at x = 320.
    const QColor inside = shot.pixelColor(200, 200);
    QVERIFY2(qAbs(inside.red() - 90) < 10 && qAbs(inside.green() - 120) < 10, qPrintable(inside.name()));
    const QColor outside = shot.pixelColor(320, 200);
    QVERIFY2(qAbs(outside.red() - 90) < 10, qPrintable(outside.name()));
    // Some label pixels near the top-left corner are in the category colour.
    int iBlueText = 0;
    // Scans a 36 x 15 pixel patch just inside the top-left corner, where the label text is
    // painted; more than five blue pixels there means the text took the category colour.
    for (int y = 103; y < 118; ++y)
        for (int x = 104; x < 140; ++x)
            iBlueText += isBlueish(shot.pixelColor(x, y)) ? 1 : 0;
    QVERIFY2(iBlueText > 5, qPrintable(QString::number(iBlueText)));
}

// A flash changes what the box looks like, and the look comes back by itself.
void tst_boxitems::flashLightsTheBoxUpBriefly()
{
    StoreFixture f;
    rectWidget box(record(QStringLiteral("汽车"), 0, 0, 60, 40));
    // A grab of the widget alone, taken before the flash, is the reference the look must return
    // to.
    const QImage plain = box.grab().toImage();
    QVERIFY(!box.isFlashing());
    box.flash();
    QVERIFY(box.isFlashing());
    QVERIFY(box.grab().toImage() != plain);
    // QTRY_VERIFY keeps processing events until the condition holds or its timeout runs out, so
    // the flash has to end on a timer without any call from the test.
    QTRY_VERIFY(!box.isFlashing());
    QCOMPARE(box.grab().toImage(), plain);
}

void tst_boxitems::attributeChangeRebuildsLabel()
{
    StoreFixture f;
    rectWidget box(record(QStringLiteral("行人"), 0, 0, 50, 50));
    box.pose = QStringLiteral("Rear");
    box.occluded = QStringLiteral("0");
    // Setting the same category again rebuilds the label from the pose and occluded fields edited
    // above, which gives "1_0_0".
    box.setCategory(box.category());
    QCOMPARE(box.label()->text(), QStringLiteral("行人\nRear\n1_0_0"));
    box.setCategory(QStringLiteral("汽车"));
    QCOMPARE(box.label()->text(), QStringLiteral("汽车\nRear\n1_0_0"));
    // A new category changes both the first label line and the frame colour.
    QCOMPARE(box.styleSheet(), QStringLiteral("border:2px solid #0000FF"));
}

void tst_boxitems::toObjectInfoFormatsEdges()
{
    StoreFixture f;
    // Edges chosen to show the text form: 10.7 has no exact binary value, 300 is whole, and 1e-7
    // is tiny.
    rectWidget box(record(QStringLiteral("行人"), 10.7, 0.1, 300, 1e-7));
    const ObjectInfo info = toObjectInfo(box);
    QCOMPARE(info.name, QStringLiteral("行人"));
    QCOMPARE(info.pose, QStringLiteral("Left"));
    QCOMPARE(info.truncated + info.difficult + info.occluded, QStringLiteral("101"));
    // Each edge is written with exactly 20 digits after the point, so 10.7 shows the digits of its
    // nearest double and 300 gets twenty zeros rather than being trimmed.
    QCOMPARE(info.xmin, QString::number(10.7, 'f', 20));
    QVERIFY(info.xmin.startsWith(QStringLiteral("10.69999999999999928946")));
    QCOMPARE(info.xmax, QStringLiteral("300.00000000000000000000"));
    QCOMPARE(info.ymin, QString::number(0.1, 'f', 20));
    QCOMPARE(info.ymax, QString::number(1e-7, 'f', 20));
    QCOMPARE(info.xmin.section(QLatin1Char('.'), 1).size(), 20);
    QVERIFY(info.pixelCoordsValid);
    QCOMPARE(info.pixelXmin + info.pixelXmax + info.pixelYmin + info.pixelYmax, QStringLiteral("11223344"));
    // Read back, the edges are the same doubles.
    QCOMPARE(info.xmin.toDouble(), 10.7);
}

void tst_boxitems::boxIdIsStampAndNumber()
{
    // The clock is pinned so the stamp is known, and it is released before any check, so a failing
    // check cannot leave it pinned.
    pinClock(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    const QString first = newBoxId();
    const QString second = newBoxId();
    unpinClock();
    QVERIFY(first.startsWith(QStringLiteral("20260305140709")));
    QCOMPARE(first.left(14), second.left(14));
    // A box id is the 14-digit second stamp followed by a numeric part, at most 24 characters in
    // all; two ids taken in the same second share the stamp but still differ.
    QVERIFY(first.size() > 14 && first.size() <= 24);
    bool bNumber = false;
    first.mid(14).toLongLong(&bNumber);
    QVERIFY(bNumber);
    QVERIFY(first != second);
}

void tst_boxitems::zOrderPictureBoxesGuides()
{
    CanvasFixture f;
    rectWidget *lower = f.addBox(QStringLiteral("行人"), 100, 100, 300, 300);
    rectWidget *upper = f.addBox(QStringLiteral("汽车"), 200, 200, 400, 400);
    myScene *scene = f.scene();
    // Stacking values: the picture is 0, the box wrappers are 1 and the two guides are 2.
    QCOMPARE(scene->backgroundItem()->zValue(), 0.0);
    QCOMPARE(scene->boxItems().at(0)->zValue(), 1.0);
    QCOMPARE(scene->horizontalGuideItem()->zValue(), 2.0);
    QCOMPARE(scene->verticalGuideItem()->zValue(), 2.0);
    // Wrappers carry no movable or selectable flags.
    QCOMPARE(scene->boxItems().at(0)->flags() & (QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable),
             QGraphicsItem::GraphicsItemFlags());
    // Later boxes lie on top; the guides above all.
    f.hover(QPoint(250, 250));
    // Hovering over the scene shows the guides, which must be visible to appear in the item list
    // below.
    QVERIFY(scene->horizontalGuide()->isVisible());
    // Lists all items under a point inside both boxes, topmost first; only proxy widgets are kept,
    // so the expected order is the ruler, the upper box, the lower box and finally the picture.
    const QList<QGraphicsItem *> stack = scene->items(QPointF(250.5, 250.5), Qt::IntersectsItemShape, Qt::DescendingOrder);
    QList<QWidget *> widgets;
    for (QGraphicsItem *item : stack) {
        if (auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(item))
            widgets << proxy->widget();
    }
    QVERIFY(widgets.size() >= 4);
    QVERIFY(qobject_cast<rulerWidget *>(widgets.at(0)));
    // The box added later comes directly before the earlier one.
    QCOMPARE(widgets.indexOf(upper) + 1, widgets.indexOf(lower));
    QCOMPARE(widgets.last(), static_cast<QWidget *>(scene->background()));
}

// The test main and the moc include need only the class declaration, so the slot definitions after
// them still compile and run.
QTEST_MAIN(tst_boxitems)
#include "tst_boxitems.moc"

namespace {

// Where an item is painted in the view's viewport.
QRectF onScreen(const QGraphicsItem *item, const QGraphicsView *view)
{
    // deviceTransform combines the item's scene transform with the view's transform, which gives
    // the item's bounding rectangle in viewport pixels.
    return item->deviceTransform(view->viewportTransform()).mapRect(item->boundingRect());
}

} // namespace

void tst_boxitems::labelKeepsItsScreenSizeWhenZoomed()
{
    CanvasFixture f;
    rectWidget *box = f.addBox(QStringLiteral("汽车"), 100, 100, 300, 250);
    const QGraphicsProxyWidget *labelItem = box->label()->graphicsProxyWidget();
    QVERIFY(labelItem);
    QVERIFY(box->label()->isVisible());
    const QRectF before = onScreen(labelItem, f.view());
    QVERIFY(before.width() > 20 && before.height() > 30);
    // Ten zoom steps; the check below takes each step as a factor of 1.1, so the 200-unit box
    // becomes about 200 × 1.1^10 ≈ 518.7 pixels wide.
    for (int i = 0; i < 10; ++i)
        f.view()->onChangeBigScale();
    QApplication::processEvents();
    // The box grows with the zoom; its label keeps its size and its place at the corner.
    const QRectF boxOnScreen = onScreen(box->graphicsProxyWidget(), f.view());
    QVERIFY(std::fabs(boxOnScreen.width() - 200 * std::pow(1.1, 10)) < 1.0);
    const QRectF after = onScreen(labelItem, f.view());
    // The label item ignores the zoom and keeps its screen size, while its 2-unit offset from the
    // corner scales with the box to about 5.2 pixels.
    QCOMPARE(after.size(), before.size());
    QVERIFY((after.topLeft() - (boxOnScreen.topLeft() + QPointF(2, 2) * std::pow(1.1, 10))).manhattanLength() < 1.0);
}

void tst_boxitems::labelReadsOnAPictureOfItsOwnColour()
{
    // A feature list with one category, 汽车 in #FF0000, so the label text has the same red as the
    // picture behind it.
    CanvasFixture f(QStringLiteral("1"),
                    QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feature>\n"
                                      "    <item name=\"汽车\" tag=\"car\" color=\"#FF0000\" isDisplay=\"true\"/>\n"
                                      "</feature>\n"));
    const QString redPicture = f.sandbox.filePath(QStringLiteral("pics/red car.jpg"));
    // An 800 x 600 picture of (220, 0, 0) replaces the fixture's picture, so the label text and
    // the background share one colour.
    QVERIFY(f.sandbox.writeJpeg(redPicture, 800, 600, QColor(220, 0, 0)));
    f.scene()->onSetShowPic(redPicture);
    rectWidget *box = f.addBox(QStringLiteral("汽车"), 100, 100, 400, 300);
    QCOMPARE(box->label()->text(), QStringLiteral("汽车"));
    const QRect plate = onScreen(box->label()->graphicsProxyWidget(), f.view()).toAlignedRect();
    const QImage shot = f.viewport()->grab().toImage();
    // The plate darkens the red picture behind the text; the red text stands out on it.
    int iDark = 0;
    int iRedText = 0;
    // Scans the plate inside a one-pixel margin and sorts each pixel as darkened background (red
    // below 120) or red text (red above 180 and green below 60).
    for (int y = plate.top() + 1; y < plate.bottom(); ++y) {
        for (int x = plate.left() + 1; x < plate.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (pixel.red() < 120)
                ++iDark;
            else if (pixel.red() > 180 && pixel.green() < 60)
                ++iRedText;
        }
    }
    const int iArea = (plate.width() - 2) * (plate.height() - 2);
    // More than half of the plate must be dark, and some text pixels must still be clearly red.
    QVERIFY2(iDark > iArea / 2, qPrintable(QStringLiteral("%1 of %2").arg(iDark).arg(iArea)));
    QVERIFY2(iRedText > 10, qPrintable(QString::number(iRedText)));
    // Beside the plate the picture keeps its red.
    QVERIFY(shot.pixelColor(plate.right() + 20, plate.center().y()).red() > 180);
}

void tst_boxitems::labelsHideAndShowTogether()
{
    CanvasFixture f;
    rectWidget *first = f.addBox(QStringLiteral("汽车"), 100, 100, 300, 250);
    // setLabelsShown acts on every box's label at once, while the box frames stay visible.
    f.scene()->setLabelsShown(false);
    QVERIFY(!f.scene()->labelsShown());
    QVERIFY(!first->label()->isVisible());
    // Boxes made meanwhile follow the setting, the frame stays.
    rectWidget *second = f.addBox(QStringLiteral("行人"), 400, 300, 500, 450);
    QVERIFY(!second->label()->isVisible());
    QVERIFY(second->isVisible());
    f.scene()->setLabelsShown(true);
    QVERIFY(first->label()->isVisible());
    QVERIFY(second->label()->isVisible());
    // A box the category filter hides takes its label along.
    first->hide();
    QVERIFY(!first->label()->graphicsProxyWidget()->isVisible());
    first->show();
    QVERIFY(first->label()->graphicsProxyWidget()->isVisible());
}

void tst_boxitems::emptyLabelShowsNoPlate()
{
    CanvasFixture f(QStringLiteral("0"));
    rectWidget *box = f.addBox(QStringLiteral("汽车"), 100, 100, 300, 250);
    // textShowParm "0" gives an empty label, which stays hidden even after labels are switched off
    // and on again.
    QVERIFY(box->label()->text().isEmpty());
    QVERIFY(!box->label()->isVisible());
    f.scene()->setLabelsShown(false);
    f.scene()->setLabelsShown(true);
    QVERIFY(!box->label()->isVisible());
}

void tst_boxitems::darkColoursAreLiftedOnThePlate_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("lifted");
    // Rows marked lifted have an HSL lightness under 0.6, such as #0000FF at 0.5; #FFFF99 is at
    // 0.8 and white at 1, so those two come back unchanged.
    QTest::newRow("dark purple") << "#911EB4" << true;
    QTest::newRow("pure blue") << "#0000FF" << true;
    QTest::newRow("black") << "#000000" << true;
    QTest::newRow("light yellow") << "#FFFF99" << false;
    QTest::newRow("white") << "#FFFFFF" << false;
}

void tst_boxitems::darkColoursAreLiftedOnThePlate()
{
    QFETCH(QString, colour);
    QFETCH(bool, lifted);
    const QColor category(colour);
    const QColor shown = boxLabel::readableOnPlate(category);
    // Whatever the input, the shown colour has a lightness of at least 0.6, with a small tolerance
    // for rounding.
    QVERIFY(shown.lightnessF() >= 0.6 - 1e-6);
    if (!lifted) {
        QCOMPARE(shown, category);
        return;
    }
    // Lighter, the hue kept: the category is still told by its colour.
    QVERIFY(shown.lightnessF() > category.lightnessF());
    // Black has zero saturation and no defined hue, so the hue check is skipped for it; every
    // other lifted colour must keep its hue within one degree.
    if (category.hslSaturationF() > 0)
        QVERIFY(qAbs(shown.hslHue() - category.hslHue()) <= 1);
}
