// The armoured tank BLINDADO: the harbour with a tank whose crew sits inside it, in an interior
// laid out in the warehouse's scenario: a driver's seat, a gunner's seat and the hatch out.
#include "ConstructorDatos/MisionBlindado.h"

#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

// The part of TEXT from FROM (included) up to TO (excluded), or empty.
std::string Entre(const std::string& texto, const std::string& de, const std::string& a) {
    const size_t i = texto.find(de);
    const size_t j = i == std::string::npos ? i : texto.find(a, i);
    return j == std::string::npos ? std::string() : texto.substr(i, j - i);
}

// A place of the interior, in the warehouse at (x, y).
std::string Puesto(const std::string& token, int x, int y, const std::string& compor) {
    return "  [ .TOKEN " + token + " .LISTAS ( SELE VISI EJEC ) .POS [ .ESC PUERTO2 .XYZ ( " + std::to_string(x) + " " +
           std::to_string(y) +
           " 0 ) ] .ANGULO 90 .BANDO NEUTRAL\n    .VOLCOLISION ( Cilindro [ .RADIO 8 .ALTURA 30 ] ) "
           ".ZONASELECCION ( )\n    .PUNTOMANEJO [ .TIPO SOLIDO_SIMPLE ] .COMPORTAMIENTO ( " +
           compor + " ) ]\n";
}

// The tank: the yard tank's body, motor and managers, its crew put in the interior at (120 60).
std::string TextoBlindado() {
    const std::string tanque = Entre(TextoBichosDemo(), "  [ .TOKEN TANQUE1 ", "  # A light gun on the quay");
    const std::string cabeza = Entre(tanque, "  [ .TOKEN TANQUE1 ", "    .PUNTOMANEJO");
    const std::string torreta = Entre(tanque, ".TORRETA [", "      .TIPO_RECEPCION_IMPACTO");
    const std::string estados = Entre(tanque, ".GESTOR_ESTADOS [", "      # Tracks scroll");
    const std::string animaciones = Entre(tanque, ".GESTOR_ANIMACIONES [", "      .GESTOR_PASAJEROS");
    if (cabeza.empty() || torreta.empty() || estados.empty() || animaciones.empty()) return {};
    std::string t = cabeza;
    const std::string token = ".TOKEN TANQUE1 ", pos = ".XYZ ( 650 560 0 )";
    t.replace(t.find(token), token.size(), ".TOKEN BLINDADO1 ");
    t.replace(t.find(pos), pos.size(), ".XYZ ( 760 140 0 )");
    const std::string angulo = "] .ANGULO 0 ";
    if (t.find(angulo) == std::string::npos) return {};
    t.replace(t.find(angulo), angulo.size(), "] .ANGULO 180 ");
    return "  # A tank with its crew inside, on the quay east of the squad, facing west; its interior is in\n"
           "  # the warehouse.\n" +
           t +
           "    # Boarders climb on, and the hatch lets them out, before its bow.\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO .PUNTOS ( [ .POS ( 55 0 0 ) ] ) ]\n"
           "    .COMPORTAMIENTO ( ComporInteriorVehiculo [ .POS_DESTINO [ .XYZ ( 120 60 0 ) .ESC PUERTO2 .ANG 90 ]\n"
           "      .MAX_PASAJEROS 2 .VELOCIDAD_NORMAL 3 .VELOCIDAD_RAPIDA 4 .VELOCIDAD_GIRO 3\n"
           "      .GESTOR_ESTADOS_VEHICULO " +
           estados.substr(std::string(".GESTOR_ESTADOS ").size()) + "      " + torreta + "      " + animaciones +
           "] ) ]\n" +
           Puesto("ASIENTO_CONDUCTOR1", 90, 95, "ComporAsientoConductor [ .VEHICULO_QUE_CONDUCE BLINDADO1 ]") +
           Puesto("ASIENTO_ARTILLERO1", 150, 95, "ComporAsientoArtillero [ .VEHICULO_DUENO BLINDADO1 ]") +
           Puesto("ESCOTILLA1", 120, 25, "ComporEscotilla [ .VEHICULO_DUENO BLINDADO1 ]");
}

} // namespace

std::string TextoMisionBlindadoDemo() {
    std::string t = TextoMisionDemo();
    // COMANDO may also board the tank, take its seats and leave it through the hatch.
    const size_t c = t.find("  [ .TOKEN COMANDO ");
    const std::string acciones = "( AUUsarVehiculo [ .PUEDE_DISPARAR 0 ] )";
    const size_t a = c == std::string::npos ? c : t.find(acciones, c);
    if (a == std::string::npos) return {};
    t.insert(a + acciones.size(), "\n        ( AUUsarInteriorVehiculo [ ] ) ( AUUsarAsientoConductor [ ] ) "
                                  "( AUUsarAsientoArtillero [ ] ) ( AUUsarEscotilla [ ] )");
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    const std::string blindado = TextoBlindado();
    if (i == std::string::npos || blindado.empty()) return {};
    t.insert(i, blindado);
    return t;
}
