#pragma once
// A scene as it is driven on the left of the road: the mirror image of its world across the
// plane x = 0, made from the scene file as it is read, before anything is built.
//
// Every object outside a canvas has its place mirrored (x negated) and its turn mirrored (turns
// about y and z reversed), so roads, lanes, routes, the paths of other cars and the cameras all
// mirror, and a roundabout is driven the other way round. The shapes themselves are not drawn
// mirrored, so a picture on a sign stays readable; the quarter-turn road piece, the one shape
// that is not its own mirror image, is turned a quarter more to become it. What only another
// picture or word can mirror is swapped by table: the turn and bend signs, the signs drawn for
// keeping right (the roundabout's arrows, the lane arrow) and the level badges showing them, the
// spoken turns and the roundabout's spoken rule, and "left" and "right" in the texts (not in
// buttons' labels, which name what a button does). The canvases keep their layout.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kovel {

void mirrorForLeftHandTraffic(nlohmann::json& sceneDoc);

// `text` with the words left and right swapped (as whole words, keeping their case).
std::string swapLeftAndRight(const std::string& text);

}  // namespace kovel
