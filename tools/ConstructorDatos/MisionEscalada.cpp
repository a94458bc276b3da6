// The climbing ground ESCALADA: the training ground's squad (ESPIA at preset speeds), LANCHERO with
// a grappling hook in his backpack, to throw up the harbour's walls and over a roof's parapet and
// climb, to hang from a house's window and climb to look through it, and a ladder up the
// platform's wall.
#include "ConstructorDatos/MisionEscalada.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/Ordenes.h"

#include "Juego/Geometria/PoligonoSuelo.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <string>

std::string TextoMisionEscaladaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // LANCHERO's backpack holds the hook.
    const size_t l = t.find("  [ .TOKEN LANCHERO ");
    const std::string contenedor = ".CONTENEDOR 1";
    const size_t c = l == std::string::npos ? l : t.find(contenedor, l);
    if (c == std::string::npos) return {};
    t.insert(c + contenedor.size(),
             " .BICHOS (\n"
             "      [ .TOKEN GARFIO1 .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 2000\n"
             "        .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 2 ] .COLORPUNTOLIBRETA OBJETO\n"
             "        .ZONASELECCION ( Gancho [ .SEMI_ANCHURA 8 ] ) .COMPORTAMIENTO ( ComporGancho [ ] ) ] )");
    // ESPIA walks at her own preset speeds, her suit's row of the approach distances.
    const size_t e = t.find("  [ .TOKEN ESPIA ");
    const std::string bando = " .BANDO ALIADO";
    const size_t b = e == std::string::npos ? e : t.find(bando, e);
    if (b == std::string::npos) return {};
    t.insert(b + bando.size(), " .VELOCIDADES_PREFIJADAS 1");
    // A fixed ladder up the platform's wall from the step, picked out by its own ladder shape.
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p,
             "  # A ladder from the step up the platform's wall, north of where the hook is thrown.\n"
             "  [ .TOKEN ESCALA_ANDEN .POS [ .ESC PUERTO1 .XYZ ( 245 50 40 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 100 ] ) .ZONASELECCION ( Escala [ .SEMI_ANCHURA 12 ] )\n"
             "    .COMPORTAMIENTO ( ComporEscala [ .ACTIVADA 1 .PORTATIL 0 .AUTOMATICA 0 .SABANA 0 .EN_CAMA 0\n"
             "      .DIBUJAR_COMO_NO_PREFERENTE 0 .ACCESO_ESCOTILLA 0 .PUNTOALTO ( 275 50 140 )\n"
             "      .PUNTOBAJO ( 245 50 40 ) ] ) ]\n");
    // A ladder out of the deep water south of the house onto the quay beside it, and a civilian
    // swimming there whose script takes it onto the quay.
    t.insert(p,
             "  # A ladder on the quay's wall, from the water 45 below up onto the quay.\n"
             "  [ .TOKEN ESCALA_AGUA .POS [ .ESC PUERTO1 .XYZ ( 1190 650 -45 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 45 ] ) .ZONASELECCION ( Escala [ .SEMI_ANCHURA 12 ] )\n"
             "    .COMPORTAMIENTO ( ComporEscala [ .ACTIVADA 1 .PORTATIL 0 .AUTOMATICA 0 .SABANA 0 .EN_CAMA 0\n"
             "      .DIBUJAR_COMO_NO_PREFERENTE 0 .ACCESO_ESCOTILLA 0 .PUNTOALTO ( 1215 650 0 )\n"
             "      .PUNTOBAJO ( 1190 650 -45 ) ] ) ]\n"
             "  # A civilian swimming west of the ladder, led by the script group NADO.\n"
             "  [ .TOKEN NADADOR1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 1130 650 -45 ) ] .ANGULO 0 "
             ".BANDO NEUTRAL .VIDA 100\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
             "    .MOTOR ( MotorPeaton [ .ENCARAESCALAS 1 ] )\n"
             "    .COMPORTAMIENTO ( ComporAliadoScript [ .CIVIL 1 .POSTURA_INICIAL NORMAL .GESTOR_MOVIMIENTO [ ]\n"
             "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
             "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] ] )\n"
             "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
             "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n");
    const size_t g = t.find("      # The yard's harbour worker waits where he stands.\n");
    if (g == std::string::npos) return {};
    t.insert(g, "      # The swimmer's group: after 10 ticks it makes for the quay east of the water.\n"
                "      [ .NOMBRE NADO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
                "        .MIEMBROS ( NADADOR1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
                "        .SCRIPTS ( [ .NOMBRE SALIDA .SIMPLE 1\n"
                "          .ORDENES ( ! ESPERAR_TIEMPO 10 ! IRAPOS ( 1260 650 0 PUERTO1 ) ! ESPERAR_INFINITO ) ] )\n"
                "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT SALIDA "
                "! ESPERAR_INFINITO ) ] ]\n");
    // A railing across the quay south of the squad, to vault.
    t.insert(p,
             "  # A railing 30 high across the quay south of the squad, from 610 240 to 690 240.\n"
             "  [ .TOKEN BARANDA1 .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 650 240 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
             "    .ZONASELECCION ( )\n"
             "    .COMPORTAMIENTO ( ComporValla [ .POSINI ( 610 240 0 ) .POSFIN ( 690 240 0 ) .ESC PUERTO1\n"
             "      .ALTURA 30 .HACIADERECHA 1 .HACIAIZQUIERDA 1 ] ) ]\n");
    // Two poles on the quay with a cable strung between their tops, to cross hand over hand.
    t.insert(
        p, "  # Two poles 150 high on the quay, 120 apart, the cable CABLE_POSTES between their tops.\n"
           "  [ .TOKEN POSTE_OESTE .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 40 40 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 150 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporPoste [ .ALTURA 150 .CABLE CABLE_POSTES ] ) ]\n"
           "  [ .TOKEN POSTE_ESTE .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 160 40 0 ) ] .ANGULO 180 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 150 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporPoste [ .ALTURA 150 .CABLE CABLE_POSTES ] ) ]\n");
    // Two more poles further east with an elastic cable between them, that sags under its load.
    t.insert(p,
             "  # Two poles 150 high on the quay south-east of the step, 120 apart, the elastic cable CABLE_ELASTICO\n"
             "  # between their tops.\n"
             "  [ .TOKEN POSTE_ELASTICO_OESTE .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 320 -20 0 ) ] .ANGULO 0\n"
             "    .BANDO NEUTRAL .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 150 ] ) .ZONASELECCION ( )\n"
             "    .COMPORTAMIENTO ( ComporPoste [ .ALTURA 150 .CABLE CABLE_ELASTICO ] ) ]\n"
             "  [ .TOKEN POSTE_ELASTICO_ESTE .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 440 -20 0 ) ] .ANGULO 180\n"
             "    .BANDO NEUTRAL .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 150 ] ) .ZONASELECCION ( )\n"
             "    .COMPORTAMIENTO ( ComporPoste [ .ALTURA 150 .CABLE CABLE_ELASTICO ] ) ]\n");
    // A window of a house's upper floor onto the street below it: its clone stands outside at the
    // floor's height, and a hook hung from it lets its rope down to the street.
    t.insert(p,
             "  # A window of the house's upper floor, 100 up, onto the street west of it; its clone outside.\n"
             "  [ .TOKEN VE_ESCALADA .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 1210 450 100 ) ] .ANGULO 180 .BANDO "
             "NEUTRAL\n"
             "    .ZONASELECCION ( ) .PUNTOMANEJO [ .TIPO VENTANA ]\n"
             "    .COMPORTAMIENTO ( ComporVentana [ .POS [ .XYZ ( 1185 450 100 ) .ESC PUERTO1 ] .ANGULO 0 .MIRA 1\n"
             "      .PASA 1 .CLONAR 1 .SE_PUEDE_MIRAR_DESDE_CLON 1\n"
             "      .MARCO_VENTANA [ .MARCO_P1 ( 1188 440 110 ) .MARCO_P2 ( 1188 460 110 ) .ALTURA_MARCO 30 ]\n"
             "      .CLON_PUEDE_COLGAR_GANCHO 1 ] ) ]\n");
    // A springboard on the quay's shore, over the deep water north of it.
    t.insert(
        p, "  # A springboard on the quay's north shore, diving into the deep water.\n"
           "  [ .TOKEN TRAMPOLIN1 .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 40 195 0 ) ] .ANGULO 90 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 10 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporTrampolin [ .POS_A ( 30 200 0 ) .POS_B ( 50 200 0 ) ] ) ]\n");
    return t;
}

std::string TextoMisionAzoteaDemo() {
    std::string t = TextoMisionEscaladaDemo();
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p,
             "  # A ladder from the yard east of the lower quay up over the roof's parapet.\n"
             "  [ .TOKEN ESCALA_AZOTEA .POS [ .ESC PUERTO1 .XYZ ( 1190 230 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 110 ] ) .ZONASELECCION ( Escala [ .SEMI_ANCHURA 12 ] )\n"
             "    .COMPORTAMIENTO ( ComporEscala [ .ACTIVADA 1 .PORTATIL 0 .AUTOMATICA 0 .SABANA 0 .EN_CAMA 0\n"
             "      .DIBUJAR_COMO_NO_PREFERENTE 0 .ACCESO_ESCOTILLA 0 .PUNTOALTO ( 1202 230 110 )\n"
             "      .PUNTOBAJO ( 1190 230 0 ) ] ) ]\n");
    return t;
}

namespace {

// A facade on the platform's west wall above the step, 100 high, with a way out over its top onto the
// platform, two round the corner of the warehouse's footprint and two cables between poles, added to
// the copy of the harbour's base file the climbing ground reads.
int PasoFachadasEscalada(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/MISIONES/ESCALADA/";
    std::ifstream f(carpeta + "PUERTO.BAS", std::ios::binary);
    if (!f) return 1;
    std::string t((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::string fachadas = "    .FACHADAS (\n";
    const size_t i = t.find(fachadas);
    if (i == std::string::npos) return 1;
    t.insert(i + fachadas.size(),
             "      # The platform's west wall above the step, left over its top onto the platform.\n"
             "      [ .ID 3 .ESC PUERTO1 .FLAGS ( ESCALABLE )\n"
             "        .LADOIZQ [ .ALTURAREAL 100 ] .LADODER [ .ALTURAREAL 100 ]\n"
             "        .BASE [ .BASEIZQ ( 260 200 40 ) .BASEDER ( 260 100 40 ) ] .RECTANGULOS ( )\n"
             "        .ELEMENTOS_SOBRE_FACHADA ( [ .TIPO SALIDA .ELEMENTO \"\" .ARISTA 2 ] ) ]\n"
             "      # The warehouse's west and north walls on the quay, round their corner.\n"
             "      [ .ID 6 .ESC PUERTO1 .FLAGS ( ESCALABLE )\n"
             "        .LADOIZQ [ .ALTURAREAL 100 ] .LADODER [ .ALTURAREAL 100 .CONEXIONES ( [ .FACHADA 7 ] ) ]\n"
             "        .BASE [ .BASEIZQ ( 700 300 0 ) .BASEDER ( 700 100 0 ) ] .RECTANGULOS ( ) ]\n"
             "      [ .ID 7 .ESC PUERTO1 .FLAGS ( ESCALABLE )\n"
             "        .LADOIZQ [ .ALTURAREAL 100 .CONEXIONES ( [ .FACHADA 6 ] ) ] .LADODER [ .ALTURAREAL 100 ]\n"
             "        .BASE [ .BASEIZQ ( 700 100 0 ) .BASEDER ( 800 100 0 ) ] .RECTANGULOS ( ) ]\n");
    // The cable between the two poles on the quay, 140 up.
    const std::string cables = "    .CABLES (\n";
    const size_t k = t.find(cables);
    if (k == std::string::npos) return 1;
    t.insert(k + cables.size(),
             "      [ .TOKEN CABLE_POSTES .ESC PUERTO1 .ELASTICIDAD 0 .ELECTRIFICABLE 0 .ELECTRIFICADO 0\n"
             "        .NODOS ( [ .POS ( 40 40 0 ) .ALTURA 140 ] [ .POS ( 160 40 0 ) .ALTURA 140 ] )\n"
             "        .PINTADODINAMICO 1 .VENTANAINICIO \"\" .VENTANAFINAL \"\" .POSTE_INICIO POSTE_OESTE\n"
             "        .POSTE_FIN POSTE_ESTE ]\n"
             "      [ .TOKEN CABLE_ELASTICO .ESC PUERTO1 .ELASTICIDAD 20 .ELECTRIFICABLE 0 .ELECTRIFICADO 0\n"
             "        .NODOS ( [ .POS ( 320 -20 0 ) .ALTURA 140 ] [ .POS ( 440 -20 0 ) .ALTURA 140 ] )\n"
             "        .PINTADODINAMICO 1 .VENTANAINICIO \"\" .VENTANAFINAL \"\" .POSTE_INICIO POSTE_ELASTICO_OESTE\n"
             "        .POSTE_FIN POSTE_ELASTICO_ESTE ]\n");
    for (const char* nombre : {"PUERTO.BAS", "ESCALADA.BAS"})
        if (!EscribeFicheroDatos(carpeta + nombre, t)) return 1;
    return 0;
}

constexpr const char* kSectorPuerto = "DATA\\MISIONES\\PUERTO\\PUERTO00.SEC";

// The harbour's floor with a roof behind a parapet east of the lower quay, on its own: a yard at the
// quay's height (1100..1200 x 200..300), the parapet 110 high and 5 wide along the roof's west edge,
// and the roof 100 high behind it (1205..1300), for a hook thrown over the parapet; north of it a
// street below a house's upper floor, for a hook hung from the house's window.
int EscribeTejado(const std::string& dir, const char* mision, uint32_t flagsTejado) {
    FuenteSector f;
    std::string error;
    for (const auto& [nombre, texto] : FuentesSectoresDemo())
        if (nombre == kSectorPuerto && !LeeFuenteSector(texto, f, error)) break;
    if (f.poligonos.empty()) {
        std::fprintf(stderr, "kstv2datos: %s's PUERTO00.SEC: no harbour sector %s\n", mision, error.c_str());
        return 1;
    }
    const int32_t v0 = int32_t(f.vertices.size());
    for (const Vertice2D v : {Vertice2D{1100, 200}, Vertice2D{1200, 200}, Vertice2D{1200, 300}, Vertice2D{1100, 300},
                              Vertice2D{1205, 200}, Vertice2D{1205, 300}, Vertice2D{1300, 200}, Vertice2D{1300, 300}})
        f.vertices.push_back(v);
    auto poligono = [&](std::vector<int32_t> v, float altura, uint32_t flags) {
        PoligonoFuente p;
        for (int32_t& i : v) i += v0;
        p.vertices = std::move(v);
        p.c = altura;
        p.flags = flags;
        p.terreno = 1;
        f.poligonos.push_back(std::move(p));
    };
    poligono({0, 1, 2, 3}, 0, PoligonoSuelo::kTransitable);
    poligono({1, 4, 5, 2}, 110, PoligonoSuelo::kTransitable | PoligonoSuelo::kTransitableCaidas);
    poligono({4, 6, 7, 5}, 100, PoligonoSuelo::kTransitable | flagsTejado);
    // North of it, a street (1100..1200 x 400..500) below a house's upper floor, 100 high (1200..1300).
    const int32_t v1 = int32_t(f.vertices.size()) - v0;
    for (const Vertice2D v : {Vertice2D{1100, 400}, Vertice2D{1200, 400}, Vertice2D{1200, 500}, Vertice2D{1100, 500},
                              Vertice2D{1300, 400}, Vertice2D{1300, 500}})
        f.vertices.push_back(v);
    poligono({v1, v1 + 1, v1 + 2, v1 + 3}, 0, PoligonoSuelo::kTransitable);
    poligono({v1 + 1, v1 + 4, v1 + 5, v1 + 2}, 100, PoligonoSuelo::kTransitable);
    // South of the house, deep water (1100..1200 x 600..700) 45 below a quay with no shore
    // (1200..1300): a swimmer leaves the water by the ladder on the quay's wall.
    const int32_t v2 = int32_t(f.vertices.size()) - v0;
    for (const Vertice2D v : {Vertice2D{1100, 600}, Vertice2D{1200, 600}, Vertice2D{1200, 700}, Vertice2D{1100, 700},
                              Vertice2D{1300, 600}, Vertice2D{1300, 700}})
        f.vertices.push_back(v);
    poligono({v2, v2 + 1, v2 + 2, v2 + 3}, -45, PoligonoSuelo::kTransitable);
    f.poligonos.back().suelo = 2;
    f.poligonos.back().terreno = 0;
    poligono({v2 + 1, v2 + 4, v2 + 5, v2 + 2}, 0, PoligonoSuelo::kTransitable);
    std::vector<uint8_t> datos;
    if (!EscribeSector(f, datos, error)) {
        std::fprintf(stderr, "kstv2datos: %s's PUERTO00.SEC: %s\n", mision, error.c_str());
        return 1;
    }
    const std::string ruta = dir + "/DATA/MISIONES/" + mision + "/PUERTO00.SEC";
    return EscribeFicheroDatos(ruta, datos.data(), datos.size()) ? 0 : 1;
}

int PasoTejadoEscalada(const std::string& dir) { return EscribeTejado(dir, "ESCALADA", 0); }

// AZOTEA plays on the climbing ground's floor, its roof holding who stands on it, and base file.
int PasoAzotea(const std::string& dir) {
    if (CopiaEscalada(dir, "AZOTEA", false, [](std::string&) { return true; })) return 1;
    return EscribeTejado(dir, "AZOTEA", PoligonoSuelo::kConOcupantes);
}

const bool g_paso = RegistraPasoDemo({"the climbing ground's facades", 100, PasoFachadasEscalada});
const bool g_pasoTejado = RegistraPasoDemo({"the climbing ground's roof", 100, PasoTejadoEscalada});
const bool g_pasoAzotea = RegistraPasoDemo({"the parapet's ladder", 101, PasoAzotea});

} // namespace

int CopiaEscalada(const std::string& dir, const char* mision, bool conSuelo,
                  const std::function<bool(std::string&)>& cambia) {
    const std::string origen = dir + "/DATA/MISIONES/ESCALADA/";
    const std::string destino = dir + "/DATA/MISIONES/" + mision + "/";
    std::ifstream b(origen + "PUERTO.BAS", std::ios::binary);
    if (!b) return 1;
    std::string t((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    if (!cambia(t)) return 1;
    if (conSuelo) {
        std::ifstream s(origen + "PUERTO00.SEC", std::ios::binary);
        if (!s) return 1;
        const std::string sector((std::istreambuf_iterator<char>(s)), std::istreambuf_iterator<char>());
        if (!EscribeFicheroDatos(destino + "PUERTO00.SEC", sector)) return 1;
    }
    for (const std::string& nombre : {std::string("PUERTO.BAS"), std::string(mision) + ".BAS"})
        if (!EscribeFicheroDatos(destino + nombre, t)) return 1;
    return 0;
}
