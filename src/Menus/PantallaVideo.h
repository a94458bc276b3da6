// Stand-in for the intro video screen: with no videos to play it hands over to the main menu
// on its first update.
#pragma once

#include "Menus/PantallaProvisional.h"

class PantallaVideo : public PantallaProvisional {
public:
    PantallaVideo() : PantallaProvisional("PantallaVideo") {}
    void Update() override {
        PantallaProvisional::Update();
        Vuelve();
    }
};
