#pragma once
// Levels with a stretch of water over a gap, built from track text with the shipped water
// template, and what a SharkMan model shows of its water moves.
#include "game_contacts/ContactFixture.h"

#include "game/powers/SharkMan.h"

#include <vector>

class WaterFixture : public ContactFixture {
protected:
    static constexpr float kWaterAt = 10;
    static constexpr float kGapFrom = -2.25f, kGapTo = 1.0f;

    // A straight track with a gap of `length` units at kWaterAt under the middle, water over it.
    static std::string WithWater(float length) {
        const std::string l = std::to_string(length);
        const std::string gap = "[" + std::to_string(kGapFrom) + ", " + std::to_string(kGapTo) + "]";
        const std::string water = R"([{"kind": "water", "name": "Pool", "at": )" + std::to_string(kWaterAt) +
                                  R"(, "offset": )" + std::to_string((kGapFrom + kGapTo) / 2) +
                                  R"(, "overrides": {"WaterSurface": {"length": )" + l +
                                  R"(, "width": )" + std::to_string(kGapTo - kGapFrom) + "}}}]";
        return Straight(water, "{}",
                        R"([{"length": )" + std::to_string(kWaterAt) + R"(}, {"length": )" + l + R"(, "gap": )" +
                            gap + R"(}, {"length": 40}])");
    }
    static float WaterEnd(float length) { return kWaterAt + length; }

    // The SharkMan model of `runner`, its water events recorded into `events`.
    SharkMan& Shark(Character& runner) {
        SharkMan& shark = *runner.hero->GetComponent<SharkMan>();
        shark.waterEvent.Add([this](SpecialState s) { events.push_back(s); });
        return shark;
    }
    // Effects of that name left under the trash.
    size_t InTrash(const std::string& name) const {
        size_t n = 0;
        for (const wisp::Entity* e : game().trash->entity().children()) n += e->name() == name;
        return n;
    }
    bool CameraDiving() const { return KSBehaviour::CAM->offSet() == wisp::Vec3(0, 0.8f, -1.7f); }

    std::vector<SpecialState> events;
};
