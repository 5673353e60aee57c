/*
 * Builds the key sheet window. makeContent turns entries() into a two-column table and hands it to
 * haveTitleMoveWidget with bCloseBackdrop set to true. Because the base class takes the content
 * before the members are set, the constructor finds the table again by its object name. The window
 * height grows with the number of entries.
 */
#include "ui/keysheet.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/commonwidgetfunc.h"

namespace {

QWidget *makeContent()
{
    auto *pContent = new QWidget;
    auto *pLayout = new QVBoxLayout(pContent);
    pLayout->setContentsMargins(12, 12, 12, 12);
    // The list is built once here, and its size fixes the row count before any cell is filled.
    const QList<keySheet::Entry> entries = keySheet::entries();
    QTableWidget *pTable = commonWidgetFunc::makeTable(entries.size(), 2, 30, false, true, pContent, true);
    // The constructor relies on this object name to get the table back through findChild.
    pTable->setObjectName(QStringLiteral("keySheetTable"));
    pTable->setHorizontalHeaderLabels({QStringLiteral("按键"), QStringLiteral("作用")});
    // The key column stays at 170 pixels, and the action column stretches over the rest of the
    // width.
    pTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    pTable->setColumnWidth(0, 170);
    pTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    pTable->setSelectionMode(QAbstractItemView::NoSelection);
    for (int i = 0; i < entries.size(); ++i) {
        pTable->setItem(i, 0, commonWidgetFunc::makeTableItem(entries.at(i).strKey));
        QTableWidgetItem *pAction = commonWidgetFunc::makeTableItem(entries.at(i).strAction);
        // Only the action text is set to left alignment; key cells keep whatever alignment
        // makeTableItem gives them.
        pAction->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pTable->setItem(i, 1, pAction);
    }
    pLayout->addWidget(pTable);
    return pContent;
}

} // namespace

// The order of this list is the row order on screen, and each added entry also adds one row's
// height in the constructor.
QList<keySheet::Entry> keySheet::entries()
{
    return {
        {QStringLiteral("D"), QStringLiteral("打开下一张图片")},
        {QStringLiteral("A"), QStringLiteral("打开上一张图片")},
        {QStringLiteral("Ctrl+S"), QStringLiteral("标定生成")},
        {QStringLiteral("Ctrl+Enter"), QStringLiteral("标定生成，并打开下一张未标记图片")},
        {QStringLiteral("1 – 9"), QStringLiteral("选择第1至第9个特征类别（用于之后画的标记框）")},
        {QStringLiteral("Alt+1 – 9"), QStringLiteral("修正鼠标下标记框的标签（该框闪烁一下）")},
        {QStringLiteral("Delete"), QStringLiteral("删除鼠标下的标记框")},
        {QStringLiteral("Ctrl+D"), QStringLiteral("复制上一张图片的标记框")},
        {QStringLiteral("Ctrl+Z"), QStringLiteral("撤销")},
        {QStringLiteral("Ctrl+Y"), QStringLiteral("恢复")},
        {QStringLiteral("拖动"), QStringLiteral("画新的标记框（在标记框内也可）")},
        {QStringLiteral("Shift+拖动框内"), QStringLiteral("移动标记框")},
        {QStringLiteral("Shift+拖动框边或角"), QStringLiteral("调整标记框大小")},
        {QStringLiteral("右键标记框"), QStringLiteral("删除、修正标签和属性的菜单")},
        {QStringLiteral("Ctrl+滚轮"), QStringLiteral("放大、缩小图片")},
        {QStringLiteral("方向键"), QStringLiteral("放大后移动图片")},
        {QStringLiteral("中键拖动"), QStringLiteral("放大后移动图片（编辑、移动模式都可）")},
        {QStringLiteral("H"), QStringLiteral("隐藏、显示标记框的标签")},
        {QStringLiteral("Esc"), QStringLiteral("关闭菜单或本窗口")},
        {QStringLiteral("F1"), QStringLiteral("显示本窗口")},
    };
}

keySheet::keySheet(QWidget *pParent)
    : haveTitleMoveWidget(makeContent(), true, pParent)
    , m_pTable(findChild<QTableWidget *>(QStringLiteral("keySheetTable")))
{
    setTitle(QStringLiteral("快捷键"));
    // The height is 40 plus 30 per row (the entries plus the header row) plus 30; with the 20
    // entries listed that is 40 + 30 × 21 + 30 = 700.
    resize(600, 40 + 30 * (entries().size() + 1) + 30);
}
