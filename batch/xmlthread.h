#pragma once

#include <QString>
#include <QThread>

#include "batch/postprocessengine.h"

// The XML post-processing worker: runs postProcessEngine over one folder tree on its own
// thread. It touches no widget; whoever starts it hides and shows the picture view on the
// GUI thread. Connect before start(): msgFinish is emitted once, last.
class xmlThread : public QThread
{
    Q_OBJECT
public:
    explicit xmlThread(const QString &strRoot, QObject *parent = nullptr);
    ~xmlThread() override;

    QString root() const { return m_strRoot; }
    // The full outcome of the run, valid after msgFinish.
    PostProcessResult result() const { return m_result; }

signals:
    // bFileCheck: a picture has no annotation file; bFeatureCheck: the merge file names an
    // unknown category. Both false: success.
    void msgFinish(bool bFileCheck, bool bFeatureCheck);
    // iDone of iTotal pictures handled.
    void progressMsg(int iDone, int iTotal);

protected:
    void run() override;

private:
    QString m_strRoot;
    PostProcessResult m_result;
};
