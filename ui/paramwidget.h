#pragma once

#include <QList>
#include <QWidget>

#include "config/featureinfo.h"

class QTableWidget;

// The feature-category page of the settings dialog: a table to which the operator can add
// rows, and a copy of the feature categories taken when the dialog is filled. Nothing of
// this page is stored.
class paramWidget : public QWidget
{
    Q_OBJECT
public:
    explicit paramWidget(QWidget *parent = nullptr);

    void setFeatures(const QList<FeatureInfo> &features);
    QList<FeatureInfo> features() const { return m_features; }
    // Appends an empty row: name, tag, colour, display, filter, filter area, operation.
    void addRow();
    QTableWidget *table() const { return m_pTable; }

private:
    QWidget *makeLineEditCell();
    QWidget *makeCheckBoxCell();

    QTableWidget *m_pTable;
    QList<FeatureInfo> m_features;
};
