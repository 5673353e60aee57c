#include <QDir>
#include <QGraphicsProxyWidget>
#include <QImage>
#include <QtTest>

#include "batch/picoperate.h"
#include "batch/pictruncate.h"
#include "canvas/myqgraphicswidget.h"
#include "canvas/pictureread.h"
#include "canvas/picwidget.h"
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
    void detachedBoxesFromDocument();
    void boxesHandedOnAsRecordsAreCut();
};

namespace {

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

void tst_scenecompanions::containerCreatesStoresThenCompanionsInOrder()
{
    StoreFixture stores;
    delete gSystemConfigXml;
    gSystemConfigXml = nullptr;
    delete gFeaturePropertyXml;
    gFeaturePropertyXml = nullptr;
    delete gSignPictureXml;
    gSignPictureXml = nullptr;
    {
        viewWidget container(nullptr);
        QVERIFY(gPictureListXml && gCategoryPropertyXml && gFeaturePropertyXml && gCategoryMergeXml
                && gSignPictureXml && gSystemConfigXml);
        QCOMPARE(gFeaturePropertyXml->featureList().size(), 3);

        QList<QObject *> companions;
        for (QObject *child : container.children()) {
            if (!child->isWidgetType() && child != container.scene())
                companions << child;
        }
        const QList<QObject *> expected = {gPicOperate, gPictureRead, gPicTruncate, gSceneShowFilter, gSceneUpdate,
                                           gRedoUndoOperation};
        QVERIFY(!expected.contains(nullptr));
        QCOMPARE(companions, expected);
        QCOMPARE(container.scene()->parent(), &container);
        QCOMPARE(container.view()->scene(), container.scene());
        QCOMPARE(container.children().first(), container.scene());
    }
    // The companions die with their container, and so do their global pointers.
    QVERIFY(!gPicOperate && !gPictureRead && !gPicTruncate && !gSceneShowFilter && !gSceneUpdate
            && !gRedoUndoOperation);
}

void tst_scenecompanions::filterShowsAndHidesByCategory_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("显示所有") << QStringLiteral("显示所有") << QStringLiteral("YYYY");
    QTest::newRow("隐藏所有") << QStringLiteral("隐藏所有") << QStringLiteral("NNNN");
    QTest::newRow("行人") << QStringLiteral("行人") << QStringLiteral("YNYN");
    QTest::newRow("汽车") << QStringLiteral("汽车") << QStringLiteral("NYNN");
    QTest::newRow("not offered") << QStringLiteral("自行车") << QStringLiteral("NNNY");
    QTest::newRow("unknown") << QStringLiteral("飞机") << QStringLiteral("NNNN");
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
    gSceneShowFilter->onSetFilter(QStringLiteral("隐藏所有"));
    gSceneShowFilter->onSetFilter(filter);
    QString actual;
    for (const rectWidget *box : f.scene()->boxWidgets()) {
        actual += box->isVisible() ? QLatin1Char('Y') : QLatin1Char('N');
        QCOMPARE(box->graphicsProxyWidget()->isVisible(), box->isVisible());
    }
    QCOMPARE(actual, shown);
    // What is hidden is not painted: the first box's frame shows only when it is shown.
    const QColor frame = f.viewport()->grab().toImage().pixelColor(10, 30);
    QCOMPARE(frame.green() > 200, shown.at(0) == QLatin1Char('Y'));
    // Only visibility changes.
    QCOMPARE(f.scene()->boxWidgets().size(), 4);
    QCOMPARE(f.scene()->boxItems().size(), 4);
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
}

void tst_scenecompanions::boxesAppearingLaterAreVisible()
{
    CanvasFixture f;
    f.addBox(QStringLiteral("行人"), 10, 10, 50, 50);
    gSceneShowFilter->onSetFilter(QStringLiteral("行人"));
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
    ObjectInfo *info = objectRecord(QStringLiteral("汽车"), QStringLiteral("10.50000000000000000000"),
                                    QStringLiteral("20.25"), QStringLiteral("200"), QStringLiteral("150.75"));
    info->pixelCoordsValid = recordFlag;
    info->pixelXmin = QStringLiteral("21");
    info->pixelYmin = QStringLiteral("40");
    info->pixelXmax = QStringLiteral("400");
    info->pixelYmax = QStringLiteral("301");
    gSignPictureXml->destInfo.objects.append(info);
    gSignPictureXml->destInfo.objects.append(objectRecord(QString(), QStringLiteral("x"), QString(),
                                                          QStringLiteral("-5"), QStringLiteral("1e3")));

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
    QCOMPARE(box->pixelXmin + box->pixelYmin + box->pixelXmax + box->pixelYmax, QStringLiteral("2140400301"));
    QCOMPARE(f.scene()->boxItems().first()->pos(), QPointF(10.5, 20.25));
    // A damaged record still makes a box: texts that are no numbers count as 0.
    const rectWidget *damaged = f.scene()->boxWidgets().at(1);
    QCOMPARE(damaged->left, 0.0);
    QCOMPARE(damaged->right, -5.0);
    QCOMPARE(damaged->bottom, 1000.0);
    QCOMPARE(damaged->size(), QSize(0, 1000));
    // Loading neither registers the boxes again nor records history.
    QCOMPARE(gSignPictureXml->destObjectCount(), 2);
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
}

void tst_scenecompanions::annotationFileThroughDocumentToCanvas()
{
    CanvasFixture f;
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
    QCOMPARE(car->category(), QStringLiteral("汽车"));
    QCOMPARE(car->left, 100.0);
    QCOMPARE(car->top, 50.0);
    QCOMPARE(car->right, 300.5);
    QCOMPARE(car->bottom, 150.5);
    QCOMPARE(car->pose, QStringLiteral("Left"));
    QVERIFY(car->pixelCoordsValid);
    QCOMPARE(car->pixelXmax, QStringLiteral("601"));
    // A tag no category has stays the box's category.
    QCOMPARE(f.scene()->boxWidgets().at(1)->category(), QStringLiteral("unknown"));
    QCOMPARE(f.scene()->boxWidgets().at(1)->styleSheet(), QStringLiteral("border:2px solid #FF0000"));
}

void tst_scenecompanions::rawBoxesAreConvertedFromPixels()
{
    CanvasFixture f;
    ObjectInfo *car = objectRecord(QStringLiteral("car"), QStringLiteral("200"), QStringLiteral("100"),
                                   QStringLiteral("601"), QStringLiteral("12.7"));
    gSignPictureXml->rawInfo.objects.append(car);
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

    const rectWidget *odd = f.scene()->boxWidgets().at(1);
    // A tag no category has stays the box's category, so filing the raw boxes keeps it.
    QCOMPARE(odd->category(), QStringLiteral("plane"));
    QCOMPARE(odd->left, 2000.0);
    QCOMPARE(odd->top, -5.0);
    QCOMPARE(odd->right, 0.0);
    QVERIFY(odd->bottom > 1e8);
    // The records stay as they were; nothing is registered or recorded.
    QCOMPARE(car->xmin, QStringLiteral("200"));
    QCOMPARE(car->name, QStringLiteral("car"));
    QCOMPARE(gSignPictureXml->destObjectCount(), 0);
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
    QVERIFY(!f.viewport()->grab().isNull());
}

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
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 200; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            picture.setPixelColor(x, y, Qt::white);
    const QString path = f.sandbox.filePath(QStringLiteral("pics/p.png"));
    QVERIFY(picture.save(path));
    f.scene()->onSetShowPic(path);
    gInitData->strFeature = QStringLiteral("行人");
    f.drag(QPoint(100, 100), QPoint(200, 150));
    // One unit wide: two picture pixels, too narrow to be cut.
    f.addBox(QStringLiteral("汽车"), 0, 0, 1, 150);
    gInitData->strFeature = QStringLiteral("汽车");
    f.drag(QPoint(400, 400), QPoint(500, 500));

    const BoxSet set = f.scene()->boxSet();
    QCOMPARE(set.boxes.size(), 3);
    QCOMPARE(set.picture.size(), QSize(1600, 1200));
    QCOMPARE(set.geometry.iPicWidth, 1600);
    QCOMPARE(set.geometry.dSceneWidth, 800.0);
    QCOMPARE(gPicTruncate->cropTags(set.boxes), (QStringList{QStringLiteral("person"), QStringLiteral("car")}));

    const QString cropRoot = f.sandbox.filePath(QStringLiteral("crop"));
    QDir().mkpath(cropRoot);
    gPicOperate->createCropFolders(cropRoot, set.boxes);
    QCOMPARE(gPicTruncate->cutBoxes(set, cropRoot, QStringLiteral("p.jpg")), 2);
    const QImage crop(cropRoot + QStringLiteral("/person/p_1.jpg"));
    QCOMPARE(crop.size(), QSize(200, 100));
    QVERIFY(crop.pixelColor(100, 50).lightness() > 200);
    QVERIFY(!QFileInfo::exists(cropRoot + QStringLiteral("/car/p_2.jpg")));
    QCOMPARE(QImage(cropRoot + QStringLiteral("/car/p_3.jpg")).size(), QSize(200, 200));

    // Filing takes the same records.
    gSignPictureXml->clearDestObject();
    gPicOperate->createObjectList(f.scene()->boxRecords(), gInitData->iPicWidth, gInitData->iPicHeight);
    QCOMPARE(gSignPictureXml->destObjectCount(), 3);
    QCOMPARE(gSignPictureXml->destInfo.width, QStringLiteral("1600"));
}

QTEST_MAIN(tst_scenecompanions)
#include "tst_scenecompanions.moc"
