// vocdesk-batch: the desktop program's two batch commands without a window. It reads the
// configuration from <app folder>/data and logs to <app folder>/log exactly as vocdesk does,
// and calls the same engines as the desktop workers.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "batch/batchannotateengine.h"
#include "batch/picoperate.h"
#include "batch/pictruncate.h"
#include "batch/postprocessengine.h"
#include "config/initfeaturepropertyxml.h"
#include "core/appfolder.h"
#include "core/logwriter.h"
#include "core/pictureinfo.h"
#include "core/stores.h"

namespace {
enum ExitCode { ExitSuccess = 0, ExitFlagged = 1, ExitUsage = 2 };

const char *const kUsage =
    "Usage:\n"
    "  vocdesk-batch [--app-dir DIR] postprocess ROOT... [--jobs N]\n"
    "  vocdesk-batch [--app-dir DIR] annotate FOLDER\n"
    "  vocdesk-batch --help\n"
    "\n"
    "Commands:\n"
    "  postprocess ROOT  XML post-processing of the folder tree ROOT: for every picture with an\n"
    "                    annotation file, writes the cleaned annotation file into\n"
    "                    <folder>/process/labels, copies the picture into <folder>/process/pictures\n"
    "                    and cuts every kept box into <folder>/crop/<category>/. Earlier process\n"
    "                    and crop trees are removed first; folders named crop, process, 贴图 and\n"
    "                    移除 are not searched.\n"
    "                    Exit 0: done, every picture had its annotation file and every merge\n"
    "                    member names a category; 1: done, but one of those checks failed (the\n"
    "                    last stdout lines say which); 2: usage error, ROOT missing, or an invalid\n"
    "                    feature category file.\n"
    "                    Several roots are handled one after the other, each as above; their\n"
    "                    messages start with the root, and the exit code is the highest of them.\n"
    "  --jobs N          Pictures post-processed at once (default: the number of cores). The\n"
    "                    output is the same for every N.\n"
    "  annotate FOLDER   Batch annotation of the jpg pictures of FOLDER (not its subfolders)\n"
    "                    that are not in the journal yet: each is copied under a new name into\n"
    "                    <app folder>/results/<yyyyMMdd>/正确 with its annotation file rewritten\n"
    "                    beside it, and journaled. Pictures that cannot be decoded are not filed\n"
    "                    (counted on stderr). Exit 0 when done; 2 for a usage error or a folder\n"
    "                    without jpg files.\n"
    "\n"
    "Options:\n"
    "  --app-dir DIR     Application folder (default: the folder of this executable). The\n"
    "                    configuration is read from DIR/data, results go to DIR/results and the\n"
    "                    log to DIR/log.\n"
    "  --help            Show this text.\n"
    "\n"
    "Progress (done/total and the current picture) is written to stderr.\n";

void writeTo(FILE *pStream, const QString &strText)
{
    const QByteArray bytes = strText.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), pStream);
    std::fflush(pStream);
}

void printLine(FILE *pStream, const QString &strText)
{
    writeTo(pStream, strText + QLatin1Char('\n'));
}

QString cleanAbsolute(const QString &strPath)
{
    return QDir::cleanPath(QFileInfo(strPath).absoluteFilePath());
}

int usageError(const QString &strReason)
{
    printLine(stderr, QStringLiteral("vocdesk-batch: ") + strReason);
    writeTo(stderr, QString::fromUtf8(kUsage));
    return ExitUsage;
}

// Progress on stderr: redrawn in place on a terminal, one line per picture otherwise.
class progressPrinter
{
public:
    progressPrinter()
        : m_bTerminal(isatty(fileno(stderr)) == 1)
    {
    }

    void show(int iDone, int iTotal, const QString &strPicture)
    {
        const QString strText = QStringLiteral("%1/%2 %3").arg(iDone).arg(iTotal).arg(strPicture);
        if (m_bTerminal) {
            writeTo(stderr, QStringLiteral("\r\033[K") + strText);
            m_bOpenLine = true;
        } else {
            printLine(stderr, strText);
        }
    }

    void finish()
    {
        if (m_bOpenLine)
            writeTo(stderr, QStringLiteral("\n"));
        m_bOpenLine = false;
    }

private:
    bool m_bTerminal = false;
    bool m_bOpenLine = false;
};

QString featureFileProblem()
{
    return QStringLiteral("特征属性配置文件有问题，请确认!");
}

// One root. strPrefix starts every stdout line (the root, when several are given).
int runPostProcess(const QString &strRoot, int iJobs, const QString &strPrefix)
{
    if (!QFileInfo(strRoot).isDir()) {
        printLine(stderr, QStringLiteral("vocdesk-batch: ROOT is not an existing folder: ") + strRoot);
        return ExitUsage;
    }
    if (!gFeaturePropertyXml->isValid()) {
        printLine(stderr, featureFileProblem());
        return ExitUsage;
    }
    progressPrinter printer;
    postProcessEngine engine;
    engine.setJobs(iJobs);
    engine.setProgressFunction(
        [&printer](int iDone, int iTotal, const QString &strPicture) { printer.show(iDone, iTotal, strPicture); });
    const PostProcessResult result = engine.run(strRoot);
    printer.finish();
    if (result.iUnreadable > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1%2 annotated picture(s) could not be decoded (see the log)")
                              .arg(strPrefix).arg(result.iUnreadable));
    }

    if (!result.bFileCheck && !result.bFeatureCheck) {
        printLine(stdout, strPrefix + QStringLiteral("xml后处理成功！"));
        return ExitSuccess;
    }
    if (result.bFileCheck && result.bFeatureCheck) {
        printLine(stdout, strPrefix + QStringLiteral("有文件不存在"));
        printLine(stdout, strPrefix + QStringLiteral("类别合并文件中有特征属性不存在!"));
    } else if (result.bFileCheck) {
        printLine(stdout, strPrefix + QStringLiteral("有文件不存在！"));
    } else {
        printLine(stdout, strPrefix + QStringLiteral("类别合并文件中有特征属性不存在！"));
    }
    return ExitFlagged;
}

// Every root in turn; the highest exit code of them.
int runPostProcessRoots(const QStringList &roots, int iJobs)
{
    int iExit = ExitSuccess;
    for (const QString &strRoot : roots) {
        const QString strPrefix = roots.size() > 1 ? strRoot + QStringLiteral(": ") : QString();
        iExit = qMax(iExit, runPostProcess(strRoot, iJobs, strPrefix));
    }
    return iExit;
}

// Takes "--jobs N" / "--jobs=N" out of arguments; false (with the reason) for a bad value.
bool takeJobs(QStringList &arguments, int &iJobs, QString &strReason)
{
    for (int i = 0; i < arguments.size(); ++i) {
        QString strValue;
        int iTaken = 0;
        if (arguments.at(i) == QStringLiteral("--jobs")) {
            if (i + 1 >= arguments.size()) {
                strReason = QStringLiteral("--jobs needs a number");
                return false;
            }
            strValue = arguments.at(i + 1);
            iTaken = 2;
        } else if (arguments.at(i).startsWith(QStringLiteral("--jobs="))) {
            strValue = arguments.at(i).mid(int(qstrlen("--jobs=")));
            iTaken = 1;
        } else {
            continue;
        }
        bool bOk = false;
        iJobs = strValue.toInt(&bOk);
        if (!bOk || iJobs < 1) {
            strReason = QStringLiteral("--jobs needs a number of at least 1: ") + strValue;
            return false;
        }
        arguments.erase(arguments.begin() + i, arguments.begin() + i + iTaken);
        --i;
    }
    return true;
}

int runAnnotate(const QString &strFolder)
{
    QList<PictureInfo> records;
    if (!batchAnnotateEngine::loadFolder(strFolder, records)) {
        printLine(stderr, batchAnnotateEngine::noPictureNotice());
        return ExitUsage;
    }
    if (!gFeaturePropertyXml->isValid())
        printLine(stderr, featureFileProblem());

    progressPrinter printer;
    batchAnnotateEngine engine;
    engine.setProgressFunction(
        [&printer](int iDone, int iTotal, const QString &strPicture) { printer.show(iDone, iTotal, strPicture); });
    const BatchAnnotateResult result = engine.run(records);
    printer.finish();
    printLine(stderr, QStringLiteral("vocdesk-batch: %1 filed, %2 journaled already").arg(result.iFiled).arg(result.iJournaled));
    if (result.iUnreadable > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 picture(s) could not be decoded and were not filed")
                              .arg(result.iUnreadable));
    }
    if (result.iCopyFailed > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 picture(s) could not be copied and were not journaled")
                              .arg(result.iCopyFailed));
    }
    if (result.iBadAnnotation > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 annotation file(s) could not be read or written (see the log)")
                              .arg(result.iBadAnnotation));
    }
    printLine(stdout, QStringLiteral("标定批处理成功！"));
    return ExitSuccess;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        writeTo(stdout, QString::fromUtf8(kUsage));
        return ExitSuccess;
    }

    QString strAppDir;
    if (!arguments.isEmpty() && arguments.first() == QStringLiteral("--app-dir")) {
        if (arguments.size() < 2)
            return usageError(QStringLiteral("--app-dir needs a folder"));
        strAppDir = cleanAbsolute(arguments.at(1));
        arguments = arguments.mid(2);
    } else if (!arguments.isEmpty() && arguments.first().startsWith(QStringLiteral("--app-dir="))) {
        strAppDir = cleanAbsolute(arguments.first().mid(int(qstrlen("--app-dir="))));
        arguments = arguments.mid(1);
    }
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString strCommand = arguments.first();
    if (strCommand != QStringLiteral("postprocess") && strCommand != QStringLiteral("annotate"))
        return usageError(QStringLiteral("unknown command: ") + strCommand);
    int iJobs = postProcessEngine::defaultJobs();
    if (strCommand == QStringLiteral("postprocess")) {
        QString strReason;
        if (!takeJobs(arguments, iJobs, strReason))
            return usageError(strReason);
        if (arguments.size() < 2)
            return usageError(strCommand + QStringLiteral(" takes at least one folder"));
    } else if (arguments.size() != 2) {
        return usageError(strCommand + QStringLiteral(" takes exactly one folder"));
    }
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).isEmpty())
            return usageError(QStringLiteral("empty folder argument"));
    }

    if (!strAppDir.isEmpty()) {
        if (!QFileInfo(strAppDir).isDir()) {
            printLine(stderr, QStringLiteral("vocdesk-batch: the application folder does not exist: ") + strAppDir);
            return ExitUsage;
        }
        setAppFolderOverride(strAppDir);
    }
    ensureFolder(appFolder() + QStringLiteral("/log"));
    ensureFolder(appFolder() + QStringLiteral("/data"));
    qInstallMessageHandler(logMessageHandler);

    createStores();
    gPicOperate = new picOperate;
    gPicTruncate = new picTruncate;

    if (strCommand == QStringLiteral("postprocess")) {
        QStringList roots;
        for (int i = 1; i < arguments.size(); ++i)
            roots << cleanAbsolute(arguments.at(i));
        return runPostProcessRoots(roots, iJobs);
    }
    return runAnnotate(cleanAbsolute(arguments.at(1)));
}
