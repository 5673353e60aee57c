#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TestSandbox;
class initSystemConfigXml;

// A small, known configuration for tests of the annotation writer and the batch engines,
// written into a sandbox's data/ folder:
//  categories 汽车/car (area "30*30"), 行人/person (isFilter "true"), 标志/sign (no area),
//  卡车/truck (area "10", no "*"), 公交车/bus (area "30*30");
//  merge group 机动车/vehicle with the members 汽车 and 卡车;
//  category properties: pose "Left" and difficult "1" are filtered (isFilter "true");
//  system configuration with the given AIUseParm and pointDValue.
// Call resetStoresForTest() afterwards so the stores read it.
class ConfigFixture
{
public:
    static void write(const TestSandbox &sandbox, int iAIUse, int iPointDValue = 5);
    static void writeSystemConfig(const TestSandbox &sandbox, int iAIUse, int iPointDValue = 5,
                                  const QString &strCounter = QStringLiteral("0"),
                                  const QString &strCounterDate = QStringLiteral("2000-01-01"));

    // The system configuration's parameters in a fixed order, for comparing a whole store at once.
    static QStringList systemParameters(const initSystemConfigXml &store);

    // A VOC annotation file text with the given objects (each a ready "<object>...</object>").
    static QByteArray annotationText(const QString &strFileName, int iWidth, int iHeight,
                                     const QByteArray &objects);
    // A document whose root element strRoot holds elements nested inside each other down to
    // iDepth levels (the root counts as the first): "<r><n><n>...</n></n></r>".
    static QByteArray nestedText(const QByteArray &strRoot, int iDepth);
    // One "<object>" element with a name and a box (file order xmin, ymin, xmax, ymax).
    static QByteArray objectText(const QString &strTag, int iXmin, int iYmin, int iXmax, int iYmax,
                                 const QString &strPose = QStringLiteral("Unspecified"),
                                 const QString &strDifficult = QStringLiteral("0"));
};
