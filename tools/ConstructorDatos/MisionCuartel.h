// The barracks CUARTEL: the training ground with soldiers at the posts the squad's scenes try.
#pragma once

#include <string>

// The training ground's mission file with ESPIA carrying a syringe of three doses and a light gun
// at the quay's south end, manned by its operator.
std::string TextoMisionCuartelDemo();

// The training ground at night with a watchman on the quay's south part looking up it, carrying a
// flashlight (NOCHE) or not (OSCURO).
std::string TextoMisionCuartelNocheDemo(bool linterna);

// The training ground with a gunner seated at the harbour's light gun and, at the west end of the
// quay's southern strip, the lookout who calls its fire (CANONES).
std::string TextoMisionCuartelCanonDemo();

// The training ground with a soldier on the quay's south part, a decoy before him and its remote
// beside the squad (SENUELO).
std::string TextoMisionCuartelSenueloDemo();
