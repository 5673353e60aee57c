/*
 * Prepares each fuzz run. LLVMFuzzerInitialize makes the process-wide core application once and
 * drops every Qt message from then on. Each FuzzCase writes its input into a new sandbox file
 * before the target's loaders read it, and clears the operator reports when it goes.
 * useConfigStores builds the global stores at most once per process. require turns any false
 * property into an abort that libFuzzer keeps as a crash.
 */
#include "fuzz/fuzzcase.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "core/appfolder.h"
#include "core/operatorreports.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"

namespace {
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // argc and argv are static because the QCoreApplication made below is never deleted and refers
    // to them for the whole run.
    static int argc = 1;
    static char name[] = "vocdesk-fuzz";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    qInstallMessageHandler(dropMessage);
    return 0;
}

FuzzCase::FuzzCase(const QString &strRelativePath, const uint8_t *pData, size_t size)
    : m_strPath(m_sandbox.filePath(strRelativePath))
{
    const QByteArray input(reinterpret_cast<const char *>(pData), int(size));
    require(m_sandbox.isValid() && m_sandbox.writeFile(strRelativePath, input), "the sandbox input was written");
}

FuzzCase::~FuzzCase()
{
    takeOperatorReports();
}

void FuzzCase::useConfigStores()
{
    static bool bMade = false;
    if (bMade)
        return;
    // The flag is set before the work, so later calls return at once even while the stores are
    // being made.
    bMade = true;
    // The sandbox's folder must outlive the stores that hold its paths: it goes at exit.
    static TestSandbox config;
    require(config.isValid(), "the configuration sandbox was made");
    ConfigFixture::write(config, 1);
    createStores();
    clearAppFolderOverride();
}

void FuzzCase::require(bool bHolds, const char *pWhat)
{
    if (bHolds)
        return;
    std::fprintf(stderr, "vocdesk fuzz: property broken: %s\n", pWhat);
    std::abort();
}
