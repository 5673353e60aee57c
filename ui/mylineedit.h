#pragma once

#include <QLineEdit>

// A line edit of the settings pages, 28 pixels high.
class myLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit myLineEdit(QWidget *parent = nullptr);
};
