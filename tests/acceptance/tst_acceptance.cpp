// Acceptance of the headless batch commands: runs the built vocdesk-batch on trees made
// here and compares every output with the documented layouts, byte for byte where the
// layouts fix the bytes (annotation files, copies), by structure where they do not
// (journal attribute order, JPEG crops: size only). Deliberately independent of the
// program's own code: only Qt, the files, and the executable.

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One object of an annotation file: the text fields as they are written, and the box corners in
// pixels.
struct Box
{
    QString name;
    QString pose;
    QString truncated;
    QString difficult;
    QString occluded;
    int xmin;
    int ymin;
    int xmax;
    int ymax;
};

// truncated and occluded are always "0"; pose and difficult default to "Unspecified" and "0", so
// box("car", 0, 5, 40, 45) gives a plain unflagged object.
Box box(const QString &strName, int iXmin, int iYmin, int iXmax, int iYmax,
        const QString &strPose = QStringLiteral("Unspecified"), const QString &strDifficult = QStringLiteral("0"))
{
    return {strName, strPose, QStringLiteral("0"), strDifficult, QStringLiteral("0"), iXmin, iYmin, iXmax, iYmax};
}

// Only the two characters that element text must escape are replaced. The ampersand goes first so
// that the one in "&lt;" is not escaped again: "x&y.jpg" becomes "x&amp;y.jpg".
QString escaped(const QString &strText)
{
    QString strResult = strText;
    strResult.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    strResult.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return strResult;
}

// The annotation file exactly as the layout describes it.
QByteArray expectedAnnotation(const QString &strFileName, int iWidth, int iHeight, const QList<Box> &boxes)
{
    // The declaration uses double quotes and an upper-case encoding, and every element sits on its
    // own line ending in LF, so the comparison is byte for byte.
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Indentation is four spaces per level: level 2 gives eight spaces before the tag.
    auto open = [&s](int iLevel, const QString &strTag) {
        s += QString(iLevel * 4, QLatin1Char(' ')) + QLatin1Char('<') + strTag + QStringLiteral(">\n");
    };
    auto close = [&s](int iLevel, const QString &strTag) {
        s += QString(iLevel * 4, QLatin1Char(' ')) + QStringLiteral("</") + strTag + QStringLiteral(">\n");
    };
    // Only the text is escaped; tags are fixed names here.
    auto text = [&s](int iLevel, const QString &strTag, const QString &strText) {
        s += QString(iLevel * 4, QLatin1Char(' ')) + QLatin1Char('<') + strTag + QLatin1Char('>') + escaped(strText)
            + QStringLiteral("</") + strTag + QStringLiteral(">\n");
    };
    open(0, QStringLiteral("annotation"));
    text(1, QStringLiteral("folder"), QStringLiteral("VOC2007"));
    text(1, QStringLiteral("filename"), strFileName);
    open(1, QStringLiteral("source"));
    text(2, QStringLiteral("database"), QStringLiteral("The VUR Database"));
    text(2, QStringLiteral("annotation"), QStringLiteral("PASCAL VOC2007"));
    text(2, QStringLiteral("image"), QStringLiteral("flickr"));
    text(2, QStringLiteral("flickrid"), QStringLiteral("12345678"));
    close(1, QStringLiteral("source"));
    open(1, QStringLiteral("owner"));
    text(2, QStringLiteral("flickrid"), QStringLiteral("12345678"));
    text(2, QStringLiteral("name"), QStringLiteral("VUR"));
    close(1, QStringLiteral("owner"));
    open(1, QStringLiteral("size"));
    text(2, QStringLiteral("width"), QString::number(iWidth));
    text(2, QStringLiteral("height"), QString::number(iHeight));
    text(2, QStringLiteral("depth"), QStringLiteral("3"));
    close(1, QStringLiteral("size"));
    // segmented is always an empty self-closing element at level 1, whatever the input held
    // (inputAnnotation writes <segmented>0</segmented>).
    s += QStringLiteral("    <segmented/>\n");
    // Objects keep the order of the list, each with five text fields and then its bndbox one level
    // deeper.
    for (const Box &b : boxes) {
        open(1, QStringLiteral("object"));
        text(2, QStringLiteral("name"), b.name);
        text(2, QStringLiteral("pose"), b.pose);
        text(2, QStringLiteral("truncated"), b.truncated);
        text(2, QStringLiteral("difficult"), b.difficult);
        text(2, QStringLiteral("occluded"), b.occluded);
        open(2, QStringLiteral("bndbox"));
        text(3, QStringLiteral("xmin"), QString::number(b.xmin));
        text(3, QStringLiteral("ymin"), QString::number(b.ymin));
        text(3, QStringLiteral("xmax"), QString::number(b.xmax));
        text(3, QStringLiteral("ymax"), QString::number(b.ymax));
        close(2, QStringLiteral("bndbox"));
        close(1, QStringLiteral("object"));
    }
    close(0, QStringLiteral("annotation"));
    return s.toUtf8();
}

// An input annotation file in a compact, hand-written style (no indentation).
QByteArray inputAnnotation(const QString &strFileName, int iWidth, int iHeight, const QList<Box> &boxes)
{
    // The input has a lower-case encoding, folder "x", and no source or owner, so the fixed
    // folder, source and owner of the expected file must come from the program, not from the
    // input.
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><annotation><folder>x</folder><filename>%1</filename>"
                               "<size><width>%2</width><height>%3</height><depth>3</depth></size><segmented>0</segmented>")
                    .arg(escaped(strFileName)).arg(iWidth).arg(iHeight);
    for (const Box &b : boxes) {
        // The multi-argument arg fills %1 to %9 in one pass, so a value that itself holds "%2" is
        // not replaced again. The box texts go in as given, unescaped.
        s += QStringLiteral("<object><name>%1</name><pose>%2</pose><truncated>%3</truncated><difficult>%4</difficult>"
                            "<occluded>%5</occluded><bndbox><xmin>%6</xmin><ymin>%7</ymin><xmax>%8</xmax>"
                            "<ymax>%9</ymax></bndbox></object>")
                 .arg(b.name, b.pose, b.truncated, b.difficult, b.occluded, QString::number(b.xmin),
                      QString::number(b.ymin), QString::number(b.xmax), QString::number(b.ymax));
    }
    // The root is closed last, after every object.
    return (s + QStringLiteral("</annotation>")).toUtf8();
}

// The machine identifier of new picture names: the hardware address of the first interface
// that is up, running and not loopback, without ":"; else the first IPv4 address other than
// 127.0.0.1 as 12 digits; else 127000000001.
QString machineIdentifier()
{
    // Only the first interface that is up, running and not loopback decides. If its hardware
    // address is empty, the loop stops instead of trying the next interface, and the address
    // fallback below is used.
    for (const QNetworkInterface &networkInterface : QNetworkInterface::allInterfaces()) {
        const auto flags = networkInterface.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
            && !(flags & QNetworkInterface::IsLoopBack)) {
            const QString strMac = networkInterface.hardwareAddress().remove(QLatin1Char(':'));
            if (!strMac.isEmpty())
                return strMac;
            break;
        }
    }
    quint32 iAddress = QHostAddress(QStringLiteral("127.0.0.1")).toIPv4Address();
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        // toIPv4Address is 0 for addresses that are not IPv4, so IPv6 entries are skipped along
        // with the loopback.
        if (address != QHostAddress(QHostAddress::LocalHost) && address.toIPv4Address() != 0) {
            iAddress = address.toIPv4Address();
            break;
        }
    }
    return QStringLiteral("%1%2%3%4")
        .arg((iAddress >> 24) & 0xff, 3, 10, QLatin1Char('0'))
        .arg((iAddress >> 16) & 0xff, 3, 10, QLatin1Char('0'))
        .arg((iAddress >> 8) & 0xff, 3, 10, QLatin1Char('0'))
        .arg(iAddress & 0xff, 3, 10, QLatin1Char('0'));
}

// A file that cannot be opened reads as "<missing>", so two absent files never compare equal as
// empty arrays, and the failure shows the marker.
QByteArray readAll(const QString &strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the parent folders first; true only when every byte was written.
bool writeAll(const QString &strPath, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The pixels form a gradient (red from x, green from y, blue 128), so every picture has content to
// encode and crop.
bool writePicture(const QString &strPath, int iWidth, int iHeight)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QImage image(iWidth, iHeight, QImage::Format_RGB32);
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    // Saved as JPEG; false when the image cannot be written.
    return image.save(strPath, "JPG");
}

// Files and empty folders under a folder, relative, sorted.
QStringList tree(const QString &strRoot)
{
    // Folders that hold anything are skipped, because their entries already name them. Empty
    // folders appear with a trailing "/", as in "crop/person/".
    QStringList entries;
    // Hidden entries are included, so hidden files left by the program also show up in the
    // comparison.
    QDirIterator it(strRoot, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strPath = it.next();
        const bool bDir = QFileInfo(strPath).isDir();
        if (bDir && !QDir(strPath).isEmpty())
            continue;
        entries << QDir(strRoot).relativeFilePath(strPath) + (bDir ? QStringLiteral("/") : QString());
    }
    // Sorted, because the iterator's order is not fixed.
    entries.sort();
    return entries;
}
}

// Each slot gets a fresh temporary folder from init, writes an application folder and input trees
// into it, runs the batch executable there, and inspects the files it leaves.
class tst_acceptance : public QObject
{
    Q_OBJECT

private:
    // Resetting it in init deletes the previous test's folder, since QTemporaryDir removes its
    // folder when destroyed.
    QScopedPointer<QTemporaryDir> m_dir;

    // Builds a path under the current test's temporary folder; init must have run first.
    QString at(const QString &strRelative) const { return m_dir->path() + QLatin1Char('/') + strRelative; }

    // An application folder with the configuration files of the documented layouts.
    void writeApp(int iAIUse, const QString &strCounter, const QString &strDate)
    {
        // Five categories with differing attribute sets. The expectations below treat the person
        // category as filtered, drop a bus box of 29 x 31 even though bus has no filterarea, and
        // keep a 5 x 5 sign.
        QVERIFY(writeAll(at(QStringLiteral("app/data/featureConfig/featureCategory.xml")), QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feature>\n"
            " <c name=\"轿车\" tag=\"car\" color=\"#112233\" isDisplay=\"true\" isFilter=\"false\" filterarea=\"30*30\"/>\n"
            " <c name=\"货车\" tag=\"lorry\" isFilter=\"false\" filterarea=\"30*30\"/>\n"
            " <c name=\"行人\" tag=\"person\" isFilter=\"true\"/>\n"
            " <c name=\"巴士\" tag=\"bus\"/>\n"
            " <c name=\"路牌\" tag=\"sign\" filterarea=\"5*5\"/>\n"
            "</feature>\n")));
        // Groups the first two categories under the tag "vehicle"; with filters on, the expected
        // outputs rename car and lorry boxes to "vehicle".
        QVERIFY(writeAll(at(QStringLiteral("app/data/featureConfig/categoryMerge.xml")), QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<categoryConfig>\n"
            " <group name=\"车辆\" tag=\"vehicle\"><member name=\"轿车\"/><member name=\"货车\"/></group>\n"
            "</categoryConfig>\n")));
        // The expected outputs drop a box whose pose is Rear when filters are on, and keep it when
        // they are off.
        QVERIFY(writeAll(at(QStringLiteral("app/data/featureConfig/categoryProperty.xml")), QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<system>\n"
            " <property name=\"pose\" value=\"Rear\" isFilter=\"true\" description=\"\"/>\n"
            " <property name=\"truncated\" value=\"1\" isFilter=\"false\" description=\"\"/>\n"
            " <property name=\"difficult\" value=\"1\" isFilter=\"false\" description=\"\"/>\n"
            " <property name=\"occluded\" value=\"1\" isFilter=\"true\" description=\"\"/>\n"
            "</system>\n")));
        // The first arg fills %1 and %2 with the counter and date, and the second then fills %3,
        // the lowest marker left, with the AIUseParm value.
        QVERIFY(writeAll(at(QStringLiteral("app/data/systemConfig/systemConfig.xml")), QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<systemConfig>\n"
            "    <ipParm value=\"10.0.0.9\"/>\n    <picNumParm value=\"%1\" dateTime=\"%2\"/>\n"
            "    <featShowPosParm value=\"0\"/>\n    <AIUseParm value=\"%3\"/>\n    <textShowParm value=\"2\"/>\n"
            "    <pointDValue value=\"5\"/>\n    <batchBtnShow value=\"1\"/>\n    <paintBtnShow value=\"0\"/>\n"
            "    <removeBtnShow value=\"0\"/>\n</systemConfig>\n").arg(strCounter, strDate).arg(iAIUse).toUtf8()));
    }

    // iExit stays -1 when the process timed out or did not exit normally, so it can match no
    // expected exit code.
    struct Run
    {
        int iExit = -1;
        QStringList out;
        QString strErr;
    };

    // The executable is found through VOCDESK_BIN_DIR. --app-dir points it at the folder writeApp
    // fills, and the working folder is the test's, so relative roots such as "root" resolve there.
    Run batch(const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        process.start(QString::fromLocal8Bit(qgetenv("VOCDESK_BIN_DIR")) + QStringLiteral("/vocdesk-batch"),
                      QStringList({QStringLiteral("--app-dir"), at(QStringLiteral("app"))}) + arguments);
        Run run;
        // Waits up to 120 seconds; on timeout the Run comes back with -1 and no output.
        if (!process.waitForFinished(120000))
            return run;
        run.iExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Standard output is split into non-empty lines, so the final line feed adds no empty
        // entry.
        run.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        run.strErr = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private slots:
    // Runs before every test slot, so no slot sees another's files.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // Post-processing with the filters on: labels, pictures and crops of every folder.
    void postprocessWithFilters()
    {
        // AIUseParm 1 turns filters, areas and merges on. The counter and date do not matter for
        // post-processing.
        writeApp(1, QStringLiteral("0"), QStringLiteral("2000-01-01"));
        // Kept: 1, 4, 7 and 9. Box 1's xmin 0 becomes 1, and box 9's corners become 199 and 99
        // (width - 1 and height - 1). Both are renamed "vehicle" by the merge group.
        const QList<Box> boxes = {
            box(QStringLiteral("car"), 0, 5, 40, 45),                      // 1 kept, clamped, merged
            box(QStringLiteral("person"), 10, 10, 90, 90),                 // 2 category filtered
            box(QStringLiteral("bus"), 100, 20, 129, 51),                  // 3 29 x 31 < 30*30
            box(QStringLiteral("bus"), 100, 20, 130, 50),                  // 4 kept
            box(QStringLiteral("lorry"), 150, 60, 199, 99, QStringLiteral("Rear")), // 5 pose filtered
            box(QStringLiteral("sign"), 60, 60, 62, 90),                   // 6 2 wide
            box(QStringLiteral("sign"), 60, 60, 65, 65),                   // 7 kept (5*5)
            box(QStringLiteral("boat"), 10, 10, 50, 50),                   // 8 unknown tag: no name
            box(QStringLiteral("lorry"), 150, 60, 240, 140),               // 9 kept, clamped to 199 x 99
        };
        // A folder with a space and non-ASCII characters and a file name with "&" check path
        // handling and escaping together.
        QVERIFY(writePicture(at(QStringLiteral("root/中文 F/x&y.jpg")), 200, 100));
        QVERIFY(writeAll(at(QStringLiteral("root/中文 F/x&y.xml")), inputAnnotation(QStringLiteral("x&y.jpg"), 200, 100, boxes)));
        // A picture with no annotation file; the expected tree shows it left alone, with no output
        // of its own.
        QVERIFY(writePicture(at(QStringLiteral("root/中文 F/nolabel.jpg")), 50, 50));
        // Its only box is a filtered person, so this subfolder ends up with an empty labels folder
        // and an empty person crop folder, and no pictures folder.
        QVERIFY(writePicture(at(QStringLiteral("root/中文 F/sub/all.jpg")), 100, 100));
        QVERIFY(writeAll(at(QStringLiteral("root/中文 F/sub/all.xml")),
                         inputAnnotation(QStringLiteral("all.jpg"), 100, 100, {box(QStringLiteral("person"), 1, 1, 50, 50)})));
        // Neither stale file is in the expected tree, so the run must clear the old labels and
        // crop output before writing.
        QVERIFY(writeAll(at(QStringLiteral("root/中文 F/process/labels/stale.xml")), "stale"));
        QVERIFY(writeAll(at(QStringLiteral("root/中文 F/crop/old/stale.jpg")), "stale"));
        // The expected tree shows this folder untouched: no process or crop output is made inside
        // it.
        QVERIFY(writePicture(at(QStringLiteral("root/中文 F/贴图/t.jpg")), 40, 40));
        QVERIFY(writeAll(at(QStringLiteral("root/中文 F/贴图/t.xml")),
                         inputAnnotation(QStringLiteral("t.jpg"), 40, 40, {box(QStringLiteral("car"), 1, 1, 39, 39)})));

        const Run run = batch({QStringLiteral("postprocess"), at(QStringLiteral("root"))});
        // Exit code 1 with exactly one line on standard output, although the files are still
        // written as checked below.
        QCOMPARE(run.iExit, 1);
        QCOMPARE(run.out, QStringList(QStringLiteral("有文件不存在！")));

        // An empty crop folder is still made for the filtered person category.
        QCOMPARE(tree(at(QStringLiteral("root/中文 F"))),
                 QStringList({"crop/bus/x&y_4.jpg", "crop/person/", "crop/sign/x&y_7.jpg", "crop/vehicle/x&y_1.jpg",
                              "crop/vehicle/x&y_9.jpg", "nolabel.jpg", "process/labels/x&y.xml",
                              "process/pictures/x&y.jpg", "sub/all.jpg", "sub/all.xml", "sub/crop/person/",
                              "sub/process/labels/", "x&y.jpg", "x&y.xml", "贴图/t.jpg", "贴图/t.xml"}));
        QCOMPARE(readAll(at(QStringLiteral("root/中文 F/process/labels/x&y.xml"))),
                 expectedAnnotation(QStringLiteral("x&y.jpg"), 200, 100,
                                    {box(QStringLiteral("vehicle"), 1, 5, 40, 45), box(QStringLiteral("bus"), 100, 20, 130, 50),
                                     box(QStringLiteral("sign"), 60, 60, 65, 65), box(QStringLiteral("vehicle"), 150, 60, 199, 99)}));
        // The kept picture is copied byte for byte.
        QCOMPARE(readAll(at(QStringLiteral("root/中文 F/process/pictures/x&y.jpg"))), readAll(at(QStringLiteral("root/中文 F/x&y.jpg"))));
        // Crops: the box's own pixel rectangle, clipped by the picture, not clamped.
        QCOMPARE(QImage(at(QStringLiteral("root/中文 F/crop/vehicle/x&y_1.jpg"))).size(), QSize(40, 40));
        // A crop is xmax - xmin by ymax - ymin from the original box, clipped by the picture. Box
        // 4 (100..130, 20..50) gives 30 x 30. Box 1 keeps its unclamped 0..40, so 40 x 40. Box 9
        // (150..240, 60..140) is clipped to 200 x 100, giving 50 x 40. The suffix is the box's
        // 1-based position in the input.
        QCOMPARE(QImage(at(QStringLiteral("root/中文 F/crop/bus/x&y_4.jpg"))).size(), QSize(30, 30));
        QCOMPARE(QImage(at(QStringLiteral("root/中文 F/crop/sign/x&y_7.jpg"))).size(), QSize(5, 5));
        QCOMPARE(QImage(at(QStringLiteral("root/中文 F/crop/vehicle/x&y_9.jpg"))).size(), QSize(50, 40));
    }

    // Filters off: only the 3-pixel rule; names are the tags.
    void postprocessWithoutFilters()
    {
        // AIUseParm 0: no category, area or property filters and no merges.
        writeApp(0, QStringLiteral("0"), QStringLiteral("2000-01-01"));
        QVERIFY(writePicture(at(QStringLiteral("root/p.jpg")), 120, 80));
        // The Rear person is kept since filters are off. The car 30..32 is 2 pixels wide and goes.
        // The 3 x 3 car and the lorry stay under their own tags.
        QVERIFY(writeAll(at(QStringLiteral("root/p.xml")), inputAnnotation(QStringLiteral("p.jpg"), 120, 80, {
            box(QStringLiteral("person"), 10, 10, 20, 20, QStringLiteral("Rear")), box(QStringLiteral("car"), 30, 30, 32, 70),
            box(QStringLiteral("car"), 30, 30, 33, 33), box(QStringLiteral("lorry"), 50, 10, 60, 20)})));
        // A relative root, resolved against the working folder set in batch.
        const Run run = batch({QStringLiteral("postprocess"), QStringLiteral("root")});
        QCOMPARE(run.iExit, 0);
        QCOMPARE(run.out, QStringList(QStringLiteral("xml后处理成功！")));
        QCOMPARE(readAll(at(QStringLiteral("root/process/labels/p.xml"))),
                 expectedAnnotation(QStringLiteral("p.jpg"), 120, 80,
                                    {box(QStringLiteral("person"), 10, 10, 20, 20, QStringLiteral("Rear")),
                                     box(QStringLiteral("car"), 30, 30, 33, 33), box(QStringLiteral("lorry"), 50, 10, 60, 20)}));
        // Crop suffixes keep input positions, so the dropped second box leaves a gap: p_1, p_3,
        // p_4.
        QCOMPARE(tree(at(QStringLiteral("root/crop"))),
                 QStringList({"car/p_3.jpg", "lorry/p_4.jpg", "person/p_1.jpg"}));
    }

    // A merge group naming a member that is not among the categories makes post-processing refuse,
    // with exit code 1.
    void postprocessMergeCheck()
    {
        writeApp(0, QStringLiteral("0"), QStringLiteral("2000-01-01"));
        // The merge file has no declaration; the check still applies even with filters off.
        QVERIFY(writeAll(at(QStringLiteral("app/data/featureConfig/categoryMerge.xml")),
                         "<categoryConfig><group name=\"g\" tag=\"g\"><member name=\"轿车\"/><member name=\"飞船\"/></group></categoryConfig>"));
        QVERIFY(writePicture(at(QStringLiteral("root/a.jpg")), 60, 60));
        // An annotation with no boxes.
        QVERIFY(writeAll(at(QStringLiteral("root/a.xml")), inputAnnotation(QStringLiteral("a.jpg"), 60, 60, {})));
        Run run = batch({QStringLiteral("postprocess"), QStringLiteral("root")});
        QCOMPARE(run.iExit, 1);
        QCOMPARE(run.out, QStringList(QStringLiteral("类别合并文件中有特征属性不存在！")));
        // b.jpg has no annotation file; the second run prints two lines, in this order, and still
        // exits 1.
        QVERIFY(writePicture(at(QStringLiteral("root/b.jpg")), 60, 60));
        run = batch({QStringLiteral("postprocess"), QStringLiteral("root")});
        QCOMPARE(run.iExit, 1);
        QCOMPARE(run.out, QStringList({QStringLiteral("有文件不存在"), QStringLiteral("类别合并文件中有特征属性不存在!")}));
        // A picture whose file has no box left writes a file in mode 0 only: here none.
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("root/process/labels/a.xml"))));
    }

    // Batch annotation: new names, the rewritten annotation files, the journal and the counter.
    void annotate()
    {
        // The counter is 41 with today's date, so the new names continue at 42, 43 and 44.
        const QString strToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        writeApp(1, QStringLiteral("41"), strToday);
        // A folder name with a space and non-ASCII characters.
        const QString strFolder = at(QStringLiteral("pics 图"));
        QVERIFY(writePicture(strFolder + QStringLiteral("/a.jpg"), 64, 48));
        // Expected in a.xml: the person at 0,0 is clamped to 1,1 and keeps Rear and difficult 1;
        // the unknown boat is kept; the 2-pixel car goes; the last car is clamped to 63 x 47.
        QVERIFY(writeAll(strFolder + QStringLiteral("/a.xml"), inputAnnotation(QStringLiteral("a.jpg"), 64, 48, {
            box(QStringLiteral("person"), 0, 0, 30, 30, QStringLiteral("Rear"), QStringLiteral("1")),
            box(QStringLiteral("boat"), 5, 5, 40, 40), box(QStringLiteral("car"), 10, 10, 12, 40),
            box(QStringLiteral("car"), 10, 10, 70, 60)})));
        // No declaration, no size and no object fields besides name and box; the expected file
        // fills in the picture's size and the defaults of box().
        QVERIFY(writePicture(strFolder + QStringLiteral("/b.jpg"), 30, 20));
        QVERIFY(writeAll(strFolder + QStringLiteral("/b.xml"),
                         "<annotation><object><name>bus</name><bndbox><xmin>2</xmin><ymin>3</ymin><xmax>20</xmax>"
                         "<ymax>15</ymax></bndbox></object></annotation>"));
        // c.jpg is already in the journal for this folder, so it is not filed again and gets no
        // new name.
        QVERIFY(writePicture(strFolder + QStringLiteral("/c.jpg"), 30, 20));
        // d.jpg has no annotation file; it gets an empty annotation with its own 16 x 16 size.
        QVERIFY(writePicture(strFolder + QStringLiteral("/d.jpg"), 16, 16));
        // A journal with one earlier entry, whose date and copy location differ from anything this
        // run writes.
        QVERIFY(writeAll(at(QStringLiteral("app/data/log/pictureConfig.xml")), QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<picturesData>\n"
            "    <pictureInfo dateTime=\"2026-01-01\" path=\"%1\" jpgName=\"c.jpg\" xmlName=\"\" newName=\"old.jpg\" newNamePath=\"/elsewhere\"/>\n"
            "</picturesData>\n").arg(strFolder).toUtf8()));

        const Run run = batch({QStringLiteral("annotate"), strFolder});
        QCOMPARE(run.iExit, 0);
        // Only the last output line is checked; earlier lines are not compared.
        QCOMPARE(run.out.last(), QStringLiteral("标定批处理成功！"));

        const QString strDay = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QString strResults = at(QStringLiteral("app/results/")) + strDay + QStringLiteral("/正确");
        // Day, machine identifier and counter padded to five digits: 42 gives "00042".
        const QString strPrefix = strDay + QLatin1Char('_') + machineIdentifier() + QLatin1Char('_');
        const QStringList names = {strPrefix + "00042", strPrefix + "00043", strPrefix + "00044"};
        // The three unfiled pictures a, b and d take 42, 43 and 44 in that order; c gets nothing.
        QCOMPARE(tree(strResults), QStringList({names[0] + ".jpg", names[0] + ".xml", names[1] + ".jpg", names[1] + ".xml",
                                                names[2] + ".jpg", names[2] + ".xml"}));
        // The picture is copied unchanged under its new name.
        QCOMPARE(readAll(strResults + QLatin1Char('/') + names[0] + ".jpg"), readAll(strFolder + QStringLiteral("/a.jpg")));
        // Mode 0: no filter and no merge; a tag no category has is kept; boxes under 3 pixels
        // go; clamping.
        QCOMPARE(readAll(strResults + QLatin1Char('/') + names[0] + ".xml"),
                 expectedAnnotation(names[0] + ".jpg", 64, 48,
                                    {box(QStringLiteral("person"), 1, 1, 30, 30, QStringLiteral("Rear"), QStringLiteral("1")),
                                     box(QStringLiteral("boat"), 5, 5, 40, 40), box(QStringLiteral("car"), 10, 10, 63, 47)}));
        // No size in the file: the picture's own, depth 3.
        QCOMPARE(readAll(strResults + QLatin1Char('/') + names[1] + ".xml"),
                 expectedAnnotation(names[1] + ".jpg", 30, 20, {box(QStringLiteral("bus"), 2, 3, 20, 15)}));
        // No annotation file at all: an empty annotation with the picture's size.
        QCOMPARE(readAll(strResults + QLatin1Char('/') + names[2] + ".xml"), expectedAnnotation(names[2] + ".jpg", 16, 16, {}));

        // The journal: declaration, one pictureInfo per line indented by 4, LF; attributes in any order.
        const QString strJournal = QString::fromUtf8(readAll(at(QStringLiteral("app/data/log/pictureConfig.xml"))));
        // Eight parts: the declaration, the root, four entries, the closing tag, and the empty
        // text after the final line feed.
        const QStringList lines = strJournal.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.at(7), QString()); // the last line ends with its line feed too
        QCOMPARE(lines.at(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QCOMPARE(lines.at(1), QStringLiteral("<picturesData>"));
        // Each entry line has exactly six double-quoted attributes with word-character names;
        // their order is not checked.
        for (int i = 2; i < 6; ++i)
            QVERIFY2(QRegularExpression(QStringLiteral("^    <pictureInfo( \\w+=\"[^\"]*\"){6}/>$")).match(lines.at(i)).hasMatch(),
                     qPrintable(lines.at(i)));
        QCOMPARE(lines.at(6), QStringLiteral("</picturesData>"));
        // Line ends are LF only.
        QVERIFY(!strJournal.contains(QLatin1Char('\r')));
        QDomDocument journal;
        QVERIFY(journal.setContent(strJournal));
        QStringList entries;
        // Attributes are read by name, so their order in the file does not matter.
        for (QDomElement e = journal.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            entries << QStringList({e.attribute("dateTime"), e.attribute("path"), e.attribute("jpgName"), e.attribute("xmlName"),
                                    e.attribute("newName"), e.attribute("newNamePath")}).join(QLatin1Char('|'));
        }
        // The old entry comes first and is unchanged; new ones follow in naming order. d.jpg's
        // xmlName is empty because it had no annotation file.
        QCOMPARE(entries, QStringList({
            QStringList({"2026-01-01", strFolder, "c.jpg", "", "old.jpg", "/elsewhere"}).join('|'),
            QStringList({strToday, strFolder, "a.jpg", "a.xml", names[0] + ".jpg", strResults}).join('|'),
            QStringList({strToday, strFolder, "b.jpg", "b.xml", names[1] + ".jpg", strResults}).join('|'),
            QStringList({strToday, strFolder, "d.jpg", "", names[2] + ".jpg", strResults}).join('|')}));

        // The counter went on and was saved.
        QDomDocument config;
        // The saved counter is the last number used, 44, with today's date.
        QVERIFY(config.setContent(readAll(at(QStringLiteral("app/data/systemConfig/systemConfig.xml")))));
        const QDomElement counter = config.documentElement().firstChildElement(QStringLiteral("picNumParm"));
        QCOMPARE(counter.attribute(QStringLiteral("value")), QStringLiteral("44"));
        QCOMPARE(counter.attribute(QStringLiteral("dateTime")), strToday);

        // Nothing is left to file: a second run changes nothing.
        const Run again = batch({QStringLiteral("annotate"), strFolder});
        QCOMPARE(again.iExit, 0);
        QCOMPARE(again.out.last(), QStringLiteral("标定批处理成功！"));
        QCOMPARE(tree(strResults).size(), 6);
        // The sources stay where they were.
        QCOMPARE(tree(strFolder), QStringList({"a.jpg", "a.xml", "b.jpg", "b.xml", "c.jpg", "d.jpg"}));
    }

    // A folder holding only XML files: exit code 2, no standard output, one message on standard
    // error with a leading space and a trailing line feed, and no results folder created.
    void annotateRefusesAFolderWithoutPictures()
    {
        writeApp(0, QStringLiteral("0"), QStringLiteral("2000-01-01"));
        QVERIFY(writeAll(at(QStringLiteral("nopics/readme.xml")), "<annotation/>"));
        const Run run = batch({QStringLiteral("annotate"), QStringLiteral("nopics")});
        QCOMPARE(run.iExit, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.strErr, QStringLiteral(" 所选路径下不存在jpg文件，请重新选择！\n"));
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("app/results"))));
    }
};

// Runs the slots under a core application, with no GUI application.
QTEST_GUILESS_MAIN(tst_acceptance)
#include "tst_acceptance.moc"
