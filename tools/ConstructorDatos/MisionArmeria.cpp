// The armoury ARMERIA: the training ground's squad, RATERO with a lockpick in his backpack and a
// locked safe on the quay south-west of him with a key inside; LANCHERO with a harpoon gun, and the
// east basin's deep water a diver's floor, where a harpoon shot trails its bubbles. CERROJO: the
// armoury with a door to pick, a padlocked door and a door to break down on the quay, and a key in
// COMANDO's backpack.
#include "ConstructorDatos/MisionArmeria.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kSectorPuertoArmeria = "DATA\\MISIONES\\PUERTO\\PUERTO00.SEC";
constexpr const char* kSectorArmeria = "DATA/MISIONES/ARMERIA/ARMERIA00.SEC";
// The east basin, deep water beside the far bank's shore.
constexpr size_t kPoligonoDarsenaEste = 6;
// A diver's floor: a harpoon fired from it trails bubbles.
constexpr uint8_t kSueloBuceo = 4;

int EscribeSectorArmeria(const std::string& dirDemo) {
    std::string error = "no harbour sector";
    for (const auto& [nombre, texto] : FuentesSectoresDemo()) {
        if (nombre != kSectorPuertoArmeria) continue;
        FuenteSector f;
        std::vector<uint8_t> datos;
        if (!LeeFuenteSector(texto, f, error)) break;
        if (f.poligonos.size() <= kPoligonoDarsenaEste ||
            f.poligonos[kPoligonoDarsenaEste].vertices != std::vector<int32_t>{16, 18, 19, 17, 96}) {
            error = "the harbour's east basin is not where the armoury expects it";
            break;
        }
        f.poligonos[kPoligonoDarsenaEste].suelo = kSueloBuceo;
        if (!EscribeSector(f, datos, error)) break;
        return EscribeFicheroDatos(dirDemo + "/" + kSectorArmeria, datos.data(), datos.size()) ? 0 : 1;
    }
    std::fprintf(stderr, "kstv2datos: %s: %s\n", kSectorArmeria, error.c_str());
    return 1;
}

const bool g_pasoArmeria = RegistraPasoDemo({"the armoury's sector", 57, EscribeSectorArmeria});

} // namespace

std::string TextoMisionArmeriaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string ganzua =
        "  [ .TOKEN GANZUA2 .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 50\n"
        "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
        "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporGanzua [ ] ) ]\n";
    const std::string arpon =
        "  [ .TOKEN ARPON2 .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 2500\n"
        "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
        "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporArpon [ .NUMBALAS 3 .NUMUNIDADES 1 ] ) ]\n";
    if (!MeteEnMochila(t, "RATERO", ganzua) || !MeteEnMochila(t, "LANCHERO", arpon)) return {};
    // The harbour's floor with the east basin a diver's.
    const std::string sectores = ".SECTORES \"PUERTO00.SEC\"";
    const size_t k = t.find(sectores);
    if (k == std::string::npos) return {};
    t.replace(k, sectores.size(), ".SECTORES \"ARMERIA00.SEC\"");
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    // The bridge over the basin a drawbridge: hinged on the quay, its free end on the far bank.
    t.insert(
        p,
        "  # The bridge a drawbridge, lowered; messages 226 and 227 raise and lower it. Its counterweight\n"
        "  # swings down into a pit under the quay's lid behind the hinge.\n"
        "  [ .TOKEN RAMPA1 .LISTAS ( EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 100 300 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
        "    .ZONASELECCION ( ) .ANIMADOR ( AnimadorSimple [ .ANIM RAMPA.ANI\n"
        "      .VOL ( Cilindro [ .RADIO 110 .ALTURA 40 ] ) ] )\n"
        "    .COMPORTAMIENTO ( ComporRampa [ .EMPIEZA_BAJADA 1\n"
        "      .POS_ENCIMA [ .ESC PUERTO1 .XYZ ( 100 300 0 ) ] .POS_DEBAJO [ .ESC PUERTO1 .XYZ ( 150 300 -45 ) ]\n"
        "      .POS_CONEXION [ .ESC PUERTO1 .XYZ ( 100 430 0 ) ] .POS_PLATAFORMA [ .ESC PUERTO1 .XYZ ( 100 100 0 ) ]\n"
        "      .TAPA ( ( 50 200 0 ) ( 150 200 0 ) ( 100 120 0 ) ) ] ) ]\n");
    // Two ropes of knotted sheets west on the quay: one rolled up on the ground, one lying on a
    // bed, which is picked up, not drawn.
    for (const char* sabana : {"SABANA_SUELTA", "SABANA_CAMA"}) {
        const bool cama = std::string(sabana) == "SABANA_CAMA";
        t.insert(
            p, std::string("  [ .TOKEN ") + sabana + " .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( " +
                   (cama ? "230" : "200") +
                   " 60 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
                   "    .PESOENGRAMOS 1200 .BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 2 ]\n"
                   "    .VOLCOLISION ( Cilindro [ .RADIO 8 .ALTURA 10 ] ) .ZONASELECCION ( )\n"
                   "    .ANIMADOR ( AnimadorSimple [ .ANIM SABANA.ANI .VOL ( Cilindro [ .RADIO 10 .ALTURA 16 ] ) ] )\n"
                   "    .COMPORTAMIENTO ( ComporEscala [ .ACTIVADA 1 .PORTATIL 1 .AUTOMATICA 0 .SABANA 1 .EN_CAMA " +
                   (cama ? "1" : "0") + " .NUMUNIDADES 2\n      .ACCESO_ESCOTILLA 0 ] ) ]\n");
    }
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

std::string TextoMisionCerrojoDemo() {
    std::string t = TextoMisionArmeriaDemo();
    // The harbour's own floor: the armoury's copy is written to its folder only.
    const std::string sectores = ".SECTORES \"ARMERIA00.SEC\"";
    const size_t k = t.find(sectores);
    if (k == std::string::npos) return {};
    t.replace(k, sectores.size(), ".SECTORES \"PUERTO00.SEC\"");
    // COMANDO with a key in his backpack and the padlock among his actions.
    const std::string llave =
        "  [ .TOKEN LLAVE_COMANDO .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 50\n"
        "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
        "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporLlave [ ] ) ]\n";
    if (!MeteEnMochila(t, "COMANDO", llave)) return {};
    const size_t c = t.find("  [ .TOKEN COMANDO ");
    const std::string acciones = ".ACCIONES (";
    const size_t a = c == std::string::npos ? c : t.find(acciones, c);
    if (a == std::string::npos) return {};
    t.insert(a + acciones.size(), " ( AUAbrirPuertaConLlave [ ] )");
    // The doors' locks in the mission's door table.
    const std::string tabla = ".MODIF_DAT_POST_INIT [ .PUERTAS ( ";
    const size_t m = t.find(tabla);
    if (m == std::string::npos) return {};
    t.insert(m + tabla.size(),
             "[ .TOKEN PU_GANZUA .FLAGS ( CERRADA_CON_LLAVE ) ] [ .TOKEN PU_CANDADO .FLAGS ( CANDADA ) ] "
             "[ .TOKEN PU_DERRIBO .FLAGS ( CERRADA_CON_LLAVE ) ] ");
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    // Two doors standing on the quay west of the squad, their leaves running north from the hinge
    // and worked from their east side; each leads to the quay west of it. A handling point of their
    // own: the walk to a door ends where the path ends, not on touching its post.
    t.insert(p,
             "  # A door locked with a key that can be picked.\n"
             "  [ .TOKEN PU_GANZUA .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 560 250 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
             "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO .PUNTOS ( [ .POS ( 14 20 0 ) ] ) ]\n"
             "    .COMPORTAMIENTO ( ComporPuerta [ .ABI HOJA .ANCHO 20 .ALTO 60 .GROSOR 4 .POS_GRAFICO ( 560 250 0 )\n"
             "      .POS [ .ESC PUERTO1 .XYZ ( 540 260 0 ) ] .ANGULO 180 .FORZABLE 1 ] ) ]\n"
             "  # A padlocked door, opened with a key.\n"
             "  [ .TOKEN PU_CANDADO .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 560 80 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
             "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO .PUNTOS ( [ .POS ( 14 20 0 ) ] ) ]\n"
             "    .COMPORTAMIENTO ( ComporPuerta [ .ABI HOJA .ANCHO 20 .ALTO 60 .GROSOR 4 .POS_GRAFICO ( 560 80 0 )\n"
             "      .POS [ .ESC PUERTO1 .XYZ ( 540 90 0 ) ] .ANGULO 180 ] ) ]\n");
    // A third, locked with a key, to break down: the door itself stands 12 east of its leaf's
    // middle, where a charge at it ends, and leads to the quay west of it.
    const size_t d = t.find(antes);
    t.insert(
        d, "  # A door locked with a key, to be broken down.\n"
           "  [ .TOKEN PU_DERRIBO .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 572 170 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporPuerta [ .ABI HOJA .ANCHO 20 .ALTO 60 .GROSOR 4 .POS_GRAFICO ( 560 160 0 )\n"
           "      .POS [ .ESC PUERTO1 .XYZ ( 540 170 0 ) ] .ANGULO 180 ] ) ]\n");
    return t;
}
