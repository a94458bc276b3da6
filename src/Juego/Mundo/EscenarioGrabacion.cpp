// Scenario records and the scenario manager in saved games.
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"

int Escenario::Serializa(int, StreamGrabacion&) { return 1; }
int Escenario::SerializaCola(int, StreamGrabacion&) { return 1; }
int Escenario::SerializaCorrientes(int, StreamGrabacion&) { return 1; }
int GestorEscenarios::Serializa(int, StreamGrabacion&) { return 1; }
