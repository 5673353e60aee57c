// vocdesk-batch: the desktop program's two batch commands without a window, and the export
// of post-processed trees for training code. It reads the configuration from
// <app folder>/data and logs to <app folder>/log exactly as vocdesk does, and calls the same
// engines as the desktop workers.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>
#ifdef Q_OS_WIN
#include <io.h>
// On Windows the POSIX names map onto the C runtime's underscore-prefixed functions, so
// progressPrinter can use one spelling on every platform.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "batch/batchannotateengine.h"
#include "batch/exportengine.h"
#include "batch/picoperate.h"
#include "batch/pictruncate.h"
#include "batch/postprocessengine.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "core/appdatalock.h"
#include "core/appfolder.h"
#include "core/commonfunc.h"
#include "core/logwriter.h"
#include "core/operatorreports.h"
#include "core/pictureinfo.h"
#include "workspace/stores.h"
#include "workspace/workspace.h"

namespace {
// ExitNotWritten has the same value as ExitFlagged, so a caller sees a single status 1 for both.
// runPostProcessRoots relies on the order 0 < 1 < 2 when it keeps the highest code of several
// roots.
enum ExitCode { ExitSuccess = 0, ExitFlagged = 1, ExitUsage = 2, ExitNotWritten = 1 };

// Stored as UTF-8 because it holds non-ASCII folder names; fromUtf8 decodes it before printing.
// --help prints it to stdout and usageError prints it to stderr.
const char *const kUsage =
    "Usage:\n"
    "  vocdesk-batch [--app-dir DIR] postprocess ROOT... [--jobs N]\n"
    "  vocdesk-batch [--app-dir DIR] annotate FOLDER\n"
    "  vocdesk-batch [--app-dir DIR] export --format coco|yolo ROOT OUT\n"
    "  vocdesk-batch --help\n"
    "  vocdesk-batch --version\n"
    "\n"
    "Commands:\n"
    "  postprocess ROOT  XML post-processing of the folder tree ROOT: for every picture with an\n"
    "                    annotation file, writes the cleaned annotation file into\n"
    "                    <folder>/process/labels, copies the picture into <folder>/process/pictures\n"
    "                    and cuts every kept box into <folder>/crop/<category>/. The new trees\n"
    "                    are built in <folder>/postprocess.staging and swapped in for the old ones\n"
    "                    once every picture is handled: a killed run leaves the old trees or the\n"
    "                    new ones, whole, and the next run removes what it left. A folder where\n"
    "                    an output file could not be written keeps its earlier trees. Folders\n"
    "                    named crop, process, postprocess.staging, 贴图 and 移除 are not searched;\n"
    "                    subfolders that are links are not followed (counted on stderr).\n"
    "                    Pictures and folders whose names are not valid in the locale's encoding\n"
    "                    are not handled: counted and named on stderr and in the log, bytes\n"
    "                    escaped (\\xc4\\xe3.jpg).\n"
    "                    Boxes whose tag is in no category are left out (counted on stderr); the\n"
    "                    annotation files stay as they are.\n"
    "                    Exit 0: done, every picture had its annotation file and every merge\n"
    "                    member names a category; 1: done, but one of those checks failed, an\n"
    "                    output file could not be written or a name could not be read (the last\n"
    "                    stdout lines say which, stderr names the files); 2: usage error, ROOT\n"
    "                    missing, or an invalid feature category file.\n"
    "                    Several roots are handled one after the other, each as above; their\n"
    "                    messages start with the root, and the exit code is the highest of them.\n"
    "  --jobs N          Pictures post-processed at once (default: the number of cores). The\n"
    "                    output is the same for every N.\n"
    "  annotate FOLDER   Batch annotation of the jpg pictures of FOLDER (not its subfolders)\n"
    "                    that are not in the journal yet: each is copied under a new name into\n"
    "                    <app folder>/results/<yyyyMMdd>/正确 with its annotation file rewritten\n"
    "                    beside it, and journaled. Pictures that cannot be decoded or are cut\n"
    "                    short (no JPEG end marker) are not filed (counted on stderr), nor are\n"
    "                    pictures whose annotation file cannot be parsed or whose folder or\n"
    "                    name holds a control character (they are tried again by the next run).\n"
    "                    A result name is handed out once, ever, and a copy never replaces a\n"
    "                    file (a results folder shared with another application folder keeps\n"
    "                    both). A journaled picture whose filed copy is still there with another\n"
    "                    size is filed again (\"changed since filed\" on stderr). A box whose tag\n"
    "                    is in no category is filed with that tag (counted on stderr).\n"
    "                    Exit 0 when done; 1 when something could not be written (a copy, an\n"
    "                    annotation file, the journal or the counter; see stderr) or pictures\n"
    "                    have names not valid in the locale's encoding (not filed; named on\n"
    "                    stderr, bytes escaped); 2 for a usage error, a folder without jpg files\n"
    "                    or an invalid feature category file (nothing is filed).\n"
    "  export --format coco|yolo ROOT OUT\n"
    "                    Writes the post-processed pictures of the tree ROOT (every\n"
    "                    <folder>/process/labels with <folder>/process/pictures, as postprocess\n"
    "                    leaves them; ROOT may be such a process folder) into the empty or\n"
    "                    new folder OUT, which must lie outside ROOT and must not hold it\n"
    "                    (compared after resolving links). A tree where post-processing has not\n"
    "                    finished (a postprocess.staging folder is left) is refused; linked\n"
    "                    subfolders are not followed (counted on stderr):\n"
    "                      coco: OUT/annotations.json (images, annotations, categories) and\n"
    "                            OUT/images/;\n"
    "                      yolo: OUT/images/, OUT/labels/<name>.txt with one line\n"
    "                            \"class cx cy w h\" per box (0 to 1, six decimals; an empty\n"
    "                            file for a picture without boxes) and OUT/data.yaml.\n"
    "                    Pictures are hard links where the file system allows, else copies; a\n"
    "                    name met twice gets _2, _3... Categories: the tags of the feature\n"
    "                    category file in its order, then the merge group tags not among them;\n"
    "                    COCO category ids count from 1, YOLO classes from 0. A box of any other\n"
    "                    category is reported and skipped, never renumbered.\n"
    "                    Coordinates: VOC numbers pixels from 1 and includes both edges, so a\n"
    "                    box xmin..xmax covers [xmin-1, xmax) of the 0-based pixel grid that\n"
    "                    COCO and YOLO use: COCO x = xmin-1 and width = xmax-xmin+1 (y, height\n"
    "                    likewise); YOLO cx = (xmin-1+xmax)/2/W and w = (xmax-xmin+1)/W with W\n"
    "                    the picture width (y, h likewise). Boxes are clipped to the picture; a\n"
    "                    box with nothing inside it is reported and skipped.\n"
    "                    Exit 0: every picture and box written; 1: written, but something was\n"
    "                    skipped (stderr says what); 2: usage error, ROOT missing, no\n"
    "                    post-processed pictures under ROOT, OUT not empty, not writable,\n"
    "                    inside ROOT or holding it, a tree whose post-processing has not\n"
    "                    finished, or an invalid feature category file.\n"
    "\n"
    "Options:\n"
    "  --app-dir DIR     Application folder (default: VOCDESK_APP_DIR when set; else, for an\n"
    "                    installed program, $XDG_DATA_HOME/vocdesk, by default\n"
    "                    ~/.local/share/vocdesk, filled from share/vocdesk/data on first start;\n"
    "                    else the folder of this executable). The configuration is read from\n"
    "                    DIR/data, results go to DIR/results and the log to DIR/log, which\n"
    "                    names the folder in use. An installed program without a usable HOME\n"
    "                    (unset, empty or \"/\") needs --app-dir or VOCDESK_APP_DIR: exit 2.\n"
    "  --help            Show this text.\n"
    "  --version         Print the program's version and exit.\n"
    "\n"
    "Progress (done/total and the current picture) is written to stderr. One program at a\n"
    "time works on an application folder: while vocdesk or another vocdesk-batch holds it,\n"
    "vocdesk-batch exits with 2 and touches nothing. A journal (data/log/pictureConfig.xml,\n"
    "pictureConfig.log) or data/systemConfig/systemConfig.xml that exists but cannot be read\n"
    "stops every command before it does anything (exit 2; stderr names the file and the\n"
    "reason, and the file is left as it is).\n";

// Encodes to UTF-8 whatever the locale, writes the raw bytes and flushes at once. Progress on
// stderr and results on stdout therefore appear in the order they were written.
void writeTo(FILE *pStream, const QString &strText)
{
    const QByteArray bytes = strText.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), pStream);
    std::fflush(pStream);
}

void printLine(FILE *pStream, const QString &strText)
{
    // The newline is added before encoding, so the text and its line end go out in one write.
    writeTo(pStream, strText + QLatin1Char('\n'));
}

QString cleanAbsolute(const QString &strPath)
{
    // absoluteFilePath resolves a relative path against the current working directory; cleanPath
    // then removes "." and "..", doubled separators and a trailing slash. For example, "a/../b/"
    // run from /home/u gives /home/u/b. Links are not resolved here.
    return QDir::cleanPath(QFileInfo(strPath).absoluteFilePath());
}

// Prints the reason and then the whole usage text. It returns 2 so every caller can return its
// value directly.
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
    // Decided once per printer: redrawing in place is used only when stderr is a terminal.
    progressPrinter()
        : m_bTerminal(isatty(fileno(stderr)) == 1)
    {
    }

    void show(int iDone, int iTotal, const QString &strPicture)
    {
        const QString strText = QStringLiteral("%1/%2 %3").arg(iDone).arg(iTotal).arg(strPicture);
        if (m_bTerminal) {
            // "\r" moves back to column 0 and "\033[K" erases to the end of the line. A shorter
            // picture name therefore leaves no tail of the previous one. No newline is written, so
            // the line stays open.
            writeTo(stderr, QStringLiteral("\r\033[K") + strText);
            m_bOpenLine = true;
        } else {
            printLine(stderr, strText);
        }
    }

    void finish()
    {
        // Closes a line left open by show(), so that later messages start on a line of their own.
        // With no open line, or on a second call, it writes nothing.
        if (m_bOpenLine)
            writeTo(stderr, QStringLiteral("\n"));
        m_bOpenLine = false;
    }

private:
    bool m_bTerminal = false;
    bool m_bOpenLine = false;
};

// A count and what it counts on stderr, one item a line; long lists end with "and N more".
void printList(const QString &strHeader, const QStringList &items)
{
    // An empty list prints nothing, not even the header, so callers can call this without checking
    // first.
    if (items.isEmpty())
        return;
    // At most 20 items are shown. For example, 23 items give the header, 20 item lines and "and 3
    // more (see the log)".
    const int kShown = 20;
    printLine(stderr, QStringLiteral("vocdesk-batch: ") + strHeader);
    for (int i = 0; i < items.size() && i < kShown; ++i)
        printLine(stderr, QStringLiteral("vocdesk-batch:   ") + items.at(i));
    if (items.size() > kShown)
        printLine(stderr, QStringLiteral("vocdesk-batch:   and %1 more (see the log)").arg(items.size() - kShown));
}

// What the stores found wrong (files kept aside, ...), one line each on stderr.
void printReports()
{
    // main calls this once the stores exist, and runAnnotate calls it again after filing, so
    // reports raised during a run also reach stderr.
    const QStringList reports = takeOperatorReports();
    for (const QString &strReport : reports)
        printLine(stderr, QStringLiteral("vocdesk-batch: ") + strReport);
}

// Filled by parseExportArguments only when it returns an empty reason. The format is Coco until
// --format says otherwise.
struct ExportRequest
{
    exportEngine::Format format = exportEngine::Coco;
    QString strRoot;
    QString strOut;
};

// export's own arguments: --format coco|yolo (or --format=...) and the two folders.
QString parseExportArguments(const QStringList &arguments, ExportRequest &request)
{
    QString strFormat;
    QStringList folders;
    // Every argument other than a --format form counts as a folder, including an unknown option. A
    // later --format replaces an earlier one. For example, "--format coco --format yolo a b"
    // exports yolo from a to b.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &strArgument = arguments.at(i);
        if (strArgument == QStringLiteral("--format")) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("--format needs coco or yolo");
            // ++i consumes the value, so it is never also taken as a folder.
            strFormat = arguments.at(++i);
        } else if (strArgument.startsWith(QStringLiteral("--format="))) {
            // "--format=" with nothing after it leaves the format empty and is refused below as a
            // missing format.
            strFormat = strArgument.mid(int(qstrlen("--format=")));
        } else {
            folders.append(strArgument);
        }
    }
    if (strFormat.isEmpty())
        return QStringLiteral("export needs --format coco or --format yolo");
    if (strFormat != QStringLiteral("coco") && strFormat != QStringLiteral("yolo"))
        return QStringLiteral("unknown export format: ") + strFormat;
    // Anything other than two folders is refused. For example, "export --format coco a" or "export
    // --format coco a b c" both fail here.
    if (folders.size() != 2)
        return QStringLiteral("export takes a ROOT and an OUT folder");
    if (folders.at(0).isEmpty() || folders.at(1).isEmpty())
        return QStringLiteral("empty folder argument");
    request.format = strFormat == QStringLiteral("yolo") ? exportEngine::Yolo : exportEngine::Coco;
    // Made absolute against the current working directory, before the application folder is
    // chosen.
    request.strRoot = cleanAbsolute(folders.at(0));
    request.strOut = cleanAbsolute(folders.at(1));
    return QString();
}

// The same fixed message serves all three commands when the feature category file is not valid.
QString featureFileProblem()
{
    return QStringLiteral("特征属性配置文件有问题，请确认!");
}

// One root. strPrefix starts every stdout line (the root, when several are given).
int runPostProcess(const QString &strRoot, int iJobs, const QString &strPrefix)
{
    // Checked per root before any engine exists. A missing root returns 2 for itself only, and
    // runPostProcessRoots still handles the roots after it.
    if (!QFileInfo(strRoot).isDir()) {
        printLine(stderr, QStringLiteral("vocdesk-batch: ROOT is not an existing folder: ") + strRoot);
        return ExitUsage;
    }
    if (!gFeaturePropertyXml->isValid()) {
        printLine(stderr, featureFileProblem());
        return ExitUsage;
    }
    // The printer is declared before the engine, so it is destroyed after it. The reference
    // captured by the progress callback stays valid for as long as the engine lives.
    progressPrinter printer;
    postProcessEngine engine;
    engine.setJobs(iJobs);
    engine.setProgressFunction(
        [&printer](int iDone, int iTotal, const QString &strPicture) { printer.show(iDone, iTotal, strPicture); });
    const PostProcessResult result = engine.run(strRoot);
    // The progress line is closed before any summary, so summaries never run on after
    // "done/total".
    printer.finish();
    if (result.iUnreadable > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1%2 annotated picture(s) could not be decoded (see the log)")
                              .arg(strPrefix).arg(result.iUnreadable));
    }
    if (result.iUnknownTagBoxes > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1%2 box(es) left out of labels and crops: their tag is in no "
                                         "category of the feature category file (see the log)")
                              .arg(strPrefix).arg(result.iUnknownTagBoxes));
    }
    // Every stderr header starts with the prefix, so with several roots each count names its root.
    printList(QStringLiteral("%1%2 linked folder(s) not followed:").arg(strPrefix).arg(result.linkedFolders.size()),
              result.linkedFolders);
    printList(QStringLiteral("%1%2 picture or folder name(s) not valid in the locale's encoding, not handled:")
                  .arg(strPrefix)
                  .arg(result.unreadableNames.size()),
              result.unreadableNames);
    // The header gives two counts but lists only the failed files; the kept folders appear only as
    // a number.
    printList(QStringLiteral("%1%2 output file(s) could not be written; %3 folder(s) keep their earlier process/ and "
                             "crop/:")
                  .arg(strPrefix)
                  .arg(result.failedWrites.size())
                  .arg(result.keptFolders.size()),
              result.failedWrites);

    // The result lines go to stdout, each with the root prefix. For example, with roots /a and /b
    // each line reads "/a: ..." or "/b: ...".
    const QStringList lines = result.messageLines();
    for (const QString &strLine : lines)
        printLine(stdout, strPrefix + strLine);
    // Exit 1 when either the annotation-file check or the merge-member check is set, or when not
    // every picture was handled; otherwise 0.
    const bool bFlagged = result.bFileCheck || result.bFeatureCheck || !result.allHandled();
    return bFlagged ? ExitFlagged : ExitSuccess;
}

// Every root in turn; the highest exit code of them.
int runPostProcessRoots(const QStringList &roots, int iJobs)
{
    int iExit = ExitSuccess;
    for (const QString &strRoot : roots) {
        // The prefix is used only when more than one root is given, so a single root prints bare
        // lines. For example, roots giving 0, 2 and 1 make the run exit with 2.
        const QString strPrefix = roots.size() > 1 ? strRoot + QStringLiteral(": ") : QString();
        iExit = qMax(iExit, runPostProcess(strRoot, iJobs, strPrefix));
    }
    return iExit;
}

// Takes "--jobs N" / "--jobs=N" out of arguments; false (with the reason) for a bad value.
bool takeJobs(QStringList &arguments, int &iJobs, QString &strReason)
{
    // The whole list is scanned, so --jobs may stand anywhere after the command and may be given
    // more than once. Each value is checked in turn and the last valid one is kept.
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
        // toInt rejects trailing text such as "4x"; values below 1 such as "0" or "-2" are refused
        // too. iJobs is overwritten even on failure, but the caller then stops with a usage error.
        iJobs = strValue.toInt(&bOk);
        if (!bOk || iJobs < 1) {
            strReason = QStringLiteral("--jobs needs a number of at least 1: ") + strValue;
            return false;
        }
        // Removes the option and its value, so only the command and the roots remain. For example,
        // [postprocess, --jobs, 4, /a] becomes [postprocess, /a]. --i makes the next pass look
        // again at index i, which now holds the following argument.
        arguments.erase(arguments.begin() + i, arguments.begin() + i + iTaken);
        --i;
    }
    return true;
}

int runExport(const ExportRequest &request)
{
    // The same two checks as postprocess run before the engine is built, and either failure stops
    // with 2.
    if (!QFileInfo(request.strRoot).isDir()) {
        printLine(stderr, QStringLiteral("vocdesk-batch: ROOT is not an existing folder: ") + request.strRoot);
        return ExitUsage;
    }
    if (!gFeaturePropertyXml->isValid()) {
        printLine(stderr, featureFileProblem());
        return ExitUsage;
    }
    progressPrinter printer;
    // The category list comes from the stores, which main has created by this point. That is why
    // parsing only records the request and this runs later.
    exportEngine engine(request.format, exportEngine::configuredCategories());
    engine.setProgressFunction(
        [&printer](int iDone, int iTotal, const QString &strPicture) { printer.show(iDone, iTotal, strPicture); });
    const ExportResult result = engine.run(request.strRoot, request.strOut);
    printer.finish();
    for (const QString &strProblem : result.problems)
        printLine(stderr, QStringLiteral("vocdesk-batch: ") + strProblem);
    printList(QStringLiteral("%1 linked folder(s) not followed:").arg(result.linkedFolders.size()), result.linkedFolders);
    // Each entry pairs a category name with the number of its boxes that were skipped. An empty
    // name is printed as "(empty)", any other in double quotes.
    for (auto it = result.unknownCategories.constBegin(); it != result.unknownCategories.constEnd(); ++it) {
        const QString strName = it.key().isEmpty() ? QStringLiteral("(empty)") : QLatin1Char('"') + it.key() + QLatin1Char('"');
        printLine(stderr, QStringLiteral("vocdesk-batch: category %1 is in neither the feature category file nor "
                                         "the merge file: %2 box(es) skipped")
                              .arg(strName)
                              .arg(it.value()));
    }
    // The error is checked only after problems, linked folders and unknown categories are printed,
    // so those still reach stderr. It then ends with 2 and no stdout summary.
    if (!result.strError.isEmpty()) {
        printLine(stderr, QStringLiteral("vocdesk-batch: ") + result.strError);
        return ExitUsage;
    }
    if (result.iClipped > 0)
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 box(es) clipped to their picture").arg(result.iClipped));
    printLine(stdout, QStringLiteral("export %1: %2 picture(s), %3 box(es) written to %4")
                          .arg(request.format == exportEngine::Yolo ? QStringLiteral("yolo") : QStringLiteral("coco"))
                          .arg(result.iPictures)
                          .arg(result.iBoxes)
                          .arg(request.strOut));
    // Exit 1 whenever the result reports itself incomplete, even though the files were written.
    return result.complete() ? ExitSuccess : ExitFlagged;
}

int runAnnotate(const QString &strFolder)
{
    // Filing takes every box as it is and is never repeated for a journaled picture: it
    // does not start without the categories.
    if (!gFeaturePropertyXml->isValid()) {
        printLine(stderr, featureFileProblem());
        printLine(stderr, QStringLiteral("vocdesk-batch: annotate needs a valid feature category file, nothing was "
                                         "filed: ") + gFeaturePropertyXml->filePath());
        return ExitUsage;
    }
    QList<PictureInfo> records;
    // When nothing can be loaded, two cases are told apart. If there are only jpg files whose
    // names cannot be read, the exit is 1 and they are listed. Otherwise the folder counts as
    // having no pictures, which is a usage error with exit 2.
    if (!batchAnnotateEngine::loadFolder(strFolder, records)) {
        // Pictures whose names cannot be read are pictures all the same: not a folder without any.
        const QStringList unreadable = gCommonFunc->unreadableFileNames(strFolder, {QStringLiteral(".jpg")});
        if (!unreadable.isEmpty()) {
            printList(QStringLiteral("%1 picture name(s) not valid in the locale's encoding, not filed:").arg(unreadable.size()),
                      unreadable);
            return ExitNotWritten;
        }
        printLine(stderr, batchAnnotateEngine::noPictureNotice());
        return ExitUsage;
    }

    progressPrinter printer;
    // The progress callback captures the printer declared just before the engine, which outlives
    // it.
    batchAnnotateEngine engine;
    engine.setProgressFunction(
        [&printer](int iDone, int iTotal, const QString &strPicture) { printer.show(iDone, iTotal, strPicture); });
    const BatchAnnotateResult result = engine.run(records);
    printer.finish();
    // Always printed, even when nothing was filed, so a run that finds only journaled pictures
    // still says so.
    printLine(stderr, QStringLiteral("vocdesk-batch: %1 filed, %2 journaled already").arg(result.iFiled).arg(result.iJournaled));
    if (result.iChanged > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 changed since filed (a new picture under a journaled name), "
                                         "filed again")
                              .arg(result.iChanged));
    }
    if (result.iUnreadable > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 picture(s) could not be decoded and were not filed")
                              .arg(result.iUnreadable));
    }
    if (result.iCopyFailed > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 picture(s) could not be copied and were not journaled")
                              .arg(result.iCopyFailed));
    }
    if (result.iUnknownTagBoxes > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 box(es) filed with a tag that the feature category file "
                                         "lacks, kept as it was read (see the log)")
                              .arg(result.iUnknownTagBoxes));
    }
    if (result.iBadAnnotation > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 picture(s) have an annotation file that cannot be read and "
                                         "were not filed (see the log)")
                              .arg(result.iBadAnnotation));
    }
    if (result.iBadName > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 picture(s) have a control character in their folder or name "
                                         "and were not filed (see the log)")
                              .arg(result.iBadName));
    }
    if (result.iWriteFailed > 0) {
        printLine(stderr, QStringLiteral("vocdesk-batch: %1 annotation file(s) could not be written, those pictures were "
                                         "not filed")
                              .arg(result.iWriteFailed));
    }
    // The journal store's last error gives the reason the journal could not be written.
    if (result.bJournalFailed) {
        printLine(stderr, QStringLiteral("vocdesk-batch: the journal could not be written, the run stopped: ")
                              + gPictureListXml->lastError());
    }
    if (result.bConfigFailed)
        printLine(stderr, QStringLiteral("vocdesk-batch: the picture counter could not be saved (see the log)"));
    printList(QStringLiteral("%1 picture name(s) not valid in the locale's encoding, not filed:")
                  .arg(result.unreadableNames.size()),
              result.unreadableNames);
    // Reports raised while filing are printed last, after the run's own counts.
    printReports();
    // The success line on stdout appears only when every write succeeded and no name was
    // unreadable. Otherwise the exit is 1 with no stdout line.
    if (!result.allWritten() || !result.unreadableNames.isEmpty())
        return ExitNotWritten;
    printLine(stdout, QStringLiteral("标定批处理成功！"));
    return ExitSuccess;
}
}

int main(int argc, char *argv[])
{
    // --version answers before anything else, whatever else is on the command line: the
    // application folder is not touched. A failed write (stdout closed or full) is a failure.
    for (int i = 1; i < argc; ++i) {
        // argv is scanned before QCoreApplication exists, so "--version" anywhere on the line
        // wins, even after a command. printf must print something and fflush must succeed for exit
        // 0; otherwise the exit is 1.
        if (std::strcmp(argv[i], "--version") == 0)
            return std::printf("vocdesk %s\n", VOCDESK_VERSION) > 0 && std::fflush(stdout) == 0 ? ExitSuccess : ExitNotWritten;
    }

    // The application object is needed for app.arguments(), which decodes argv into QStrings.
    // mid(1) then drops the program name.
    QCoreApplication app(argc, argv);

    QStringList arguments = app.arguments().mid(1);
    // --help or -h anywhere prints the usage to stdout and exits 0 before the application folder
    // is chosen or touched.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        writeTo(stdout, QString::fromUtf8(kUsage));
        return ExitSuccess;
    }

    QString strAppDir;
    // --app-dir is recognised only as the very first argument. Elsewhere it counts as a command or
    // a folder; for example, "postprocess --app-dir X /a" takes --app-dir as a root.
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
    if (strCommand != QStringLiteral("postprocess") && strCommand != QStringLiteral("annotate")
        && strCommand != QStringLiteral("export"))
        return usageError(QStringLiteral("unknown command: ") + strCommand);
    // The core-count default is set first, so takeJobs only overwrites it when --jobs is given.
    int iJobs = postProcessEngine::defaultJobs();
    ExportRequest exportRequest;
    if (strCommand == QStringLiteral("postprocess")) {
        QString strReason;
        if (!takeJobs(arguments, iJobs, strReason))
            return usageError(strReason);
        // After --jobs is removed, at least the command and one root must remain.
        if (arguments.size() < 2)
            return usageError(strCommand + QStringLiteral(" takes at least one folder"));
    } else if (strCommand == QStringLiteral("export")) {
        const QString strProblem = parseExportArguments(arguments.mid(1), exportRequest);
        if (!strProblem.isEmpty())
            return usageError(strProblem);
    } else if (arguments.size() != 2) {
        return usageError(strCommand + QStringLiteral(" takes exactly one folder"));
    }
    // Only postprocess checks every remaining argument. export's folders were already checked by
    // parseExportArguments, and for annotate index 1 is its single folder.
    const int iFolders = strCommand == QStringLiteral("postprocess") ? arguments.size() : 2;
    for (int i = 1; i < iFolders; ++i) {
        if (arguments.at(i).isEmpty())
            return usageError(QStringLiteral("empty folder argument"));
    }

    // The application folder is chosen only after every usage check has passed, so a usage error
    // leaves it untouched.
    AppFolderChoice appFolderChoice = applyAppFolderChoice(strAppDir);
    if (!appFolderChoice.ok()) {
        printLine(stderr, QStringLiteral("vocdesk-batch: ") + appFolderChoice.strError);
        return ExitUsage;
    }
    // The lock comes first: while another program holds the folder nothing is written, not
    // even a log line or a shipped file brought back into data/.
    ensureFolder(appFolder() + QStringLiteral("/data"));
    // If the lock is not taken, only the data folder above may have been created; nothing else is
    // written.
    appDataLock lock;
    if (!lock.tryLock()) {
        printLine(stderr, QStringLiteral("vocdesk-batch: ") + lock.errorText());
        return ExitUsage;
    }
    // Shipped configuration is copied in only while holding the lock.
    appFolderChoice.seedShippedData();
    // The log folder exists before the message handler is installed. The folder choice is then
    // written as the log's first record.
    ensureFolder(appFolder() + QStringLiteral("/log"));
    qInstallMessageHandler(logMessageHandler);
    appFolderChoice.writeToLog();

    // The Workspace is created before the stores. Unreadable files are checked before any command
    // runs, so a journal that cannot be read stops everything with 2.
    Workspace workspace;
    createStores();
    // A journal or configuration that exists but cannot be read is never taken as empty:
    // every picture would be filed again.
    const QStringList unreadable = workspace.unreadableFiles();
    if (!unreadable.isEmpty()) {
        for (const QString &strFile : unreadable)
            printLine(stderr, QStringLiteral("vocdesk-batch: cannot read ") + strFile);
        printLine(stderr, QStringLiteral("vocdesk-batch: nothing was done; make the file readable and run again"));
        return ExitUsage;
    }
    // Reports from creating the stores, such as files kept aside, are printed before the command
    // starts.
    printReports();

    if (strCommand == QStringLiteral("export"))
        return runExport(exportRequest);
    if (strCommand == QStringLiteral("postprocess")) {
        QStringList roots;
        // Roots are made absolute only now; index 0 is the command.
        for (int i = 1; i < arguments.size(); ++i)
            roots << cleanAbsolute(arguments.at(i));
        return runPostProcessRoots(roots, iJobs);
    }
    // Only annotate is left at this point. Its single folder was checked above, so at(1) exists
    // and is not empty.
    return runAnnotate(cleanAbsolute(arguments.at(1)));
}
