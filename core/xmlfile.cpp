#include "core/xmlfile.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFile>
#include <QSaveFile>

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
