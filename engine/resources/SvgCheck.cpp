/*
 * Finds SVG constructs the rasteriser would draw wrongly, working on the plain text without a full
 * XML parser. tagsOf turns the text into a flat list of tags with line numbers, and findSvgFault
 * walks it once, returning at the first text or use element or bare bounding-box coordinate. The
 * walk also records each gradient with its stop count and reference, because a gradient may borrow
 * stops from one declared further down. Stop counts are judged after the walk, so a stop fault is
 * reported only when the walk found nothing else, even if it stands on an earlier line.
 */
#include "engine/resources/SvgCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <vector>

namespace quorvel {

namespace {

struct Tag {
    std::string name;
    std::string attrs;  // the text between the name and the closing bracket
    bool closing = false;
    bool selfClosing = false;
    int line = 1;
};

// The value of attribute `name` in `attrs`, or "" (and `found` false).
std::string attribute(const std::string& attrs, const std::string& name, bool* found = nullptr) {
    if (found) *found = false;
    size_t p = 0;
    while (p < attrs.size()) {
        while (p < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[p])))
            ++p;
        size_t start = p;
        while (p < attrs.size() && attrs[p] != '=' &&
               !std::isspace(static_cast<unsigned char>(attrs[p])))
            ++p;
        std::string key = attrs.substr(start, p - start);
        while (p < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[p])))
            ++p;
        // A key with no '=' after it is passed over. p still equals start only when nothing but
        // blanks was left, and then the loop ends.
        if (p >= attrs.size() || attrs[p] != '=') {
            if (p == start) ++p;
            continue;
        }
        ++p;
        while (p < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[p])))
            ++p;
        if (p >= attrs.size()) break;
        char q = attrs[p];
        std::string value;
        if (q == '"' || q == '\'') {
            // A value without its closing quote runs to the end of attrs.
            size_t end = attrs.find(q, p + 1);
            if (end == std::string::npos) end = attrs.size();
            value = attrs.substr(p + 1, end - p - 1);
            p = end + 1;
        } else {
            size_t s = p;
            while (p < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[p])))
                ++p;
            value = attrs.substr(s, p - s);
        }
        // The whole key has to match, so a search for href does not find xlink:href.
        if (key == name) {
            if (found) *found = true;
            return value;
        }
    }
    return "";
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The start and end tags of the document, comments, declarations and CDATA skipped.
std::vector<Tag> tagsOf(const std::string& text) {
    std::vector<Tag> tags;
    int line = 1;
    size_t counted = 0;
    // Counts only the newlines since the previous call, so positions must never go back. With a
    // newline at offset 5, lineAt(3) gives 1 and lineAt(8) then gives 2.
    auto lineAt = [&](size_t pos) {
        line += int(std::count(text.begin() + long(counted), text.begin() + long(pos), '\n'));
        counted = pos;
        return line;
    };
    size_t p = 0;
    while ((p = text.find('<', p)) != std::string::npos) {
        auto skipTo = [&](const char* end) {
            size_t e = text.find(end, p);
            p = e == std::string::npos ? text.size() : e + std::char_traits<char>::length(end);
        };
        // Comments and CDATA are tested before the general declaration case: they begin with the
        // same two characters, and a '>' inside them would end that skip too early.
        if (text.compare(p, 4, "<!--") == 0) {
            skipTo("-->");
            continue;
        }
        if (text.compare(p, 9, "<![CDATA[") == 0) {
            skipTo("]]>");
            continue;
        }
        if (text.compare(p, 2, "<?") == 0 || text.compare(p, 2, "<!") == 0) {
            skipTo(">");
            continue;
        }
        Tag t;
        t.line = lineAt(p);
        size_t q = p + 1;
        if (q < text.size() && text[q] == '/') {
            t.closing = true;
            ++q;
        }
        size_t nameStart = q;
        while (q < text.size() && !std::isspace(static_cast<unsigned char>(text[q])) &&
               text[q] != '>' && text[q] != '/')
            ++q;
        t.name = text.substr(nameStart, q - nameStart);
        // The tag ends at the first '>' outside a quoted value.
        char quote = 0;
        size_t e = q;
        for (; e < text.size(); ++e) {
            char c = text[e];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        std::string rest = text.substr(q, e - q);
        // The slash is removed after setting the flag, so it does not end up in the attributes.
        if (!rest.empty() && rest.back() == '/') {
            t.selfClosing = true;
            rest.pop_back();
        }
        t.attrs = rest;
        // A namespace prefix ("svg:text") names the same element.
        if (size_t colon = t.name.find(':'); colon != std::string::npos)
            t.name = t.name.substr(colon + 1);
        // A '<' followed by a blank yields no name and is dropped. The search resumes at the tag's
        // end, so a '<' inside a quoted value starts no tag.
        if (!t.name.empty()) tags.push_back(std::move(t));
        p = e;
    }
    return tags;
}

// What the walk learns about one gradient; stops counts only those written inside it, not borrowed
// ones.
struct Gradient {
    int line = 0;
    int stops = 0;
    std::string href;  // the id of the gradient whose stops it borrows, or ""
};

// A coordinate in bounding-box units must be a fraction written as a percentage.
bool bareNumber(const std::string& v) {
    // "0.5" and even "0" count as bare, "50%" and a blank value do not.
    std::string s = trimmed(v);
    return !s.empty() && s.back() != '%';
}

}  // namespace

SvgFault findSvgFault(const std::string& text) {
    std::vector<Tag> tags = tagsOf(text);
    std::vector<std::pair<std::string, Gradient>> all;  // id (maybe "") and facts, in order
    // An index rather than a pointer, since the vector may move its elements as it grows.
    size_t open = SIZE_MAX;                             // the gradient whose stops are read
    for (const Tag& t : tags) {
        if (t.name == "text" || t.name == "use") {
            if (t.closing) continue;
            return {t.line, "<" + t.name + "> draws nothing in the game's rasteriser"};
        }
        const bool gradient = t.name == "linearGradient" || t.name == "radialGradient";
        if (gradient && t.closing) {
            open = SIZE_MAX;
            continue;
        }
        if (gradient) {
            bool found = false;
            // A missing gradientUnits gives "", which is treated as bounding-box units, the SVG
            // default.
            std::string units = trimmed(attribute(t.attrs, "gradientUnits", &found));
            if (units != "userSpaceOnUse") {
                const bool linear = t.name == "linearGradient";
                for (const char* a : linear
                                         ? std::vector<const char*>{"x1", "y1", "x2", "y2"}
                                         : std::vector<const char*>{"cx", "cy", "r", "fx", "fy"}) {
                    std::string v = attribute(t.attrs, a, &found);
                    if (found && bareNumber(v))
                        return {t.line, std::string("gradient coordinate ") + a + "=\"" + v +
                                            "\" in bounding-box units must be a percentage "
                                            "(or the gradient userSpaceOnUse)"};
                }
            }
            Gradient g;
            g.line = t.line;
            // xlink:href is read only when plain href is absent, not when it is empty. "#a" is
            // stored as "a"; a reference without '#' leaves g.href empty.
            std::string href = trimmed(attribute(t.attrs, "href", &found));
            if (!found) href = trimmed(attribute(t.attrs, "xlink:href"));
            if (!href.empty() && href[0] == '#') g.href = href.substr(1);
            all.emplace_back(attribute(t.attrs, "id"), g);
            // A self-closing gradient has no end tag to clear the index, so later stops would be
            // counted for it if it were opened.
            open = t.selfClosing ? SIZE_MAX : all.size() - 1;
            continue;
        }
        if (t.name == "stop" && !t.closing && open != SIZE_MAX) ++all[open].second.stops;
    }
    // Built after the walk, so the copies hold final stop counts and forward references resolve.
    // Of gradients sharing an id, the first is kept.
    std::map<std::string, Gradient> byId;
    for (const auto& [id, g] : all)
        if (!id.empty()) byId.emplace(id, g);
    for (const auto& [id, g] : all) {
        // A gradient without stops of its own borrows those of the one it refers to.
        const Gradient* at = &g;
        // A gradient with 0 stops that refers to one with 2 passes; one with a single stop of its
        // own borrows nothing and is reported. The hop limit ends a cycle of references, which is
        // then reported with 0 stops.
        for (int hops = 0; at->stops == 0 && !at->href.empty() && hops < 32; ++hops) {
            auto it = byId.find(at->href);
            if (it == byId.end()) break;
            at = &it->second;
        }
        if (at->stops < 2)
            return {g.line, "a gradient needs at least two stops (it has " +
                                std::to_string(at->stops) + ")"};
    }
    return {};
}

}  // namespace quorvel
