// The tricks ARGUCIAS: the chores' training ground with what the squad's lures and stances need.
#pragma once

#include <string>

// FAENAS with the quay's walls knockable, a sentry on the platform above the step, SOLDADO_ATONTAR
// free to leave his post, narcotics in RAVEVUR's backpack, a bottle lying behind the squad, and a
// pistol and eyes of his own for FRANCOTIRADOR.
std::string TextoMisionArguciasDemo();
