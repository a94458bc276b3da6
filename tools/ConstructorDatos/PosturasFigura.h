// The keys of a figure's posture animations: lying, crawling and the changes between lying and
// standing, so that a character on the ground is drawn lying; a four-legged figure's sitting.
#pragma once

#include "ConstructorDatos/EscritorModelos.h"

#include <string>

// The root bone's first and last keys of the animation named; false for an animation that keeps
// the standing pose (the caller's default bob).
bool ClavesPostura(const std::string& nombre, float ultimo, ClaveModeloEscrita& primera, ClaveModeloEscrita& final);
