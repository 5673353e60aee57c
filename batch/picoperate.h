#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include "batch/boxset.h"
#include "config/pictureloginfo.h"
#include "core/objectinfo.h"

class initSignPictureXml;
struct PictureContext;

// The one object that moves picture files: files a labelled picture into its dated result
// folder under a new machine- and day-unique name, moves chartlet and removed pictures
// into their folders, and builds a post-processed folder's process and crop trees.
// Works on the data model's current picture and on the process-wide stores; the boxes
// come in as records (BoxSet / ObjectInfo), never as widgets, so every operation runs on
// any thread. A source file is deleted only after its copy was written and checked.
class picOperate : public QObject
{
    Q_OBJECT
public:
    // What the machine identifier needs to know of one network interface.
    struct InterfaceFacts
    {
        QNetworkInterface::InterfaceFlags flags;
        QString hardwareAddress;
    };

    explicit picOperate(QObject *parent = nullptr);
    ~picOperate() override;

    // The local IPv4 address as 12 digits, the first active interface's hardware address
    // without ":", and the identifier used in names (the hardware address, else the digits).
    QString ipDigits() const { return m_strIpDigits; }
    QString macAddress() const { return m_strMacAddress; }
    QString machineId() const;
    static QString ipDigitsFor(const QList<QHostAddress> &addresses);
    static QString macAddressFor(const QList<InterfaceFacts> &interfaces);

    // Fills the annotation slot from the scene's boxes: width and height of the picture,
    // depth "3", then the records appended in order (the list is not emptied first).
    void createObjectList(const QList<ObjectInfo> &boxes, int iPicWidth, int iPicHeight);
    // The same into the given document (a post-processing picture's own).
    static void createObjectList(initSignPictureXml &document, const QList<ObjectInfo> &boxes, int iPicWidth,
                                 int iPicHeight);
    // Copies the current picture into its result folder and sets the annotation slot's
    // filePath and the data model's result folder and name.
    void saveLabelledPicture();
    // Move the current picture and its annotation file into today's 贴图 / 移除 folder.
    void chartletOperate();
    void removeOperate();

    // processFolderOperate, then cropFolderOperate, for one post-processed picture. Only the
    // picture's context is written, so pictures may be handled on several threads at once.
    // Returns false when crops were due but the picture could not be decoded. Every output
    // file that could not be written is named in context.failedWrites.
    bool xmlPosProcess(PictureContext &context, const BoxSet &set) const;
    // Writes result folder/process/labels/<base>.xml (mode 1) from the context's document
    // and, when written, copies the picture to process/pictures. Returns whether the labels
    // file was written.
    bool processFolderOperate(PictureContext &context, const SceneGeometry &geometry) const;
    // Makes result folder/crop with one folder per category and cuts the kept boxes. When
    // set.picture is null, the picture is decoded here, and only when a crop is due (within
    // the bounds of the crops, which comes out pixel for pixel as a whole decode). Returns the
    // number of crops saved, or -1 when crops were due but the picture could not be decoded.
    int cropFolderOperate(PictureContext &context, const BoxSet &set) const;

    // "yyyyMMdd_<machine id>_<counter>.jpg" with the next daily counter (not saved here).
    // Never a name whose picture, annotation file or partial copy lies in one of today's
    // result folders, nor one the journal holds (handed out before, whether its copy is still
    // there or was collected): taken names are skipped. On the first call of a day the counter
    // is brought past the highest number found among today's results and the journal's names.
    QString newPictureName();

    // For batch annotation: a journaled picture is a new one under the old name (a refilled
    // drop folder, a camera counter that wrapped) when its filed copy is still there with
    // another size than the picture. Once the copy was collected the journal entry alone
    // counts: false. (The desktop program re-files a journaled picture under its own name:
    // the operator sees it, and may have smudged it.)
    static bool changedSinceFiled(const QString &strFolder, const QString &strName);

    // What placeNewCopy did.
    enum class Placement { Placed, CopyFailed, JournalFailed };
    // Files a copy of strSource into filing.newNamePath under a new name (set in
    // filing.newName): logs the name as begun in the journal, copies the picture to its
    // staged name (initPictureListXml::stagedCopyPath) and gives it the new name with a step
    // that never replaces a file. When another program took that name meanwhile (a result
    // folder shared by two application folders), the next free name is taken. Only what
    // this call made is removed on failure.
    Placement placeNewCopy(const QString &strSource, PictureLogInfo &filing);
    // What the last placeNewCopy of saveLabelledPicture did (Placed when it made none).
    Placement lastPlacement() const { return m_lastPlacement; }
    // The names of the dated result folders.
    static QStringList resultKinds();
    // strName when neither it nor its annotation file lies in strFolder (or it is
    // strSource itself), else the first free "<stem>_<n><extension>".
    static QString freeNameIn(const QString &strFolder, const QString &strName, const QString &strSource);
    // Dated result folders under <app folder>/results/yyyyMMdd, created when missing.
    QString labelResultFolder(const QString &strAnnotationName);
    QString correctFolder();
    QString chartletRemoveFolder(bool bRemove);
    // Whether the boxes taken from the scene agree with those read from the picture's own
    // annotation file (same length, tags and order, edges within pointDValue).
    bool compareWithFile() const;

    // Makes a folder and every missing parent; backslashes count as "/".
    bool createFolder(const QString &strPath) const;
    // Copies a file, replacing the target in one step; true when the copy is on disk with
    // the source's size. The same file under two spellings is left alone (true).
    bool copyPicture(const QString &strSource, const QString &strTarget) const;
    bool deletePicture(const QString &strPath) const;
    // One folder per category tag of the boxes (its merged tag when the filters are on).
    void createCropFolders(const QString &strCropRoot, const QList<ObjectInfo> &boxes) const;

    // Rewrites an annotation file for a filed picture: reads strSourceXml (none when empty),
    // fills a missing size from the picture itself (depth "3"), and writes it beside
    // strPicturePath in mode 0. False when the source could not be read or the file could
    // not be written.
    bool rewriteAnnotation(const QString &strSourceXml, const QString &strPicturePath, const QSize &pictureSize);
    // The two halves of rewriteAnnotation on a document of the caller's: reading the
    // source (none when empty) into the annotation slot, false when it cannot be read;
    // writing it beside strPicturePath, false when not written.
    static bool readAnnotation(initSignPictureXml &doc, const QString &strSourceXml);
    static bool writeAnnotation(initSignPictureXml &doc, const QString &strPicturePath, const QSize &pictureSize);

private:
    void fileAway(bool bRemove);
    // copyPicture with a choice of durability (replaceFile::Durability).
    bool copyFile(const QString &strSource, const QString &strTarget, int iDurability) const;

    static qlonglong highestCounter(const QString &strDay, const QString &strPrefix);
    static bool isNameTaken(const QString &strDay, const QString &strName);

    QString m_strCounterCheckedDay;
    Placement m_lastPlacement = Placement::Placed;
    QString m_strIpDigits;
    QString m_strMacAddress;
};

// The folder operations; set by whoever builds the process-wide companions.
extern picOperate *gPicOperate;
