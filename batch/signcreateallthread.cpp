/*
 * Runs batchAnnotateEngine on its own thread over a private copy of the picture records. Progress
 * is relayed as progressMsg, and the outcome is kept for result() before signCreateAllFinish is
 * emitted.
 */
#include "batch/signcreateallthread.h"

signCreateAllThread::signCreateAllThread(const QList<PictureInfo> &pictures, QObject *parent)
    : QThread(parent)
    , m_pictures(pictures)
{
}

signCreateAllThread::signCreateAllThread(const QList<PictureInfo *> &pictures, QObject *parent)
    : QThread(parent)
{
    for (const PictureInfo *pInfo : pictures)
        m_pictures.append(*pInfo);
}

signCreateAllThread::~signCreateAllThread()
{
    // Blocks until run() has returned, so the thread is never destroyed while the engine still
    // works on m_pictures or m_result.
    wait();
}

void signCreateAllThread::run()
{
    batchAnnotateEngine engine;
    engine.setProgressFunction([this](int iDone, int iTotal, const QString &) { emit progressMsg(iDone, iTotal); });
    m_result = engine.run(m_pictures);
    emit signCreateAllFinish();
}
