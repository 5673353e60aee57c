/*
 * Loads and saves the system settings in data/systemConfig/systemConfig.xml under the application
 * folder: an address, display switches and a picture counter that restarts each day. The
 * constructor sets the defaults and then lets load overwrite them with whatever elements the file
 * holds. nextPicNum and raisePicNum change the counter in memory only, and it persists once
 * saveSystemConfig writes every field as one document. A file that exists but cannot be read
 * blocks every save. One that cannot be parsed, or has the wrong root, is kept aside, and the
 * defaults stay in force.
 */
#include "config/initsystemconfigxml.h"

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QDomElement>
#include <QDomNode>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <limits>

#include "core/appclock.h"
#include "core/appfolder.h"
#include "core/xmlfile.h"

initSystemConfigXml *gSystemConfigXml = nullptr;

namespace {
// Base 10; empty or non-numeric text such as "12abc" gives 0, since toInt returns 0 when it fails.
int toNumber(const QString &strText)
{
    return strText.toInt(nullptr, 10);
}
}

initSystemConfigXml::initSystemConfigXml(QObject *parent)
    : QObject(parent)
{
    // Defaults come first, so any element the file lacks, or a file that is missing or unusable,
    // still leaves a known value in every field.
    setDefaults();
    load();
}

initSystemConfigXml::~initSystemConfigXml() = default;

void initSystemConfigXml::setDefaults()
{
    ipParm = QStringLiteral("192.168.1.100");
    picNumParm = QStringLiteral("0");
    picNumDateTime = QStringLiteral("2000-01-01");
    featShowPosParm = 0;
    AIUseParm = 0;
    textShowParm = QStringLiteral("2");
    pointDValue = 5;
    batchBtnShow = 0;
    paintBtnShow = 0;
    removeBtnShow = 0;
    configBtnShow = 0;
    keepAspectParm = 0;
}

void initSystemConfigXml::load()
{
    // The path is fixed here, and saveSystemConfig writes back to this same path later.
    m_strPath = appFolder() + QStringLiteral("/data/systemConfig/systemConfig.xml");
    QString strReason;
    const XmlReadResult result = readXmlFile(m_strPath, m_doc, QStringLiteral("initSystemConfigXml"), &strReason);
    if (result == XmlReadResult::Unreadable) {
        // It may be fine (a passing I/O error): neither the defaults nor a rename replace it.
        m_strUnreadable = m_strPath + QStringLiteral(": ") + strReason;
        return;
    }
    // The operator's switches and the counter must survive: an unreadable file is kept
    // aside before the first save writes the defaults.
    if (result == XmlReadResult::CannotParse)
        keepAside(m_strPath, QStringLiteral("initSystemConfigXml"));
    // Any result other than Ok leaves every field at its default.
    if (result != XmlReadResult::Ok)
        return;
    const QDomElement root = m_doc.documentElement();
    if (root.tagName() != QLatin1String("systemConfig")) {
        qDebug().noquote() << QStringLiteral("initSystemConfigXml root element is not systemConfig: ") + m_strPath;
        keepAside(m_strPath, QStringLiteral("initSystemConfigXml"));
        return;
    }
    // Each child sets a field by its tag name, and tags that are not listed are ignored. When a
    // tag appears twice, the later element wins because it is assigned last.
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        const QString strName = node.nodeName();
        // Its attributes are read only when present. A file without dateTime keeps the 2000-01-01
        // default, which nextPicNum replaces with today, resetting the count.
        if (strName == QLatin1String("picNumParm")) {
            if (element.hasAttribute(QStringLiteral("value")))
                picNumParm = element.attribute(QStringLiteral("value"));
            if (element.hasAttribute(QStringLiteral("dateTime")))
                picNumDateTime = element.attribute(QStringLiteral("dateTime"));
            continue;
        }
        // Each other element contributes its value attribute to one field, and the numeric fields
        // pass it through toNumber.
        const QString strValue = firstAttributeValue(element, QStringLiteral("value"));
        if (strName == QLatin1String("ipParm"))
            ipParm = strValue;
        else if (strName == QLatin1String("featShowPosParm"))
            featShowPosParm = toNumber(strValue);
        else if (strName == QLatin1String("AIUseParm"))
            AIUseParm = toNumber(strValue);
        else if (strName == QLatin1String("textShowParm"))
            textShowParm = strValue;
        else if (strName == QLatin1String("pointDValue"))
            pointDValue = toNumber(strValue);
        else if (strName == QLatin1String("batchBtnShow"))
            batchBtnShow = toNumber(strValue);
        else if (strName == QLatin1String("paintBtnShow"))
            paintBtnShow = toNumber(strValue);
        else if (strName == QLatin1String("removeBtnShow"))
            removeBtnShow = toNumber(strValue);
        else if (strName == QLatin1String("configBtnShow"))
            configBtnShow = toNumber(strValue);
        else if (strName == QLatin1String("keepAspectParm"))
            keepAspectParm = toNumber(strValue);
    }
}

// On a new day the counter restarts at 0 before it is raised. For example, a stored "41" dated
// today returns "00042" and stores "42". The width of 5 is a minimum, so 123456 returns "123456"
// unpadded.
QString initSystemConfigXml::nextPicNum()
{
    const QString strToday = appToday().toString(QStringLiteral("yyyy-MM-dd"));
    if (picNumDateTime != strToday) {
        picNumDateTime = strToday;
        picNumParm = QStringLiteral("0");
    }
    // Text that does not parse reads as 0, so the next number is 1.
    qlonglong iCount = picNumParm.toLongLong(nullptr, 10);
    // A damaged counter (negative, or at the end of the range) starts the day afresh.
    if (iCount < 0 || iCount == std::numeric_limits<qlonglong>::max())
        iCount = 0;
    ++iCount;
    picNumParm = QString::number(iCount);
    return QStringLiteral("%1").arg(iCount, 5, 10, QLatin1Char('0'));
}

// The counter only ever goes up here, after the same daily reset. For example, a stored 7 with
// iAtLeast 12 becomes "12", and the next nextPicNum returns "00013". A stored 20 stays 20.
void initSystemConfigXml::raisePicNum(qlonglong iAtLeast)
{
    const QString strToday = appToday().toString(QStringLiteral("yyyy-MM-dd"));
    if (picNumDateTime != strToday) {
        picNumDateTime = strToday;
        picNumParm = QStringLiteral("0");
    }
    if (picNumParm.toLongLong(nullptr, 10) < iAtLeast)
        picNumParm = QString::number(iAtLeast);
}

// Every field is written in a fixed order. The write is refused when the file was unreadable at
// load or when its folder is missing.
bool initSystemConfigXml::saveSystemConfig()
{
    const QString strFailText = m_strPath + QStringLiteral(" file open fail ");
    if (!m_strUnreadable.isEmpty()) {
        qDebug().noquote() << strFailText;
        qDebug().noquote() << m_strPath + QStringLiteral(": could not be read at start, not written over");
        return false;
    }
    // The folder is part of the installation; a missing one is reported, not made.
    if (!QFileInfo(QFileInfo(m_strPath).absolutePath()).isDir()) {
        qDebug().noquote() << strFailText;
        qDebug().noquote() << QFileInfo(m_strPath).absolutePath() + QStringLiteral(": folder missing, not created");
        return false;
    }

    // The whole text is built in memory first, so the file on disk is touched only once the
    // document is complete.
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.setCodec("UTF-8");
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(4);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("systemConfig"));
        // Each plain setting becomes an empty element with a single value attribute, which is the
        // form load reads back.
        const auto writeValue = [&writer](const QString &strName, const QString &strValue) {
            writer.writeEmptyElement(strName);
            writer.writeAttribute(QStringLiteral("value"), xmlStorableText(strValue));
        };
        writeValue(QStringLiteral("ipParm"), ipParm);
        // picNumParm also carries the counter's date, which load reads back from the dateTime
        // attribute.
        writer.writeEmptyElement(QStringLiteral("picNumParm"));
        writer.writeAttribute(QStringLiteral("value"), xmlStorableText(picNumParm));
        writer.writeAttribute(QStringLiteral("dateTime"), xmlStorableText(picNumDateTime));
        writeValue(QStringLiteral("featShowPosParm"), QString::number(featShowPosParm));
        writeValue(QStringLiteral("AIUseParm"), QString::number(AIUseParm));
        writeValue(QStringLiteral("textShowParm"), textShowParm);
        writeValue(QStringLiteral("pointDValue"), QString::number(pointDValue));
        writeValue(QStringLiteral("batchBtnShow"), QString::number(batchBtnShow));
        writeValue(QStringLiteral("paintBtnShow"), QString::number(paintBtnShow));
        writeValue(QStringLiteral("removeBtnShow"), QString::number(removeBtnShow));
        writeValue(QStringLiteral("configBtnShow"), QString::number(configBtnShow));
        writeValue(QStringLiteral("keepAspectParm"), QString::number(keepAspectParm));
        writer.writeEndElement();
        writer.writeEndDocument();
        if (writer.hasError()) {
            qDebug().noquote() << strFailText;
            qDebug().noquote() << m_strPath + QStringLiteral(": the configuration text could not be made; the file is kept");
            return false;
        }
    }
    return writeFileAtomically(m_strPath, data, strFailText);
}
