#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;

// The post-processing attribute filter page of the settings dialog: which pose, truncated
// and difficult value post-processing leaves out. Loaded from and saved to the category
// property store; the only page of the dialog that is stored.
class planParamWidget : public QWidget
{
    Q_OBJECT
public:
    explicit planParamWidget(QWidget *parent = nullptr);

    void load();
    // Stores the choice when it differs from what was loaded, adding the record of an
    // attribute the file lacks. False when the file cannot take the choice or be written.
    bool save();

    QButtonGroup *poseGroup() const { return m_pPoseGroup; }
    QButtonGroup *truncatedGroup() const { return m_pTruncatedGroup; }
    QButtonGroup *difficultGroup() const { return m_pDifficultGroup; }

    // Pose text of a button id: 1 "Frontal", 2 "Rear", 3 "Left", 4 "Right", else "Unspecified".
    static QString poseText(int iIndex);
    static int poseIndex(const QString &strPose);

public slots:
    void onPoseStatus(int iIndex);
    void onTruncatedStatus(int iIndex);
    void onDifficultStatus(int iIndex);

private:
    static void checkButton(QButtonGroup *pGroup, int iId);

    QButtonGroup *m_pPoseGroup;
    QButtonGroup *m_pTruncatedGroup;
    QButtonGroup *m_pDifficultGroup;
    QString m_strPoseLoaded;
    QString m_strPoseSelected;
    QString m_strPoseSave;
    QString m_strTruncatedLoaded;
    QString m_strTruncatedSelected;
    QString m_strTruncatedSave;
    QString m_strDifficultLoaded;
    QString m_strDifficultSelected;
    QString m_strDifficultSave;
};
