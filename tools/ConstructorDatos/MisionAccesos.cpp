// The harbour with its tank standing on the quay, where a character walks round it to climb in.
#include "ConstructorDatos/MisionAccesos.h"

#include "ConstructorDatos/EscritorBichos.h"

std::string TextoMisionAccesosDemo() {
    std::string t = TextoMisionDemo();
    // The tank leaves the yard for the quay's open floor south of the squad's start, facing east.
    const std::string tanque = "[ .TOKEN TANQUE1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 650 560 0 ) ]";
    const size_t i = t.find(tanque);
    if (i == std::string::npos) return {};
    t.replace(i, tanque.size(), "[ .TOKEN TANQUE1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 580 140 0 ) ]");
    return t;
}
