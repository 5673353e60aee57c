#pragma once

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A throw-away application folder for one test: sets the app-folder override on
// construction and clears it on destruction. Optionally carries a copy of the shipped data/.
class TestSandbox
{
public:
    enum DataMode { EmptyData, ShippedData };
    explicit TestSandbox(DataMode mode = EmptyData);
    ~TestSandbox();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &strRelative) const;

    // Writes bytes to path (relative to the sandbox, or absolute), making folders.
    bool writeFile(const QString &strPath, const QByteArray &data) const;
    QByteArray readFile(const QString &strPath) const;
    // Writes a JPEG of the given size and colour, making folders.
    bool writeJpeg(const QString &strPath, int iWidth, int iHeight, const QColor &color = Qt::gray) const;
    // Makes a file (with data) or, when data is null, a folder whose name is the raw bytes
    // rawName in strFolder (made when missing): a name that need not be valid in the locale's
    // encoding, as an archive from another system brings. Returns the raw path.
    QByteArray makeRawNamed(const QString &strFolder, const QByteArray &rawName, const QByteArray &data) const;

    // Every file below strRoot, hidden ones included: relative path -> content.
    static QMap<QString, QByteArray> treeContent(const QString &strRoot);

    // Source tree folder (VOCDESK_SOURCE_DIR) and built executables folder (VOCDESK_BIN_DIR).
    static QString sourceDir();
    static QString binDir();

private:
    QString absolute(const QString &strPath) const;
    QTemporaryDir m_dir;
};
