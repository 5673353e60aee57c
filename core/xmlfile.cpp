#include "core/xmlfile.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFile>
#include <QSaveFile>

#include "core/appclock.h"
#include "core/operatorreports.h"

XmlReadResult readXmlFile(const QString &strPath, QDomDocument &doc, const QString &strOwner)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << strOwner + QStringLiteral(" cannot open file ") + strPath;
        return XmlReadResult::CannotOpen;
    }
    QString strError;
    int iLine = 0;
    int iColumn = 0;
    if (!doc.setContent(&file, &strError, &iLine, &iColumn)) {
        qDebug().noquote() << strOwner + QStringLiteral(" cannot setContent file");
        qDebug().noquote() << strPath + QStringLiteral(": ") + strError
                + QStringLiteral(" (line %1, column %2)").arg(iLine).arg(iColumn);
        file.close();
        return XmlReadResult::CannotParse;
    }
    file.close();
    return XmlReadResult::Ok;
}

QString firstAttributeValue(const QDomElement &element, const QString &strPreferred)
{
    const QDomNamedNodeMap attributes = element.attributes();
    if (attributes.isEmpty())
        return QString();
    if (element.hasAttribute(strPreferred))
        return element.attribute(strPreferred);
    return attributes.item(0).nodeValue();
}

bool writeFileAtomically(const QString &strPath, const QByteArray &data, const QString &strFailText)
{
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << strFailText;
        qDebug().noquote() << strPath + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // commit() does not notice when flushing its last buffer fails (a full disk): flush
    // first and give up on the temporary file, so the old file is never replaced by a cut one.
    if (file.write(data) != data.size() || !file.flush() || !file.commit()) {
        const QString strReason = file.errorString();
        file.cancelWriting();
        qDebug().noquote() << strFailText;
        qDebug().noquote() << strPath + QStringLiteral(": ") + strReason;
        return false;
    }
    return true;
}

QString keepAside(const QString &strPath, const QString &strOwner)
{
    QString strAside = strPath + QStringLiteral(".bad-") + appNow().toString(QStringLiteral("yyyyMMddhhmmss"));
    // Two bad files within one second keep both.
    for (int i = 2; QFile::exists(strAside); ++i)
        strAside = strPath + QStringLiteral(".bad-") + appNow().toString(QStringLiteral("yyyyMMddhhmmss"))
            + QLatin1Char('-') + QString::number(i);
    if (!QFile::rename(strPath, strAside)) {
        qDebug().noquote() << strOwner + QStringLiteral(" cannot keep the unreadable file aside: ") + strPath;
        reportToOperator(QStringLiteral("无法读取的文件无法另存: ") + strPath);
        return QString();
    }
    qDebug().noquote() << strOwner + QStringLiteral(" unreadable file kept aside: ") + strPath
            + QStringLiteral(" -> ") + strAside;
    reportToOperator(QStringLiteral("文件无法读取，已另存为 ") + strAside);
    return strAside;
}

bool xmlCanHold(const QString &strText)
{
    const int iSize = strText.size();
    for (int i = 0; i < iSize; ++i) {
        const ushort c = strText.at(i).unicode();
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= iSize || !QChar::isLowSurrogate(strText.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}
