// The depot: the training ground with the squad's small tools laid out on the quay.
#pragma once

#include <string>

// The training ground's mission file with ESPIA carrying a syringe of three doses and a row of
// tools, lures and weapons on the quay south of the squad.
std::string TextoMisionDepositoDemo();

// The depot with the map papers in ESPIA's backpack and a code book on the quay near her: taken,
// the book joins the map, and the bundle comes apart when she drops it.
std::string TextoMisionLegajoDemo();

// The depot with a collectable in ESPIA's backpack: clicked in the inventory window it is not
// dragged but taken, its picture shown where it lay.
std::string TextoMisionRelicarioDemo();
