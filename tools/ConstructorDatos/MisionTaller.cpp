// The workshop TALLER: the training ground's squad with a row of scenery on the quay south of the
// pole: a fence, a house, a footprint, a buoy, a bamboo cage and a water cage, a smoke column, a
// campfire, a flame, a steam vent, an event lever, a decoy trigger, an impact notifier, the puzzle
// rollers, a moving sprite and a sea mine, each with a selection zone of another kind.
#include "ConstructorDatos/MisionTaller.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Geometria/PoligonoSuelo.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Decorado {
    const char* token;
    int x, y, z;
    const char* zona;   // the selection zone, "Esfera [ .RADIO 15 ]"
    const char* compor; // class and keys
    const char* extra;  // further keys of the entity
};

// The bamboo cage's three prisoners, held in it until it is opened.
const char* PresosCarcel() {
    static const std::string t = [] {
        std::string r = " .FLOTANDO 1 .CONTENEDOR 1 .BICHOS (";
        for (const char* token : {"PRESO_JAULA1", "PRESO_JAULA2", "PRESO_JAULA3"})
            r += std::string("\n      [ .TOKEN ") + token +
                 " .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 330 430 60 ) ] .ANGULO 0"
                 " .BANDO NEUTRAL .VIDA 100\n"
                 "        .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
                 "        .MOTOR ( MotorPeaton [ ] )\n"
                 "        .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) ] ) "
                 "]";
        return r + " )";
    }();
    return t.c_str();
}

const std::vector<Decorado>& DecoradosTaller() {
    static const std::vector<Decorado> v = {
        {"VALLA1", 500, 475, 0, "Valla [ .RADIO 50 ]",
         "ComporValla [ .ESC PUERTO1 .POSINI ( 500 461 0 ) .POSFIN ( 500 489 0 ) .ALTURA 40 ]", ""},
        {"CASA1", 610, 330, 0, "Poly3d [ .ALTURA 80 .RECT [ .ANCHURA 40 .LONGITUD 40 ] ]", "ComporCasa [ ]", ""},
        {"PISADA1", 630, 330, 0, "Esfera [ .RADIO 6 ]",
         "ComporPisada [ .DUENOPISADA ESPIA .TIEMPOVIDA 150 .ANGULO 90 ]", ""},
        {"BOYA1", 650, 330, 0, "Esfera [ .RADIO 15 ]", "ComporBoya [ ]", ""},
        {"CACHE1", 670, 330, 0, "Bitmap [ ]", "ComporCache [ ]", ""},
        {"CARCEL1", 330, 430, 60, "Poliedro [ ]",
         "ComporCarcelBambu [ .FLI_SE_CORTA_CUERDA CORT .FLI_SE_ABRE_CARCEL ABRE .FLI_MATAR_OCUPANTES NADITA\n"
         "      .POS_SAL [ .XYZ ( 330 461 0 ) ] ]",
         PresosCarcel()},
        {"JAULA_AGUA1", 610, 350, 0, "PolySapelo [ .ABSOLUTO 0 .POLIGONOS ( ) ]", "ComporJaulaBambuAcuatica [ ]", ""},
        {"COLUMNA_HUMO1", 630, 350, 0, "Esfera [ .RADIO 10 ]",
         "ComporColumnaHumo [ .POSICION ( 630 350 0 ) .CANTIDAD 8 .DURACION 40 .RADIO 15 ]", ""},
        {"FOGATA1", 650, 350, 0, "Esfera [ .RADIO 15 ]", "ComporFogata [ ]", ""},
        {"LLAMA1", 670, 350, 0, "Esfera [ .RADIO 15 ]", "ComporLlama [ .LANZALLAMAS_DUENO LANZALLAMAS1 ]", ""},
        {"VAPOR1", 690, 350, 0, "Esfera [ .RADIO 10 ]", "ComporVapor [ ]",
         " .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 40 ] )"},
        {"PALANCA1", 610, 370, 0, "Puertas [ .ALTURA 60 .P1 ( -10 0 0 ) .P2 ( 10 0 0 ) ]",
         "ComporLanzaEvento [ .EVENTO TALL .TOOLTIP PALANCA ]", ""},
        {"ACTIVADOR1", 630, 370, 0, "Linea [ ]", "ComporActivador [ .TOKEN_SENUELO SENUELO1 ]", ""},
        {"NOTIFICADOR1", 330, 472, 0, "Esfera [ .RADIO 15 ]",
         "ComporNotificadorImpacto [ .BICHO_A_NOTIFICAR CARCEL1 .ACUCHILLABLE 1 ]", ""},
        {"RODILLOS1", 670, 370, 0, "Esfera [ .RADIO 10 ]", "ComporRodillosEnigma [ ]", ""},
        {"SPRITE_RUTA1", 690, 370, 0, "Esfera [ .RADIO 10 ]",
         "ComporSpriteConRuta [ .CON_RUTA 1 .FLI_EVENTO TALL .POSINI ( 690 370 0 ) .POSEND ( 690 470 0 )"
         " .VELOCIDAD 2.0 ]",
         ""},
        {"MINA_SUB1", 150, 300, -45, "Esfera [ .RADIO 10 ]", "ComporMinaSubmarina [ .EVENTO_AL_DESACTIVAR MINA ]",
         " .VOLCOLISION ( Punto [ .ALTURA 10 ] ) .ACCIONES ( ( Accion [ ] ) )"},
    };
    return v;
}

std::string Entidad(const Decorado& d) {
    return "  [ .TOKEN " + std::string(d.token) + " .LISTAS ( SELE VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " +
           std::to_string(d.x) + " " + std::to_string(d.y) + " " + std::to_string(d.z) +
           " ) ] .ANGULO 0 .BANDO NEUTRAL\n    .ZONASELECCION ( " + d.zona + " )" + d.extra +
           "\n    .COMPORTAMIENTO ( " + d.compor + " ) ]\n";
}

constexpr const char* kSectorPuerto = "DATA\\MISIONES\\PUERTO\\PUERTO00.SEC";
constexpr const char* kSectorTaller = "DATA/MISIONES/TALLER/TALLER00.SEC";
// The path behind the far bank (y 460..490 from x 0 to 600).
constexpr size_t kPoligonoSendero = 22;

// The harbour's sector with a fence strip across the path behind the far bank: the path ends at
// x 496, a strip 8 wide that no one walks on (the fence stands on it) follows, and the path's east
// end beyond it, x 504 to 600, is a polygon of its own.
bool FuenteSectorTaller(FuenteSector& f, std::string& error) {
    for (const auto& [nombre, texto] : FuentesSectoresDemo()) {
        if (nombre != kSectorPuerto) continue;
        if (!LeeFuenteSector(texto, f, error)) return false;
        if (f.poligonos.size() <= kPoligonoSendero ||
            f.poligonos[kPoligonoSendero].vertices != std::vector<int32_t>{15, 22, 23, 14, 95, 96, 17, 19, 69, 68, 70})
            return error = "the harbour's path behind the far bank is not where the fence expects it", false;
        const int32_t v0 = int32_t(f.vertices.size());
        for (const Vertice2D v : {Vertice2D{496, 460}, Vertice2D{496, 490}, Vertice2D{504, 460}, Vertice2D{504, 490}})
            f.vertices.push_back(v);
        PoligonoFuente franja = f.poligonos[kPoligonoSendero];
        PoligonoFuente este = franja;
        f.poligonos[kPoligonoSendero].vertices = {15, 22, 23, 14, 95, 96, 17, 19, v0, v0 + 1, 70};
        franja.vertices = {v0, v0 + 2, v0 + 3, v0 + 1};
        franja.flags &= ~PoligonoSuelo::kTransitable;
        este.vertices = {v0 + 2, 69, 68, v0 + 3};
        f.poligonos.push_back(std::move(franja));
        f.poligonos.push_back(std::move(este));
        return true;
    }
    return error = "no harbour sector", false;
}

int EscribeSectorTaller(const std::string& dirDemo) {
    FuenteSector f;
    std::vector<uint8_t> datos;
    std::string error;
    if (!FuenteSectorTaller(f, error) || !EscribeSector(f, datos, error)) {
        std::fprintf(stderr, "kstv2datos: %s: %s\n", kSectorTaller, error.c_str());
        return 1;
    }
    return EscribeFicheroDatos(dirDemo + "/" + kSectorTaller, datos.data(), datos.size()) ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"the workshop's sector", 56, EscribeSectorTaller});

// The searchlight's model: a post 60 high and the lamp on it, the lamp the joint its binder turns.
int EscribeFocoTaller(const std::string& dirDemo) {
    DescripcionRepresentacion foco;
    foco.figraf = "FOCO.ABI";
    foco.filtro = "FOCO";
    foco.listas.push_back({"", {".SEC QUIETO"}});
    DescripcionFigura figura;
    figura.huesos = {"POSTE", "FOCO"};
    figura.posiciones = {{0, 0, 0}, {0, 0, 60}};
    figura.materiales = {"Hierro", "Cristal"};
    figura.colores = {{{70, 72, 80}}, {{250, 240, 180}}};
    figura.piezas = {DescripcionFigura::Pieza{0, {0, 0, 0}, {2, 2, 60}, 0},
                     DescripcionFigura::Pieza{1, {4, 0, 0}, {8, 6, 10}, 1}};
    figura.sombra = 8.0f;
    figura.animaciones = {{"QUIETO", 1}};
    return EscribeRepresentacionYModelo(dirDemo, "FOCO", foco, ModeloFigura(figura)) ? 0 : 1;
}

const bool g_pasoFoco = RegistraPasoDemo({"the searchlight's model", 61, EscribeFocoTaller});

} // namespace

std::string TextoMisionTallerDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    std::string fila =
        "  # A flamethrower before CONDUCTOR, and the switch that starts the steam vent.\n"
        "  [ .TOKEN LANZALLAMAS2 .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( 660 130 0 ) ] .BANDO NEUTRAL\n"
        "    .PESOENGRAMOS 9000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
        "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporLanzallamas [ .CANT_DE_COMBUSTIBLE 100\n"
        "      .ANCHO_LLAMA 60.0 .LARGO_LLAMA 150.0 .ALTO_LLAMA 60.0 ] ) ]\n"
        "  [ .TOKEN SW_VAPOR .LISTAS ( EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 605 390 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
        "    .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
        "    .PUNTOMANEJO [ .TIPO SOLIDO_SIMPLE_ASEGURA_LLEGADA ]\n"
        "    .COMPORTAMIENTO ( ComporInterruptor [ .ENCENDIDO 0 .TIPO_INTERRUPTOR PALANCA\n"
        "      .TBICHOSACTIVABLES ( VAPOR1 ) ] ) ]\n"
        "  # A wind-up dummy south-east of the rows, walking on a figure of its own.\n"
        "  [ .TOKEN MUNECO2 .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 700 400 0 ) ] .ANGULO 90\n"
        "    .BANDO NEUTRAL .PESOENGRAMOS 2000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1\n"
        "    .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO .MOTOR ( MotorPeaton [ ] )\n"
        "    .VOLCOLISION ( Cilindro [ .RADIO 6 .ALTURA 30 ] ) .TIPOCOLISION PEATON\n"
        "    .COMPORTAMIENTO ( ComporMuneco [ .GESTOR_MOVIMIENTO [ ] ] )\n"
        "    .ANIMADOR ( AnimadorHumano [ .ANIM MUNECO.ANI .VOL ( Cilindro [ .RADIO 6 .ALTURA 30 ] ) ] ) ]\n"
        "  # The workshop's scenery in rows south of the pole.\n";
    for (const Decorado& d : DecoradosTaller()) fila += Entidad(d);
    t.insert(p, fila);
    // The harbour's floor with the fence's strip.
    const std::string sectores = ".SECTORES \"PUERTO00.SEC\"";
    const size_t k = t.find(sectores);
    if (k == std::string::npos) return {};
    t.replace(k, sectores.size(), ".SECTORES \"TALLER00.SEC\"");
    // The quay's water is where a diver comes up: the sea mine in the basin shows its float there.
    const std::string buceo = ".DESTINOSALIDABUCEO \"\"";
    const size_t b = t.find(buceo);
    if (b == std::string::npos) return {};
    t.replace(b, buceo.size(), ".DESTINOSALIDABUCEO \"PUERTO1\"");
    // The harbour's searchlight drawn with its own model, whose lamp follows its aim.
    const size_t f = t.find("[ .TOKEN FOCO_PUERTO ");
    const std::string zona = ".ZONASELECCION ( )";
    const size_t z = f == std::string::npos ? f : t.find(zona, f);
    if (z == std::string::npos) return {};
    t.insert(z + zona.size(),
             "\n    .ANIMADOR ( AnimadorSimple [ .ANIM FOCO.ANI .VOL ( Cilindro [ .RADIO 4 .ALTURA 70 ] ) ] )");
    // The light aircraft waits for its escape: the ice escape's mission logic.
    const std::string logica = ".LOCAL [ .MISION NINGUNA ]";
    const size_t l = t.find(logica);
    if (l == std::string::npos) return {};
    t.replace(l, logica.size(), ".LOCAL [ .MISION HL ]");
    // A plain decoration among the harbour's.
    const std::string chuminadas = ".CHUMINADAS ( ";
    const size_t c = t.find(chuminadas);
    if (c == std::string::npos) return {};
    t.insert(c + chuminadas.size(), "( CHUMINADA [ ] )\n      ");
    return t;
}

std::string TextoMisionHangarDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string logica = ".LOCAL [ .MISION NINGUNA ]";
    const size_t l = t.find(logica);
    if (l == std::string::npos) return {};
    t.replace(l, logica.size(),
              ".LOCAL [ .MISION IS .PILOTO_LANCHA LANCHERO .ZONA_MANDAR_LANCHA MUELLE .TICKS_RETROCEDER_AVION 100\n"
              "        .TICKS_AVANZAR_AVION 100 ]");
    return t;
}
