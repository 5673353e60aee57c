#pragma once

#include <QList>
#include <QThread>

#include "batch/batchannotateengine.h"
#include "core/pictureinfo.h"

// The batch annotation worker: runs batchAnnotateEngine over a copy of the picture list's
// records on its own thread. Connect before start(): signCreateAllFinish is emitted once, last.
class signCreateAllThread : public QThread
{
    Q_OBJECT
public:
    explicit signCreateAllThread(const QList<PictureInfo> &pictures, QObject *parent = nullptr);
    // Copies the records (the list keeps owning them).
    explicit signCreateAllThread(const QList<PictureInfo *> &pictures, QObject *parent = nullptr);
    ~signCreateAllThread() override;

    // The full outcome of the run, valid after signCreateAllFinish.
    BatchAnnotateResult result() const { return m_result; }

signals:
    void signCreateAllFinish();
    // iDone of iTotal records handled.
    void progressMsg(int iDone, int iTotal);

protected:
    void run() override;

private:
    QList<PictureInfo> m_pictures;
    BatchAnnotateResult m_result;
};
