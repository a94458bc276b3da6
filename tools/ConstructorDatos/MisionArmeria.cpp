// The armoury ARMERIA: the training ground's squad, RATERO with a lockpick in his backpack and a
// locked safe on the quay south-west of him with a key inside.
#include "ConstructorDatos/MisionArmeria.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

std::string TextoMisionArmeriaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The lockpick after RATERO's container word.
    const size_t e = t.find("  [ .TOKEN RATERO ");
    const std::string contenedor = ".CONTENEDOR 1";
    const size_t c = e == std::string::npos ? e : t.find(contenedor, e);
    if (c == std::string::npos) return {};
    const std::string ganzua =
        "  [ .TOKEN GANZUA2 .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 50\n"
        "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
        "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporGanzua [ ] ) ]\n";
    const size_t lista = t.find(".BICHOS (\n", c);
    const size_t siguiente = t.find("  [ .TOKEN ", c);
    if (lista != std::string::npos && lista < siguiente)
        t.insert(lista + 10, ganzua);
    else
        t.insert(c + contenedor.size(), " .BICHOS (\n" + ganzua + "    )");
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    // The safe is worked from the point 24 south of it; the key inside is taken once it is open.
    t.insert(p, "  # A locked safe with a key inside, worked from its south side.\n"
                "  [ .TOKEN CAJAFUERTE2 .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( 640 250 0 ) ] .ANGULO 0\n"
                "    .BANDO NEUTRAL .PESOENGRAMOS 90000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ]\n"
                "    .VOLCOLISION ( Cilindro [ .RADIO 8 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
                "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO .PUNTOS ( [ .POS ( 0 -24 0 ) ] ) ]\n"
                "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporCajaFuerte [ ] ) .CONTENEDOR 1 .BICHOS (\n"
                "  [ .TOKEN LLAVE_CAJA .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 50\n"
                "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
                "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporLlave [ ] ) ]\n"
                "    ) ]\n");
    return t;
}
