#pragma once
// Little pictures used in several places: sparkles, stars, hearts, a comb, scissors, a curl.

#include "Draw.h"

namespace assetgen::motif {

Shape sparkle(Vec2 c, float r, float angle = 0, float thinness = 3.0f);
Shape star(Vec2 c, float r, float angle = -kPi / 2);
Shape heart(Vec2 c, float size, float angle = 0);

void drawSparkle(Image& img, Vec2 c, float r, Rgba fill, float angle = 0, float outline = -1);
void drawComb(Image& img, const Xform& xf, Rgba color);
void drawScissors(Image& img, const Xform& xf, Rgba handle, Rgba blade);
void drawCurl(Image& img, const Xform& xf, Rgba color);

}  // namespace assetgen::motif
