/*
 * Answers questions about a parsed track by adding up segment lengths in order; nothing is cached,
 * so edits to the segments show at once.
 */
#include "game/tracks/TrackDefinition.h"

std::string TrackObject::Label() const {
    return waterOf > 0 ? "the water of segment " + std::to_string(waterOf) : "object " + std::to_string(entry);
}

const char* LaneName(Lane lane) {
    switch (lane) {
        case Lane::Player:
            return "player";
        case Lane::AI1:
            return "AI1";
        case Lane::AI2:
            return "AI2";
    }
    return "";
}

float TrackDefinition::Length() const {
    float total = 0;
    for (const TrackSegment& s : segments) total += s.length;
    return total;
}

float TrackDefinition::WidthAt(float distance) const {
    float start = 0;
    for (const TrackSegment& s : segments) {
        // A boundary belongs to the later segment: with two of length 10, distance 10 gives the
        // second one's width.
        if (distance < start + s.length) return s.width;
        start += s.length;
    }
    return segments.empty() ? 0 : segments.back().width;
}

// On a 60-unit track with finishAt 0, the line is at 55.
float TrackDefinition::FinishDistance() const { return finishAt > 0 ? finishAt : Length() - 5; }
