// The barracks CUARTEL: the training ground with soldiers at the posts the squad's scenes try.
#pragma once

#include <string>

// The training ground's mission file with ESPIA carrying a syringe of three doses and a light gun
// at the quay's south end, manned by its operator.
std::string TextoMisionCuartelDemo();
