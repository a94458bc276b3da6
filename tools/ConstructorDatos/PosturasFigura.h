// The keys of a figure's posture animations: lying, crawling and the changes between lying and
// standing, so that a character on the ground is drawn lying; a four-legged figure's sitting.
#pragma once

#include "ConstructorDatos/EscritorModelos.h"

#include <string>
#include <vector>

// The root bone's first and last keys of the animation named; false for an animation that keeps
// the standing pose (the caller's default bob).
bool ClavesPostura(const std::string& nombre, float ultimo, ClaveModeloEscrita& primera, ClaveModeloEscrita& final);

// The keys of the other bones an animation moves: the driver's forearms and hands on the steering
// wheel, its first frame turned fully one way and its last the other (the steering fraction picks
// the frame between). Empty for an animation that moves the root only.
struct PistaHuesoPostura {
    std::string hueso;
    ClaveModeloEscrita primera, final;
};
std::vector<PistaHuesoPostura> PistasHuesosPostura(const std::string& nombre, float ultimo);
