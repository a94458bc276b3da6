// The diving ground BUCEO: the training ground whose harbour dives into the sea bed FONDO1, a
// scenario of its own under the deep water west of the bridge, whose way up is the harbour again;
// a cliff over that water is jumped from.
#include "ConstructorDatos/MisionBuceo.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/GrlObjetosSuelo.h"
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
    // The harbour's floor with the cliff over the deep water.
    const std::string sectores = ".SECTORES \"PUERTO00.SEC\"";
    const size_t k = t.find(sectores);
    if (k == std::string::npos) return {};
    t.replace(k, sectores.size(), ".SECTORES \"BUCEO00.SEC\"");
    // LANCHERO's backpack holds a harpoon gun, to draw under water.
    const std::string arpon =
        "  [ .TOKEN ARPON_BUCEO .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 2500\n"
        "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
        "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporArpon [ .NUMBALAS 3 .NUMUNIDADES 1 ] ) ]\n";
    if (!MeteEnMochila(t, "LANCHERO", arpon)) return {};
    return t;
}

std::string TextoMisionZambullidaDemo() {
    std::string t = TextoMisionBuceoDemo();
    // A railing along the west part of the cliff's edge, to vault over into the deep water.
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p, "  # A railing 30 high along the cliff's edge over the deep water, from 0 200 to 16 200.\n"
                "  [ .TOKEN BARANDA_ACANTILADO .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 8 200 140 ) ] .ANGULO 0\n"
                "    .BANDO NEUTRAL .ZONASELECCION ( )\n"
                "    .COMPORTAMIENTO ( ComporValla [ .POSINI ( 0 200 140 ) .POSFIN ( 16 200 140 ) .ESC PUERTO1\n"
                "      .ALTURA 30 .HACIADERECHA 1 .HACIAIZQUIERDA 1 ] ) ]\n");
    return t;
}

std::string TextoMisionLastreDemo() {
    std::string t = TextoMisionBuceoDemo();
    // LANCHERO's backpack also holds a chest of gold as heavy as he may carry: he cannot swim with it.
    const std::string cofre =
        "  [ .TOKEN COFRE_ORO .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 80000\n"
        "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
        "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporCajaDelOro [ ] )\n    " +
        AnimadorSuelo("CAJA_ORO") + " ]\n";
    if (!MeteEnMochila(t, "LANCHERO", cofre)) return {};
    return t;
}

namespace {

// The diving ground and its copies share the harbour's floor, the sea bed and the base file's sea
// bed scenario, each in its own folder.
constexpr const char* kCarpetasBuceo[] = {"BUCEO", "ZAMBULLIDA", "BUZO", "LASTRE"};

constexpr const char* kSectorPuerto = "DATA\\MISIONES\\PUERTO\\PUERTO00.SEC";

// The harbour's sector with a cliff 140 high in the quay's north-west corner (0..40 x 160..200),
// 185 over the deep water's surface: the quay keeps its index east of x 40, and its strip west of
// it and the cliff follow the harbour's polygons. The deep water's shore edge gains the cliff's
// corner.
bool FuenteSectorBuceo(FuenteSector& f, std::string& error) {
    for (const auto& [nombre, texto] : FuentesSectoresDemo()) {
        if (nombre != kSectorPuerto) continue;
        if (!LeeFuenteSector(texto, f, error)) return false;
        if (f.poligonos.size() < 4 || f.poligonos[0].vertices != std::vector<int32_t>{0, 1, 2, 3, 4, 5} ||
            f.poligonos[3].vertices.empty() || f.poligonos[3].vertices[0] != 5 || f.poligonos[3].vertices[1] != 4)
            return error = "the harbour's quay and deep water are not where the cliff expects them", false;
        const int32_t v0 = int32_t(f.vertices.size());
        // v0 (40 0), v0 + 1 (40 160), v0 + 2 (0 160), v0 + 3 (40 200)
        for (const Vertice2D v : {Vertice2D{40, 0}, Vertice2D{40, 160}, Vertice2D{0, 160}, Vertice2D{40, 200}})
            f.vertices.push_back(v);
        PoligonoFuente franja = f.poligonos[0];
        PoligonoFuente acantilado = f.poligonos[0];
        f.poligonos[0].vertices = {v0, 1, 2, 3, 4, v0 + 3, v0 + 1};
        franja.vertices = {0, v0, v0 + 1, v0 + 2};
        acantilado.vertices = {v0 + 2, v0 + 1, v0 + 3, 5};
        acantilado.a = acantilado.b = 0;
        acantilado.c = 140;
        f.poligonos[3].vertices.insert(f.poligonos[3].vertices.begin() + 1, v0 + 3);
        f.poligonos.push_back(std::move(franja));
        f.poligonos.push_back(std::move(acantilado));
        return true;
    }
    return error = "no harbour sector", false;
}

int EscribeSectorBuceo(const std::string& dirDemo) {
    FuenteSector f;
    std::vector<uint8_t> datos;
    std::string error;
    if (!FuenteSectorBuceo(f, error) || !EscribeSector(f, datos, error)) {
        std::fprintf(stderr, "kstv2datos: BUCEO00.SEC: %s\n", error.c_str());
        return 1;
    }
    for (const char* carpeta : kCarpetasBuceo)
        if (!EscribeFicheroDatos(dirDemo + "/DATA/MISIONES/" + carpeta + "/BUCEO00.SEC", datos.data(), datos.size()))
            return 1;
    return 0;
}

// The sea bed after the base file's scenarios (the entities name those by their index), in the
// copy of the harbour's base file the diving ground reads.
int PasoEscenarioFondo(const std::string& dir) {
    for (const char* mision : kCarpetasBuceo) {
        const std::string carpeta = dir + "/DATA/MISIONES/" + mision + "/";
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
        for (const std::string& nombre : {std::string("PUERTO.BAS"), std::string(mision) + ".BAS"})
            if (!EscribeFicheroDatos(carpeta + nombre, t)) return 1;
    }
    return 0;
}

// The sea bed under the harbour's deep water (0..200 x 200..400, its surface 45 below the quay):
// a trench 100 down along the west, a shelf 80 down east of it and a rise in the middle of the
// north, the path a diver follows from the quay's shore to the far bank. The shelf's east end is
// a diver's floor (kind 4), where a harpoon shot trails bubbles.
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
V 140 200
V 140 300
# 0: the trench along the west
POLIGONO 0 1 6 4 3 ALTURA -145 SUELO 2 FLAGS TRANSITABLE ZONAS FONDO
# 1: the shelf east of it, under the quay's shore
POLIGONO 1 8 9 6 ALTURA -125 SUELO 2 FLAGS TRANSITABLE ZONAS FONDO
# 2: the rise under the far bank
POLIGONO 6 9 7 5 4 ALTURA -105 SUELO 2 FLAGS TRANSITABLE ZONAS FONDO
# 3: the shelf's east end
POLIGONO 8 2 7 9 ALTURA -125 SUELO 4 FLAGS TRANSITABLE ZONAS FONDO
)";

int EscribeSectorFondo(const std::string& dirDemo) {
    std::vector<uint8_t> datos;
    std::string error;
    if (!CompilaSector(kFuenteFondo, datos, error)) {
        std::fprintf(stderr, "kstv2datos: FONDO00.SEC: %s\n", error.c_str());
        return 1;
    }
    for (const char* carpeta : kCarpetasBuceo)
        if (!EscribeFicheroDatos(dirDemo + "/DATA/MISIONES/" + carpeta + "/FONDO00.SEC", datos.data(), datos.size()))
            return 1;
    return 0;
}

const bool g_paso = RegistraPasoDemo({"the diving ground's sea bed", 56, EscribeSectorFondo});
const bool g_pasoPuerto = RegistraPasoDemo({"the diving ground's harbour", 56, EscribeSectorBuceo});
const bool g_pasoEscenario = RegistraPasoDemo({"the diving ground's scenarios", 100, PasoEscenarioFondo});

} // namespace
