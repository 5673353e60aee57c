/*
 * Builds the self-closing notice on top of messageDialog: a title strip with a close button, the
 * inherited message label, and a centred OK button, all in one column. The close button, the OK
 * button and a single-shot timer each close it, and closing deletes it. The notice is not modal
 * and does not take focus when shown.
 */
#include "ui/infomessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgetfactory.h"

infoMessage::infoMessage(QWidget *pParent)
    : messageDialog(pParent)
{
    auto *pLayout = new QVBoxLayout(this);
    // The side margins centre a 332-pixel column in m_iWidth; for example, a width of 400 gives
    // (400 - 332) / 2 = 34 pixels on each side.
    pLayout->setContentsMargins((m_iWidth - 332) / 2, 0, (m_iWidth - 332) / 2, 10);
    pLayout->setSpacing(0);

    QWidget *pTitleStrip = makeTitleStrip(QStringLiteral(" rozo"));
    m_pCloseButton = makeCloseButton(pTitleStrip);
    // This relies on makeTitleStrip giving the strip a QHBoxLayout; static_cast does not check it.
    auto *pTitleLayout = static_cast<QHBoxLayout *>(pTitleStrip->layout());
    pTitleLayout->addWidget(m_pCloseButton);
    pTitleLayout->addSpacing(8);
    pLayout->addWidget(pTitleStrip);

    // A width of 322 leaves 5 pixels on each side of the label inside the 332-pixel column.
    m_pMessageLabel->setFixedWidth(322);
    pLayout->addWidget(m_pMessageLabel, 1, Qt::AlignHCenter);

    auto *pButtonLayout = new QHBoxLayout;
    pButtonLayout->addStretch();
    m_pOkButton = widgetFactory::makeOkButton(QStringLiteral("确定"), this);
    pButtonLayout->addWidget(m_pOkButton);
    pButtonLayout->addStretch();
    pLayout->addLayout(pButtonLayout);

    connect(m_pCloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_pOkButton, &QPushButton::clicked, this, &QDialog::close);

    // Every closing path (OK, the close button, the timer) deletes the dialog, and the timer goes
    // with it as a child.
    setAttribute(Qt::WA_DeleteOnClose);
    // A notice informs and goes: it blocks no window and takes no keys (one keystroke may
    // file a picture and open the next one while the notice is still up).
    setModal(false);
    // Showing without activation leaves keyboard focus where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_pCloseTimer = new QTimer(this);
    m_pCloseTimer->setSingleShot(true);
    m_pCloseTimer->setInterval(kLifetimeMs);
    connect(m_pCloseTimer, &QTimer::timeout, this, &QDialog::close);
    // The 1500 ms count starts at construction, not at show.
    m_pCloseTimer->start();
}
