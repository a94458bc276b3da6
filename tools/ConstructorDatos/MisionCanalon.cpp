// The gutter CANALON: ESCALADA with a second window of the house's upper floor, onto the street west
// of it, whose jump goes onto the gutter running along the wall beside it; COMANDO knows that exit.
// The training ground's crate holds three here, and a blast reaches it.
#include "ConstructorDatos/MisionCanalon.h"

#include "ConstructorDatos/MisionEscalada.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

std::string TextoMisionCanalonDemo() {
    std::string t = TextoMisionEscaladaDemo();
    const size_t c = t.find("  [ .TOKEN COMANDO ");
    const std::string salto = "( AUSaltarPorTransfer [ ] )";
    const size_t s = c == std::string::npos ? c : t.find(salto, c);
    if (s == std::string::npos) return {};
    t.replace(s, salto.size(), "( AUSaltarPorTransfer [ .CANALON 1 ] )");
    // The crate on the strip round the warehouse holds three and stands among the colliding
    // entities, so a blast reaches it.
    const std::string caja = "  [ .TOKEN ESCONDITE_ENTRENO .LISTAS ( SELE ) ";
    const size_t e = t.find(caja);
    const std::string cabe = ".CUANTOS_CABEN 1 ";
    const size_t u = e == std::string::npos ? e : t.find(cabe, e);
    if (u == std::string::npos) return {};
    t.replace(u, cabe.size(), ".CUANTOS_CABEN 3 ");
    t.replace(e, caja.size(), "  [ .TOKEN ESCONDITE_ENTRENO .LISTAS ( SELE CHOC ) ");
    const std::string antes = "  # A window of the house's upper floor, 100 up";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p,
             "  # A window of the house's upper floor south of VE_ESCALADA, onto the street west of it: its jump\n"
             "  # starts 12 inside and goes onto the gutter CANALON_CASA along the wall outside; its clone outside.\n"
             "  [ .TOKEN VE_CANALON .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 1210 420 100 ) ] .ANGULO 0 .BANDO "
             "NEUTRAL\n"
             "    .ZONASELECCION ( ) .PUNTOMANEJO [ .TIPO VENTANA ]\n"
             "    .COMPORTAMIENTO ( ComporVentana [ .POS [ .XYZ ( 1185 420 100 ) .ESC PUERTO1 ] .ANGULO 0 .PASA 1\n"
             "      .CLONAR 1 .SALTA 1 .XYZ_EMPIEZA_SALTO ( 1222 420 100 ) .POS_CANALON ( 1196 420 100 )\n"
             "      .CANALON CANALON_CASA\n"
             "      .MARCO_VENTANA [ .MARCO_P1 ( 1200 410 110 ) .MARCO_P2 ( 1200 430 110 ) .ALTURA_MARCO 30 ] ] ) ]\n");
    return t;
}

namespace {

// The climbing ground's floor and base file, with the gutter: a cable along the house's west wall,
// 4 outside it, 160 up from the street.
int PasoCanalon(const std::string& dir) {
    return CopiaEscalada(dir, "CANALON", true, [](std::string& t) {
        const std::string cables = "    .CABLES (\n";
        const size_t k = t.find(cables);
        if (k == std::string::npos) return false;
        t.insert(
            k + cables.size(),
            "      # The gutter along the house's west wall, past the window VE_CANALON.\n"
            "      [ .TOKEN CANALON_CASA .ESC PUERTO1 .ELASTICIDAD 0 .ELECTRIFICABLE 0 .ELECTRIFICADO 0\n"
            "        .NODOS ( [ .POS ( 1196 400 0 ) .ALTURA 160 ] [ .POS ( 1196 440 0 ) .ALTURA 160 ] )\n"
            "        .PINTADODINAMICO 1 .VENTANAINICIO \"\" .VENTANAFINAL \"\" .POSTE_INICIO \"\" .POSTE_FIN \"\" ]\n");
        return true;
    });
}

const bool g_paso = RegistraPasoDemo({"the gutter's house", 101, PasoCanalon});

} // namespace
