#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "tests/support/testsandbox.h"

// One fuzz input as the program meets it: a fresh sandbox application folder (the
// app-folder override points at it while the case lives) with the input written to a file
// under it, so the real loaders read it from disk exactly as at start-up.
class FuzzCase
{
public:
    // Writes the input to strRelativePath under a new sandbox (folders made).
    FuzzCase(const QString &strRelativePath, const uint8_t *pData, size_t size);

    QString filePath() const { return m_strPath; }
    const TestSandbox &sandbox() const { return m_sandbox; }

    // Once per process: a core application, and the stores' log lines silenced (they would
    // cost more than the parsing). With bShippedStores the global stores are created from
    // the shipped data/ (for readers that look up categories) and kept for the whole run.
    static void setUp(bool bShippedStores = false);
    // A broken property of the code under test: prints what and aborts, which libFuzzer
    // reports as a crash and keeps the input.
    static void require(bool bHolds, const char *pWhat);

private:
    TestSandbox m_sandbox;
    QString m_strPath;
};
