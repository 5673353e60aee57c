#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;
class QDomElement;

// Reading and writing the program's XML files.

// CannotOpen: there is no such file. Unreadable: the file exists but cannot be opened or
// read (permissions, an I/O error, a folder in its place); it may be fine, so it is neither
// taken as empty nor kept aside.
enum class XmlReadResult { Ok, CannotOpen, CannotParse, Unreadable };

// The deepest element nesting any reader of the program accepts. The document parser builds
// and frees its tree by recursion, so a file nested tens of thousands of elements deep would
// end the program with a stack overflow; the program's files nest a handful of levels.
const int kMaxXmlDepth = 256;

// Whether data nests no element deeper than iMaxDepth, entities expanded as the document
// parser expands them. A stream scan: no tree is built.
bool xmlDepthWithin(const QByteArray &data, int iMaxDepth = kMaxXmlDepth);

// QDomDocument::setContent on data, for input that xmlDepthWithin accepts; deeper input is
// refused before any tree is built (false, the reason in pError, line and column 0).
bool setBoundedContent(QDomDocument &doc, const QByteArray &data, QString *pError = nullptr, int *pLine = nullptr,
                       int *pColumn = nullptr);

// Opens strPath and parses it into doc (setBoundedContent), dropping the characters XML
// cannot hold (see below). On failure logs "<strOwner> cannot open file <path>" (plus the
// reason when the file exists, also given in pReason) or "<strOwner> cannot setContent file"
// (plus a line with the parser's complaint): a file nested too deep counts as one that cannot
// be parsed.
XmlReadResult readXmlFile(const QString &strPath, QDomDocument &doc, const QString &strOwner,
                          QString *pReason = nullptr);

// Reads the whole of strPath into data: Ok, CannotOpen when there is no such file, or
// Unreadable with the reason in pReason.
XmlReadResult readWholeFile(const QString &strPath, QByteArray &data, QString *pReason);

// The value of the element's only attribute, whatever its name. Attribute order is not
// kept by the DOM, so when the element has several, strPreferred is taken if present.
QString firstAttributeValue(const QDomElement &element, const QString &strPreferred);

// strText without the characters an XML file cannot hold: control characters other than
// tab, line feed and carriage return, U+FFFE, U+FFFF, and a surrogate without its pair.
// The DOM parser takes a reference such as "&#xD800;" as a value, and the stream writer
// stops at such a character, which leaves a cut, unreadable file: every text a store
// writes goes through here.
QString xmlStorableText(const QString &strText);

// Drops those characters from every attribute value, text, comment and instruction of a
// parsed document, so that what a store keeps in memory is what its next save writes.
void dropNonXmlCharacters(QDomDocument &doc);

// Replaces strPath with data in one step (replaceFile::write, synced): on any failure the
// previous file stays whole, strFailText is logged, then a line with the reason.
bool writeFileAtomically(const QString &strPath, const QByteArray &data, const QString &strFailText);

// Moves a file that exists but cannot be read to "<strPath>.bad-<yyyyMMddhhmmss>" so that
// nothing written later replaces it; logs the move and reports it to the operator
// (operatorReports). Returns the new path, empty when the file could not be moved.
QString keepAside(const QString &strPath, const QString &strOwner);

// Whether XML 1.0 can carry strText unchanged through an attribute: no control character
// (tab, line feed and carriage return included, which attribute values turn into blanks),
// no lone surrogate, no U+FFFE or U+FFFF.
bool xmlCanHold(const QString &strText);
