// The mission PASADA: the harbour's mission with a rule that brings its scripted plane over the
// harbour once the commando is on the bridge.
#include "ConstructorDatos/MisionPasada.h"

#include "ConstructorDatos/EscritorBichos.h"

std::string TextoMisionPasadaDemo() {
    std::string t = TextoMisionDemo();
    // The bridge's map zone as a mission zone, after the way out.
    const std::string salida = "[ .NOMBRE SALIDA .LISTA_MAPZON ( [ .ESC PUERTO1 .ZON SALIDA_ORILLA ] ) ]";
    const size_t z = t.find(salida);
    if (z == std::string::npos) return {};
    t.insert(z + salida.size(), "\n        [ .NOMBRE PUENTE .LISTA_MAPZON ( [ .ESC PUERTO1 .ZON PUENTE ] ) ]");
    // After the harbour's last rule: the plane's event, once, when COMANDO first stands on the bridge.
    const std::string ultima = "( ( OperMataBicho [ .BICHO COMANDO ] ) ) ]";
    const size_t r = t.find(ultima);
    if (r == std::string::npos) return {};
    t.insert(r + ultima.size(),
             "\n        [ .NOMBRE R_AVION .TIPOANDOR AND .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
             "          .CONDICIONES ( ( CondBichoEnZona [ .BICHO COMANDO .ZONA PUENTE .CUANDOCOMPROBAR SIEMPRE\n"
             "            .NEGADA 0 .TICKSPARATRUE 1 ] ) )\n"
             "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO AVON ] ) ) ]");
    return t;
}
