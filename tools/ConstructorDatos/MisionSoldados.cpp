// More soldiers of the training ground, each in a mission of his own.
#include "ConstructorDatos/MisionSoldados.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool ReemplazaSoldados(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

} // namespace

std::string TextoMisionPuestoDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The post node: on the quay's southern strip, facing east along it.
    if (!ReemplazaSoldados(t, "    .BANCOPOSICIONES (\n",
                           "    .BANCOPOSICIONES (\n"
                           "      [ .NOMBRE PUESTO_CUARTEL .ANGULO 0 .POS [ .ESC PUERTO1 .XYZ ( 400 470 0 ) ]"
                           " .ESTADO_LOGICO NORMAL ]\n"))
        return {};
    // The soldier stands 50 east of it, facing west; he may go back to his post.
    std::string soldado = TextoSoldadoCuartelDemo("CENTINELA_CUARTEL", 450, 470, 180, "");
    if (!ReemplazaSoldados(soldado, ".PUEDE_VOLVER_A_RUTA 0", ".PUEDE_VOLVER_A_RUTA 1") ||
        !ReemplazaSoldados(soldado, ".POS_PREDEF_INICIAL \"\"", ".POS_PREDEF_INICIAL \"PUESTO_CUARTEL\"") ||
        !ReemplazaSoldados(soldado, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                           ".LONG_CORTA 60 .LONG_NORMAL 150 .LONG_LARGA 151"))
        return {};
    const std::string antes = "  # A soldier on foot, on the quay his round walks.\n";
    const size_t s = t.find(antes);
    if (s == std::string::npos) return {};
    t.insert(s, "  # A soldier whose post is a node of the position bank, on the quay's southern strip.\n" + soldado);
    return t;
}

std::string TextoMisionTorturaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // RAVEVUR is held for torture on the quay's southern strip, out of the squad's rows.
    const size_t r = t.find("  [ .TOKEN RAVEVUR ");
    if (r == std::string::npos) return {};
    const size_t fin = t.find("\n  [ .TOKEN ", r + 1);
    std::string presa = t.substr(r, fin == std::string::npos ? std::string::npos : fin - r);
    if (!ReemplazaSoldados(presa, ".XYZ ( 660 180 0 )", ".XYZ ( 420 470 0 )") ||
        !ReemplazaSoldados(presa, ".EMPIEZA_TORTURADO 0", ".EMPIEZA_TORTURADO 1"))
        return {};
    t.replace(r, presa.size(), presa);
    // Her torturer stands before her, facing her, his sight short of the squad.
    std::string verdugo = TextoSoldadoCuartelDemo("VERDUGO_CUARTEL", 450, 470, 180, "SOY_TORTURADOR");
    if (!ReemplazaSoldados(verdugo, ".SOY_TORTURADOR 1", ".SOY_TORTURADOR 1 .TORTURADO RAVEVUR") ||
        !ReemplazaSoldados(verdugo, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                           ".LONG_CORTA 60 .LONG_NORMAL 150 .LONG_LARGA 151"))
        return {};
    const std::string antes = "  # A soldier on foot, on the quay his round walks.\n";
    const size_t s = t.find(antes);
    if (s == std::string::npos) return {};
    t.insert(s, "  # A torturer on the quay's southern strip, before his prisoner.\n" + verdugo);
    // His group's script puts him to his work.
    if (!ReemplazaSoldados(t, ".LISTA_GRUPOS ( [ .NOMBRE GUARDIA\n",
                           ".LISTA_GRUPOS ( [ .NOMBRE VERDUGO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( )"
                           " .GRUPO_ASESINO \"\"\n"
                           "        .MIEMBROS ( VERDUGO_CUARTEL ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
                           "        .SCRIPTS ( [ .NOMBRE TORTURA .SIMPLE 1\n"
                           "          .ORDENES ( ! PONTE_EN_MODO_ESPECIAL MODO_TORTURADOR ) ] )\n"
                           "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT TORTURA"
                           " ! ESPERAR_INFINITO ) ] ]\n"
                           "      [ .NOMBRE GUARDIA\n"))
        return {};
    return t;
}

std::string TextoMisionVentanaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The quay's side of the warehouse window has a floor to throw from.
    const size_t v = t.find("  [ .TOKEN VE_PUERTO_01 ");
    const size_t m = v == std::string::npos ? v : t.find(".MIRA 1 .PASA 1", v);
    if (m == std::string::npos) return {};
    t.insert(m, ".TIENE_SUELO 1 ");
    const std::string volumen = ".VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 40 ] ) ";
    const size_t c = t.find(volumen, v);
    if (c == std::string::npos || c > m) return {};
    t.erase(c, volumen.size());
    // The yard's grenadier copied onto the quay beside the window, one grenade, his sight short of the
    // squad.
    const size_t g = t.find("  [ .TOKEN GRANADERO1 ");
    const size_t f = g == std::string::npos ? g : t.find("  # A stack of crates", g);
    if (f == std::string::npos) return {};
    std::string granadero = t.substr(g, f - g);
    for (int i = 0; i < 2; ++i)
        if (!ReemplazaSoldados(granadero, ".ESC PUERTO3 .XYZ ( 420 120 0 )", ".ESC PUERTO1 .XYZ ( 150 140 0 )"))
            return {};
    if (!ReemplazaSoldados(granadero, ".TOKEN GRANADERO1", ".TOKEN GRANADERO_VENTANA") ||
        !ReemplazaSoldados(granadero, ".TOKEN GRANADAS_GRANADERO1", ".TOKEN GRANADAS_VENTANA") ||
        !ReemplazaSoldados(granadero, ".LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601",
                           ".LONG_CORTA 30 .LONG_NORMAL 60 .LONG_LARGA 61") ||
        !ReemplazaSoldados(granadero, ".EVENTOS_RUTA ( \"GUA3\" )", ".EVENTOS_RUTA ( )") ||
        !ReemplazaSoldados(granadero, ".NUM_GRANADAS 2", ".NUM_GRANADAS 1"))
        return {};
    // In the warehouse's office, on its deep floor, a soldier whose group's script gives him the
    // invader's perception; his sight short of the store.
    std::string invasor = TextoSoldadoCuartelDemo("INVASOR_VENTANA", 75, 170, 90, "");
    if (!ReemplazaSoldados(invasor, ".ESC PUERTO1 .XYZ", ".ESC PUERTO2 .XYZ") ||
        !ReemplazaSoldados(invasor, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                           ".LONG_CORTA 20 .LONG_NORMAL 30 .LONG_LARGA 31"))
        return {};
    // A second one in the store, on its plain floor, east of the window.
    std::string almacen = TextoSoldadoCuartelDemo("INVASOR_ALMACEN", 130, 90, 0, "");
    if (!ReemplazaSoldados(almacen, ".ESC PUERTO1 .XYZ", ".ESC PUERTO2 .XYZ") ||
        !ReemplazaSoldados(almacen, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                           ".LONG_CORTA 20 .LONG_NORMAL 30 .LONG_LARGA 31"))
        return {};
    const size_t h = t.find("  # An inflatable boat");
    if (h == std::string::npos) return {};
    t.insert(h, "  # A grenadier on the quay beside the warehouse window.\n" + granadero +
                    "  # A soldier in the warehouse's office and one in its store.\n" + invasor + almacen);
    // Each one's group script gives him the invader's perception.
    auto grupo = [](const std::string& nombre, const std::string& miembro) {
        return "[ .NOMBRE " + nombre +
               " .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
               "        .MIEMBROS ( " +
               miembro +
               " ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
               "        .SCRIPTS ( [ .NOMBRE ALERTA .SIMPLE 1\n"
               "          .ORDENES ( ! SET_PERCEPCION_INVASION ! ESPERAR_INFINITO ) ] )\n"
               "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT ALERTA"
               " ! ESPERAR_INFINITO ) ] ]\n      ";
    };
    if (!ReemplazaSoldados(t, ".LISTA_GRUPOS ( [ .NOMBRE GUARDIA\n",
                           ".LISTA_GRUPOS ( " + grupo("OFICINA_VENTANA", "INVASOR_VENTANA") +
                               grupo("ALMACEN_VENTANA", "INVASOR_ALMACEN") + "[ .NOMBRE GUARDIA\n"))
        return {};
    return t;
}

namespace {

// The warehouse's office (polygon 4) as deep floor, in VENTANAL's copy of the warehouse sector.
int EscribeSectorVentana(const std::string& dirDemo) {
    for (const auto& [nombre, texto] : FuentesSectoresDemo()) {
        if (nombre != "DATA\\MISIONES\\PUERTO\\PUERTO01.SEC") continue;
        FuenteSector f;
        std::vector<uint8_t> datos;
        std::string error;
        if (!LeeFuenteSector(texto, f, error)) {
        } else if (f.poligonos.size() < 5) {
            error = "no office polygon";
        } else {
            f.poligonos[4].suelo = 4;
            if (!EscribeSector(f, datos, error) && error.empty()) error = "not a sector";
        }
        if (!error.empty()) {
            std::fprintf(stderr, "kstv2datos: VENTANAL's PUERTO01.SEC: %s\n", error.c_str());
            return 1;
        }
        return EscribeFicheroDatos(dirDemo + "/DATA/MISIONES/VENTANAL/PUERTO01.SEC", datos.data(), datos.size()) ? 0
                                                                                                                 : 1;
    }
    std::fprintf(stderr, "kstv2datos: no warehouse sector\n");
    return 1;
}

const bool g_pasoVentana = RegistraPasoDemo({"the window grenade's warehouse", 100, EscribeSectorVentana});

} // namespace

std::string TextoMisionBancoDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // A soldier beside the quay's bench, his sight short of the squad, who may leave his place.
    std::string sentado = TextoSoldadoCuartelDemo("SENTADO_CUARTEL", 40, 160, 270, "");
    if (!ReemplazaSoldados(sentado, ".QUEDARSE_EN_EL_SITIO 1", ".QUEDARSE_EN_EL_SITIO 0") ||
        !ReemplazaSoldados(sentado, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                           ".LONG_CORTA 60 .LONG_NORMAL 150 .LONG_LARGA 151"))
        return {};
    const std::string antes = "  # A soldier on foot, on the quay his round walks.\n";
    const size_t s = t.find(antes);
    if (s == std::string::npos) return {};
    // A second one east of it, whose script only gets him onto it.
    std::string subido = TextoSoldadoCuartelDemo("SUBIDO_CUARTEL", 90, 150, 180, "");
    if (!ReemplazaSoldados(subido, ".QUEDARSE_EN_EL_SITIO 1", ".QUEDARSE_EN_EL_SITIO 0") ||
        !ReemplazaSoldados(subido, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                           ".LONG_CORTA 60 .LONG_NORMAL 150 .LONG_LARGA 151"))
        return {};
    t.insert(s, "  # Two soldiers beside the bench on the quay's west side.\n" + sentado + subido);
    // The bench gets the places before its two seats where one stands to sit down.
    const size_t b = t.find("  [ .TOKEN BANCO1 ");
    const std::string silla = "    .HABITACULO [ .TIPO SILLA ";
    const size_t h = b == std::string::npos ? b : t.find(silla, b);
    if (h == std::string::npos) return {};
    t.insert(h, "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
                "      .PUNTOS ( [ .POS ( -8 -25 0 ) .ASIENTO 0 ] [ .POS ( 8 -25 0 ) .ASIENTO 1 ] ) ]\n");
    // The first one's script seats him on the bench for 200 ticks, then has him wait; the second
    // one's gets him onto it and has him wait there.
    if (!ReemplazaSoldados(t, ".LISTA_GRUPOS ( [ .NOMBRE GUARDIA\n",
                           ".LISTA_GRUPOS ( [ .NOMBRE SENTADO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( )"
                           " .GRUPO_ASESINO \"\"\n"
                           "        .MIEMBROS ( SENTADO_CUARTEL ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
                           "        .SCRIPTS ( [ .NOMBRE BANCO .SIMPLE 1\n"
                           "          .ORDENES ( ! PONTE_EN_HABITACULO BANCO1 200"
                           " ! ESPERAR_INFINITO ) ] )\n"
                           "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT BANCO"
                           " ! ESPERAR_INFINITO ) ] ]\n"
                           "      [ .NOMBRE SUBIDO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
                           "        .MIEMBROS ( SUBIDO_CUARTEL ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
                           "        .SCRIPTS ( [ .NOMBRE SUBIR .SIMPLE 1\n"
                           "          .ORDENES ( ! ENTRA_EN_HABITACULO BANCO1 ! ESPERAR_INFINITO ) ] )\n"
                           "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT SUBIR"
                           " ! ESPERAR_INFINITO ) ] ]\n"
                           "      [ .NOMBRE GUARDIA\n"))
        return {};
    return t;
}
