/*
 * Guards the reading and writing of XML files. Input is first checked for nesting depth by a
 * stream scan, which falls back to a byte-level count when the stream reader stops on an error.
 * Only then is it parsed into a DOM, and characters XML cannot hold are stripped so that the tree
 * in memory matches what the next save writes. readXmlFile chains readWholeFile, setBoundedContent
 * and dropNonXmlCharacters in that order. Writes go through replaceFile synced, and a file that
 * cannot be read is renamed aside with a timestamp and reported to the operator.
 */
#include "core/xmlfile.h"

#include <QDebug>
#include <QDomAttr>
#include <QDomCharacterData>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "core/appclock.h"
#include "core/operatorreports.h"
#include "core/replacefile.h"

namespace {
// Nesting counted on the bytes, for input the stream reader stopped reading early (it is
// stricter than the document parser: an undeclared entity ends its scan, not the parser's).
// Comments, CDATA sections, processing instructions, declarations and quoted attribute
// values hold no elements; an element closed by "/>" adds no level. A declared entity could
// add levels this count cannot see: input that declares one is refused here.
bool markupDepthWithin(const QByteArray &data, int iMaxDepth)
{
    if (data.contains("<!ENTITY"))
        return false;
    const char *p = data.constData();
    const char *const pEnd = p + data.size();
    // Moves p just past the next pClose, or to the end when there is none, so an unclosed comment
    // ends the scan rather than stalling it. For example, at "<!-- x -->a" p lands on 'a'.
    const auto skipPast = [&p, pEnd](const char *pClose) {
        const int iFound = QByteArray::fromRawData(p, int(pEnd - p)).indexOf(pClose);
        p = iFound < 0 ? pEnd : p + iFound + qstrlen(pClose);
    };
    int iDepth = 0;
    while (p < pEnd) {
        if (*p != '<') {
            ++p;
            continue;
        }
        // rest is a view of the remaining bytes, made without a copy.
        const QByteArray rest = QByteArray::fromRawData(p, int(pEnd - p));
        if (rest.startsWith("<!--")) {
            skipPast("-->");
        } else if (rest.startsWith("<![CDATA[")) {
            skipPast("]]>");
        } else if (rest.startsWith("<?")) {
            skipPast("?>");
        } else if (rest.startsWith("<!")) {
            // A declaration, with an internal subset in brackets.
            int iBrackets = 0;
            char cQuote = 0;
            for (++p; p < pEnd; ++p) {
                if (cQuote) {
                    if (*p == cQuote)
                        cQuote = 0;
                } else if (*p == '"' || *p == '\'') {
                    cQuote = *p;
                } else if (*p == '[') {
                    ++iBrackets;
                } else if (*p == ']') {
                    --iBrackets;
                } else if (*p == '>' && iBrackets <= 0) {
                    ++p;
                    break;
                }
            }
        } else if (rest.startsWith("</")) {
            // A closing tag only lowers the count; the limit is checked on opening tags alone.
            --iDepth;
            skipPast(">");
        } else {
            // Anything else after '<' is taken as a start tag, scanned up to its first '>' outside
            // quoted attribute values.
            char cQuote = 0;
            bool bEmpty = false;
            for (++p; p < pEnd; ++p) {
                if (cQuote) {
                    if (*p == cQuote)
                        cQuote = 0;
                } else if (*p == '"' || *p == '\'') {
                    cQuote = *p;
                } else if (*p == '>') {
                    // p has advanced at least once here, so p[-1] lies inside the tag. For
                    // example, "<a><b/></a>" reaches depth 1, because "<b/>" opens no level.
                    bEmpty = p[-1] == '/';
                    ++p;
                    break;
                }
            }
            if (!bEmpty && ++iDepth > iMaxDepth)
                return false;
        }
    }
    return true;
}
}

bool xmlDepthWithin(const QByteArray &data, int iMaxDepth)
{
    // Counts start elements as the stream reader reports them and returns false as soon as one
    // goes too deep, even if an error follows later.
    QXmlStreamReader reader(data);
    int iDepth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++iDepth > iMaxDepth)
                return false;
        } else if (token == QXmlStreamReader::EndElement) {
            --iDepth;
        }
    }
    // Without an error the stream count stands; after an error the whole input is counted again on
    // its bytes.
    return !reader.hasError() || markupDepthWithin(data, iMaxDepth);
}

bool setBoundedContent(QDomDocument &doc, const QByteArray &data, QString *pError, int *pLine, int *pColumn)
{
    if (!xmlDepthWithin(data)) {
        // The document is emptied so that a caller never goes on using a tree from an earlier
        // parse.
        doc = QDomDocument();
        if (pError)
            *pError = QStringLiteral("elements nested deeper than %1 levels, not read").arg(kMaxXmlDepth);
        if (pLine)
            *pLine = 0;
        if (pColumn)
            *pColumn = 0;
        return false;
    }
    return doc.setContent(data, pError, pLine, pColumn);
}

XmlReadResult readWholeFile(const QString &strPath, QByteArray &data, QString *pReason)
{
    data.clear();
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        // A link to nowhere names no file either.
        if (!QFileInfo::exists(strPath))
            return XmlReadResult::CannotOpen;
        *pReason = QFileInfo(strPath).isDir() ? QStringLiteral("a folder is in its place") : file.errorString();
        return XmlReadResult::Unreadable;
    }
    data = file.readAll();
    // A read error after a successful open discards the partial bytes, so the caller sees no data.
    if (file.error() != QFileDevice::NoError) {
        *pReason = file.errorString();
        data.clear();
        return XmlReadResult::Unreadable;
    }
    return XmlReadResult::Ok;
}

XmlReadResult readXmlFile(const QString &strPath, QDomDocument &doc, const QString &strOwner, QString *pReason)
{
    QByteArray data;
    QString strReason;
    const XmlReadResult read = readWholeFile(strPath, data, &strReason);
    if (read != XmlReadResult::Ok) {
        qDebug().noquote() << strOwner + QStringLiteral(" cannot open file ") + strPath;
        if (read == XmlReadResult::Unreadable)
            qDebug().noquote() << strPath + QStringLiteral(" exists but cannot be read: ") + strReason;
        // Only an Unreadable result carries a reason here; CannotOpen leaves it empty, and
        // CannotParse does not set pReason at all.
        if (pReason)
            *pReason = strReason;
        return read;
    }
    QString strError;
    int iLine = 0;
    int iColumn = 0;
    if (!setBoundedContent(doc, data, &strError, &iLine, &iColumn)) {
        qDebug().noquote() << strOwner + QStringLiteral(" cannot setContent file");
        qDebug().noquote() << strPath + QStringLiteral(": ") + strError
                + QStringLiteral(" (line %1, column %2)").arg(iLine).arg(iColumn);
        return XmlReadResult::CannotParse;
    }
    dropNonXmlCharacters(doc);
    return XmlReadResult::Ok;
}

QString firstAttributeValue(const QDomElement &element, const QString &strPreferred)
{
    const QDomNamedNodeMap attributes = element.attributes();
    if (attributes.isEmpty())
        return QString();
    // With a single attribute the preferred name is usually absent, and item(0) is that attribute
    // whatever its name.
    if (element.hasAttribute(strPreferred))
        return element.attribute(strPreferred);
    return attributes.item(0).nodeValue();
}

QString xmlStorableText(const QString &strText)
{
    const auto storable = [](const QChar *pChar, const QChar *pEnd) {
        const ushort iCode = pChar->unicode();
        // A high surrogate is storable only when a low one follows. A low surrogate reached on its
        // own is never storable, because a valid pair's low half is stepped over together with its
        // high half.
        if (pChar->isHighSurrogate())
            return pChar + 1 < pEnd && pChar[1].isLowSurrogate();
        if (pChar->isLowSurrogate())
            return false; // its high half, if any, was taken with it
        if (iCode < 0x20)
            return iCode == '\t' || iCode == '\n' || iCode == '\r';
        // Control characters from 0x7F up are kept; only U+FFFE and U+FFFF are dropped above 0x1F.
        return iCode != 0xFFFE && iCode != 0xFFFF;
    };
    const QChar *pBegin = strText.constData();
    const QChar *pEnd = pBegin + strText.size();
    const QChar *pChar = pBegin;
    // The common case, nothing to remove, costs one scan and no copy.
    while (pChar < pEnd && storable(pChar, pEnd))
        pChar += pChar->isHighSurrogate() ? 2 : 1;
    if (pChar == pEnd)
        return strText;
    QString strResult;
    strResult.reserve(strText.size());
    // The prefix already checked is copied in one append. Example: "a\x01b" copies "a", skips
    // \x01, then appends 'b', giving "ab".
    strResult.append(pBegin, int(pChar - pBegin));
    while (pChar < pEnd) {
        // A valid pair is copied whole, so the low half is never tested on its own.
        if (pChar->isHighSurrogate() && storable(pChar, pEnd)) {
            strResult.append(pChar, 2);
            pChar += 2;
            continue;
        }
        if (storable(pChar, pEnd))
            strResult.append(*pChar);
        ++pChar;
    }
    return strResult;
}

namespace {
// The node after node in document order (its first child when bIntoChildren), null at the end.
QDomNode nextInDocumentOrder(QDomNode node, bool bIntoChildren)
{
    if (bIntoChildren && !node.firstChild().isNull())
        return node.firstChild();
    // The walk climbs until an ancestor has a next sibling. At the last node of the document it
    // reaches the document itself, whose parent is null, and so it returns null.
    while (!node.isNull() && node.nextSibling().isNull())
        node = node.parentNode();
    return node.isNull() ? node : node.nextSibling();
}
}

void dropNonXmlCharacters(QDomDocument &doc)
{
    // Walked in document order without recursion: a deep file must not exhaust the stack.
    QDomNode node = doc.firstChild();
    while (!node.isNull()) {
        if (node.isElement()) {
            const QDomNamedNodeMap attributes = node.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                QDomAttr attribute = attributes.item(i).toAttr();
                const QString strValue = attribute.value();
                const QString strStorable = xmlStorableText(strValue);
                // xmlStorableText only removes characters, so an unchanged size means an unchanged
                // value.
                if (strStorable.size() != strValue.size())
                    attribute.setValue(strStorable);
            }
        } else if (node.isCharacterData()) {
            QDomCharacterData data = node.toCharacterData();
            const QString strData = data.data();
            const QString strStorable = xmlStorableText(strData);
            if (strStorable.size() != strData.size()) {
                // A text left blank is one the parser would not have kept: it goes, as it
                // would from the file written next.
                if (node.isText() && !node.isCDATASection() && strStorable.trimmed().isEmpty()) {
                    QDomNode blank = node;
                    // The next node is taken before the removal, because a detached node no longer
                    // leads to its former siblings.
                    node = nextInDocumentOrder(node, false);
                    blank.parentNode().removeChild(blank);
                    continue;
                }
                data.setData(strStorable);
            }
        } else if (node.isProcessingInstruction()) {
            QDomProcessingInstruction instruction = node.toProcessingInstruction();
            const QString strData = instruction.data();
            const QString strStorable = xmlStorableText(strData);
            if (strStorable.size() != strData.size())
                instruction.setData(strStorable);
        }
        node = nextInDocumentOrder(node, true);
    }
}

bool writeFileAtomically(const QString &strPath, const QByteArray &data, const QString &strFailText)
{
    QString strReason;
    // Synced: the data reaches the disk before the rename, so the previous file stays whole on any
    // failure.
    if (replaceFile::write(strPath, data, replaceFile::Synced, &strReason))
        return true;
    qDebug().noquote() << strFailText;
    qDebug().noquote() << strPath + QStringLiteral(": ") + strReason;
    return false;
}

QString keepAside(const QString &strPath, const QString &strOwner)
{
    // The timestamp comes from appNow, so a test clock sets the name.
    QString strAside = strPath + QStringLiteral(".bad-") + appNow().toString(QStringLiteral("yyyyMMddhhmmss"));
    // Two bad files within one second keep both.
    for (int i = 2; QFile::exists(strAside); ++i)
        strAside = strPath + QStringLiteral(".bad-") + appNow().toString(QStringLiteral("yyyyMMddhhmmss"))
            + QLatin1Char('-') + QString::number(i);
    if (!QFile::rename(strPath, strAside)) {
        qDebug().noquote() << strOwner + QStringLiteral(" cannot keep the unreadable file aside: ") + strPath;
        reportToOperator(QStringLiteral("无法读取的文件无法另存: ") + strPath);
        // When the rename fails, the file stays in place under its old name.
        return QString();
    }
    qDebug().noquote() << strOwner + QStringLiteral(" unreadable file kept aside: ") + strPath
            + QStringLiteral(" -> ") + strAside;
    reportToOperator(QStringLiteral("文件无法读取，已另存为 ") + strAside);
    return strAside;
}

bool xmlCanHold(const QString &strText)
{
    // Any removed character changes the size, so an unequal size means the text holds something
    // XML cannot store.
    if (xmlStorableText(strText).size() != strText.size())
        return false;
    // Tab, line feed and carriage return are XML characters, but an attribute turns them into blanks.
    for (const QChar c : strText) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
    }
    return true;
}
