// The arrest ARRESTO: the harbour with its patrol on the far bank's west end, told to arrest and to
// take its captives to the prison CALABOZO on the bank, and ESPIA standing before it.
#include "ConstructorDatos/MisionArresto.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorRutas.h"

#include <string>

namespace {

bool Sustituye(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

// The patrol's round: it walks to its place on the bank, faces west along it and waits there.
std::string RondaOrilla() {
    const RutaTexto ronda{"RONDA_ORILLA",
                          "LOOP",
                          1.5f,
                          {{"IR_A_PUNTO", ".XYZ ( 130 430 0 ) .ESC PUERTO1"},
                           {"ENCARARSE", ".ANGULO 180"},
                           {"ESPERAR", ".TIEMPO 10000"}}};
    return "[ .RECPATRULLA [ .RUTA_POR_DEFECTO " + ronda.nombre + " .RUTAS (\n        " + TextoRuta(ronda) + " ) ] ]";
}

} // namespace

std::string TextoMisionArrestoDemo() {
    std::string t = TextoMisionDemo();
    // The patrol stands on the far bank's west end, facing west along it, and its round keeps it there.
    if (!Sustituye(t, ".ESC PUERTO3 .XYZ ( 500 75 0 ) .ANGULO 180 .ANIMSARGENTO",
                   ".ESC PUERTO1 .XYZ ( 130 430 0 ) .ANGULO 180 .ANIMSARGENTO"))
        return {};
    if (!Sustituye(t, TextoPatrullaPatioDemo(), RondaOrilla())) return {};
    if (!Sustituye(t, ".NODOINVASION MUELLE_OESTE .DETIENE 0",
                   ".NODOINVASION MUELLE_OESTE .DETIENE 1 .CARCEL CALABOZO"))
        return {};
    // The quay's soldier is left out: the patrol alone meets ESPIA.
    const size_t s = t.find("  # A soldier on foot, on the quay his round walks.\n");
    const size_t f = s == std::string::npos ? s : t.find("  # A soldier at his post in the barracks yard", s);
    if (f == std::string::npos) return {};
    t.erase(s, f - s);
    // ESPIA on the bank west of the patrol, facing it; she can be held.
    const std::string espia =
        "[ .TOKEN ESPIA .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 620 230 0 ) ] .ANGULO 90 ";
    const size_t e = t.find(espia);
    if (e == std::string::npos) return {};
    t.replace(e, espia.size(),
              "[ .TOKEN ESPIA .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 30 430 0 ) ] .ANGULO 0 ");
    const std::string acciones = "( AUGoTo [ ] )";
    const size_t a = t.find(acciones, e);
    if (a == std::string::npos) return {};
    t.insert(a + acciones.size(), " ( AUDetenido [ ] )");
    // The prison's places: the patrol's stop and two cells on the bank between the patrol and ESPIA.
    if (!Sustituye(t, "    .BANCOPOSICIONES (\n",
                   "    .BANCOPOSICIONES (\n"
                   "      # The prison CALABOZO: where the patrol hands its captives over, and its cells.\n"
                   "      [ .NOMBRE GUARDIA_CALABOZO .POS [ .ESC PUERTO1 .XYZ ( 100 450 0 ) ] ]\n"
                   "      [ .NOMBRE CELDA1 .ANGULO 270 .POS [ .ESC PUERTO1 .XYZ ( 60 410 0 ) ] ]\n"
                   "      [ .NOMBRE CELDA2 .ANGULO 270 .POS [ .ESC PUERTO1 .XYZ ( 90 410 0 ) ] ]\n"))
        return {};
    return t;
}
