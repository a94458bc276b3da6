// The harbour with a soldier who leans out of the warehouse window.
#pragma once

#include <string>

// The harbour's mission file with the soldier ASOMADO1 on the west quay, who carries a dummy of his
// own (DUMMY) and whose script group ASOMADO_VENTANA sends him to the warehouse window VE_PUERTO_01
// (SET_EL_VENTANA_LATERAL): leaning out, his dummy stands on the warehouse's side of it.
std::string TextoMisionAsomadoDemo();

// ASOMADO without the group that sends ASOMADO1 to the window, with a dummy (DUMMY) on COMANDO and
// the warehouse window VE_ATISBO onto the west quay.
std::string TextoMisionAtisboDemo();
