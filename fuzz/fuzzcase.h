#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "tests/support/testsandbox.h"

// One fuzz input as the program meets it: a fresh sandbox application folder (the
// app-folder override points at it while the case lives) with the input written to a file
// under it, so the real loaders read it from disk exactly as at start-up.
// The helper also defines LLVMFuzzerInitialize (a core application, the stores' log lines
// silenced: they would cost more than the parsing); a target defines only
// LLVMFuzzerTestOneInput.
class FuzzCase
{
public:
    // Writes the input to strRelativePath under a new sandbox (folders made).
    FuzzCase(const QString &strRelativePath, const uint8_t *pData, size_t size);
    // Forgets what the loaders reported to the operator (a file kept aside), which would
    // otherwise pile up over a run.
    ~FuzzCase();

    QString filePath() const { return m_strPath; }
    const TestSandbox &sandbox() const { return m_sandbox; }

    // The global stores, made once per process from the test configuration of ConfigFixture
    // with AIUseParm 1 (filters, areas and merges active), for readers that look up
    // categories. Kept for the whole run; later calls do nothing.
    static void useConfigStores();
    // A broken property of the code under test: prints what and aborts, which libFuzzer
    // reports as a crash and keeps the input.
    static void require(bool bHolds, const char *pWhat);

private:
    TestSandbox m_sandbox;
    QString m_strPath;
};
