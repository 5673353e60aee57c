/*
 * Seeds the data folder by walking every shipped file in sorted relative-path order and choosing,
 * for each one, to copy, update, record or keep it by comparing three hashes: the shipped file's,
 * the target's and the one the manifest recorded. readManifest loads the manifest into a map that
 * seed edits in place. The map is written back once at the end, and only when it differs from what
 * was read. copyAtomically reads the whole source into memory, creates the target's folders and
 * hands the bytes to writeFileAtomically.
 */
#include "core/dataseeder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "core/xmlfile.h"

namespace {
// Hex SHA-256 of a file's content; empty when it cannot be read.
QByteArray contentHash(const QString &strPath)
{
    // An empty result is the failure signal. seed treats an empty shipped hash as unreadable, and
    // an empty target hash never matches a recorded one.
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the device to its end and returns false when the read fails, so a partly read
    // file is never hashed.
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

// One line per file: "<hash> <relative path>".
QMap<QString, QByteArray> readManifest(const QString &strPath)
{
    // A manifest that cannot be opened gives an empty map. Every existing target then counts as
    // changed unless its content already equals the shipped one.
    QMap<QString, QByteArray> manifest;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return manifest;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The line is split at its first space, so a path may hold spaces: "ab12 img/a b.png" maps
        // "img/a b.png" to "ab12". Lines with no space, an empty hash or nothing after the space
        // are skipped, which includes the empty piece after the final newline. A path listed twice
        // keeps its last hash.
        const int iSpace = line.indexOf(' ');
        if (iSpace <= 0 || iSpace == line.size() - 1)
            continue;
        manifest.insert(QString::fromUtf8(line.mid(iSpace + 1)), line.left(iSpace));
    }
    return manifest;
}

// QMap iterates in key order, so the manifest is written sorted by path, one newline-ended line
// per file, in the layout readManifest parses.
QByteArray manifestText(const QMap<QString, QByteArray> &manifest)
{
    QByteArray text;
    for (auto it = manifest.constBegin(); it != manifest.constEnd(); ++it)
        text += it.value() + ' ' + it.key().toUtf8() + '\n';
    return text;
}

bool copyAtomically(const QString &strSource, const QString &strTarget)
{
    QFile source(strSource);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = source.readAll();
    // A read error after a successful open fails the copy rather than writing part of the file.
    if (source.error() != QFileDevice::NoError)
        return false;
    // Makes every missing folder on the way to the target; this is how the data folder and its
    // subfolders come into being.
    if (!QDir().mkpath(QFileInfo(strTarget).absolutePath()))
        return false;
    return writeFileAtomically(strTarget, data, QStringLiteral("dataSeeder cannot write ") + strTarget);
}
}

QString dataSeeder::manifestName()
{
    return QStringLiteral(".seeded");
}

dataSeeder::Result dataSeeder::seed(const QString &strShippedData, const QString &strDataFolder)
{
    Result result;
    const QString strManifest = strDataFolder + QLatin1Char('/') + manifestName();
    QMap<QString, QByteArray> manifest = readManifest(strManifest);
    // This untouched copy decides at the end whether the manifest needs writing at all.
    const QMap<QString, QByteArray> before = manifest;

    QStringList files;
    const QDir shipped(strShippedData);
    // Hidden files are included and subfolders are descended into. Only files are collected, as
    // paths relative to the shipped root.
    QDirIterator it(strShippedData, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(shipped.relativeFilePath(it.next()));
    files.sort();

    for (const QString &strRelative : qAsConst(files)) {
        const QString strSource = strShippedData + QLatin1Char('/') + strRelative;
        const QString strTarget = strDataFolder + QLatin1Char('/') + strRelative;
        const QString strShown = QStringLiteral("data/") + strRelative;
        // A path holding a newline cannot sit on one manifest line, and a shipped file with the
        // manifest's name would clash with it. Both are skipped without being counted.
        if (strRelative.contains(QLatin1Char('\n')) || strRelative == manifestName())
            continue;
        const QByteArray shippedHash = contentHash(strSource);
        if (shippedHash.isEmpty()) {
            ++result.iFailed;
            result.lines.append(QStringLiteral("dataSeeder cannot read ") + strSource);
            continue;
        }

        // Copies the shipped file in, counting it under iDone or as failed.
        const auto copyIn = [&](int &iDone, const QString &strDone, const QString &strFailed) {
            if (copyAtomically(strSource, strTarget)) {
                ++iDone;
                manifest.insert(strRelative, shippedHash);
                result.lines.append(QStringLiteral("dataSeeder ") + strDone + QLatin1Char(' ') + strShown);
            } else {
                ++result.iFailed;
                result.lines.append(QStringLiteral("dataSeeder cannot ") + strFailed + QLatin1Char(' ') + strShown);
            }
        };

        const QFileInfo target(strTarget);
        // exists() is false for a link whose target is gone. isSymLink() keeps such a dangling
        // link out of this plain-copy branch.
        if (!target.exists() && !target.isSymLink()) {
            copyIn(result.iCopied, QStringLiteral("copied"), QStringLiteral("copy"));
            continue;
        }
        // A target that is not a file, such as a folder or a dangling link, gets an empty hash. It
        // can never match and is never replaced.
        const QByteArray targetHash = target.isFile() ? contentHash(strTarget) : QByteArray();
        // The content is already the shipped one, so only the manifest learns the hash. This also
        // adopts files that were there before any manifest existed.
        if (targetHash == shippedHash) {
            manifest.insert(strRelative, shippedHash);
            continue;
        }
        // Example: the manifest says A, the target hashes to A and the package now ships B. The
        // file is untouched since it was copied, so B replaces it.
        if (!targetHash.isEmpty() && manifest.value(strRelative) == targetHash) {
            // Still exactly what an older package put here: take the newer version.
            copyIn(result.iUpdated, QStringLiteral("updated"), QStringLiteral("update"));
            continue;
        }
        // Changed here. Worth a line only when the package brings something else than what
        // was copied (an operator's own edit of an unchanged shipped file is no news).
        if (manifest.value(strRelative) != shippedHash) {
            // The manifest entry is left as it was, so the same edited file is reported again on
            // each run while the package keeps shipping a different version.
            ++result.iKept;
            result.lines.append(QStringLiteral("dataSeeder kept ") + strShown
                                + QStringLiteral(": changed in this folder, the shipped version differs"));
        }
    }

    // A failed manifest write adds a line but is not counted under iFailed.
    if (manifest != before
        && !writeFileAtomically(strManifest, manifestText(manifest),
                                QStringLiteral("dataSeeder cannot write ") + strManifest)) {
        result.lines.append(QStringLiteral("dataSeeder cannot write ") + strManifest);
    }
    return result;
}
