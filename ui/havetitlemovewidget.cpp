/*
 * Builds a frameless modal dialog whose title bar sits above an optional content widget, with no
 * margins or spacing between them. Construction also creates and shows a separate backdrop widget,
 * which the destructor deletes. The title bar's close button goes to onCloseButton, which closes
 * the backdrop first when the dialog was built with bCloseBackdrop and then closes the dialog. A
 * titleDragFilter is created over the dialog and its title bar.
 */
#include "ui/havetitlemovewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/aboutbackwidget.h"
#include "ui/havetitlemovewidgettitle.h"
#include "ui/titledragfilter.h"
#include "ui/widgetfactory.h"

haveTitleMoveWidget::haveTitleMoveWidget(QWidget *pContent, bool bCloseBackdrop, QWidget *pParent)
    : QDialog(pParent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint)
    , m_pLayout(new QVBoxLayout(this))
    , m_pTitle(new haveTitleMoveWidgetTitle(this))
    , m_pBackWidget(nullptr)
    , m_bCloseBackdrop(bCloseBackdrop)
{
    setObjectName(QStringLiteral("movewidget"));
    setModal(true);

    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addWidget(m_pTitle);
    // The content gets stretch 1, so it takes all the spare height.
    if (pContent)
        m_pLayout->addWidget(pContent, 1);

    // The backdrop has no parent and is shown at construction, before the dialog itself is shown.
    m_pBackWidget = new aboutBackWidget;
    m_pBackWidget->show();

    connect(m_pTitle->closeButton(), &QPushButton::clicked, this, &haveTitleMoveWidget::onCloseButton);
    new titleDragFilter(this, m_pTitle);
}

haveTitleMoveWidget::~haveTitleMoveWidget()
{
    // m_pBackWidget is a QPointer, so if the backdrop was destroyed elsewhere first it reads null
    // and this delete does nothing.
    delete m_pBackWidget;
}

void haveTitleMoveWidget::setTitle(const QString &strText)
{
    m_pTitle->titleLabel()->setText(QStringLiteral("    ") + strText);
    m_pTitle->titleLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void haveTitleMoveWidget::onCloseButton()
{
    // Without bCloseBackdrop the backdrop stays up until the dialog is deleted.
    if (m_bCloseBackdrop && m_pBackWidget)
        m_pBackWidget->close();
    close();
}

void haveTitleMoveWidget::paintEvent(QPaintEvent *)
{
    widgetFactory::paintStyleBackground(this);
}
