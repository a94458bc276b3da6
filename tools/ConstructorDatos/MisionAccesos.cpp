// The harbour with its tank standing on the quay, where a character walks round it to climb in,
// and its lift letting riders out at its stops.
#include "ConstructorDatos/MisionAccesos.h"

#include "ConstructorDatos/EscritorBichos.h"

std::string TextoMisionAccesosDemo() {
    std::string t = TextoMisionDemo();
    // The tank leaves the yard for the quay's open floor west of the squad's start, facing east.
    const std::string tanque = "[ .TOKEN TANQUE1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 650 560 0 ) ]";
    const size_t i = t.find(tanque);
    if (i == std::string::npos) return {};
    t.replace(i, tanque.size(), "[ .TOKEN TANQUE1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 580 140 0 ) ]");
    // The lift is approached at its stops and lets its riders out at the stop it stands at.
    const std::string ascensor = "    .HABITACULO [ .TIPO ASCENSOR .POS_DEFECTO_SALIDA ( 20 0 0 )";
    const size_t j = t.find(ascensor);
    if (j == std::string::npos) return {};
    t.replace(j, ascensor.size(),
              "    .PUNTOMANEJO [ .TIPO ASCENSOR .POS_ABAJO ( 170 190 0 ) .POS_ARRIBA ( 290 190 140 ) ]\n"
              "    .HABITACULO [ .TIPO ASCENSOR .FLAGS ( USA_SALIDA_PUNTOMANEJO ) .POS_DEFECTO_SALIDA ( 20 0 0 )");
    return t;
}
