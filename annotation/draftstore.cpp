/*
 * Keeps each picture's unfiled boxes in a memory map and mirrors them to one VOC file per picture
 * under the drafts folder. The constructor seeds the key set from the folder's .xml file names.
 * put() stores the draft, marks its key pending and restarts a single-shot timer whose timeout
 * runs flush(), so files are written only once edits pause. load() answers from memory first and
 * otherwise parses the file through a throwaway annotation document. remove() drops the memory
 * entry, the pending mark, the file and the key together. The key is both the map key and the file
 * name.
 */
#include "annotation/draftstore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "annotation/initsignpicturexml.h"
#include "annotation/scenegeometry.h"
#include "config/initfeaturepropertyxml.h"
#include "core/commonfunc.h"

namespace {

// The picture's place as the list gives it, made absolute and clean so that one picture
// always has one draft.
QString cleanFolder(const QString &strFolder)
{
    // Relative folders resolve against the working directory, and "." segments, ".." segments and
    // doubled separators are removed, so "pics/./a" and "pics/a" give the same text.
    return QDir::cleanPath(QFileInfo(strFolder).absoluteFilePath());
}

// Hash of the folder and the full name: "a.jpg" and "a.JPG" of one folder, or two folders'
// "a.jpg", never share a draft.
QString pictureHash(const QString &strPicFolder, const QString &strPicName)
{
    // The hashed text is the folder, "/" and the name exactly as given, so the name's case counts;
    // only the first 16 hex digits of the SHA-1 are kept.
    const QByteArray key = (cleanFolder(strPicFolder) + QLatin1Char('/') + strPicName).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

draftStore::draftStore(const QString &strFolder, QObject *parent)
    : QObject(parent)
    , m_strFolder(strFolder)
    , m_pTimer(new QTimer(this))
{
    // Only names are listed, so every existing draft counts as present before any is read; a
    // missing folder gives an empty set.
    const QStringList files = QDir(m_strFolder).entryList({QStringLiteral("*.xml")}, QDir::Files);
    m_keys = QSet<QString>(files.cbegin(), files.cend());
    // Each put() restarts the timer, so a burst of edits 100 ms apart is written once, 500 ms
    // after the last one.
    m_pTimer->setSingleShot(true);
    m_pTimer->setInterval(kDebounceMs);
    connect(m_pTimer, &QTimer::timeout, this, &draftStore::flush);
}

draftStore::~draftStore()
{
    // Drafts still pending reach the disk even if no timeout came first; a failed write is only
    // logged.
    flush();
}

QString draftStore::keyOf(const QString &strPicFolder, const QString &strPicName)
{
    // The file name is the 16 hex digits, "_", the stem commonFunc::pictureStem gives for the
    // name, and ".xml"; writeDraft relies on that four-letter ending.
    return pictureHash(strPicFolder, strPicName) + QLatin1Char('_') + commonFunc::pictureStem(strPicName)
        + QStringLiteral(".xml");
}

QString draftStore::filePath(const QString &strPicFolder, const QString &strPicName) const
{
    return m_strFolder + QLatin1Char('/') + keyOf(strPicFolder, strPicName);
}

bool draftStore::contains(const QString &strPicFolder, const QString &strPicName) const
{
    return !m_keys.isEmpty() && m_keys.contains(keyOf(strPicFolder, strPicName));
}

void draftStore::put(const QString &strPicFolder, const QString &strPicName, const Draft &draft)
{
    const QString strKey = keyOf(strPicFolder, strPicName);
    // Replaces any earlier draft of the picture; the file is not touched until the timer or
    // flush().
    m_memory.insert(strKey, draft);
    m_pending.insert(strKey);
    m_pTimer->start();
    // draftsChanged fires only when a picture gains its first draft, not on every edit.
    if (!m_keys.contains(strKey)) {
        m_keys.insert(strKey);
        emit draftsChanged();
    }
}

bool draftStore::load(const QString &strPicFolder, const QString &strPicName, Draft *pDraft)
{
    const QString strKey = keyOf(strPicFolder, strPicName);
    // An unknown key answers false without touching the disk, so a file dropped into the folder
    // after construction is not seen.
    if (!m_keys.contains(strKey))
        return false;
    // A draft put() but not yet flushed lives only here, and memory wins over an older file.
    const auto found = m_memory.constFind(strKey);
    if (found != m_memory.constEnd()) {
        *pDraft = found.value();
        return true;
    }
    const QString strPath = m_strFolder + QLatin1Char('/') + strKey;
    initSignPictureXml document;
    // A missing or unparsable file answers false but keeps both its file and its key.
    if (!QFileInfo::exists(strPath) || !document.loadSignXml(strPath, initSignPictureXml::DestSlot)) {
        qDebug("%s", qUtf8Printable(QStringLiteral("draftStore cannot read draft ") + strPath));
        return false;
    }
    Draft draft;
    // toInt gives 0 for a missing or non-numeric size.
    draft.iWidth = document.destInfo.width.toInt();
    draft.iHeight = document.destInfo.height.toInt();
    for (const ObjectInfo *pRead : qAsConst(document.destInfo.objects)) {
        ObjectInfo box = *pRead;
        // The file holds tags; a tag no category has stays the box's name.
        if (gFeaturePropertyXml)
            box.name = gFeaturePropertyXml->nameOrTag(pRead->name);
        // The file holds picture pixels, so the edge texts are copied unchanged into the pixel
        // fields and the box is marked as carrying pixel coordinates.
        box.pixelXmin = pRead->xmin;
        box.pixelYmin = pRead->ymin;
        box.pixelXmax = pRead->xmax;
        box.pixelYmax = pRead->ymax;
        box.pixelCoordsValid = true;
        draft.boxes.append(box);
    }
    // Cached so that later loads skip the parse.
    m_memory.insert(strKey, draft);
    *pDraft = draft;
    return true;
}

void draftStore::remove(const QString &strPicFolder, const QString &strPicName)
{
    const QString strKey = keyOf(strPicFolder, strPicName);
    // Clearing the pending mark keeps a later flush() from writing the file again right after it
    // is deleted.
    m_memory.remove(strKey);
    m_pending.remove(strKey);
    const QString strPath = m_strFolder + QLatin1Char('/') + strKey;
    if (QFileInfo::exists(strPath) && !QFile::remove(strPath))
        qDebug("%s", qUtf8Printable(QStringLiteral("draftStore cannot remove draft ") + strPath));
    // The signal fires only when a draft really existed.
    if (m_keys.remove(strKey))
        emit draftsChanged();
}

bool draftStore::flush()
{
    // Stopped so the timer does not run another flush once this call has handled everything.
    m_pTimer->stop();
    bool bAllWritten = true;
    // Iterates over a copy because written keys are removed from m_pending inside the loop; a
    // failed key stays pending for the next flush, but no timer is restarted for it.
    const QSet<QString> pending = m_pending;
    for (const QString &strKey : pending) {
        if (writeDraft(strKey, m_memory.value(strKey)))
            m_pending.remove(strKey);
        else
            bAllWritten = false;
    }
    return bAllWritten;
}

bool draftStore::writeDraft(const QString &strKey, const Draft &draft)
{
    // The folder is created on the first write, so the constructor accepts a folder that does not
    // exist yet.
    if (!QDir().mkpath(m_strFolder)) {
        qDebug("%s", qUtf8Printable(QStringLiteral("draftStore cannot create folder ") + m_strFolder));
        return false;
    }
    // The annotation writer names its file after the picture path it is given: a path whose
    // file name is the key with a four-letter extension gives the key's file.
    initSignPictureXml document;
    document.destInfo.filePath =
        m_strFolder + QLatin1Char('/') + strKey.left(strKey.size() - 4) + QStringLiteral(".jpg");
    document.destInfo.width = QString::number(draft.iWidth);
    document.destInfo.height = QString::number(draft.iHeight);
    document.destInfo.depth = QStringLiteral("3");
    for (const ObjectInfo &box : draft.boxes)
        document.destInfo.objects.append(new ObjectInfo(box));
    // Mode 0 leaves processRules inactive and keeps unknown tags. Boxes marked pixelCoordsValid
    // are written from their pixel texts; the others are scaled one to one.
    document.createSignXml(0, SceneGeometry::pictureOnly(draft.iWidth, draft.iHeight));
    // createSignXml answers true in mode 0 whatever happened, so only lastSaveOk tells whether the
    // file was replaced.
    if (!document.lastSaveOk()) {
        qDebug("%s", qUtf8Printable(QStringLiteral("draftStore cannot write draft ") + document.signXmlPath(0)));
        return false;
    }
    return true;
}
