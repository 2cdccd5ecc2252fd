#pragma once
// The water moves of a diving hero, read by the camera for its framing.
enum class SpecialState : int { None = -1, Dive = 0, Out = 1, SkyWalk = 2, DiveGround = 3 };
