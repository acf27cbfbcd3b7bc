#pragma once

#include <vector>

#include "apps/authoring/content_index.h"

namespace authoring {

/// Every fault of the content in `index`, in a stable order: what its loaders reported (tables,
/// scenes, clips, controllers, atlases, materials), then every reference between its parts:
/// each event row's states, items, dialogues, hints, sounds, maps, person views and animation
/// states; the event objects of every map scene and the map roots' lists; the item pictures;
/// the lines of every dialogue and hint; the camera states and own states of every staged
/// script entry and person-view return; the sounds the clips play. Table faults are named
/// `CsvFile/<Table>.csv:<line>:<column>`, scene faults `Scenes/<Scene>.json:<object path>`.
std::vector<Fault> checkContent(ContentIndex& index);

}  // namespace authoring
