// The album's pictures: the title's album button (a photo book), the empty album (a camera
// with a sparkle), the delete and system-viewer buttons, the page dots, the places of the strip
// of small pictures and the stand-in for a photo that will not open. No text anywhere: the album is
// for children who cannot read yet.

#include "Context.h"
#include "Motifs.h"

#include <string>

namespace assetgen {

namespace {

// A small landscape photo: sky, a hill and a sun, in a white border.
void drawSnapshot(Image& img, Vec2 c, float halfW, float halfH, float angle) {
    draw(img, Shape(roundRect(c, halfW, halfH, halfW * 0.08f, angle)),
         outlined(pal::white, shade(pal::lavender, 0.7f), 4));
    Shape inner(roundRect(c, halfW * 0.84f, halfH * 0.8f, halfW * 0.05f, angle));
    draw(img, inner,
         flat(Paint::linear(c + Vec2{0, -halfH}, c + Vec2{0, halfH},
                            {{0, pal::sky}, {1, hex(0xDDF3FF)}})));
    Grid clip = coverage(inner, img.box());
    draw(img, Shape(circle(c + rotate(Vec2{halfW * 0.9f, halfH * 1.5f}, angle), halfW * 1.1f)),
         flat(pal::mint), &clip);
    draw(img, Shape(circle(c + rotate(Vec2{-halfW * 0.45f, -halfH * 0.4f}, angle), halfW * 0.2f)),
         flat(pal::butter), &clip);
}

Image albumButton() {
    Image img(320, 320);
    img.clear({0, 0, 0, 0});
    Shape book(roundRect({164, 170}, 118, 128, 26, -0.06f));
    shadow(img, book, {6, 10}, 8, withAlpha(shade(pal::rose, 0.4f), 0.35f));
    draw(img, book,
         outlined(Paint::linear({0, 40}, {0, 300}, {{0, pal::pink}, {1, pal::rose}}),
                  shade(pal::rose, 0.6f), 7));
    // The spine and its stitches.
    draw(img, Shape(roundRect({62, 172}, 14, 124, 8, -0.06f)), flat(shade(pal::rose, 0.85f)));
    drawSnapshot(img, {176, 150}, 76, 62, 0.08f);
    draw(img, motif::heart({212, 248}, 40, 0.1f), outlined(pal::white, shade(pal::rose, 0.6f), 4));
    motif::drawSparkle(img, {268, 56}, 30, pal::butter);
    return img;
}

Image emptyAlbum() {
    Image img(560, 480);
    img.clear({0, 0, 0, 0});
    Shape body(roundRect({270, 280}, 200, 140, 40));
    body.add(roundRect({200, 140}, 70, 40, 18), 10);
    shadow(img, body, {8, 14}, 12, withAlpha(shade(pal::purple, 0.4f), 0.3f));
    draw(img, body,
         outlined(Paint::linear({0, 100}, {0, 420}, {{0, pal::lavender}, {1, pal::purple}}),
                  shade(pal::purple, 0.6f), 8));
    draw(img, Shape(roundRect({270, 300}, 200, 26, 6)),
         flat(withAlpha(shade(pal::purple, 0.8f), 0.6f)));
    // The lens.
    draw(img, Shape(circle({270, 290}, 104)), outlined(pal::white, shade(pal::purple, 0.6f), 8));
    draw(img, Shape(circle({270, 290}, 78)),
         flat(Paint::radial({250, 268}, 90, {{0, pal::sky}, {1, pal::blue}})));
    draw(img, Shape(circle({270, 290}, 36)), flat(shade(pal::blue, 0.5f)));
    draw(img, Shape(ellipse({244, 262}, 20, 12, -0.7f)), soft(withAlpha(pal::white, 0.9f), 3));
    // The flash, and the sparkle of a photo about to be taken.
    draw(img, Shape(roundRect({410, 190}, 30, 18, 8)),
         outlined(pal::butter, shade(pal::orange, 0.7f), 5));
    motif::drawSparkle(img, {480, 80}, 54, pal::butter);
    motif::drawSparkle(img, {420, 36}, 22, pal::white);
    return img;
}

Image roundButton(Rgba color) {
    Image img(220, 220);
    img.clear({0, 0, 0, 0});
    Shape disc(circle({110, 106}, 96));
    shadow(img, disc, {0, 8}, 6, withAlpha(shade(color, 0.4f), 0.35f));
    draw(
        img, disc,
        outlined(Paint::linear({0, 10}, {0, 200}, {{0, mix(color, pal::white, 0.35f)}, {1, color}}),
                 shade(color, 0.6f), 6));
    return img;
}

Image deleteButton() {
    Image img = roundButton(pal::rose);
    // A bin with its lid lifted.
    Rgba line = shade(pal::rose, 0.55f);
    draw(img, Shape(polygon({{70, 88}, {150, 88}, {140, 168}, {80, 168}}, 8)),
         outlined(pal::white, line, 5));
    for (float x : {94.0f, 110.0f, 126.0f})
        draw(img, Shape(capsule({x, 104}, {x, 152}, 4)), flat(line));
    draw(img, Shape(roundRect({108, 68}, 50, 9, 5, -0.18f)), outlined(pal::white, line, 5));
    draw(img, Shape(roundRect({104, 56}, 14, 7, 4, -0.18f)), outlined(pal::white, line, 4));
    return img;
}

Image viewerButton() {
    Image img = roundButton(pal::teal);
    drawSnapshot(img, {100, 118}, 52, 42, -0.05f);
    // An arrow out of the picture, to somewhere else.
    Rgba line = shade(pal::teal, 0.5f);
    draw(img, Shape(capsule({128, 88}, {162, 54}, 8)), outlined(pal::butter, line, 4));
    draw(img, Shape(polygon({{172, 44}, {168, 84}, {132, 48}}, 3)), outlined(pal::butter, line, 4));
    return img;
}

Image dot(bool on) {
    Image img(56, 56);
    img.clear({0, 0, 0, 0});
    if (on)
        draw(img, Shape(circle({28, 28}, 22)), outlined(pal::rose, shade(pal::rose, 0.6f), 4));
    else
        draw(img, Shape(circle({28, 28}, 16)),
             outlined(withAlpha(pal::white, 0.9f), shade(pal::lavender, 0.7f), 4));
    return img;
}

// The card a photo lies on in the album: white, a pink edge, a soft shadow.
Image pageCard() {
    Image img(700, 1030);
    img.clear({0, 0, 0, 0});
    Shape card(roundRect({350, 508}, 330, 492, 28));
    shadow(img, card, {0, 12}, 12, withAlpha(shade(pal::purple, 0.35f), 0.35f));
    draw(img, card,
         outlined(Paint::linear({0, 0}, {0, 1030}, {{0, pal::white}, {1, pal::cream}}),
                  shade(pal::pink, 0.75f), 6));
    return img;
}

// A place in the strip of small pictures: a white card, the one on show with a thick pink
// edge and a little heart.
Image thumbFrame(bool on) {
    Image img(140, 200);
    img.clear({0, 0, 0, 0});
    Shape card(roundRect({70, 98}, 62, 90, 14));
    shadow(img, card, {0, 5}, 5, withAlpha(shade(pal::purple, 0.35f), on ? 0.4f : 0.25f));
    draw(img, card,
         outlined(pal::white, on ? pal::rose : shade(pal::lavender, 0.75f), on ? 9.0f : 4.0f));
    if (on)
        draw(img, motif::heart({118, 20}, 22, 0.15f),
             outlined(pal::pink, shade(pal::rose, 0.6f), 3));
    return img;
}

Image brokenPhoto() {
    Image img(480, 360);
    img.clear({0, 0, 0, 0});
    drawSnapshot(img, {240, 180}, 220, 160, 0);
    // A crack across it, and a cloud over the sun.
    draw(img, Shape(stroke({{150, 20}, {200, 120}, {170, 190}, {250, 260}, {230, 345}}, 7)),
         outlined(pal::white, shade(pal::lavender, 0.6f), 4));
    Shape cloud;
    for (Vec2 p : {Vec2{110, 120}, Vec2{150, 104}, Vec2{186, 124}, Vec2{140, 136}})
        cloud.add(circle(p, 30), 8);
    draw(img, cloud, outlined(pal::white, shade(pal::sky, 0.7f), 4));
    return img;
}

}  // namespace

bool makeAlbum(Context& ctx) {
    return ctx.sprite(albumButton(), "UI/Btn_Album") && ctx.sprite(emptyAlbum(), "Album/Empty") &&
           ctx.sprite(deleteButton(), "UI/Btn_Delete") &&
           ctx.sprite(viewerButton(), "UI/Btn_Viewer") && ctx.sprite(dot(true), "Album/Dot_On") &&
           ctx.sprite(dot(false), "Album/Dot_Off") && ctx.sprite(brokenPhoto(), "Album/Broken") &&
           ctx.sprite(pageCard(), "Album/Page") && ctx.sprite(thumbFrame(true), "Album/Thumb_On") &&
           ctx.sprite(thumbFrame(false), "Album/Thumb_Off");
}

}  // namespace assetgen
