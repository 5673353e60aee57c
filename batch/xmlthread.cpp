/*
 * Runs postProcessEngine over m_strRoot on its own thread, relays progress and stores the full
 * result before msgFinish reports the two checks.
 */
#include "batch/xmlthread.h"

xmlThread::xmlThread(const QString &strRoot, QObject *parent)
    : QThread(parent)
    , m_strRoot(strRoot)
{
}

xmlThread::~xmlThread()
{
    wait();
}

void xmlThread::run()
{
    postProcessEngine engine;
    engine.setProgressFunction([this](int iDone, int iTotal, const QString &) { emit progressMsg(iDone, iTotal); });
    m_result = engine.run(m_strRoot);
    emit msgFinish(m_result.bFileCheck, m_result.bFeatureCheck);
}
