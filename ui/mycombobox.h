#pragma once

#include <QComboBox>

// The category filter box: a combo box whose popup is a plain list view, so that the style
// sheet's item height applies to the list; fixed height 28.
class myCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit myCombobox(QWidget *parent = nullptr);
};
