/*
 * Builds a throw-away application folder inside a temporary directory and offers file helpers
 * rooted there. The constructor points the app-folder override at the temporary path before it
 * creates data/ and log/. In ShippedData mode it also copies every file under the source tree's
 * data folder, keeping its subfolders. Every path helper goes through absolute(), so relative
 * paths land in the sandbox and absolute ones pass through unchanged.
 */
#include "tests/support/testsandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "core/appfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TestSandbox::TestSandbox(DataMode mode)
{
    setAppFolderOverride(m_dir.path());
    QDir().mkpath(m_dir.path() + QStringLiteral("/data"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/log"));
    if (mode == ShippedData) {
        const QString source = sourceDir() + QStringLiteral("/data");
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = m_dir.path() + QStringLiteral("/data/") + QDir(source).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
            // QFile::copy keeps the source file's permissions, so each copy is made owner-readable
            // and writable here; tests rewrite shipped files.
            QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        }
    }
}

TestSandbox::~TestSandbox()
{
    clearAppFolderOverride();
}

QString TestSandbox::absolute(const QString &strPath) const
{
    // For example, "data/x.xml" becomes "<temp>/data/x.xml", while an absolute path is returned as
    // it is.
    return QFileInfo(strPath).isAbsolute() ? strPath : m_dir.path() + QLatin1Char('/') + strPath;
}

QString TestSandbox::filePath(const QString &strRelative) const
{
    return absolute(strRelative);
}

bool TestSandbox::writeFile(const QString &strPath, const QByteArray &data) const
{
    const QString target = absolute(strPath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure, as does a file that cannot be opened.
    return file.write(data) == data.size();
}

QByteArray TestSandbox::readFile(const QString &strPath) const
{
    QFile file(absolute(strPath));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TestSandbox::writeJpeg(const QString &strPath, int iWidth, int iHeight, const QColor &color) const
{
    const QString target = absolute(strPath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QImage image(iWidth, iHeight, QImage::Format_RGB32);
    image.fill(color);
    return image.save(target, "JPG");
}

QByteArray TestSandbox::makeRawNamed(const QString &strFolder, const QByteArray &rawName, const QByteArray &data) const
{
    const QString strTarget = absolute(strFolder);
    QDir().mkpath(strTarget);
    // The name is joined as bytes and never passes through QString, so bytes the locale cannot
    // decode reach the file system unchanged.
    const QByteArray path = QFile::encodeName(strTarget) + '/' + rawName;
    // Only a null array asks for a folder. An empty but non-null array makes an empty file.
    if (data.isNull())
        return ::mkdir(path.constData(), 0755) == 0 ? path : QByteArray();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return QByteArray();
    const bool bWritten = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    ::close(fd);
    return bWritten ? path : QByteArray();
}

QString TestSandbox::sourceDir()
{
    // Empty when the variable is not set in the test's environment.
    return QString::fromLocal8Bit(qgetenv("VOCDESK_SOURCE_DIR"));
}

QString TestSandbox::binDir()
{
    return QString::fromLocal8Bit(qgetenv("VOCDESK_BIN_DIR"));
}

QMap<QString, QByteArray> TestSandbox::treeContent(const QString &strRoot)
{
    QMap<QString, QByteArray> content;
    QDirIterator it(strRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strPath = it.next();
        QFile file(strPath);
        // A file that cannot be opened still appears as a key, mapped to an empty array, so key
        // comparisons still see it.
        content.insert(QDir(strRoot).relativeFilePath(strPath), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return content;
}
