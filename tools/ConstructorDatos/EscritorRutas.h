// Writer of patrol routes: route descriptions as structured text, and the demo mission's route
// list (the soldier's patrol on the quay).
#pragma once

#include <string>
#include <vector>

// One step: its keyword and, unless empty, its record's body ("" writes the keyword alone).
struct PasoRutaTexto {
    std::string palabra;
    std::string registro;
};

struct RutaTexto {
    std::string nombre;
    std::string tipo;
    float velocidad = 1.5f;
    std::vector<PasoRutaTexto> pasos;
};

// "[ .NOMBRE ... .TIPO ... .VEL ... .ESCALAS ( ( WORD [ ... ] ) ... ) ]".
std::string TextoRuta(const RutaTexto& ruta);
// The demo mission's "BANCORUTAS" record with its RUTAS list.
std::string TextoBancoRutasDemo();
// The soldier's own route bank (RECPATRULLA): the same route, chosen by default.
std::string TextoRecPatrullaDemo();
// The yard patrol's PATRULLAJE record: its round of the barracks yard, chosen by default.
std::string TextoPatrullaPatioDemo();
// ANDEN's patrol's PATRULLAJE record: round the platform's edge, then through the yard.
std::string TextoPatrullaAndenDemo();
// The bridge mission's "BANCORUTAS": the quay patrol and the shark's round in the basin.
std::string TextoBancoRutasPuenteDemo();
// The guard dog's route bank (RECPATRULLA): its round on the quay, chosen by default.
std::string TextoRecPatrullaPerroDemo();
// The crocodile's route bank (RECPATRULLA): its round along the basin, chosen by default.
std::string TextoRecPatrullaCocodriloDemo();
// The parrot's two routes, for the bank of DARSENA's routes.
std::string TextoRutasPajaroFortinDemo();
// A rifleman on foot whose patrol walks his one round (the default of his own route bank), standing
// at XYZ ("x y z") of ESCENARIO.
std::string TextoSoldadoDeRonda(const std::string& token, const std::string& escenario, const std::string& xyz,
                                const RutaTexto& ronda);
