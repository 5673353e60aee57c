#include "ui/xmlwaitdialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

xmlWaitDialog::xmlWaitDialog(QWidget *parent)
    : QDialog(parent)
{
    setFixedSize(342, 172);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("infoMessageBox"));

    auto *pLayout = new QVBoxLayout(this);

    auto *pTitleStrip = new QWidget(this);
    pTitleStrip->setFixedSize(332, 40);
    auto *pTitleLayout = new QHBoxLayout(pTitleStrip);
    pTitleLayout->setContentsMargins(20, 0, 0, 0);
    m_pTitleLabel = new QLabel(QStringLiteral(" rozo"), pTitleStrip);
    m_pTitleLabel->setObjectName(QStringLiteral("infoMeaageBoxText"));
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pTitleLayout->addWidget(m_pTitleLabel);
    pTitleLayout->addStretch();

    m_pMessageLabel = new QLabel(QStringLiteral("xml后处理中,请稍后......"), this);
    m_pMessageLabel->setObjectName(QStringLiteral("infoMeaageBoxText"));
    m_pMessageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pMessageLabel->setFixedWidth(322);

    auto *pMovieRow = new QHBoxLayout;
    m_pMovieLabel = new QLabel(this);
    m_pMovie = new QMovie(QStringLiteral(":/resource/images/wait.gif"), QByteArray(), this);
    m_pMovieLabel->setMovie(m_pMovie);
    pMovieRow->addStretch();
    pMovieRow->addWidget(m_pMovieLabel);
    pMovieRow->addStretch();
    if (!m_pMovie->isValid())
        qDebug("xmlWaitDialog cannot load the wait animation");
    m_pMovie->start();

    // Shown only once the worker reports progress.
    m_pProgressLabel = new QLabel(this);
    m_pProgressLabel->setObjectName(QStringLiteral("infoMeaageBoxText"));
    m_pProgressLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pProgressLabel->setFixedWidth(322);

    auto *pEmptyRow = new QHBoxLayout;
    pEmptyRow->addStretch();
    pEmptyRow->addStretch();

    pLayout->addWidget(pTitleStrip);
    pLayout->addLayout(pMovieRow);
    pLayout->addWidget(m_pMessageLabel);
    pLayout->addWidget(m_pProgressLabel);
    pLayout->addLayout(pEmptyRow);
}

void xmlWaitDialog::setMessageText(const QString &strText)
{
    m_pMessageLabel->setText(strText);
}

QString xmlWaitDialog::messageText() const
{
    return m_pMessageLabel->text();
}

QString xmlWaitDialog::progressText() const
{
    return m_pProgressLabel->text();
}

void xmlWaitDialog::onProgress(int iDone, int iTotal, const QString &strCurrent)
{
    QString strText = QStringLiteral("%1/%2").arg(iDone).arg(iTotal);
    if (!strCurrent.isEmpty()) {
        const QFontMetrics metrics(m_pProgressLabel->font());
        const int iRoom = m_pProgressLabel->width() - metrics.horizontalAdvance(strText + QStringLiteral("  "));
        strText += QStringLiteral("  ") + metrics.elidedText(strCurrent, Qt::ElideMiddle, qMax(iRoom, 0));
    }
    m_pProgressLabel->setText(strText);
}

void xmlWaitDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void xmlWaitDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
