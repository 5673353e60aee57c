#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;
class QDomElement;

// Reading and writing the program's XML files.

enum class XmlReadResult { Ok, CannotOpen, CannotParse };

// Opens strPath and parses it into doc. On failure logs "<strOwner> cannot open file <path>"
// or "<strOwner> cannot setContent file" (plus a line with the parser's complaint).
XmlReadResult readXmlFile(const QString &strPath, QDomDocument &doc, const QString &strOwner);

// The value of the element's only attribute, whatever its name. Attribute order is not
// kept by the DOM, so when the element has several, strPreferred is taken if present.
QString firstAttributeValue(const QDomElement &element, const QString &strPreferred);

// Replaces strPath with data in one step (temporary file + rename): on any failure the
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
