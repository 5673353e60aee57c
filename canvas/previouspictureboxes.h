#pragma once

#include <QList>
#include <QRect>

#include "core/objectinfo.h"

class myScene;

// The boxes of the picture shown before the current one, kept in that picture's own pixels so
// they can be put onto the next picture (video frames, near-identical shots). Each box keeps
// its place relative to the picture: its pixel edges are scaled by the ratio of the two
// pictures' widths and heights (same-size pictures get identical boxes) and clipped to the
// new picture; category and attributes go along.
class previousPictureBoxes
{
public:
    // Keeps the labelled boxes of the picture the scene shows now (the annotation list when
    // the raw view is open). Without a real picture on the canvas the kept boxes stay.
    void remember(const myScene &scene);
    void clear();
    int count() const { return m_boxes.size(); }

    // Adds the kept boxes to the scene's picture as one undo step; returns how many were added
    // (a box that the clipping leaves without area is dropped).
    int copyOnto(myScene &scene) const;

private:
    struct Box
    {
        ObjectInfo info;
        QRect pixels;
    };
    QList<Box> m_boxes;
    int m_iPicWidth = 0;
    int m_iPicHeight = 0;
};
