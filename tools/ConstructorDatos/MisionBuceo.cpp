// The diving ground BUCEO: the training ground whose harbour dives into the sea bed FONDO1, a
// scenario of its own under the deep water west of the bridge, whose way up is the harbour again.
#include "ConstructorDatos/MisionBuceo.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

std::string TextoMisionBuceoDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The harbour dives into the sea bed.
    const std::string buceo = ".DESTINOBUCEO \"\"";
    const size_t b = t.find(buceo);
    if (b == std::string::npos) return {};
    t.replace(b, buceo.size(), ".DESTINOBUCEO \"FONDO1\"");
    return t;
}

namespace {

constexpr const char* kSectorFondo = "DATA/MISIONES/BUCEO/FONDO00.SEC";

// The sea bed after the base file's scenarios (the entities name those by their index), in the
// copy of the harbour's base file the diving ground reads.
int PasoEscenarioFondo(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/MISIONES/BUCEO/";
    std::ifstream f(carpeta + "PUERTO.BAS", std::ios::binary);
    if (!f) return 1;
    std::string t((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::string fin = "[ .ESC PUERTO3 .XYZ ( 100 330 0 ) ] ) ]";
    const size_t i = t.find(fin);
    if (i == std::string::npos) return 1;
    t.insert(i + fin.size(),
             "\n      # The sea bed under the deep water west of the bridge, come up from into the harbour.\n"
             "      [ .NOMBRE FONDO1 .TIPO \"3D\" .SECTORES \"FONDO00.SEC\" .NO_MIRAR_CON_CAMARA_SUBJETIVA 0\n"
             "        .LIMITE3D \"\" .DESTINOSALIDABUCEO \"PUERTO1\" ]");
    for (const char* nombre : {"PUERTO.BAS", "BUCEO.BAS"})
        if (!EscribeFicheroDatos(carpeta + nombre, t)) return 1;
    return 0;
}

// The sea bed under the harbour's deep water (0..200 x 200..400, its surface 45 below the quay):
// a trench 100 down along the west, a shelf 80 down east of it and a rise in the middle of the
// north, the path a diver follows from the quay's shore to the far bank.
constexpr const char* kFuenteFondo = R"(VERSION 1 HAS2
NOMBRE FONDO00
ZONA FONDO
V 0 200
V 60 200
V 200 200
V 0 400
V 60 400
V 200 400
V 60 300
V 200 300
# 0: the trench along the west
POLIGONO 0 1 6 4 3 ALTURA -145 SUELO 2 FLAGS TRANSITABLE ZONAS FONDO
# 1: the shelf east of it, under the quay's shore
POLIGONO 1 2 7 6 ALTURA -125 SUELO 2 FLAGS TRANSITABLE ZONAS FONDO
# 2: the rise under the far bank
POLIGONO 6 7 5 4 ALTURA -105 SUELO 2 FLAGS TRANSITABLE ZONAS FONDO
)";

int EscribeSectorFondo(const std::string& dirDemo) {
    std::vector<uint8_t> datos;
    std::string error;
    if (!CompilaSector(kFuenteFondo, datos, error)) {
        std::fprintf(stderr, "kstv2datos: %s: %s\n", kSectorFondo, error.c_str());
        return 1;
    }
    return EscribeFicheroDatos(dirDemo + "/" + kSectorFondo, datos.data(), datos.size()) ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"the diving ground's sea bed", 56, EscribeSectorFondo});
const bool g_pasoEscenario = RegistraPasoDemo({"the diving ground's scenarios", 100, PasoEscenarioFondo});

} // namespace
