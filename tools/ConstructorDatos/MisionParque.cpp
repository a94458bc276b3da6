// The mission PARQUE: the training ground with, on the quay before the squad, a jeep facing east
// (JEEP_PARQUE, 500 100) whose four wheels spin with its speed, whose front pair steers and whose body
// pitches as it speeds up and brakes; a time bomb at its tail (BOMBA_PARQUE, set off by the mission
// event BOOM) blows it up into its burnt-out wreck. South of the squad the harbour's lorry (CAMION_PARQUE,
// 600 240, facing west) does the same, its bomb (BOMBA_CAMION) set off by the event ROTO. The
// event RUIN sets off bombs by the harbour's tank, patrol boat and barge, which end as their
// wrecks. OBUS is the training ground whose quay gun a bomb beside it (set off by the event OBUS)
// leaves in its wreck.
#include "ConstructorDatos/MisionParque.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <cstdio>
#include <string>

namespace {

bool Cambia(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

// The entity's block (from its token to the next comment) takes a bomb's blast as its end.
bool DestruiblePorBomba(std::string& t, const std::string& token, const std::string& blindaje) {
    const size_t i = t.find("  [ .TOKEN " + token + " ");
    const size_t fin = i == std::string::npos ? i : t.find("\n  # ", i);
    if (fin == std::string::npos) return false;
    std::string bloque = t.substr(i, fin - i);
    if (!Cambia(bloque, ".TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE " + blindaje + " ]",
                ".TIPO_RECEPCION_IMPACTO EXACTO\n      .RECEPTOR_IMPACTOS [ .BLINDAJE " + blindaje +
                    " .CONFIGURACION ( ( EXPLOSION_BOMBA 1 ) ) ]"))
        return false;
    t.replace(i, fin - i, bloque);
    return true;
}

// A time bomb set off by a mission event.
std::string Bomba(const std::string& token, float x, float y, const std::string& evento) {
    char pos[64];
    std::snprintf(pos, sizeof pos, "%g %g 0", double(x), double(y));
    return "  [ .TOKEN " + token + " .POS [ .ESC PUERTO1 .XYZ ( " + pos +
           " ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .LISTAS ( SELE VISI ) .PESOENGRAMOS 3000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .ZONASELECCION ( "
           ")\n"
           "    .COMPORTAMIENTO ( ComporBombaRetardo [ .NUM_BRAZOS 5 .NUM_TROZOS 3 .TROZOS CscTierra"
           " .EVENTO_QUE_LANZA \"\" .EVENTO_QUE_ME_HACE_EXPLOTAR " +
           evento + " ] ) ]\n";
}

} // namespace

std::string TextoMisionParqueDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The harbour's jeep is the model: its block, moved onto the quay under a name of its own.
    const size_t j = t.find("  [ .TOKEN JEEP1 ");
    const size_t fin = j == std::string::npos ? j : t.find("\n  # ", j);
    if (fin == std::string::npos) return {};
    std::string jeep = t.substr(j, fin + 1 - j);
    if (!Cambia(jeep, ".TOKEN JEEP1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 500 650 0 ) ]",
                ".TOKEN JEEP_PARQUE .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 500 100 0 ) ]") ||
        // A bomb's blast destroys it at once.
        !Cambia(jeep, ".TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]",
                ".TIPO_RECEPCION_IMPACTO EXACTO\n      .RECEPTOR_IMPACTOS [ .BLINDAJE 0 .CONFIGURACION ( ( "
                "EXPLOSION_BOMBA 1 ) ) ]"))
        return {};
    // The harbour's lorry the same way, south of the squad, its bomb set off by the event ROTO.
    const size_t c = t.find("  [ .TOKEN CAMION1 ");
    const size_t finCamion = c == std::string::npos ? c : t.find("\n  # ", c);
    if (finCamion == std::string::npos) return {};
    std::string camion = t.substr(c, finCamion + 1 - c);
    if (!Cambia(
            camion, ".TOKEN CAMION1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 300 400 0 ) ]",
            ".TOKEN CAMION_PARQUE .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 600 240 0 ) ] .ANGULO 180") ||
        !Cambia(camion, ".TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]",
                ".TIPO_RECEPCION_IMPACTO EXACTO\n      .RECEPTOR_IMPACTOS [ .BLINDAJE 0 .CONFIGURACION ( ( "
                "EXPLOSION_BOMBA 1 ) ) ]"))
        return {};
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t q = t.find(antes);
    if (q == std::string::npos) return {};
    std::string fila = "  # A jeep on the quay before the squad, facing east, and a time bomb at its tail.\n" + jeep;
    fila +=
        "  [ .TOKEN BOMBA_PARQUE .POS [ .ESC PUERTO1 .XYZ ( 465 100 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
        "    .LISTAS ( SELE VISI ) .PESOENGRAMOS 3000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .ZONASELECCION ( )\n"
        "    .COMPORTAMIENTO ( ComporBombaRetardo [ .NUM_BRAZOS 5 .NUM_TROZOS 3 .TROZOS CscTierra"
        " .EVENTO_QUE_LANZA \"\" .EVENTO_QUE_ME_HACE_EXPLOTAR BOOM ] ) ]\n";
    fila += "  # The lorry on the quay south of the squad, facing west, and a time bomb at its tail.\n" + camion;
    fila +=
        "  [ .TOKEN BOMBA_CAMION .POS [ .ESC PUERTO1 .XYZ ( 655 240 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
        "    .LISTAS ( SELE VISI ) .PESOENGRAMOS 3000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .ZONASELECCION ( )\n"
        "    .COMPORTAMIENTO ( ComporBombaRetardo [ .NUM_BRAZOS 5 .NUM_TROZOS 3 .TROZOS CscTierra"
        " .EVENTO_QUE_LANZA \"\" .EVENTO_QUE_ME_HACE_EXPLOTAR ROTO ] ) ]\n";
    // The yard's tank and the boats under the bridge end as their wrecks: a bomb in the yard, one on
    // the quay's edge over the patrol boat's mooring and one on the far bank by the barge, all set off
    // by the event RUIN, each 200 or more from the squad and the other vehicles.
    fila += "  # Bombs by the tank, the patrol boat and the barge, set off by the event RUIN.\n" +
            Bomba("BOMBA_TANQUE", 650, 525, "RUIN") + Bomba("BOMBA_PATRULLERA", 100, 190, "RUIN") +
            Bomba("BOMBA_BARCAZA", 60, 430, "RUIN");
    t.insert(q, fila);
    if (!DestruiblePorBomba(t, "TANQUE1", "20") || !DestruiblePorBomba(t, "PATRULLERA1", "0") ||
        !DestruiblePorBomba(t, "BARCAZA1", "0"))
        return {};
    return t;
}

std::string TextoMisionObusDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The gun stands east on the quay, where neither the bomb's blast nor its own wreck's reaches the
    // squad or the soldier on the quay.
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t q = t.find(antes);
    if (q == std::string::npos || !DestruiblePorBomba(t, "CANION1", "20") ||
        !Cambia(t, ".TOKEN CANION1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 540 60 0 ) ]",
                ".TOKEN CANION1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 820 40 0 ) ]"))
        return {};
    t.insert(q,
             "  # A bomb beside the quay's gun, set off by the event OBUS.\n" + Bomba("BOMBA_CANION", 860, 20, "OBUS"));
    return t;
}
