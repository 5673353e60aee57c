#pragma once

#include <QImage>
#include <QList>

#include "annotation/scenegeometry.h"
#include "core/objectinfo.h"

// The boxes of one picture as plain records, with the picture they belong to: what the
// folder operations and the crop cutter work on instead of the scene's widgets.
// boxes: one record per box in box-list order, made like toObjectInfo (category display
// name, attributes, edges in scene units, pixel texts and their flag).
// picture: the full-size picture the crops are cut from (may be null where nothing is cut).
// geometry: picture size and scene size; in the batch path the scene is the picture.
struct BoxSet
{
    QList<ObjectInfo> boxes;
    QImage picture;
    SceneGeometry geometry;
};
