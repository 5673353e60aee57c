#include "fuzz/fuzzcase.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "core/appfolder.h"
#include "core/stores.h"

namespace {
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}
}

FuzzCase::FuzzCase(const QString &strRelativePath, const uint8_t *pData, size_t size)
    : m_strPath(m_sandbox.filePath(strRelativePath))
{
    const QByteArray input(reinterpret_cast<const char *>(pData), int(size));
    require(m_sandbox.isValid() && m_sandbox.writeFile(strRelativePath, input), "the sandbox input was written");
}

void FuzzCase::setUp(bool bShippedStores)
{
    static int argc = 1;
    static char name[] = "vocdesk-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *pApp = new QCoreApplication(argc, argv);
    Q_UNUSED(pApp);
    qInstallMessageHandler(dropMessage);
    if (bShippedStores) {
        if (qEnvironmentVariableIsEmpty("VOCDESK_SOURCE_DIR"))
            qputenv("VOCDESK_SOURCE_DIR", VOCDESK_FUZZ_SOURCE_DIR);
        // The sandbox's folder must outlive the stores that hold its paths.
        static TestSandbox *pShipped = new TestSandbox(TestSandbox::ShippedData);
        require(pShipped->isValid(), "the shipped-data sandbox was made");
        createStores();
        clearAppFolderOverride();
    }
}

void FuzzCase::require(bool bHolds, const char *pWhat)
{
    if (bHolds)
        return;
    std::fprintf(stderr, "vocdesk fuzz: property broken: %s\n", pWhat);
    std::abort();
}
