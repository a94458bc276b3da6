// The demo's menu script of the keyboard configuration ("-Entrada"): the crouch key changed in the
// menus and used in the harbour mission.
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// The options' keyboard screen: the crouch group's row (the third) is clicked and X typed at the
// question; leaving writes the player's key map. Then PUERTO from the campaign: COMANDO is
// selected, X crouches him (tick 10), C does nothing any more (40) and X stands him up (70).
const char* const kTecladoEnt = "# The main menu's options, the keyboard screen: the crouch key becomes X.\n"
                                "ESPERA PantallaVideo\n"
                                "TECLA ESCAPE\n"
                                "ESPERA PantallaPrincipal\n"
                                "FRAMES 3\n"
                                "TECLA DOWN\n"
                                "TECLA DOWN\n"
                                "TECLA ENTER\n"
                                "ESPERA PantallaOpciones\n"
                                "FRAMES 3\n"
                                "TECLA ENTER\n"
                                "ESPERA MenuConfTeclado\n"
                                "FRAMES 3\n"
                                "CLIC 60 167\n"
                                "FRAMES 3\n"
                                "TECLA X\n"
                                "FRAMES 3\n"
                                "TECLA ESCAPE\n"
                                "ESPERA PantallaOpciones\n"
                                "FRAMES 3\n"
                                "TECLA ESCAPE\n"
                                "# The campaign's first mission with the new key.\n"
                                "ESPERA PantallaPrincipal\n"
                                "FRAMES 3\n"
                                "TECLA UP\n"
                                "TECLA UP\n"
                                "TECLA ENTER\n"
                                "ESPERA PantallaJugadores\n"
                                "TECLA ENTER\n"
                                "ESPERA PantallaCampana\n"
                                "TECLA ENTER\n"
                                "ESPERA EstadoBriefing\n"
                                "TECLA ESCAPE\n"
                                "TICK 5\n"
                                "ELEMENTO CARACOMANDO\n"
                                "TICK 10\n"
                                "TECLA X\n"
                                "TICK 40\n"
                                "TECLA C\n"
                                "TICK 70\n"
                                "TECLA X\n";

int EscribeTecladoDemo(const std::string& dirDemo) {
    return EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/TECLADO.ENT", std::string(kTecladoEnt)) ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"keyboard menu script", 63, EscribeTecladoDemo});

} // namespace
