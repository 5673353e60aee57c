/*
 * Writes a small fixed configuration into a sandbox's data/ folder and builds XML texts for tests.
 * write lays down the three featureConfig files and then hands the system file to
 * writeSystemConfig, which fills a counter, a date, AIUseParm and pointDValue into a template. The
 * text builders fill QString::arg placeholders in order and return UTF-8 bytes. systemParameters
 * flattens a store into strings in a fixed order, so two stores can be compared in one step.
 */
#include "tests/support/configfixture.h"

#include "config/initsystemconfigxml.h"
#include "tests/support/testsandbox.h"

void ConfigFixture::write(const TestSandbox &sandbox, int iAIUse, int iPointDValue)
{
    // The filterarea values vary on purpose: "30*30", empty, and "10" without "*".
    sandbox.writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"), QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<feature>\n"
        "    <category name=\"汽车\" tag=\"car\" color=\"#00FF00\" isDisplay=\"true\" isFilter=\"false\" filterarea=\"30*30\"/>\n"
        "    <category name=\"行人\" tag=\"person\" color=\"#FF0000\" isDisplay=\"true\" isFilter=\"true\" filterarea=\"30*30\"/>\n"
        "    <category name=\"标志\" tag=\"sign\" color=\"#0000FF\" isDisplay=\"true\" isFilter=\"false\" filterarea=\"\"/>\n"
        "    <category name=\"卡车\" tag=\"truck\" color=\"#00FFFF\" isDisplay=\"true\" isFilter=\"false\" filterarea=\"10\"/>\n"
        "    <category name=\"公交车\" tag=\"bus\" color=\"#FFFF00\" isDisplay=\"true\" isFilter=\"false\" filterarea=\"30*30\"/>\n"
        "</feature>\n"));
    sandbox.writeFile(QStringLiteral("data/featureConfig/categoryMerge.xml"), QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<categoryConfig>\n"
        "    <group name=\"机动车\" tag=\"vehicle\">\n"
        "        <member name=\"汽车\"/>\n"
        "        <member name=\"卡车\"/>\n"
        "    </group>\n"
        "</categoryConfig>\n"));
    sandbox.writeFile(QStringLiteral("data/featureConfig/categoryProperty.xml"), QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<system>\n"
        "    <property name=\"pose\" value=\"Left\" isFilter=\"true\" description=\"\"/>\n"
        "    <property name=\"truncated\" value=\"1\" isFilter=\"false\" description=\"\"/>\n"
        "    <property name=\"difficult\" value=\"1\" isFilter=\"true\" description=\"\"/>\n"
        "    <property name=\"occluded\" value=\"1\" isFilter=\"false\" description=\"\"/>\n"
        "</system>\n"));
    // The system file comes last, with the default counter "0" and date "2000-01-01".
    writeSystemConfig(sandbox, iAIUse, iPointDValue);
}

void ConfigFixture::writeSystemConfig(const TestSandbox &sandbox, int iAIUse, int iPointDValue,
                                      const QString &strCounter, const QString &strCounterDate)
{
    const QString strText = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<systemConfig>\n"
        "    <ipParm value=\"192.168.1.100\"/>\n"
        "    <picNumParm value=\"%1\" dateTime=\"%2\"/>\n"
        "    <featShowPosParm value=\"0\"/>\n"
        "    <AIUseParm value=\"%3\"/>\n"
        "    <textShowParm value=\"2\"/>\n"
        "    <pointDValue value=\"%4\"/>\n"
        "    <batchBtnShow value=\"0\"/>\n"
        "    <paintBtnShow value=\"0\"/>\n"
        "    <removeBtnShow value=\"0\"/>\n"
        "</systemConfig>\n")
        .arg(strCounter, strCounterDate).arg(iAIUse).arg(iPointDValue);
    sandbox.writeFile(QStringLiteral("data/systemConfig/systemConfig.xml"), strText.toUtf8());
}

QByteArray ConfigFixture::annotationText(const QString &strFileName, int iWidth, int iHeight,
                                         const QByteArray &objects)
{
    // The objects bytes go in unchanged after "<segmented/>", followed by the closing tag and a
    // newline.
    return QStringLiteral("<annotation><folder>VOC2007</folder><filename>%1</filename>"
                          "<size><width>%2</width><height>%3</height><depth>3</depth></size>"
                          "<segmented/>")
               .arg(strFileName).arg(iWidth).arg(iHeight).toUtf8()
        + objects + QByteArray("</annotation>\n");
}

QByteArray ConfigFixture::nestedText(const QByteArray &strRoot, int iDepth)
{
    // The root counts as the first level, so only iDepth - 1 elements go inside it.
    // nestedText("r", 3) gives "<r><n><n></n></n></r>\n", and a depth of 0 or less gives
    // "<r></r>\n".
    const int iInner = qMax(0, iDepth - 1);
    return "<" + strRoot + ">" + QByteArray("<n>").repeated(iInner) + QByteArray("</n>").repeated(iInner) + "</"
        + strRoot + ">\n";
}

QByteArray ConfigFixture::objectText(const QString &strTag, int iXmin, int iYmin, int iXmax, int iYmax,
                                     const QString &strPose, const QString &strDifficult)
{
    // The strings fill %1 to %3 in one pass, then the four ints fill %4 to %7 in order xmin, ymin,
    // xmax, ymax; truncated and occluded are always 0.
    return QStringLiteral("<object><name>%1</name><pose>%2</pose><truncated>0</truncated>"
                          "<difficult>%3</difficult><occluded>0</occluded>"
                          "<bndbox><xmin>%4</xmin><ymin>%5</ymin><xmax>%6</xmax><ymax>%7</ymax></bndbox></object>")
        .arg(strTag, strPose, strDifficult)
        .arg(iXmin).arg(iYmin).arg(iXmax).arg(iYmax)
        .toUtf8();
}

QStringList ConfigFixture::systemParameters(const initSystemConfigXml &store)
{
    // Text fields go in as they are and numeric ones through QString::number, so two stores
    // compare equal exactly when every listed field matches in this order.
    return {store.ipParm,
            store.picNumParm,
            store.picNumDateTime,
            QString::number(store.featShowPosParm),
            QString::number(store.AIUseParm),
            store.textShowParm,
            QString::number(store.pointDValue),
            QString::number(store.batchBtnShow),
            QString::number(store.paintBtnShow),
            QString::number(store.removeBtnShow),
            QString::number(store.configBtnShow),
            QString::number(store.keepAspectParm)};
}
