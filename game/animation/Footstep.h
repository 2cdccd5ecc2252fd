#pragma once
// The player's footstep sound, shared by the step-event components.
void PlayFootstepSound();
