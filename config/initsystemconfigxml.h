#pragma once

#include <QDomDocument>
#include <QObject>
#include <QString>

// The workstation switches of data/systemConfig/systemConfig.xml and the daily picture
// counter. Every parameter has a default that holds when the file or the element is
// missing; the parameters are read directly. saveSystemConfig writes all eleven
// parameters atomically into the existing data/systemConfig folder (it does not create
// the folder); a failed save keeps everything in memory. A file that cannot be parsed is
// kept aside (keepAside) at load, so the defaults never replace the operator's settings.
// A file that exists but cannot be read (unreadableError) is left where it is and never
// saved over: the programs stop before they file anything.
class initSystemConfigXml : public QObject
{
    Q_OBJECT
public:
    explicit initSystemConfigXml(QObject *parent = nullptr);
    ~initSystemConfigXml() override;

    QString filePath() const { return m_strPath; }

    // Counts the next picture of today: resets to 0 when the stored date is not today,
    // then adds 1. Returns the count padded to at least five digits ("00001").
    // Does not save.
    QString nextPicNum();
    // Makes today's counter at least iAtLeast (names up to it are taken). Does not save.
    void raisePicNum(qlonglong iAtLeast);
    // Writes the eleven parameters; false (and a log line) when the file could not be written
    // or could not be read at load.
    bool saveSystemConfig();
    // "<path>: <reason>" when the file exists but could not be read at load; else empty.
    QString unreadableError() const { return m_strUnreadable; }

    QString ipParm;
    int featShowPosParm = 0;
    int AIUseParm = 0;
    QString textShowParm;
    QString picNumParm;        // the counter, as text
    QString picNumDateTime;    // the counter's day, "yyyy-MM-dd"
    int pointDValue = 5;
    int batchBtnShow = 0;
    int paintBtnShow = 0;
    int removeBtnShow = 0;
    // The settings button of the title bar: shown when not 0 (missing: 0, hidden).
    int configBtnShow = 0;
    // Pictures keep their proportions on the canvas (one scale for both axes, centred) when
    // not 0; missing or 0 stretches them over the canvas, as installations before it had.
    int keepAspectParm = 0;

private:
    void setDefaults();
    void load();

    QDomDocument m_doc;
    QString m_strPath;
    QString m_strUnreadable;
};

extern initSystemConfigXml *gSystemConfigXml;
