/*
 * Exercises the canvas's companion objects against a CanvasFixture that shows a 1600 x 1200
 * picture on an 800 x 600 scene, so one scene unit is two picture pixels in every worked number
 * below. Each slot builds a fresh fixture and fills the annotation document's raw or destination
 * object lists, or the scene directly. It then calls one loader, filter or service and checks the
 * boxes' scene edges, pixel texts, visibility and category. The global pointers gPictureRead,
 * gSceneShowFilter, gSceneUpdate and gRedoUndoOperation are the shared state. They exist only
 * while a viewWidget lives, so every slot reaches them through its fixture. The undo count is
 * checked at 1 after loads and filtering, showing that neither records history.
 */
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QImage>
#include <QtTest>

#include "batch/picoperate.h"
#include "batch/pictruncate.h"
#include "canvas/myqgraphicswidget.h"
#include "canvas/pictureread.h"
#include "canvas/picwidget.h"
#include "canvas/previouspictureboxes.h"
#include "canvas/sceneshowfilter.h"
#include "canvas/sceneupdate.h"
#include "config/initcategorymergexml.h"
#include "config/initcategorypropertyxml.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "tests/canvas/canvasfixture.h"

// The companions of the scene: the container's construction, the category filter, the box
// loaders with their coordinate conversions, and the boxes handed on as records.
class tst_scenecompanions : public QObject
{
    Q_OBJECT
private slots:
    void containerCreatesStoresThenCompanionsInOrder();
    void filterShowsAndHidesByCategory_data();
    void filterShowsAndHidesByCategory();
    void boxesAppearingLaterAreVisible();
    void annotationBoxesKeepSceneUnits_data();
    void annotationBoxesKeepSceneUnits();
    void annotationFileThroughDocumentToCanvas();
    void rawBoxesAreConvertedFromPixels();
    void rawBoxesWithoutPictureSizeAreAtZero();
    void loadersScaleAFileOfAnotherSize_data();
    void loadersScaleAFileOfAnotherSize();
    void detachedBoxesFromDocument();
    void boxesHandedOnAsRecordsAreCut();
    void previousBoxesAreScaledWithRounding_data();
    void previousBoxesAreScaledWithRounding();
};

namespace {

// Builds a heap record from the default object with the given name and corner texts. Pose and
// occluded are fixed to Rear and 1 so a test can check that a loader copies them onto the box. The
// caller gets the pointer and either appends it to a document list or deletes it.
ObjectInfo *objectRecord(const QString &strName, const QString &strXmin, const QString &strYmin,
                         const QString &strXmax, const QString &strYmax)
{
    auto *info = new ObjectInfo(ObjectInfo::defaultObject());
    info->name = strName;
    info->pose = QStringLiteral("Rear");
    info->occluded = QStringLiteral("1");
    info->xmin = strXmin;
    info->ymin = strYmin;
    info->xmax = strXmax;
    info->ymax = strYmax;
    return info;
}

} // namespace

// Checks what exists while a viewWidget lives: every store pointer set, the feature list holding
// the three entries the fixture wrote, and exactly four non-widget companions as children, in the
// order listed.
void tst_scenecompanions::containerCreatesStoresThenCompanionsInOrder()
{
    // The workspace owns the stores, picOperate and picTruncate; the container only makes
    // the annotation document when none is there, then its own companions.
    StoreFixture stores;
    // Deleting the annotation document first proves the container makes one when none exists.
    delete gSignPictureXml;
    gSignPictureXml = nullptr;
    // Kept so the checks inside and after the container's scope prove it neither replaces nor
    // deletes these services.
    picOperate *pOperate = gPicOperate;
    picTruncate *pTruncate = gPicTruncate;
    QVERIFY(pOperate && pTruncate);
    {
        viewWidget container(nullptr);
        QVERIFY(gPictureListXml && gCategoryPropertyXml && gFeaturePropertyXml && gCategoryMergeXml
                && gSignPictureXml && gSystemConfigXml);
        QCOMPARE(gFeaturePropertyXml->featureList().size(), 3);
        QCOMPARE(gPicOperate, pOperate);
        QCOMPARE(gPicTruncate, pTruncate);

        QList<QObject *> companions;
        // Widgets and the scene are filtered out, leaving only the companions. children() keeps
        // creation order, so the comparison below also checks the order they were made in.
        for (QObject *child : container.children()) {
            if (!child->isWidgetType() && child != container.scene())
                companions << child;
        }
        const QList<QObject *> expected = {gPictureRead, gSceneShowFilter, gSceneUpdate, gRedoUndoOperation};
        QVERIFY(!expected.contains(nullptr));
        QCOMPARE(companions, expected);
        QCOMPARE(container.scene()->parent(), &container);
        QCOMPARE(container.view()->scene(), container.scene());
        // The scene is the first child, so it is made before any companion.
        QCOMPARE(container.children().first(), container.scene());
    }
    // The companions die with their container, and so do their global pointers; the
    // workspace's services outlive it.
    QVERIFY(!gPictureRead && !gSceneShowFilter && !gSceneUpdate && !gRedoUndoOperation);
    QCOMPARE(gPicOperate, pOperate);
    QCOMPARE(gPicTruncate, pTruncate);
}

void tst_scenecompanions::filterShowsAndHidesByCategory_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    // Each shown string has one Y or N per box, in the order the test adds them: 行人, 汽车, 行人, 自行车.
    QTest::newRow("显示所有") << QStringLiteral("显示所有") << QStringLiteral("YYYY");
    QTest::newRow("隐藏所有") << QStringLiteral("隐藏所有") << QStringLiteral("NNNN");
    QTest::newRow("行人") << QStringLiteral("行人") << QStringLiteral("YNYN");
    QTest::newRow("汽车") << QStringLiteral("汽车") << QStringLiteral("NYNN");
    // 自行车 matches only the fourth box, the one with that category.
    QTest::newRow("not offered") << QStringLiteral("自行车") << QStringLiteral("NNNY");
    // A category no box has hides every box.
    QTest::newRow("unknown") << QStringLiteral("飞机") << QStringLiteral("NNNN");
    // The filter text is compared exactly: a trailing space makes the show-all text match nothing,
    // so every box is hidden.
    QTest::newRow("case matters") << QStringLiteral("显示所有 ") << QStringLiteral("NNNN");
}

void tst_scenecompanions::filterShowsAndHidesByCategory()
{
    QFETCH(QString, filter);
    QFETCH(QString, shown);
    CanvasFixture f;
    f.addBox(QStringLiteral("行人"), 10, 10, 50, 50);
    f.addBox(QStringLiteral("汽车"), 60, 10, 100, 50);
    f.addBox(QStringLiteral("行人"), 110, 10, 150, 50);
    f.addBox(QStringLiteral("自行车"), 160, 10, 200, 50);
    // Hiding everything first keeps the result from depending on the fixture's starting
    // visibility. The second call alone must decide each box.
    gSceneShowFilter->onSetFilter(QStringLiteral("隐藏所有"));
    gSceneShowFilter->onSetFilter(filter);
    QString actual;
    for (const rectWidget *box : f.scene()->boxWidgets()) {
        actual += box->isVisible() ? QLatin1Char('Y') : QLatin1Char('N');
        // The scene proxy follows its widget, so a hidden box leaves no visible item either.
        QCOMPARE(box->graphicsProxyWidget()->isVisible(), box->isVisible());
    }
    QCOMPARE(actual, shown);
    // What is hidden is not painted: the first box's frame shows only when it is shown.
    const QColor frame = f.viewport()->grab().toImage().pixelColor(10, 30);
    QCOMPARE(frame.green() > 200, shown.at(0) == QLatin1Char('Y'));
    // Only visibility changes.
    QCOMPARE(f.scene()->boxWidgets().size(), 4);
    QCOMPARE(f.scene()->boxItems().size(), 4);
    // Filtering changes visibility without adding to the undo history.
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
}

void tst_scenecompanions::boxesAppearingLaterAreVisible()
{
    CanvasFixture f;
    f.addBox(QStringLiteral("行人"), 10, 10, 50, 50);
    gSceneShowFilter->onSetFilter(QStringLiteral("行人"));
    // strFeature picks the category a drag creates. Here it is one the active 行人 filter does not
    // show, yet the new box must still be visible.
    gInitData->strFeature = QStringLiteral("汽车");
    f.drag(QPoint(100, 100), QPoint(200, 200));
    QCOMPARE(f.scene()->boxWidgets().last()->category(), QStringLiteral("汽车"));
    QVERIFY(f.scene()->boxWidgets().last()->isVisible());
}

void tst_scenecompanions::annotationBoxesKeepSceneUnits_data()
{
    QTest::addColumn<bool>("freshLoad");
    QTest::addColumn<bool>("recordFlag");
    QTest::addColumn<bool>("boxFlag");
    // A fresh load marks the box's pixel texts valid whatever the record says; a reload passes the
    // record's own flag through unchanged.
    QTest::newRow("fresh") << true << false << true;
    QTest::newRow("reload keeps false") << false << false << false;
    QTest::newRow("reload keeps true") << false << true << true;
}

void tst_scenecompanions::annotationBoxesKeepSceneUnits()
{
    QFETCH(bool, freshLoad);
    QFETCH(bool, recordFlag);
    QFETCH(bool, boxFlag);
    CanvasFixture f;
    // Scene-unit texts, including one with many trailing zeros that must still read as 10.5.
    ObjectInfo *info = objectRecord(QStringLiteral("汽车"), QStringLiteral("10.50000000000000000000"),
                                    QStringLiteral("20.25"), QStringLiteral("200"), QStringLiteral("150.75"));
    // The flag and the four pixel texts are set apart from the scene values, so the checks can
    // tell which source each box field came from.
    info->pixelCoordsValid = recordFlag;
    info->pixelXmin = QStringLiteral("21");
    info->pixelYmin = QStringLiteral("40");
    info->pixelXmax = QStringLiteral("400");
    info->pixelYmax = QStringLiteral("301");
    gSignPictureXml->destInfo.objects.append(info);
    // A damaged second record: empty name, non-numeric xmin, empty ymin, negative xmax and an
    // exponent ymax.
    gSignPictureXml->destInfo.objects.append(objectRecord(QString(), QStringLiteral("x"), QString(),
                                                          QStringLiteral("-5"), QStringLiteral("1e3")));

    // The annotation loader takes the record's values as scene units, so 10.5 stays 10.5 and is
    // not halved.
    gPictureRead->loadAnnotationBoxes(freshLoad);
    QCOMPARE(f.scene()->boxWidgets().size(), 2);
    QCOMPARE(f.scene()->boxItems().size(), 2);
    const rectWidget *box = f.scene()->boxWidgets().first();
    QCOMPARE(box->category(), QStringLiteral("汽车"));
    QCOMPARE(box->left, 10.5);
    QCOMPARE(box->top, 20.25);
    QCOMPARE(box->right, 200.0);
    QCOMPARE(box->bottom, 150.75);
    QCOMPARE(box->pose, QStringLiteral("Rear"));
    QCOMPARE(box->occluded, QStringLiteral("1"));
    QCOMPARE(box->pixelCoordsValid, boxFlag);
    // The four pixel texts joined as 21, 40, 400 and 301 show that each is copied unchanged.
    QCOMPARE(box->pixelXmin + box->pixelYmin + box->pixelXmax + box->pixelYmax, QStringLiteral("2140400301"));
    // The scene item sits at the box's top-left corner.
    QCOMPARE(f.scene()->boxItems().first()->pos(), QPointF(10.5, 20.25));
    // A damaged record still makes a box: texts that are no numbers count as 0.
    const rectWidget *damaged = f.scene()->boxWidgets().at(1);
    QCOMPARE(damaged->left, 0.0);
    QCOMPARE(damaged->right, -5.0);
    QCOMPARE(damaged->bottom, 1000.0);
    // Width right − left = −5 shows as 0, while height 1000 − 0 stays 1000.
    QCOMPARE(damaged->size(), QSize(0, 1000));
    // Loading neither registers the boxes again nor records history.
    QCOMPARE(gSignPictureXml->destObjectCount(), 2);
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
}

// Full path from file to canvas: loadSignXml parses a file of 1600 x 1200, setDestObjectData fills
// the destination list, and a fresh load halves pixel 200, 100, 601, 301 into scene 100, 50,
// 300.5, 150.5.
void tst_scenecompanions::annotationFileThroughDocumentToCanvas()
{
    CanvasFixture f;
    // The file name holds a space and non-ASCII characters, which the document must still read.
    const QString xml = f.sandbox.filePath(QStringLiteral("pics/图片 一.xml"));
    f.sandbox.writeFile(xml, QByteArrayLiteral(
        "<annotation><filename>a.jpg</filename><size><width>1600</width><height>1200</height><depth>3</depth></size>"
        "<object><name>car</name><pose>Left</pose><truncated>1</truncated><difficult>0</difficult><occluded>0</occluded>"
        "<bndbox><xmin>200</xmin><ymin>100</ymin><xmax>601</xmax><ymax>301</ymax></bndbox></object>"
        "<object><name>unknown</name><bndbox><xmin>0</xmin><ymin>0</ymin><xmax>20</xmax><ymax>20</ymax></bndbox></object>"
        "</annotation>"));
    QVERIFY(gSignPictureXml->loadSignXml(xml, 0));
    gSignPictureXml->setDestObjectData();
    gPictureRead->loadAnnotationBoxes(true);
    QCOMPARE(f.scene()->boxWidgets().size(), 2);
    const rectWidget *car = f.scene()->boxWidgets().first();
    // The file's car tag is shown under the category 汽车.
    QCOMPARE(car->category(), QStringLiteral("汽车"));
    QCOMPARE(car->left, 100.0);
    QCOMPARE(car->top, 50.0);
    // 601 / 2 = 300.5: the conversion keeps the fraction.
    QCOMPARE(car->right, 300.5);
    QCOMPARE(car->bottom, 150.5);
    QCOMPARE(car->pose, QStringLiteral("Left"));
    QVERIFY(car->pixelCoordsValid);
    QCOMPARE(car->pixelXmax, QStringLiteral("601"));
    // A tag no category has stays the box's category.
    QCOMPARE(f.scene()->boxWidgets().at(1)->category(), QStringLiteral("unknown"));
    // A box whose category is unmatched is drawn with a grey border.
    QCOMPARE(f.scene()->boxWidgets().at(1)->styleSheet(), QStringLiteral("border:2px solid #808080"));
}

// Raw records hold picture pixels. The loader halves them into scene units and keeps the original
// texts as the box's pixel texts, marked valid.
void tst_scenecompanions::rawBoxesAreConvertedFromPixels()
{
    CanvasFixture f;
    ObjectInfo *car = objectRecord(QStringLiteral("car"), QStringLiteral("200"), QStringLiteral("100"),
                                   QStringLiteral("601"), QStringLiteral("12.7"));
    gSignPictureXml->rawInfo.objects.append(car);
    // Values beyond the picture and junk: 4000 becomes 2000, past the 800-wide scene; −10 becomes
    // −5; abc reads as 0. A value past the int range is only required to give an edge above 1e8.
    gSignPictureXml->rawInfo.objects.append(objectRecord(QStringLiteral("plane"), QStringLiteral("4000"),
                                                         QStringLiteral("-10"), QStringLiteral("abc"),
                                                         QStringLiteral("99999999999")));
    gPictureRead->loadRawBoxes();
    QCOMPARE(f.scene()->boxWidgets().size(), 2);
    const rectWidget *box = f.scene()->boxWidgets().first();
    QCOMPARE(box->category(), QStringLiteral("汽车"));
    QCOMPARE(box->left, 100.0);
    QCOMPARE(box->top, 50.0);
    QCOMPARE(box->right, 300.5);
    QCOMPARE(box->bottom, 6.0); // 12.7 reads as pixel 12
    QVERIFY(box->pixelCoordsValid);
    QCOMPARE(box->pixelXmin + QLatin1Char(',') + box->pixelYmin + QLatin1Char(',') + box->pixelXmax + QLatin1Char(',')
                 + box->pixelYmax,
             QStringLiteral("200,100,601,12.7"));
    QCOMPARE(box->pose, QStringLiteral("Rear"));
    QCOMPARE(box->occluded, QStringLiteral("1"));

    // A tag no category has stays the box's name (shown and filed as it was read).
    const rectWidget *odd = f.scene()->boxWidgets().at(1);
    QCOMPARE(odd->category(), QStringLiteral("plane"));
    // No clamping to the scene: 4000 pixels give 2000 units.
    QCOMPARE(odd->left, 2000.0);
    QCOMPARE(odd->top, -5.0);
    QCOMPARE(odd->right, 0.0);
    QVERIFY(odd->bottom > 1e8);
    // The records stay as they were; nothing is registered or recorded.
    QCOMPARE(car->xmin, QStringLiteral("200"));
    QCOMPARE(car->name, QStringLiteral("car"));
    QCOMPARE(gSignPictureXml->destObjectCount(), 0);
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
    // A scene holding such out-of-range boxes must still paint to an image.
    QVERIFY(!f.viewport()->grab().isNull());
}

// A file whose <size> is not the picture's (1600 x 1200 here, shown on 800 x 600): its boxes
// are scaled by real / file size per axis, and their pixel texts become the scaled pixels;
// a reload of the canvas's own boxes, an equal size and an unknown size scale nothing.
void tst_scenecompanions::loadersScaleAFileOfAnotherSize_data()
{
    QTest::addColumn<QString>("loader");
    QTest::addColumn<QString>("fileWidth");
    QTest::addColumn<QString>("fileHeight");
    QTest::addColumn<QString>("pixels");
    QTest::addColumn<QRectF>("scene");
    QTest::addColumn<QSize>("scaledFrom");
    // unscaled is the record's 100, 50, 301, 151 halved into the scene. doubled is the same record
    // first scaled from an 800 x 600 file to the 1600 x 1200 picture (100 * 1600 / 800 = 200),
    // then halved to 100.
    const QRectF unscaled(QPointF(50, 25), QPointF(150.5, 75.5));
    const QRectF doubled(QPointF(100, 50), QPointF(301, 151));
    QTest::newRow("raw, half the size") << "raw" << "800" << "600" << "200,100,602,302" << doubled << QSize(800, 600);
    // Only the width differs: x doubles (100 → 200 pixels → 100 units) while y keeps its pixels
    // (50 → 50 → 25 units).
    QTest::newRow("raw, half the width") << "raw" << "800" << "1200" << "200,50,602,151"
                                         << QRectF(QPointF(100, 25), QPointF(301, 75.5)) << QSize(800, 1200);
    QTest::newRow("raw, same size") << "raw" << "1600" << "1200" << "100,50,301,151" << unscaled << QSize();
    // Empty or non-numeric sizes count as unknown, so nothing is scaled and lastScaledFrom is an
    // empty QSize.
    QTest::newRow("raw, no size") << "raw" << "" << "" << "100,50,301,151" << unscaled << QSize();
    QTest::newRow("raw, size no number") << "raw" << "abc" << "600" << "100,50,301,151" << unscaled << QSize();
    QTest::newRow("annotation, half the size") << "annotation" << "800" << "600" << "200,100,602,302" << doubled
                                               << QSize(800, 600);
    QTest::newRow("annotation, same size") << "annotation" << "1600" << "1200" << "100,50,301,151" << unscaled
                                           << QSize();
    // A reload takes the canvas's own scene units, so even an 800 x 600 file size is ignored.
    QTest::newRow("annotation reload, never scaled") << "reload" << "800" << "600" << "100,50,301,151" << unscaled
                                                     << QSize();
    // loadPixelBoxes gets the file size as arguments instead of reading it from the document.
    QTest::newRow("draft of a picture twice as small") << "pixels" << "800" << "600" << "200,100,602,302" << doubled
                                                       << QSize(800, 600);
    QTest::newRow("draft, same size") << "pixels" << "1600" << "1200" << "100,50,301,151" << unscaled << QSize();
}

void tst_scenecompanions::loadersScaleAFileOfAnotherSize()
{
    QFETCH(QString, loader);
    QFETCH(QString, fileWidth);
    QFETCH(QString, fileHeight);
    QFETCH(QString, pixels);
    QFETCH(QRectF, scene);
    QFETCH(QSize, scaledFrom);
    CanvasFixture f;
    // The picture is 1600 wide on an 800-wide scene: the halving every expected value relies on.
    QCOMPARE(gInitData->iPicWidth, 1600);
    QCOMPARE(f.scene()->sceneRect().width(), 800.0);
    // Raw records carry the file tag car, the draft records the category name 汽车; both must end as
    // 汽车.
    const QString tag = loader == QLatin1String("raw") ? QStringLiteral("car") : QStringLiteral("汽车");
    ObjectInfo *record =
        objectRecord(tag, QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("301"), QStringLiteral("151"));
    if (loader == QLatin1String("raw")) {
        gSignPictureXml->rawInfo.width = fileWidth;
        gSignPictureXml->rawInfo.height = fileHeight;
        gSignPictureXml->rawInfo.objects.append(record);
        gPictureRead->loadRawBoxes();
    } else if (loader == QLatin1String("pixels")) {
        // The draft carries the same numbers as valid pixel texts.
        record->pixelXmin = record->xmin;
        record->pixelYmin = record->ymin;
        record->pixelXmax = record->xmax;
        record->pixelYmax = record->ymax;
        record->pixelCoordsValid = true;
        // The record goes in as a copy inside the list, so the test deletes its own pointer
        // afterwards.
        gPictureRead->loadPixelBoxes({*record}, fileWidth.toInt(), fileHeight.toInt());
        delete record;
    } else {
        gSignPictureXml->destInfo.width = fileWidth;
        gSignPictureXml->destInfo.height = fileHeight;
        // Annotation rows rename the record to the file tag car, which must still come out as 汽车.
        record->name = QStringLiteral("car");
        gSignPictureXml->destInfo.objects.append(record);
        gSignPictureXml->setDestObjectData();
        if (loader == QLatin1String("reload")) {
            // The list now holds the canvas's own boxes (scene units of this view).
            record->pixelCoordsValid = false;
            record->xmin = QStringLiteral("50");
            record->ymin = QStringLiteral("25");
            record->xmax = QStringLiteral("150.5");
            record->ymax = QStringLiteral("75.5");
            // The last load before it scaled; this one does not.
            gPictureRead->loadPixelBoxes({}, 800, 600);
            QCOMPARE(gPictureRead->lastScaledFrom(), QSize(800, 600));
        }
        // Annotation rows load fresh, and the reload row loads with false.
        gPictureRead->loadAnnotationBoxes(loader != QLatin1String("reload"));
    }
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    const rectWidget *box = f.scene()->boxWidgets().first();
    QCOMPARE(box->category(), QStringLiteral("汽车"));
    QCOMPARE(box->pose, QStringLiteral("Rear"));
    QCOMPARE(QRectF(QPointF(box->left, box->top), QPointF(box->right, box->bottom)), scene);
    // A reload keeps whatever pixel texts the record had, so only the other rows check them.
    if (loader != QLatin1String("reload")) {
        QVERIFY(box->pixelCoordsValid);
        QCOMPARE(QStringList({box->pixelXmin, box->pixelYmin, box->pixelXmax, box->pixelYmax}).join(QLatin1Char(',')),
                 pixels);
    }
    // lastScaledFrom is the file size the last load scaled from, or an empty QSize when it did not
    // scale.
    QCOMPARE(gPictureRead->lastScaledFrom(), scaledFrom);
}

// An empty file shown as the picture leaves the picture width at 0. Raw boxes then convert to 0 on
// every checked edge, while the pixel text is still kept as read.
void tst_scenecompanions::rawBoxesWithoutPictureSizeAreAtZero()
{
    CanvasFixture f;
    f.sandbox.writeFile(QStringLiteral("pics/empty.jpg"), QByteArray());
    f.scene()->onSetShowPic(f.sandbox.filePath(QStringLiteral("pics/empty.jpg")));
    QCOMPARE(gInitData->iPicWidth, 0);
    gSignPictureXml->rawInfo.objects.append(objectRecord(QStringLiteral("car"), QStringLiteral("200"),
                                                         QStringLiteral("100"), QStringLiteral("601"),
                                                         QStringLiteral("301")));
    gPictureRead->loadRawBoxes();
    const rectWidget *box = f.scene()->boxWidgets().first();
    QCOMPARE(box->left, 0.0);
    QCOMPARE(box->right, 0.0);
    QCOMPARE(box->bottom, 0.0);
    QCOMPARE(box->pixelXmax, QStringLiteral("601"));
}

// createDestRectByXml2 makes box widgets from the destination list without scene items. The box is
// hidden yet still counted among boxWidgets, and it can be read back as a record.
void tst_scenecompanions::detachedBoxesFromDocument()
{
    CanvasFixture f;
    ObjectInfo *info = objectRecord(QStringLiteral("行人"), QStringLiteral("10"), QStringLiteral("20"),
                                    QStringLiteral("30"), QStringLiteral("40"));
    gSignPictureXml->destInfo.objects.append(info);
    gPictureRead->createDestRectByXml2();
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    QVERIFY(f.scene()->boxItems().isEmpty());
    const rectWidget *box = f.scene()->boxWidgets().first();
    QVERIFY(box->pixelCoordsValid);
    QVERIFY(!box->isVisible());
    QCOMPARE(box->left, 10.0);
    QCOMPARE(f.scene()->boxRecords().first().name, QStringLiteral("行人"));
}

void tst_scenecompanions::boxesHandedOnAsRecordsAreCut()
{
    CanvasFixture f;
    // A white 200 x 100 patch at pixels x 200–399 and y 200–299 on black, for the first crop to
    // land on.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 200; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            picture.setPixelColor(x, y, Qt::white);
    const QString path = f.sandbox.filePath(QStringLiteral("pics/p.png"));
    QVERIFY(picture.save(path));
    f.scene()->onSetShowPic(path);
    gInitData->strFeature = QStringLiteral("行人");
    // Scene (100, 100)–(200, 150) doubles to pixels (200, 200)–(400, 300), exactly the white
    // patch.
    f.drag(QPoint(100, 100), QPoint(200, 150));
    // One unit wide: two picture pixels, too narrow to be cut.
    f.addBox(QStringLiteral("汽车"), 0, 0, 1, 150);
    gInitData->strFeature = QStringLiteral("汽车");
    // 100 x 100 scene units become a 200 x 200 pixel crop.
    f.drag(QPoint(400, 400), QPoint(500, 500));

    const BoxSet set = f.scene()->boxSet();
    QCOMPARE(set.boxes.size(), 3);
    QCOMPARE(set.picture.size(), QSize(1600, 1200));
    QCOMPARE(set.geometry.iPicWidth, 1600);
    QCOMPARE(set.geometry.dSceneWidth, 800.0);
    // Each tag appears once, in the order first met, even though car has two boxes.
    QCOMPARE(gPicTruncate->cropTags(set.boxes), (QStringList{QStringLiteral("person"), QStringLiteral("car")}));

    const QString cropRoot = f.sandbox.filePath(QStringLiteral("crop"));
    QDir().mkpath(cropRoot);
    // The tag folders must exist before cutBoxes writes into them.
    gPicOperate->createCropFolders(cropRoot, set.boxes);
    // Two of the three boxes are cut; the two-pixel-wide box is skipped.
    QCOMPARE(gPicTruncate->cutBoxes(set, cropRoot, QStringLiteral("p.jpg")), 2);
    // Crops take the output name's base and the box's 1-based index, so the skipped second box
    // leaves a gap at p_2.
    const QImage crop(cropRoot + QStringLiteral("/person/p_1.jpg"));
    QCOMPARE(crop.size(), QSize(200, 100));
    // Its middle pixel is white, so the crop was taken from the right place.
    QVERIFY(crop.pixelColor(100, 50).lightness() > 200);
    QVERIFY(!QFileInfo::exists(cropRoot + QStringLiteral("/car/p_2.jpg")));
    QCOMPARE(QImage(cropRoot + QStringLiteral("/car/p_3.jpg")).size(), QSize(200, 200));

    // Filing takes the same records.
    gSignPictureXml->clearDestObject();
    // The document's width is set from the picture size passed here, so 1600 is read back as text.
    gPicOperate->createObjectList(f.scene()->boxRecords(), gInitData->iPicWidth, gInitData->iPicHeight);
    QCOMPARE(gSignPictureXml->destObjectCount(), 3);
    QCOMPARE(gSignPictureXml->destInfo.width, QStringLiteral("1600"));
}

QTEST_MAIN(tst_scenecompanions)
#include "tst_scenecompanions.moc"

void tst_scenecompanions::previousBoxesAreScaledWithRounding_data()
{
    QTest::addColumn<QSize>("to");
    // A QRect's right and bottom here are the box's right and bottom edges, not a width and
    // height.
    QTest::addColumn<QRect>("expected"); // left, top, right, bottom as pixel edges
    // From 640 x 480: 100 * 427 / 640 = 66.7 takes 67 (not 66); 300 -> 200.2; 50 * 320 / 480
    // = 33.3 takes 33; 200 -> 133.3.
    QTest::newRow("640x480 to 427x320") << QSize(427, 320) << QRect(QPoint(67, 33), QPoint(200, 133));
    // Equal sizes leave every edge where it was.
    QTest::newRow("same size") << QSize(640, 480) << QRect(QPoint(100, 50), QPoint(300, 200));
    // 100 * 641 / 640 = 100.16; 50 * 479 / 480 = 49.9 takes 50, 200 -> 199.6 takes 200.
    QTest::newRow("641x479") << QSize(641, 479) << QRect(QPoint(100, 50), QPoint(300, 200));
}

// Ctrl+D puts the previous picture's boxes onto this one scaled by the size ratio, each edge
// rounded to the nearest pixel (a truncation would pull every box up and left).
void tst_scenecompanions::previousBoxesAreScaledWithRounding()
{
    QFETCH(QSize, to);
    QFETCH(QRect, expected);
    CanvasFixture fixture;
    const QString strFrom = fixture.sandbox.filePath(QStringLiteral("pics/from.jpg"));
    const QString strTo = fixture.sandbox.filePath(QStringLiteral("pics/to.jpg"));
    QVERIFY(fixture.sandbox.writeJpeg(strFrom, 640, 480));
    QVERIFY(fixture.sandbox.writeJpeg(strTo, to.width(), to.height()));
    fixture.scene()->onSetShowPic(strFrom);
    QCOMPARE(gInitData->iPicWidth, 640);
    CurrentBoxInfo box;
    box.setTexts(QStringLiteral("行人"), QStringLiteral("Unspecified"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("0"));
    // Geometry is read while the 640 x 480 picture is shown, so the box's scene edges agree with
    // its pixel texts.
    const SceneGeometry from = SceneGeometry::fromDataModel();
    box.setRect(from.pixelToSceneX(100), from.pixelToSceneY(50), from.pixelToSceneX(300), from.pixelToSceneY(200));
    box.setPixels(true, QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("300"), QStringLiteral("200"));
    fixture.scene()->addBox(box, true, true);
    previousPictureBoxes previous;
    // remember takes the boxes before the picture changes; copyOnto later scales them to whichever
    // picture is then shown.
    previous.remember(*fixture.scene());
    QCOMPARE(previous.count(), 1);

    fixture.scene()->onSetShowPic(strTo);
    QCOMPARE(gInitData->iPicWidth, to.width());
    // The scene is emptied so the only record afterwards is the copied one.
    fixture.scene()->clearSceneObject();
    QCOMPARE(previous.copyOnto(*fixture.scene()), 1);
    const QList<ObjectInfo> records = fixture.scene()->boxRecords();
    QCOMPARE(records.size(), 1);
    // pixelRect reads the copied record against the new picture's geometry.
    QCOMPARE(SceneGeometry::fromDataModel().pixelRect(records.first()), expected);
}
