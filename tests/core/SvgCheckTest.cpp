// Pictures the SVG rasteriser is known to draw wrong are found before it sees them.
#include "engine/resources/SvgCheck.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

std::string svg(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">\n" + body +
           "\n</svg>";
}

const std::string kStops =
    R"(<stop offset="0%" stop-color="#fff"/><stop offset="100%" stop-color="#000"/>)";

TEST(SvgCheckTest, FindsWhatTheRasteriserGetsWrongAndSaysWhere) {
    struct Case {
        std::string text;
        int line;  // 0: sound
        const char* says;
    };
    const Case cases[] = {
        {svg("<linearGradient id=\"g\" x1=\"0%\" x2=\"100%\">" + kStops +
             "</linearGradient><rect fill=\"url(#g)\" width=\"10\" height=\"10\"/>"),
         0, ""},
        {svg("<linearGradient id=\"g\">\n<stop offset=\"0\" stop-color=\"red\"/>\n"
             "</linearGradient>"),
         2, "at least two stops (it has 1)"},
        {svg("<radialGradient id='g'></radialGradient>"), 2, "(it has 0)"},
        {svg("<linearGradient id=\"g\"/>"), 2, "(it has 0)"},
        // Stops borrowed from the gradient referred to, by either spelling of the link.
        {svg("<linearGradient id=\"a\">" + kStops +
             "</linearGradient>\n<linearGradient id=\"b\" xlink:href=\"#a\"/>"
             "<radialGradient id=\"c\" href=\"#b\"/>"),
         0, ""},
        {svg("<linearGradient id=\"a\"><stop/></linearGradient>\n"
             "<linearGradient id=\"b\" xlink:href=\"#a\"/>"),
         2, "(it has 1)"},
        {svg("<linearGradient id=\"a\" href=\"#a\"/>"), 2, "(it has 0)"},
        // A stop outside any gradient counts for none.
        {svg("<linearGradient id=\"g\"><stop/></linearGradient><stop/>"), 2, "(it has 1)"},
        // Bounding-box units want percentages; user space takes numbers.
        {svg("\n<linearGradient id=\"g\" x2=\"1\">" + kStops + "</linearGradient>"), 3, "x2=\"1\""},
        {svg("<radialGradient id=\"g\" r=\"0.5\">" + kStops + "</radialGradient>"), 2, "r=\"0.5\""},
        {svg("<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x2=\"10\">" + kStops +
             "</linearGradient>"),
         0, ""},
        {svg("<text x=\"1\">Hi</text>"), 2, "<text> draws nothing"},
        {svg("<svg:use href=\"#r\"/>"), 2, "<use> draws nothing"},
        // Comments and quoted brackets hide nothing and invent nothing.
        {svg("<!-- <text> <linearGradient id=\"x\"/> -->\n<rect title=\"a > b\" width=\"1\"/>"), 0,
         ""},
    };
    for (const Case& c : cases) {
        SvgFault f = findSvgFault(c.text);
        EXPECT_EQ(f.line, c.line) << c.text;
        EXPECT_EQ(bool(f), c.line != 0) << c.text;
        EXPECT_NE(f.reason.find(c.says), std::string::npos) << c.text << "\n" << f.reason;
    }
}

}  // namespace
