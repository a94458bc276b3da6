// Stand-in for the animated menu model: only its frame stepper and end test are built; the model
// load, the sheet capture, the render and the draw are not.
#pragma once

class GECanalAnimacion3d;

class AnimacionMenu {
public:
    // Moves the channel by the step (backward when it runs backward) through its chained
    // sequences and their loop, ping-pong and stop rules; returns the new frame.
    static float Avanza(GECanalAnimacion3d& canal, float paso);
    // The channel stands on the last frame of its sequence (frame -1 without one).
    static bool IsFin(const GECanalAnimacion3d& canal);
};
