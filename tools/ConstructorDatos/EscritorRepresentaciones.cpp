// Representation files and the demo's representations.
#include "ConstructorDatos/EscritorRepresentaciones.h"

#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>

std::string TextoRepresentacion(const DescripcionRepresentacion& d) {
    std::string t = "[\n  .REPRESENTACIONES (\n    [\n";
    t += "      .FIGRAF \"" + d.figraf + "\"\n      .FILTRO " + d.filtro + "\n";
    t += std::string("      .BAJO_DETALLE ") + (d.bajoDetalle ? "1" : "0") + "\n";
    if (!d.geometria.empty()) t += "      .GEOMETRIA \"" + d.geometria + "\"\n";
    if (!d.extraGrafico.empty()) t += "      " + d.extraGrafico + "\n";
    if (!d.listas.empty()) {
        t += "      .LISTADELISTASDESECUENCIAS (\n";
        for (const ListaSecuencias& l : d.listas) {
            t += "        [\n";
            if (!l.macro.empty()) t += "          .NOMBRE_MACRO " + l.macro + "\n";
            t += l.macro.empty() ? "          .SECUENCIAS (\n" : "          .SECUENCIAS_MACRO (\n";
            for (const std::string& s : l.secuencias) t += "            [ " + s + " ]\n";
            t += "          )\n        ]\n";
        }
        t += "      )\n";
    }
    t += "    ]\n  )\n";
    if (d.factorCorpulencia >= 0.0f) {
        char f[64];
        std::snprintf(f, sizeof f, "  .FACTOR_CORPULENCIA %g\n", double(d.factorCorpulencia));
        t += f;
    }
    if (!d.extraRaiz.empty()) t += "  " + d.extraRaiz + "\n";
    return t + "]\n";
}

bool EscribeRepresentacionYModelo(const std::string& dir, const std::string& nombre, const DescripcionRepresentacion& d,
                                  const ModeloEscrito& m) {
    const std::vector<uint8_t> b = EscribeModelo(m);
    const std::string carpeta = dir + "/DATA/ANIMS/";
    return EscribeFicheroDatos(carpeta + nombre + ".ANI", TextoRepresentacion(d)) &&
           EscribeFicheroDatos(carpeta + "ABI/" + nombre + ".ABI", b.data(), b.size());
}

namespace {

// The facade animations of the demo's human, 12 frames each.
std::vector<const char*> AnimacionesFachadaDemo() {
    return {"FACHADA_MUEVE_LATERAL_DERECHA",
            "FACHADA_MUEVE_LATERAL_IZQUIERDA",
            "FACHADA_MUEVE_ARRIBA",
            "FACHADA_MUEVE_ABAJO",
            "FACHADA_PEGARSE",
            "FACHADA_PEGARSE_POR_ARRIBA",
            "FACHADA_QUIETO_EN_FACHADA",
            "FACHADA_CAERSE_HERIDO_T1",
            "FACHADA_CAERSE_HERIDO_T2",
            "FACHADA_CAERSE_HERIDO_T3",
            "FACHADA_CAMBIO_FACHADA_DRH",
            "FACHADA_CAMBIO_FACHADA_IZQ",
            "FACHADA_CAMBIO_FACHADA2_DRH",
            "FACHADA_CAMBIO_FACHADA2_IZQ",
            "FACHADA_ENCARAMARSE_A_VALLA",
            "FACHADA_SALIR_POR_ARRIBA",
            "FACHADA_SAL_POR_ARRIBA_PEQUE",
            "FACHADA_PEGAR_POR_VALLA",
            "FACHADA_SALTAR_T1",
            "FACHADA_SALTAR_T2",
            "FACHADA_SALTAR_T3",
            "FACHADA_HERIDO"};
}

} // namespace

// The demo's human model (HUMANO.ABI).
DescripcionFigura FiguraHumanoDemo() {
    DescripcionFigura figuraHumano;
    figuraHumano.huesos = {"Bip01",        "Bip01 Pelvis",     "Bip01 Spine1",
                           "Bip01 Head",   "Bip01 L UpperArm", "Bip01 L Forearm",
                           "Bip01 L Hand", "Bip01 R UpperArm", "Bip01 R Forearm",
                           "Bip01 R Hand", "Bip01 L Calf",     "Bip01 L Foot",
                           "Bip01 R Calf", "Bip01 R Foot",     "Soplete",
                           "Lanzallamas",  "pistola",          "subfusil",
                           "fusil",        "bazooka",          "arpon"};
    // A figure 58 tall facing +x (left is +y), as wide as its collision cylinder at the shoulders:
    // boots, trouser legs, belt, jacket, bare hands and head under a helmet. The torch and the
    // flamethrower sit at the right hand, inside it; the pistol, the machine gun, the rifle and the
    // harpoon gun lie in it, their barrels forward, and the bazooka's tube rests on the right
    // shoulder. The weapons' parts are named by the weapon families the behaviours show in hand.
    figuraHumano.materiales = {"Piel", "Ropa", "Botas", "Casco", "Acero"};
    figuraHumano.colores = {{{224, 172, 128}}, {{92, 120, 64}}, {{56, 44, 34}}, {{64, 80, 48}}, {{96, 104, 130}}};
    using Pieza = DescripcionFigura::Pieza;
    figuraHumano.piezas = {Pieza{0, {0, 0, 24}, {3.5f, 6.5f, 8}, 1},
                           Pieza{1, {0, 0, 31}, {4, 7, 2.5f}, 2},
                           Pieza{2, {0, 0, 33}, {4.5f, 8, 14}, 1},
                           Pieza{3, {0, 0, 47}, {3.5f, 3.5f, 8}, 0},
                           Pieza{3, {0, 0, 53}, {4.5f, 4.5f, 5}, 3},
                           Pieza{4, {0, 10.5f, 38}, {2.5f, 2.5f, 9}, 1},
                           Pieza{5, {0.5f, 10.5f, 29}, {2.2f, 2.2f, 9}, 1},
                           Pieza{6, {0.5f, 10.5f, 25}, {2, 2, 4}, 0},
                           Pieza{7, {0, -10.5f, 38}, {2.5f, 2.5f, 9}, 1},
                           Pieza{8, {0.5f, -10.5f, 29}, {2.2f, 2.2f, 9}, 1},
                           Pieza{9, {0.5f, -10.5f, 25}, {2, 2, 4}, 0},
                           Pieza{10, {0, 3.5f, 5}, {3, 3, 20}, 1},
                           Pieza{11, {1.5f, 3.5f, 0}, {4.5f, 3, 5}, 2},
                           Pieza{12, {0, -3.5f, 5}, {3, 3, 20}, 1},
                           Pieza{13, {1.5f, -3.5f, 0}, {4.5f, 3, 5}, 2},
                           Pieza{14, {0.5f, -10.5f, 26}, {1, 1, 2}, 0},
                           Pieza{15, {0.5f, -10.5f, 26}, {1, 1, 2}, 0},
                           Pieza{16, {5.5f, -10.5f, 26.5f}, {4.5f, 1.3f, 1.6f}, 4},
                           Pieza{16, {1.5f, -10.5f, 23}, {1.2f, 1.2f, 3.5f}, 4},
                           Pieza{17, {7, -10.5f, 26.5f}, {7, 1.5f, 1.8f}, 4},
                           Pieza{17, {5, -10.5f, 22.5f}, {1, 1, 2.5f}, 4},
                           Pieza{17, {1.5f, -10.5f, 23}, {1.2f, 1.2f, 3.5f}, 4},
                           Pieza{18, {9, -10.5f, 27}, {11, 1.1f, 1.3f}, 4},
                           Pieza{18, {-1.5f, -10.5f, 26}, {3, 1.4f, 2}, 2},
                           Pieza{19, {3, -12.5f, 48}, {15, 2.5f, 2.5f}, 4},
                           Pieza{20, {8, -10.5f, 26.5f}, {9, 1.2f, 1.2f}, 4},
                           Pieza{20, {17.5f, -10.5f, 26.5f}, {1.5f, 2.2f, 2.2f}, 4},
                           Pieza{20, {1.5f, -10.5f, 23}, {1.2f, 1.2f, 3.5f}, 2}};
    figuraHumano.posiciones = {{0, 0, 24},         {0, 0, 31},         {0, 0, 33},         {0, 0, 47},
                               {0, 10.5f, 47},     {0.5f, 10.5f, 38},  {0.5f, 10.5f, 29},  {0, -10.5f, 47},
                               {0.5f, -10.5f, 38}, {0.5f, -10.5f, 29}, {0, 3.5f, 25},      {1.5f, 3.5f, 5},
                               {0, -3.5f, 25},     {1.5f, -3.5f, 5},   {0.5f, -10.5f, 27}, {0.5f, -10.5f, 27},
                               {0.5f, -10.5f, 27}, {0.5f, -10.5f, 27}, {0.5f, -10.5f, 27}, {0, -10.5f, 47},
                               {0.5f, -10.5f, 27}};
    figuraHumano.sombra = 10.0f;
    figuraHumano.animaciones = {{"QUIETO_DE_PIE", 10},
                                {"ANDAR", 16},
                                {"CORRER", 10},
                                {"CORRER_FRENADA", 6},
                                {"QUIETO_GIRO_90_DRH", 8},
                                {"QUIETO_GIRO_90_IZQ", 8},
                                {"DISPARAR_PISTOLA", 12},
                                {"DISPARAR_Z", 12},
                                {"DISPARAR_RIFLE_CORTO", 12},
                                {"DISPARAR_BAZOOKA", 12},
                                {"COMIENZA_ANDAR_GIRO_90_IZQ", 10},
                                {"COMIENZA_ANDAR_GIRO_90_DRH", 10},
                                {"COMIENZA_ANDAR_GIRO_180_IZQ", 14},
                                {"COMIENZA_ANDAR_GIRO_180_DRH", 14},
                                {"QUIETO_GIRO_180_IZQ", 12},
                                {"QUIETO_GIRO_180_DRH", 12},
                                {"ARRASTRARSE", 16},
                                {"QUIETO_EN_TIERRA", 10},
                                {"DE_PIE_A_EN_TIERRA", 12},
                                {"EN_TIERRA_A_DE_PIE", 12},
                                {"CORRER_GIRO_IZQ", 10},
                                {"CORRER_GIRO_DRH", 10},
                                {"ENCOGER_HOMBROS", 12},
                                {"ENCOGER_HOMBROS_ARROD", 12},
                                {"ENCOGER_HOMBROS_TUMB", 12},
                                // A smoke and the binoculars, standing and lying.
                                {"FUMAR_PRINCIPIO", 12},
                                {"FUMAR_MITAD", 16},
                                {"FUMAR_FINAL", 12},
                                {"SACAR_PRISMATICOS", 10},
                                {"MIRAR_PRISMATICOS", 20},
                                {"GUARDAR_PRISMATICOS", 10},
                                {"SACAR_PRISMATICOS_EN_TIERRA", 10},
                                {"MIRAR_PRISMATICOS_EN_TIERRA", 20},
                                {"GUARDAR_PRISMATICOS_EN_TIERRA", 10},
                                {"GRITAR_ALARMA", 14},
                                // The knife: from behind, from the side, at a victim on the ground.
                                {"CUCHILLO_CUELLO", 18},
                                {"CUCHILLO_COSTADO", 16},
                                {"CUCHILLO_ENEMIGO_EN_TIERRA", 16},
                                // A soldier's blows and kick, his grenade throws standing and lying,
                                // his search.
                                {"GOLPEAR", 12},
                                {"GOLPEAR_2", 12},
                                {"GOLPEAR_PATADA", 14},
                                {"LANZA_GRANADA", 16},
                                {"LANZA_GRANADA_EN_TIERRA", 16},
                                {"BUSCAR", 30},
                                // A soldier's kick at a decoy and his chat.
                                {"PATADA", 14},
                                {"ECHAR_CHARLA", 40},
                                // A poisoned soldier staggering standing, kneeling and lying.
                                {"TAMBALEO_BORRACHO", 20},
                                {"TAMBALEO_BORRACHO_ARROD", 20},
                                {"TAMBALEO_BORRACHO_TUMB", 20},
                                // A soldier cutting barbed wire, kneeling and lying.
                                {"CORTAR_ALAMBRADA", 16},
                                {"CORTAR_ALAMBRADA_EN_TIERRA", 16},
                                // The torturer's two ways at his prisoner, and hers under them.
                                {"TORTURAR_1", 20},
                                {"TORTURAR_2", 24},
                                {"TORTURADO_1", 20},
                                {"TORTURADO_2", 24}};
    // The climbing set: ladders, climbable walls, the wounded fall and facades.
    const std::pair<const char*, int32_t> trepar[] = {{"SUBIR_ESCALA", 8},
                                                      {"BAJAR_ESCALA", 8},
                                                      {"INC_ESCALA_DESDE_ABAJO", 10},
                                                      {"INC_ESCALA_DESDE_ARRIBA", 14},
                                                      {"INC_ESCALA_POR_VALLA", 16},
                                                      {"SAL_ESCALA_POR_ABAJO", 10},
                                                      {"SAL_ESCALA_POR_ARRIBA", 14},
                                                      {"SAL_ESCALA_POR_VALLA", 16},
                                                      {"INC_MURO_DESDE_ABAJO", 10},
                                                      {"INC_MURO_DESDE_ARRIBA", 14},
                                                      {"SAL_MURO_POR_ABAJO", 10},
                                                      {"SAL_MURO_POR_ARRIBA", 14},
                                                      {"SAL_MURO_POR_VALLA", 16},
                                                      {"SUBIR_MURO", 8},
                                                      {"BAJAR_MURO", 8},
                                                      {"ESCALA_CAERSE_HERIDO_T1", 6},
                                                      {"ESCALA_CAERSE_HERIDO_T2", 8},
                                                      {"ESCALA_CAERSE_HERIDO_T3", 10},
                                                      {"ESCALA_MUERTO_QUIETO", 1},
                                                      {"MIRAR_POR_ESCALA", 12}};
    for (const auto& [nombre, frames] : trepar) figuraHumano.animaciones.push_back({nombre, frames});
    // The water and air set: swimming, diving, hops, vaults, jumps, falls and knock-downs.
    const std::pair<const char*, int32_t> aguaAire[] = {{"NADAR", 16},
                                                        {"NADAR_LENTO", 20},
                                                        {"QUIETO_NADAR", 12},
                                                        {"NADAR_A_QUIETO_NADAR", 6},
                                                        {"QUIETO_NADAR_A_NADAR", 6},
                                                        {"NADAR_A_DE_PIE", 10},
                                                        {"DE_CABEZA", 14},
                                                        {"CAIDA_DE_CABEZA", 8},
                                                        {"BUCEAR", 16},
                                                        {"QUIETO_BUCEANDO", 12},
                                                        {"BUCEANDO_PARAR", 6},
                                                        {"SALTITO", 10},
                                                        {"ENCARAMARSE", 14},
                                                        {"SALTO_BARANDA_T1", 6},
                                                        {"SALTO_BARANDA_T2", 6},
                                                        {"SALTO_BARANDA_T3", 8},
                                                        {"SALTO_BARANDA_T4", 6},
                                                        {"CAIDA_GRANDE", 16},
                                                        {"EXPLOSION_0", 20},
                                                        {"MUERTO", 16},
                                                        {"DERRIBAR_PUERTA_T1", 8},
                                                        {"DERRIBAR_PUERTA_T2", 10},
                                                        {"SALTAR_PRECIPICIO_TIERRA", 12},
                                                        {"SALTAR_PRECIPICIO_AGUA", 12}};
    for (const auto& [nombre, frames] : aguaAire) figuraHumano.animaciones.push_back({nombre, frames});
    // The hurt flinch and the three falls of a standing body, those of a kneeling and of a lying one,
    // and the still forms they end in.
    const std::pair<const char*, int32_t> heridasMuertes[] = {
        {"HERIDO", 10},        {"ARROD_HERIDO", 10},  {"TUMBADO_HERIDO", 10},    {"MUERTO2", 18},
        {"MUERTO3", 14},       {"ARROD_MORIR", 14},   {"TUMBADO_MORIR", 10},     {"MUERTO_QUIETO", 1},
        {"MUERTO2_QUIETO", 1}, {"MUERTO3_QUIETO", 1}, {"ARROD_MORIR_QUIETO", 1}, {"TUMBADO_MORIR_QUIETO", 1}};
    for (const auto& [nombre, frames] : heridasMuertes) figuraHumano.animaciones.push_back({nombre, frames});
    // The mine detector taken out and put away, held still and swept along at a walk.
    const std::pair<const char*, int32_t> detector[] = {
        {"SACAR_DETECTOR", 12}, {"GUARDAR_DETECTOR", 12}, {"QUIETO_CON_DETECTOR", 10}, {"ANDAR_CON_DETECTOR", 20}};
    for (const auto& [nombre, frames] : detector) figuraHumano.animaciones.push_back({nombre, frames});
    // Rowing the inflatable boat, forward and back: one stroke each.
    for (const char* nombre : {"REMAR_ZODIAK", "REMAR_ATRAS_ZODIAK"}) figuraHumano.animaciones.push_back({nombre, 12});
    // The window and hook rope set: jumping out, squeezing in, out to a ladder, the rope.
    const std::pair<const char*, int32_t> ventanaGarfio[] = {{"SALTO_VENTANA_T1", 12},
                                                             {"SALTO_VENTANA_T2", 8},
                                                             {"SALTA_VENTANA_IMPULSO", 10},
                                                             {"COLARSE_VENTANA_T1", 10},
                                                             {"COLARSE_VENTANA_T2", 10},
                                                             {"SALIR_VENTANA_A_ESCALA_T1", 10},
                                                             {"SALIR_VENTANA_A_ESCALA_T2", 10},
                                                             {"INC_GARFIO_DESDE_ABAJO", 10},
                                                             {"INC_GARFIO_DESDE_ARRIBA", 14},
                                                             {"INC_GARFIO_POR_VALLA", 16},
                                                             {"SAL_GARFIO_POR_ARRIBA", 14},
                                                             {"SAL_GARFIO_POR_VALLA", 16},
                                                             {"SAL_GARFIO_POR_ABAJO", 10},
                                                             {"SUBIR_GARFIO", 8},
                                                             {"BAJAR_GARFIO", 8},
                                                             {"QUIETO_EN_GARFIO", 1}};
    for (const auto& [nombre, frames] : ventanaGarfio) figuraHumano.animaciones.push_back({nombre, frames});
    for (const char* nombre : AnimacionesFachadaDemo()) figuraHumano.animaciones.push_back({nombre, 12});
    // The hanging set: cables, poles, the moves along them and the falls off them.
    const std::pair<const char*, int32_t> colgado[] = {{"COLGARSE_BARRA", 8},
                                                       {"PARAR_EN_BARRA", 6},
                                                       {"SAL_PALO_POR_ARRIBA", 10},
                                                       {"SAL_DE_BARRA_A_POSTE", 10},
                                                       {"EMPIEZA_SUBIR_PALO", 6},
                                                       {"TERMINA_BAJAR_PALO", 6},
                                                       {"POSTE_CAERSE_HERIDO_T1", 6},
                                                       {"POSTE_CAERSE_HERIDO_T2", 8},
                                                       {"POSTE_CAERSE_HERIDO_T3", 10},
                                                       {"CABLE_CAERSE_HERIDO_T1", 6},
                                                       {"CABLE_CAERSE_HERIDO_T2", 8},
                                                       {"CABLE_CAERSE_HERIDO_T3", 10},
                                                       {"CAER_BARRA_DE_CABEZA", 12},
                                                       {"CAER_TROPEZADO_CABLE", 16},
                                                       {"PASAR_BARRA", 8},
                                                       {"QUIETO_EN_BARRA", 1},
                                                       {"SUBIR_PALO", 8},
                                                       {"BAJAR_PALO", 8},
                                                       {"QUIETO_EN_PALO", 1}};
    for (const auto& [nombre, frames] : colgado) figuraHumano.animaciones.push_back({nombre, frames});
    // Climbing into a tank's hatch and out of it.
    figuraHumano.animaciones.push_back({"MONTAR_TANKE", 20});
    figuraHumano.animaciones.push_back({"SALIR_DE_TANKE", 20});
    // A gunner firing a fixed cannon.
    figuraHumano.animaciones.push_back({"CANONERO_DISPARANDO_CANION", 12});
    // The springboard's headfirst dive: the take-off and the flight.
    figuraHumano.animaciones.push_back({"TIRAR_CABEZA_T1", 10});
    figuraHumano.animaciones.push_back({"TIRAR_CABEZA_T2", 8});
    // A kick at a door and a pit dug with the shovel.
    figuraHumano.animaciones.push_back({"GOLPEAR_PUERTA", 12});
    figuraHumano.animaciones.push_back({"EXCAVAR_TRAMPA_FOSO", 16});
    // Seated at a jeep's or a lorry's wheel, forward and backing: the frame is the steering
    // wheel's turn, from fully one way to fully the other.
    figuraHumano.animaciones.push_back({"CONDUCE_WILLIS", 11});
    figuraHumano.animaciones.push_back({"CONDUCE_WILLIS_MA", 11});
    // Carrying a crate and a barrel, walking and standing.
    for (const char* nombre : {"LLEVAR_CAJA_ANDAR", "LLEVAR_BIDON_ANDAR"})
        figuraHumano.animaciones.push_back({nombre, 16});
    for (const char* nombre : {"LLEVAR_CAJA_QUIETO", "LLEVAR_BIDON_QUIETO"})
        figuraHumano.animaciones.push_back({nombre, 10});
    // Lying where a blast's knock-down left the body.
    figuraHumano.animaciones.push_back({"EXPLOSION_0_QUIETO", 1});
    return figuraHumano;
}

namespace {

// The crowd persons' own states over the human figure: stunned, pushed, tied, dying, healed and
// freed, with their frame counts.
const std::pair<const char*, uint32_t> kEstadosChusma[] = {
    {"CAER_ATONTADO", 12},  {"CAER_ATONTADO_ARROD", 10},   {"CAER_ATONTADO_TUMB", 8},
    {"SER_EMPUJADO", 10},   {"SER_EMPUJADO_ARROD", 8},     {"SER_EMPUJADO_TUMB", 6},
    {"ESTAR_ATONTADO", 20}, {"DESPERTAR_DE_ATONTADO", 14}, {"ESTAR_ATADO", 16},
    {"MORIBUNDO", 24},      {"SIENDO_CURADO", 30},         {"SER_LIBERADO", 16},
    {"LIBERAR", 20}};

// The poses a crowd person holds play in a loop; the falls, the waking, the healing and the
// freeing play once.
bool EstadoChusmaCiclico(const std::string& n) { return n == "ESTAR_ATONTADO" || n == "ESTAR_ATADO"; }

// The animal's walk is shared with another four-legged kind through one macro list.
ListaSecuencias MacroCuadrupedo() {
    return {"CUADRUPEDO", {".SEC ANDAR .CICLICA 1", ".SEC CORRER .CICLICA 1", ".SEC NADAR .CICLICA 1 .CHAPOTEO 1"}};
}

// The soldier's own states over the human figure: the look at a body, the pick-up (the item is
// taken at its mark), the freeing of a tied comrade, and the stun's fall, lying still and waking.
const std::pair<const char*, uint32_t> kEstadosSoldado[] = {{"MIRAR_MUERTO", 30},   {"COGER", 14},
                                                            {"LIBERAR", 20},        {"CAER_ATONTADO", 12},
                                                            {"ESTAR_ATONTADO", 20}, {"DESPERTAR_DE_ATONTADO", 14}};

std::string SecuenciaSoldado(const std::string& n) {
    if (n == "ESTAR_ATONTADO") return ".SEC " + n + " .CICLICA 1";
    if (n == "COGER") return ".SEC " + n + " .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE COGE .POS 7 ] )";
    return ".SEC " + n + " .PONERYOLVIDAR 1";
}

} // namespace

DescripcionRepresentacion RepresentacionHumanoDemo() {
    DescripcionRepresentacion humano;
    humano.figraf = "HUMANO.ABI";
    humano.filtro = "SOLDADO";
    // The whole body is shown, legs and arms with it, so the figure stands on its feet; the torch and
    // the flamethrower at the right hand are not.
    humano.extraGrafico = ".NODOSPORDEFECTO ( \"Bip01\" \"Bip01 Pelvis\" \"Bip01 Spine1\" \"Bip01 Head\" "
                          "\"Bip01 L UpperArm\" \"Bip01 L Forearm\" \"Bip01 L Hand\" \"Bip01 R UpperArm\" "
                          "\"Bip01 R Forearm\" \"Bip01 R Hand\" \"Bip01 L Calf\" \"Bip01 L Foot\" \"Bip01 R Calf\" "
                          "\"Bip01 R Foot\" ) "
                          ".JOINTFLAGS ( [ .JOINT \"Bip01 Head\" .FLAGS ( AUTOORIENTABLE ) ] ) "
                          // The special nodes, the default geometry and the model's loading switches.
                          ".NODOCABEZA \"Bip01 Head\" .NODOPECHO \"Bip01 Spine1\" .NODOPUNTASOPLETE \"Soplete\" "
                          ".NODOPUNTALANZALLAMAS \"Lanzallamas\" .NODOPUNTABAZOOCA \"\" .GEOMETRIA \"\" "
                          ".ENVIRONMENT 0 .NOVISUALIZARERRORESENCONSOLA 0 .SIEMPRE_USA_Z_BUFFER 0";
    humano.factorCorpulencia = 1.0f;
    humano.extraRaiz = ".SPRITE2D 0";
    humano.listas.push_back(
        {"",
         {// The standing pose spells out every switch of a sequence at its default.
          ".SEC QUIETO_DE_PIE .CICLICA 1 .FRAMES_REPRESENTATIVOS [ .FRAME_INICIAL 0 .FRAME_FINAL 4 ] "
          ".USAR QUIETO_DE_PIE .ASPECTO Default .GEOMETRIA \"\" .RADIOSOPLETE 10 .PASOAVANCEPORVALOR -1 "
          ".PON_FINAL_TRAS_HERIDO 0 .AVANCE_MANUAL 0 .FIJARPOSREF 0 .FIJARPOSORD 0 "
          ".ACTUALIZAPOSORDWITHPOSRELGEN 0 .FIJARANGULOVISUALDINAMICO 0 .AVANZARCONANIMACIONENGANCHE 0 "
          ".APAGASOMBRA 0 .BAZOOKA 0 .LANZALLAMAS 0 .SOPLETE 0 .BUBBLES 0 .BUBBLES_SUPERFICIE 0 "
          ".SOMBRASEPARADA 0 .CHAPOTEO 0 .CHAPOTEO_REMAR 0 .CHAPOTEO_ORILLA 0 .ALIASTOTAL 0 .HUMOTABACO 0 "
          ".BLOOD 0 .BLOOD_WATER 0 .BLOOD_UNDERWATER 0",
          ".SEC ANDAR .CICLICA 1 .MARCAS_TIEMPO_PASOS ( [ .POS 3 ] [ .POS 11 ] ) .VOLUMEN_MARCAS_TIEMPO_PASOS 1 "
          ".TRANSICIONES [ .TICKSATODAS 4 .TICKSDETODAS 4 .DENINGUNO 0 .APARTICULARES ( [ .SEC CORRER .TICKS 3 "
          ".SINCRONIZADA 1 ] ) ]",
          ".SEC CORRER .CICLICA 1 .MARCAS_TIEMPO_PASOS ( [ .POS 2 ] [ .POS 8 ] ) "
          ".MARCAS_TIEMPO_PASOS_MODO_CORRIENDO 1",
          ".SEC CORRER_FRENADA .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE",
          ".SEC QUIETO_GIRO_90_DRH .PONERYOLVIDAR 1 .POSRELGEN ( -90 0 0 )",
          ".SEC QUIETO_GIRO_90_IZQ .PONERYOLVIDAR 1 .POSRELGEN ( 90 0 0 )",
          // The walk set: start turns, turns on the spot, crawling, lying down and getting up, and
          // the runner's leans.
          ".SEC COMIENZA_ANDAR_GIRO_90_IZQ .PONERYOLVIDAR 1 .POSRELGEN ( 90 0 0 ) .ENCADENACON ANDAR",
          ".SEC COMIENZA_ANDAR_GIRO_90_DRH .PONERYOLVIDAR 1 .POSRELGEN ( -90 0 0 ) .ENCADENACON ANDAR",
          ".SEC COMIENZA_ANDAR_GIRO_180_IZQ .PONERYOLVIDAR 1 .POSRELGEN ( 180 0 0 ) .ENCADENACON ANDAR",
          ".SEC COMIENZA_ANDAR_GIRO_180_DRH .PONERYOLVIDAR 1 .POSRELGEN ( -180 0 0 ) .ENCADENACON ANDAR",
          ".SEC QUIETO_GIRO_180_IZQ .PONERYOLVIDAR 1 .POSRELGEN ( 180 0 0 )",
          ".SEC QUIETO_GIRO_180_DRH .PONERYOLVIDAR 1 .POSRELGEN ( -180 0 0 )",
          ".SEC ARRASTRARSE .CICLICA 1 .MARCAS_TIEMPO_PASOS ( [ .POS 4 ] [ .POS 12 ] )",
          ".SEC QUIETO_EN_TIERRA .CICLICA 1", ".SEC DE_PIE_A_EN_TIERRA .PONERYOLVIDAR 1 .ENCADENACON QUIETO_EN_TIERRA",
          ".SEC EN_TIERRA_A_DE_PIE .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE",
          ".SEC CORRER_GIRO_IZQ .CICLICA 1 .MARCAS_TIEMPO_PASOS_MODO_CORRIENDO 1",
          ".SEC CORRER_GIRO_DRH .CICLICA 1 .MARCAS_TIEMPO_PASOS_MODO_CORRIENDO 1",
          // The soldier's shrugs standing, kneeling and lying.
          ".SEC ENCOGER_HOMBROS .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE",
          ".SEC ENCOGER_HOMBROS_ARROD .PONERYOLVIDAR 1",
          ".SEC ENCOGER_HOMBROS_TUMB .PONERYOLVIDAR 1 .ENCADENACON QUIETO_EN_TIERRA",
          // The pistol shows in the hand while the shot plays.
          ".SEC DISPARAR_PISTOLA .PONERYOLVIDAR 1 .ENCIENDE ( \"pistola\" ) .MARCAS_TIEMPO ( [ .NOMBRE DISPARO .POS 7 "
          "] ) "
          ".SONIDOS ( [ .FLI PIST .MARCA DISPARO .LOGICO 1 .VOL 0.75 ] ) .EMPIEZA 0 "
          ".ANCLAJES [ .LISTAANCLAJES ( ( 0 0 0 ) ( 0.5 0 0 ) ( 1 0 0 ) ( 1.5 0 0 ) ( 2 0 0 ) ( 2.5 0 0 ) "
          "( 3 0 0 ) ( 3.5 0 0 ) ( 4 0 0 ) ( 4.5 0 0 ) ( 5 0 0 ) ( 5.5 0 1 ) ) ] "
          ".PORTICK ( [ .TICK 2 .APAGA ( \"Bip01 Head\" ) ] [ .TICK 9 .ENCIENDE ( \"Bip01 Head\" ) ] )",
          // The machine gun, the short rifle and the bazooka show while their shots play.
          ".SEC DISPARAR_Z .PONERYOLVIDAR 1 .ENCIENDE ( \"subfusil\" )",
          ".SEC DISPARAR_RIFLE_CORTO .PONERYOLVIDAR 1 .ENCIENDE ( \"fusil\" )",
          ".SEC DISPARAR_BAZOOKA .PONERYOLVIDAR 1 .ENCIENDE ( \"bazooka\" )",
          // A soldier's shout: the alarm is heard at its mark.
          ".SEC GRITAR_ALARMA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE GRITO .POS 6 ] )",
          // The blow lands at GOLPEAR's mark, whichever of the three plays.
          ".SEC GOLPEAR .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE GOLPE .POS 6 ] )",
          ".SEC GOLPEAR_2 .PONERYOLVIDAR 1", ".SEC GOLPEAR_PATADA .PONERYOLVIDAR 1",
          ".SEC LANZA_GRANADA .PONERYOLVIDAR 1", ".SEC LANZA_GRANADA_EN_TIERRA .PONERYOLVIDAR 1",
          ".SEC BUSCAR .PONERYOLVIDAR 1",
          // The kick lands on the decoy at its mark.
          ".SEC PATADA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE GOLPE .POS 7 ] )",
          ".SEC ECHAR_CHARLA .PONERYOLVIDAR 1",
          // A poisoned soldier staggers until he comes round.
          ".SEC TAMBALEO_BORRACHO .CICLICA 1", ".SEC TAMBALEO_BORRACHO_ARROD .CICLICA 1",
          ".SEC TAMBALEO_BORRACHO_TUMB .CICLICA 1",
          // The wire parts at the cut's mark.
          ".SEC CORTAR_ALAMBRADA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE CORTA_ALAMBRADA .POS 9 ] )",
          ".SEC CORTAR_ALAMBRADA_EN_TIERRA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE CORTA_ALAMBRADA .POS 11 ] )",
          // The torturer's blow lands at its mark.
          ".SEC TORTURAR_1 .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE GOLPE .POS 10 ] )",
          ".SEC TORTURAR_2 .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE GOLPE .POS 14 ] )",
          ".SEC TORTURADO_1 .PONERYOLVIDAR 1", ".SEC TORTURADO_2 .PONERYOLVIDAR 1"}});
    // The climbing set. The exits over the top carry the height they climb.
    ListaSecuencias& secuencias = humano.listas.back();
    for (const char* s :
         {".SEC SUBIR_ESCALA .CICLICA 1", ".SEC BAJAR_ESCALA .CICLICA 1", ".SEC SUBIR_MURO .CICLICA 1",
          ".SEC BAJAR_MURO .CICLICA 1", ".SEC INC_ESCALA_DESDE_ABAJO .PONERYOLVIDAR 1",
          ".SEC INC_ESCALA_DESDE_ARRIBA .PONERYOLVIDAR 1",
          ".SEC INC_ESCALA_POR_VALLA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE APOYO .POS 6 ] )",
          ".SEC SAL_ESCALA_POR_ABAJO .PONERYOLVIDAR 1",
          ".SEC SAL_ESCALA_POR_ARRIBA .PONERYOLVIDAR 1 .POSRELGEN ( 0 22 50 )",
          ".SEC SAL_ESCALA_POR_VALLA .PONERYOLVIDAR 1 .POSRELGEN ( 0 22 67.82 ) "
          ".MARCAS_TIEMPO ( [ .NOMBRE APOYO .POS 10 ] )",
          ".SEC INC_MURO_DESDE_ABAJO .PONERYOLVIDAR 1", ".SEC INC_MURO_DESDE_ARRIBA .PONERYOLVIDAR 1",
          ".SEC SAL_MURO_POR_ABAJO .PONERYOLVIDAR 1",
          ".SEC SAL_MURO_POR_ARRIBA .PONERYOLVIDAR 1 .POSRELGEN ( 0 22 50 )",
          ".SEC SAL_MURO_POR_VALLA .PONERYOLVIDAR 1 .POSRELGEN ( 0 22 67.82 )",
          ".SEC ESCALA_CAERSE_HERIDO_T1 .PONERYOLVIDAR 1", ".SEC ESCALA_CAERSE_HERIDO_T2 .PONERYOLVIDAR 1",
          ".SEC ESCALA_CAERSE_HERIDO_T3 .PONERYOLVIDAR 1 .ENCADENACON ESCALA_MUERTO_QUIETO",
          ".SEC ESCALA_MUERTO_QUIETO .CICLICA 1",
          // The look through a window from a ladder begins at its mark.
          ".SEC MIRAR_POR_ESCALA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE MIRADA .POS 8 ] )",
          // The knife blows land at their marks.
          ".SEC CUCHILLO_CUELLO .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE GOLPE .POS 10 ] ) "
          ".ENCADENACON QUIETO_DE_PIE",
          ".SEC CUCHILLO_COSTADO .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE GOLPE .POS 12 ] ) "
          ".ENCADENACON QUIETO_DE_PIE",
          ".SEC CUCHILLO_ENEMIGO_EN_TIERRA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE GOLPE .POS 11 ] ) "
          ".ENCADENACON QUIETO_DE_PIE",
          // The everyday smoke, and the binoculars taken out, looked through and put away.
          ".SEC FUMAR_PRINCIPIO .PONERYOLVIDAR 1", ".SEC FUMAR_MITAD .PONERYOLVIDAR 1",
          ".SEC FUMAR_FINAL .PONERYOLVIDAR 1", ".SEC SACAR_PRISMATICOS .PONERYOLVIDAR 1",
          ".SEC MIRAR_PRISMATICOS .CICLICA 1", ".SEC GUARDAR_PRISMATICOS .PONERYOLVIDAR 1",
          ".SEC SACAR_PRISMATICOS_EN_TIERRA .PONERYOLVIDAR 1", ".SEC MIRAR_PRISMATICOS_EN_TIERRA .CICLICA 1",
          ".SEC GUARDAR_PRISMATICOS_EN_TIERRA .PONERYOLVIDAR 1"})
        secuencias.secuencias.push_back(s);
    // The water and air set. The hops move the body at their mark; the headfirst dive splashes at its;
    // the springboard's dive flies 40 ahead and ends 45 down.
    for (const char* s :
         {".SEC NADAR .CICLICA 1 .CHAPOTEO 1", ".SEC NADAR_LENTO .CICLICA 1 .CHAPOTEO 1",
          ".SEC QUIETO_NADAR .CICLICA 1 .CHAPOTEO_REMAR 1",
          ".SEC NADAR_A_QUIETO_NADAR .PONERYOLVIDAR 1 .ENCADENACON QUIETO_NADAR",
          ".SEC QUIETO_NADAR_A_NADAR .PONERYOLVIDAR 1 .ENCADENACON NADAR",
          ".SEC NADAR_A_DE_PIE .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE",
          ".SEC DE_CABEZA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE CHAPUZON .POS 9 ] )",
          ".SEC CAIDA_DE_CABEZA .PONERYOLVIDAR 1", ".SEC BUCEAR .CICLICA 1 .BUBBLES 1",
          ".SEC QUIETO_BUCEANDO .CICLICA 1 .BUBBLES 1", ".SEC BUCEANDO_PARAR .PONERYOLVIDAR 1",
          ".SEC SALTITO .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE CAMBIO_POS_DESTINO .POS 6 ] )",
          ".SEC ENCARAMARSE .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE CAMBIO_POS_DESTINO .POS 9 ] )",
          ".SEC SALTO_BARANDA_T1 .PONERYOLVIDAR 1", ".SEC SALTO_BARANDA_T2 .PONERYOLVIDAR 1",
          ".SEC SALTO_BARANDA_T3 .CICLICA 1", ".SEC SALTO_BARANDA_T4 .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE",
          ".SEC CAIDA_GRANDE .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE", ".SEC EXPLOSION_0 .PONERYOLVIDAR 1",
          // The falls end where their body lies (turned, how far, how high): the
          // standing falls spin until their mark.
          ".SEC MUERTO .PONERYOLVIDAR 1 .POSRELGEN ( 180 12 0 ) "
          ".MARCAS_TIEMPO ( [ .NOMBRE FIN_GIRO_MUERTE .POS 6 ] ) .ENCADENACON MUERTO_QUIETO",
          ".SEC MUERTO2 .PONERYOLVIDAR 1 .POSRELGEN ( 0 14 0 ) "
          ".MARCAS_TIEMPO ( [ .NOMBRE FIN_GIRO_MUERTE .POS 8 ] ) .ENCADENACON MUERTO2_QUIETO",
          ".SEC MUERTO3 .PONERYOLVIDAR 1 .POSRELGEN ( 90 8 0 ) .ENCADENACON MUERTO3_QUIETO",
          ".SEC ARROD_MORIR .PONERYOLVIDAR 1 .POSRELGEN ( 0 8 0 ) .ENCADENACON ARROD_MORIR_QUIETO",
          ".SEC TUMBADO_MORIR .PONERYOLVIDAR 1 .ENCADENACON TUMBADO_MORIR_QUIETO", ".SEC MUERTO_QUIETO .CICLICA 1",
          ".SEC MUERTO2_QUIETO .CICLICA 1", ".SEC MUERTO3_QUIETO .CICLICA 1", ".SEC ARROD_MORIR_QUIETO .CICLICA 1",
          ".SEC TUMBADO_MORIR_QUIETO .CICLICA 1", ".SEC HERIDO .PONERYOLVIDAR 1", ".SEC ARROD_HERIDO .PONERYOLVIDAR 1",
          ".SEC TUMBADO_HERIDO .PONERYOLVIDAR 1", ".SEC DERRIBAR_PUERTA_T1 .PONERYOLVIDAR 1",
          ".SEC DERRIBAR_PUERTA_T2 .PONERYOLVIDAR 1", ".SEC SALTAR_PRECIPICIO_TIERRA .PONERYOLVIDAR 1",
          ".SEC SALTAR_PRECIPICIO_AGUA .PONERYOLVIDAR 1", ".SEC TIRAR_CABEZA_T1 .PONERYOLVIDAR 1",
          ".SEC TIRAR_CABEZA_T2 .PONERYOLVIDAR 1 .POSRELGEN ( 0 40 -45 )"})
        secuencias.secuencias.push_back(s);
    // The detector: a slower walk than the plain one, its steps heard at its marks.
    for (const char* s :
         {".SEC SACAR_DETECTOR .PONERYOLVIDAR 1 .ENCADENACON QUIETO_CON_DETECTOR",
          ".SEC GUARDAR_DETECTOR .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE", ".SEC QUIETO_CON_DETECTOR .CICLICA 1",
          ".SEC ANDAR_CON_DETECTOR .CICLICA 1 .MARCAS_TIEMPO_PASOS ( [ .POS 4 ] [ .POS 14 ] ) "
          ".VOLUMEN_MARCAS_TIEMPO_PASOS 1"})
        secuencias.secuencias.push_back(s);
    // Rowing the inflatable boat: the paddle dips at one mark and sounds at the next, 20 to the
    // rower's left (a quarter turn) and 10 down.
    for (const char* s : {"REMAR_ZODIAK", "REMAR_ATRAS_ZODIAK"})
        secuencias.secuencias.push_back(std::string(".SEC ") + s +
                                        " .CICLICA 1 .POSRELGEN ( 90 20 -10 ) .MARCAS_TIEMPO ( "
                                        "[ .NOMBRE CHAPUZON_REMO .POS 4 ] [ .NOMBRE SONIDO_REMAR .POS 6 ] )");
    // The hanging set. The pull-up onto a cable carries the height it climbs; the headfirst drop off
    // a cable its landing point ahead and below.
    for (const char* s :
         {".SEC COLGARSE_BARRA .PONERYOLVIDAR 1", ".SEC PARAR_EN_BARRA .PONERYOLVIDAR 1",
          ".SEC SAL_PALO_POR_ARRIBA .PONERYOLVIDAR 1 .POSRELGEN ( 0 0 20 )",
          ".SEC SAL_DE_BARRA_A_POSTE .PONERYOLVIDAR 1", ".SEC EMPIEZA_SUBIR_PALO .PONERYOLVIDAR 1",
          ".SEC TERMINA_BAJAR_PALO .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE",
          ".SEC POSTE_CAERSE_HERIDO_T1 .PONERYOLVIDAR 1", ".SEC POSTE_CAERSE_HERIDO_T2 .CICLICA 1",
          ".SEC POSTE_CAERSE_HERIDO_T3 .PONERYOLVIDAR 1", ".SEC CABLE_CAERSE_HERIDO_T1 .PONERYOLVIDAR 1",
          ".SEC CABLE_CAERSE_HERIDO_T2 .CICLICA 1", ".SEC CABLE_CAERSE_HERIDO_T3 .PONERYOLVIDAR 1",
          ".SEC CAER_BARRA_DE_CABEZA .PONERYOLVIDAR 1 .POSRELGEN ( 0 16.72 -82.87 )",
          ".SEC CAER_TROPEZADO_CABLE .PONERYOLVIDAR 1 .ENCADENACON QUIETO_DE_PIE", ".SEC PASAR_BARRA .CICLICA 1",
          ".SEC QUIETO_EN_BARRA .CICLICA 1", ".SEC SUBIR_PALO .CICLICA 1", ".SEC BAJAR_PALO .CICLICA 1",
          ".SEC QUIETO_EN_PALO .CICLICA 1"})
        secuencias.secuencias.push_back(s);
    // The window and hook rope set. The run-up jump takes off at its mark; the window's first step,
    // the jump out, the ladder and the rope exits carry how far they move the body.
    for (const char* s :
         {".SEC SALTO_VENTANA_T1 .PONERYOLVIDAR 1 .POSRELGEN ( 0 10 0 ) "
          ".MARCAS_TIEMPO ( [ .NOMBRE FRAME_SALTO_IMPULSO .POS 8 ] )",
          ".SEC SALTO_VENTANA_T2 .PONERYOLVIDAR 1 .POSRELGEN ( 0 30 -10 )",
          ".SEC SALTA_VENTANA_IMPULSO .PONERYOLVIDAR 1", ".SEC COLARSE_VENTANA_T1 .PONERYOLVIDAR 1",
          ".SEC COLARSE_VENTANA_T2 .PONERYOLVIDAR 1", ".SEC SALIR_VENTANA_A_ESCALA_T1 .PONERYOLVIDAR 1",
          ".SEC SALIR_VENTANA_A_ESCALA_T2 .PONERYOLVIDAR 1 .POSRELGEN ( 0 0 -30 )",
          ".SEC INC_GARFIO_DESDE_ABAJO .PONERYOLVIDAR 1",
          ".SEC INC_GARFIO_DESDE_ARRIBA .PONERYOLVIDAR 1 .POSRELGEN ( 0 0 -40 )",
          ".SEC INC_GARFIO_POR_VALLA .PONERYOLVIDAR 1 "
          ".MARCAS_TIEMPO ( [ .NOMBRE CAMBIO_POS_DESTINO .POS 10 ] )",
          ".SEC SAL_GARFIO_POR_ARRIBA .PONERYOLVIDAR 1 .POSRELGEN ( 0 22 50 )",
          ".SEC SAL_GARFIO_POR_VALLA .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE CAMBIO_POS_DESTINO .POS 10 ] )",
          ".SEC SAL_GARFIO_POR_ABAJO .PONERYOLVIDAR 1", ".SEC SUBIR_GARFIO .CICLICA 1", ".SEC BAJAR_GARFIO .CICLICA 1",
          ".SEC QUIETO_EN_GARFIO .CICLICA 1"})
        secuencias.secuencias.push_back(s);
    // The hatch opens from T0 to T1, stays open to T2 and closes by T3; one climbs in from 55 to the
    // tank's right, facing it, and out to there, facing away from it.
    secuencias.secuencias.push_back(".SEC MONTAR_TANKE .PONERYOLVIDAR 1 .POSRELGEN ( -90 55 0 ) .ANGGEN 90 "
                                    ".MARCAS_TIEMPO ( [ .NOMBRE T0_TAPA_ABRIR .POS 2 ] "
                                    "[ .NOMBRE T1_TAPA_ABRIR .POS 6 ] [ .NOMBRE T2_TAPA_ABRIR .POS 14 ] "
                                    "[ .NOMBRE T3_TAPA_ABRIR .POS 18 ] )");
    secuencias.secuencias.push_back(".SEC SALIR_DE_TANKE .PONERYOLVIDAR 1 .POSRELGEN ( -90 55 0 ) .ANGGEN -90 "
                                    ".MARCAS_TIEMPO ( [ .NOMBRE T0_TAPA_CERRAR .POS 2 ] "
                                    "[ .NOMBRE T1_TAPA_CERRAR .POS 6 ] [ .NOMBRE T2_TAPA_CERRAR .POS 14 ] "
                                    "[ .NOMBRE T3_TAPA_CERRAR .POS 18 ] )");
    // A gunner's cannon shot: the shell leaves at its mark.
    secuencias.secuencias.push_back(
        ".SEC CANONERO_DISPARANDO_CANION .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE MOV_CANION .POS 4 ] )");
    for (const char* nombre : AnimacionesFachadaDemo()) {
        const std::string n = nombre;
        std::string s = ".SEC " + n;
        if (n == "FACHADA_QUIETO_EN_FACHADA" || n.rfind("FACHADA_MUEVE_", 0) == 0)
            s += " .CICLICA 1";
        else
            s += " .PONERYOLVIDAR 1";
        // A small facade ends the climb on it before the animation's end.
        if (n == "FACHADA_PEGARSE_POR_ARRIBA") s += " .MARCAS_TIEMPO ( [ .NOMBRE ACABA_FCHD_TXIKI .POS 7 ] )";
        secuencias.secuencias.push_back(s);
    }
    // The pit is there at the dig's mark.
    secuencias.secuencias.push_back(".SEC GOLPEAR_PUERTA .PONERYOLVIDAR 1");
    secuencias.secuencias.push_back(
        ".SEC EXCAVAR_TRAMPA_FOSO .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE CAVAR .POS 10 ] )");
    // The steering animations do not play: the vehicle sets their frame.
    for (const char* s : {".SEC CONDUCE_WILLIS .AVANCE_MANUAL 1", ".SEC CONDUCE_WILLIS_MA .AVANCE_MANUAL 1"})
        secuencias.secuencias.push_back(s);
    // A crate or a barrel carried: the load plays its carried state after these.
    for (const char* s : {".SEC LLEVAR_CAJA_ANDAR .CICLICA 1 .MARCAS_TIEMPO_PASOS ( [ .POS 3 ] [ .POS 11 ] )",
                          ".SEC LLEVAR_BIDON_ANDAR .CICLICA 1 .MARCAS_TIEMPO_PASOS ( [ .POS 3 ] [ .POS 11 ] )",
                          ".SEC LLEVAR_CAJA_QUIETO .CICLICA 1", ".SEC LLEVAR_BIDON_QUIETO .CICLICA 1"})
        secuencias.secuencias.push_back(s);
    secuencias.secuencias.push_back(".SEC EXPLOSION_0_QUIETO .CICLICA 1");
    return humano;
}

namespace {

int EscribeRepresentaciones(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/ANIMS/";
    const DescripcionRepresentacion humano = RepresentacionHumanoDemo();
    // The soldiers wear the human figure with their own states added.
    DescripcionRepresentacion soldado = humano;
    for (const auto& estado : kEstadosSoldado) soldado.listas[0].secuencias.push_back(SecuenciaSoldado(estado.first));
    DescripcionRepresentacion camion;
    camion.figraf = "CAMION.ABI";
    camion.filtro = "L3000";
    camion.listas.push_back({"", {".SEC QUIETO"}});
    DescripcionRepresentacion jeep;
    jeep.figraf = "JEEP.ABI";
    jeep.filtro = "WILLIS";
    jeep.listas.push_back({"", {".SEC QUIETO"}});
    DescripcionRepresentacion tanque;
    tanque.figraf = "TANQUE.ABI";
    tanque.filtro = "PANZER3";
    tanque.extraGrafico = ".MAT_CADENA_IZ OrugaIzq .MAT_CADENA_DER OrugaDer";
    tanque.listas.push_back({"", {".SEC QUIETO"}});
    // A fixed gun at rest and firing; the shell leaves at the shot's mark.
    DescripcionRepresentacion canion;
    canion.figraf = "CANION.ABI";
    canion.listas.push_back(
        {"", {".SEC QUIETO", ".SEC CANONAZO .PONERYOLVIDAR 1 .MARCAS_TIEMPO ( [ .NOMBRE MOV_CANION .POS 2 ] )"}});
    DescripcionRepresentacion bote;
    bote.figraf = "BOTE.ABI";
    bote.filtro = "ZODIAK";
    bote.listas.push_back({"", {".SEC QUIETO"}});
    DescripcionRepresentacion lancha;
    lancha.figraf = "LANCHA.ABI";
    lancha.filtro = "LANCHA_MOTORA";
    lancha.listas.push_back({"", {".SEC QUIETO"}});
    // The scripted plane: its body node takes roll and pitch.
    DescripcionRepresentacion avion;
    avion.figraf = "AVION.ABI";
    avion.filtro = "AVION_CAZA";
    // Its shadow is an object of its own on the ground below it (the flight places it).
    avion.listas.push_back({"", {".SEC QUIETO .SOMBRASEPARADA 1"}});
    DescripcionRepresentacion patrullera;
    patrullera.figraf = "PATRULLERA.ABI";
    patrullera.filtro = "PATRULLERA";
    patrullera.listas.push_back({"", {".SEC QUIETO", ".SEC PATRULLERA_DISPARANDO .PONERYOLVIDAR 1"}});
    DescripcionRepresentacion barcaza;
    barcaza.figraf = "BARCAZA.ABI";
    barcaza.filtro = "BARCAZA";
    barcaza.listas.push_back({"", {".SEC QUIETO"}});
    DescripcionRepresentacion ascensor;
    ascensor.figraf = "ASCENSOR.ABI";
    ascensor.filtro = "ASCENSOR";
    ascensor.listas.push_back({"", {".SEC QUIETO"}});
    DescripcionRepresentacion asiento;
    asiento.figraf = "ASIENTO.ABI";
    asiento.listas.push_back({"", {".SEC QUIETO"}});
    DescripcionRepresentacion perro;
    perro.figraf = "PERRO.ABI";
    perro.listas.push_back({"", {".SEC QUIETO_DE_PIE .CICLICA 1"}});
    perro.listas.push_back(MacroCuadrupedo());
    DescripcionRepresentacion lobo = perro;
    lobo.figraf = "LOBO.ABI";
    // The squad's dog: the dog's gaits and its sitting down, sitting, barking seated and standing up.
    DescripcionRepresentacion tarvok;
    tarvok.figraf = "TARVOK.ABI";
    tarvok.listas.push_back({"",
                             {".SEC QUIETO_DE_PIE .CICLICA 1", ".SEC DE_PIE_A_SENTADO", ".SEC SENTADO .CICLICA 1",
                              ".SEC SENTADO_A_DE_PIE", ".SEC LADRAR_SENTADO"}});
    for (const std::string& sec : MacroCuadrupedo().secuencias) tarvok.listas[0].secuencias.push_back(sec);
    // The harbour's sea animals: the dog's gaits in a list of their own (the dog's shared list keeps
    // its own model's indices); the walrus and the crocodile bite on land, swimming and diving.
    DescripcionRepresentacion pinguino;
    pinguino.figraf = "PINGUINO.ABI";
    pinguino.listas.push_back({"", {".SEC QUIETO_DE_PIE .CICLICA 1"}});
    for (const std::string& sec : MacroCuadrupedo().secuencias) pinguino.listas[0].secuencias.push_back(sec);
    DescripcionRepresentacion morsa = pinguino;
    morsa.figraf = "MORSA.ABI";
    morsa.filtro = "MORSA";
    for (const char* sec : {".SEC ATACAR_EN_TIERRA", ".SEC ATACAR_NADANDO", ".SEC ATACAR_BUCEANDO"})
        morsa.listas[0].secuencias.push_back(sec);
    DescripcionRepresentacion cocodrilo = morsa;
    cocodrilo.figraf = "COCODRILO.ABI";
    cocodrilo.filtro = "COCODRILO";
    // The child moves on the human figure's sequences.
    DescripcionRepresentacion nino = humano;
    // The grenadier's own figure: the human sequences (his throws standing and lying among them)
    // over a model of his own.
    DescripcionRepresentacion granadero = soldado;
    granadero.figraf = "ALEGRA.ABI";
    // The rifleman and the sniper: the soldier's sequences over models of their own.
    DescripcionRepresentacion fusilero = soldado;
    fusilero.figraf = "ALEFUS.ABI";
    DescripcionRepresentacion francotirador = soldado;
    francotirador.figraf = "ALEFRANCOT.ABI";
    // The Japanese rifleman and sniper: the soldier's sequences over models of their own, whose rifle
    // is among the parts drawn from the start.
    DescripcionRepresentacion japoFusilero = soldado;
    japoFusilero.figraf = "JAPOFUS.ABI";
    const std::string nodos = ".NODOSPORDEFECTO ( ";
    const size_t n = japoFusilero.extraGrafico.find(nodos);
    if (n == std::string::npos) return 1;
    japoFusilero.extraGrafico.insert(n + nodos.size(), "\"fusil\" ");
    DescripcionRepresentacion japoFrancotirador = japoFusilero;
    japoFrancotirador.figraf = "JAPOFRANCO.ABI";
    // A burning character keeps the human figure; a body left as remains becomes a sack.
    DescripcionRepresentacion quemado = humano;
    DescripcionRepresentacion saco;
    saco.figraf = "SACO.ABI";
    saco.listas.push_back({"", {".SEC MUERTO_QUIETO .CICLICA 1"}});
    // The crowd persons wear the human figure with their own states added.
    DescripcionRepresentacion chusma = humano;
    chusma.figraf = "CHUSMA.ABI";
    for (const auto& [nombre, frames] : kEstadosChusma)
        chusma.listas[0].secuencias.push_back(std::string(".SEC ") + nombre +
                                              (EstadoChusmaCiclico(nombre) ? " .CICLICA 1" : " .PONERYOLVIDAR 1"));
    // A sailor's clothes put on (a costume's look): the clothes navy blue, the cap white.
    chusma.extraGrafico += " .ASPECTOS ( [ .NOMBRE Marinero .GEOMETRIA Cuerpo\n"
                           "        .TRADUCCIONES ( ( Ropa RopaMarinero ) ( Casco GorraMarinero ) ) ] )";
    // The wind-up dummy walks on the human figure's sequences, over a small tin figure of its own,
    // and jigs while it distracts.
    DescripcionRepresentacion muneco = humano;
    muneco.figraf = "MUNECO_ANDA.ABI";
    muneco.listas[0].secuencias.push_back(".SEC DISTRAER .CICLICA 1");
    // A piece of broken wall left where a blast knocked a hole into a breakable wall line.
    DescripcionRepresentacion paredRota;
    paredRota.figraf = "PARED_ROTA.ABI";
    paredRota.listas.push_back({"", {".SEC QUIETO .CICLICA 1"}});
    const std::pair<const char*, const DescripcionRepresentacion*> ficheros[] = {
        {"HUMANO.ANI", &soldado},
        {"CAMION.ANI", &camion},
        {"PERRO.ANI", &perro},
        {"LOBO.ANI", &lobo},
        {"TARVOK.ANI", &tarvok},
        {"PINGUINO.ANI", &pinguino},
        {"MORSA.ANI", &morsa},
        {"COCODRILO.ANI", &cocodrilo},
        {"JEEP.ANI", &jeep},
        {"TANQUE.ANI", &tanque},
        {"CANION.ANI", &canion},
        {"BOTE.ANI", &bote},
        {"LANCHA.ANI", &lancha},
        {"AVION.ANI", &avion},
        {"PATRULLERA.ANI", &patrullera},
        {"BARCAZA.ANI", &barcaza},
        {"ASCENSOR.ANI", &ascensor},
        {"ASIENTO.ANI", &asiento},
        {"QUEMADO.ANI", &quemado},
        {"SACO.ANI", &saco},
        {"SACODESNUDO.ANI", &saco},
        {"SACOQUEMADO.ANI", &saco},
        {"PARED_ROTA.ANI", &paredRota},
        // The patrol's sergeant and soldiers wear the human figure.
        {"ALECABO.ANI", &soldado},
        {"ALEMET.ANI", &soldado},
        // An undressed soldier, of either voice, keeps the human figure.
        {"DESNUDO.ANI", &humano},
        {"DESNUDOJAPO.ANI", &humano},
        {"ALEGRA.ANI", &granadero},
        {"ALEFUS.ANI", &fusilero},
        {"ALEFRANCOT.ANI", &francotirador},
        {"JAPOFUS.ANI", &japoFusilero},
        {"JAPOFRANCO.ANI", &japoFrancotirador},
        {"CHUSMA.ANI", &chusma},
        {"NINO.ANI", &nino},
        {"MUNECO.ANI", &muneco}};
    for (const auto& f : ficheros)
        if (!EscribeFicheroDatos(carpeta + f.first, TextoRepresentacion(*f.second))) return 1;
    // The parrot perches and flies; the dying man lies still, writhes and dies.
    DescripcionRepresentacion pajaro;
    pajaro.figraf = "PAJARO.ABI";
    pajaro.listas.push_back(
        {"", {".SEC QUIETO_DE_PIE .CICLICA 1", ".SEC VOLAR .CICLICA 1", ".SEC POSARSE .PONERYOLVIDAR 1"}});
    DescripcionRepresentacion moribundo;
    moribundo.figraf = "MORIBUNDO.ABI";
    moribundo.listas.push_back({"",
                                {".SEC MORIBUNDO_QUIETO .CICLICA 1", ".SEC MORIBUNDO_INQUIETO .CICLICA 1",
                                 ".SEC MORIBUNDO_MORIR .PONERYOLVIDAR 1"}});
    if (!EscribeFicheroDatos(carpeta + "PAJARO.ANI", TextoRepresentacion(pajaro)) ||
        !EscribeFicheroDatos(carpeta + "MORIBUNDO.ANI", TextoRepresentacion(moribundo)))
        return 1;

    // The model files the representations name, with an animation for each of their states.
    const DescripcionFigura figuraHumano = FiguraHumanoDemo();
    DescripcionFigura figuraSoldado = figuraHumano;
    for (const auto& [nombre, frames] : kEstadosSoldado) figuraSoldado.animaciones.push_back({nombre, frames});
    // The rifleman in field grey; the sniper in a darker, mottled green smock.
    DescripcionFigura figuraFusilero = figuraSoldado;
    figuraFusilero.colores[1] = {{104, 110, 96}};
    DescripcionFigura figuraFrancotirador = figuraSoldado;
    figuraFrancotirador.colores[1] = {{60, 78, 40}};
    figuraFrancotirador.colores[3] = {{48, 60, 32}};
    // The Japanese rifleman in khaki under a cap of the same cloth; the sniper in a darker drab.
    DescripcionFigura figuraJapoFusilero = figuraSoldado;
    figuraJapoFusilero.colores[1] = {{164, 146, 96}};
    figuraJapoFusilero.colores[3] = {{132, 118, 76}};
    DescripcionFigura figuraJapoFrancotirador = figuraSoldado;
    figuraJapoFrancotirador.colores[1] = {{112, 104, 64}};
    figuraJapoFrancotirador.colores[3] = {{88, 82, 50}};
    using Pieza = DescripcionFigura::Pieza;
    // A truck 92 long and 34 wide facing +x: a canvas-covered bed, the cab ahead of it, the frame
    // under both and six wheels (the middle pair on Rueda1 and Rueda2). The body's node bears the
    // name its binder tilts and raises.
    DescripcionFigura figuraCamion;
    figuraCamion.huesos = {
        "LP_MERCEDES_L3000", "Rueda1", "Rueda2", "RUEDA_DELANTERA_IZDA", "RUEDA_TRASERA_IZDA", "RUEDA_DELANTERA_DCHA",
        "RUEDA_TRASERA_DCHA"};
    figuraCamion.materiales = {"Lona", "Cabina", "Bastidor", "Rueda"};
    figuraCamion.colores = {{{150, 140, 96}}, {{84, 100, 58}}, {{60, 58, 52}}, {{34, 34, 34}}};
    figuraCamion.piezas = {Pieza{0, {-12, 0, 14}, {34, 17, 30}, 0}, Pieza{0, {31, 0, 14}, {12, 16, 24}, 1},
                           Pieza{0, {33, 0, 30}, {9, 14, 6}, 2},    Pieza{0, {0, 0, 9}, {46, 14, 5}, 2},
                           Pieza{1, {-10, 16, 0}, {7, 3, 14}, 3},   Pieza{2, {-10, -16, 0}, {7, 3, 14}, 3},
                           Pieza{3, {30, 16, 0}, {7, 3, 14}, 3},    Pieza{4, {-30, 16, 0}, {7, 3, 14}, 3},
                           Pieza{5, {30, -16, 0}, {7, 3, 14}, 3},   Pieza{6, {-30, -16, 0}, {7, 3, 14}, 3}};
    figuraCamion.posiciones = {{0, 0, 0},    {-10, 16, 7}, {-10, -16, 7}, {30, 16, 7},
                               {-30, 16, 7}, {30, -16, 7}, {-30, -16, 7}};
    figuraCamion.sombra = 40.0f;
    figuraCamion.animaciones = {{"QUIETO", 1}};
    // An open jeep 50 long facing +x: its body, the bonnet, the seats' backs and four wheels.
    DescripcionFigura figuraJeep;
    figuraJeep.huesos = {"CARROCERIA", "RuedaFL", "RuedaFR", "RuedaBL", "RuedaBR"};
    figuraJeep.materiales = {"Carroceria", "Asientos", "Rueda"};
    figuraJeep.colores = {{{96, 112, 64}}, {{70, 56, 40}}, {{34, 34, 34}}};
    figuraJeep.piezas = {Pieza{0, {-4, 0, 8}, {21, 13, 12}, 0},    Pieza{0, {14, 0, 20}, {8, 12, 3}, 0},
                         Pieza{0, {-6, 0, 20}, {2, 11, 10}, 1},    Pieza{1, {15, 13, 0}, {5, 2.5f, 11}, 2},
                         Pieza{2, {15, -13, 0}, {5, 2.5f, 11}, 2}, Pieza{3, {-15, 13, 0}, {5, 2.5f, 11}, 2},
                         Pieza{4, {-15, -13, 0}, {5, 2.5f, 11}, 2}};
    figuraJeep.posiciones = {{0, 0, 0}, {15, 13, 5.5f}, {15, -13, 5.5f}, {-15, 13, 5.5f}, {-15, -13, 5.5f}};
    figuraJeep.sombra = 26.0f;
    figuraJeep.animaciones = {{"QUIETO", 1}};
    // The tank's hull, turret and gun, its hatches and six road wheels and two sprockets a side, laid
    // out as a hull 120 long and 50 wide facing +x (left is +y); each side's sprockets and wheels wear
    // that side's track material.
    DescripcionFigura figuraTanque;
    figuraTanque.materiales = {"Casco", "OrugaIzq", "OrugaDer"};
    figuraTanque.huesos = {"carroceria",     "torreta",        "cannon_base",   "cannon_tubo",
                           "trampilla_izd",  "trampilla_drh",  "Dummy01",       "tractora_izq01",
                           "tractora_drh01", "tractora_izq02", "tractora_drh02"};
    figuraTanque.posiciones = {{0, 0, 0},  {0, 0, 40},   {20, 0, 44},   {50, 0, 44},   {-10, 8, 52},  {-10, -8, 52},
                               {0, 0, 20}, {60, 25, 12}, {60, -25, 12}, {-60, 25, 12}, {-60, -25, 12}};
    figuraTanque.materialHueso = {0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 2};
    for (const char* lado : {"rueda_drh", "rueda_izq"})
        for (int i = 1; i <= 6; i++) {
            const bool izq = lado[6] == 'i';
            figuraTanque.huesos.push_back(lado + std::string(i < 10 ? "0" : "") + std::to_string(i));
            figuraTanque.posiciones.push_back({float(70 - 20 * i), izq ? 25.0f : -25.0f, 8.0f});
            figuraTanque.materialHueso.push_back(izq ? 1 : 2);
        }
    // Its solid parts: the hull between the tracks, the turret and its gun, the two hatch lids on the
    // turret's roof and a track along each side, each on the node its binder moves.
    figuraTanque.colores = {{{92, 98, 78}}, {{52, 50, 46}}, {{48, 46, 42}}};
    figuraTanque.piezas = {Pieza{0, {0, 0, 10}, {56, 19, 22}, 0}, Pieza{1, {-6, 0, 32}, {22, 17, 12}, 0},
                           Pieza{2, {20, 0, 37}, {5, 5, 7}, 0},   Pieza{3, {42, 0, 39}, {20, 2, 3}, 0},
                           Pieza{4, {-10, 8, 44}, {4, 4, 1}, 0},  Pieza{5, {-10, -8, 44}, {4, 4, 1}, 0},
                           Pieza{7, {0, 25, 0}, {60, 5, 16}, 1},  Pieza{8, {0, -25, 0}, {60, 5, 16}, 2}};
    figuraTanque.sombra = 62.0f;
    figuraTanque.animaciones = {{"QUIETO", 1}};
    // The gun's mount and barrel, the barrel 30 up pointing along +x: a squat grey mount, the shield
    // before it and the barrel through the shield.
    DescripcionFigura figuraCanion;
    figuraCanion.huesos = {"base", "cannon_tubo"};
    figuraCanion.posiciones = {{0, 0, 0}, {30, 0, 30}};
    figuraCanion.materiales = {"Acero", "Canion"};
    figuraCanion.colores = {{{104, 104, 108}}, {{60, 60, 64}}};
    figuraCanion.piezas = {Pieza{0, {-2, 0, 0}, {12, 12, 24}, 0}, Pieza{0, {12, 0, 14}, {2, 16, 18}, 0},
                           Pieza{1, {28, 0, 27}, {20, 2, 4}, 1}};
    figuraCanion.sombra = 20.0f;
    figuraCanion.animaciones = {{"QUIETO", 1}, {"CANONAZO", 8}};
    DescripcionFigura figuraBote;
    figuraBote.huesos = {"RAIZ"};
    figuraBote.animaciones = {{"QUIETO", 1}};
    DescripcionFigura figuraLancha;
    figuraLancha.huesos = {"LANCHA"};
    figuraLancha.animaciones = {{"QUIETO", 1}};
    // The plane: a fuselage 50 long, wings 70 across, the tailplane and the fin, painted grey-green.
    DescripcionFigura figuraAvion;
    figuraAvion.huesos = {"LANCHA"};
    figuraAvion.materiales = {"Fuselaje"};
    figuraAvion.colores = {{{112, 120, 100}}};
    figuraAvion.piezas = {Pieza{0, {0, 0, 0}, {25, 4, 8}, 0}, Pieza{0, {4, 0, 3}, {8, 35, 2}, 0},
                          Pieza{0, {-22, 0, 4}, {4, 12, 2}, 0}, Pieza{0, {-22, 0, 6}, {4, 1, 8}, 0}};
    figuraAvion.sombra = 35.0f;
    figuraAvion.animaciones = {{"QUIETO", 1}};
    // The patrol boat's hull, its turret amidships and the two muzzle flashes on its gun.
    DescripcionFigura figuraPatrullera;
    figuraPatrullera.huesos = {"Casco", "Torreta", "Fogonazo1", "Fogonazo2"};
    figuraPatrullera.posiciones = {{0, 0, 0}, {20, 0, 15}, {45, 4, 24}, {45, -4, 24}};
    // Its grey hull 100 long, the wheelhouse aft of the turret, the turret's mount and its gun.
    figuraPatrullera.materiales = {"Casco", "Puente", "Arma"};
    figuraPatrullera.colores = {{{110, 116, 120}}, {{150, 152, 146}}, {{50, 52, 54}}};
    figuraPatrullera.piezas = {Pieza{0, {0, 0, -6}, {50, 14, 14}, 0}, Pieza{0, {-14, 0, 8}, {12, 10, 10}, 1},
                               Pieza{1, {20, 0, 8}, {5, 5, 7}, 2}, Pieza{1, {32, 0, 13}, {12, 1.2f, 2}, 2}};
    figuraPatrullera.sombra = 50.0f;
    figuraPatrullera.animaciones = {{"QUIETO", 1}, {"PATRULLERA_DISPARANDO", 12}};
    // A flat barge 110 long with its load amidships under a tarpaulin.
    DescripcionFigura figuraBarcaza;
    figuraBarcaza.huesos = {"Root"};
    figuraBarcaza.materiales = {"Casco", "Lona"};
    figuraBarcaza.colores = {{{96, 70, 48}}, {{138, 128, 90}}};
    figuraBarcaza.piezas = {Pieza{0, {0, 0, -6}, {55, 18, 12}, 0}, Pieza{0, {-6, 0, 6}, {24, 13, 9}, 1}};
    figuraBarcaza.sombra = 56.0f;
    figuraBarcaza.animaciones = {{"QUIETO", 1}};
    DescripcionFigura figuraAscensor;
    figuraAscensor.huesos = {"ASCENSOR", "PUERTA_IZ", "PUERTA_DER"};
    figuraAscensor.animaciones = {{"QUIETO", 1}};
    DescripcionFigura figuraAsiento;
    figuraAsiento.huesos = {"ASIENTO"};
    figuraAsiento.animaciones = {{"QUIETO", 1}};
    DescripcionFigura figuraSaco;
    figuraSaco.huesos = {"RAIZ"};
    figuraSaco.animaciones = {{"MUERTO_QUIETO", 1}};
    figuraSaco.sinPosturas = true;
    DescripcionFigura figuraParedRota;
    figuraParedRota.huesos = {"PARED"};
    figuraParedRota.animaciones = {{"QUIETO", 1}};
    DescripcionFigura figuraChusma = figuraHumano;
    for (const auto& [nombre, frames] : kEstadosChusma) figuraChusma.animaciones.push_back({nombre, frames});
    // The sailor's look's materials, worn by no piece until the look draws them.
    figuraChusma.materiales.insert(figuraChusma.materiales.end(), {"RopaMarinero", "GorraMarinero"});
    figuraChusma.colores.insert(figuraChusma.colores.end(), {{{36, 48, 92}}, {{232, 232, 226}}});
    // The wind-up dummy: the human figure at half size in tin and red paint.
    DescripcionFigura figuraMuneco = figuraHumano;
    for (auto& q : figuraMuneco.posiciones)
        for (float& v : q) v *= 0.5f;
    for (Pieza& p : figuraMuneco.piezas) {
        for (float& v : p.pos) v *= 0.5f;
        for (float& v : p.medida) v *= 0.5f;
    }
    figuraMuneco.colores = {{{200, 200, 190}}, {{180, 40, 30}}, {{60, 60, 70}}, {{180, 40, 30}}, {{150, 150, 160}}};
    figuraMuneco.sombra = 5.0f;
    figuraMuneco.animaciones.push_back({"DISTRAER", 12});
    // A defending crowd person's parapet: a low wall of sandbags 48 wide and 24 high, facing +x.
    DescripcionFigura figuraParapeto;
    figuraParapeto.huesos = {"PARAPETO"};
    figuraParapeto.materiales = {"Sacos"};
    figuraParapeto.colores = {{{176, 156, 108}}};
    figuraParapeto.piezas = {Pieza{0, {0, 0, 0}, {5, 24, 24}, 0}};
    figuraParapeto.sombra = 26.0f;
    figuraParapeto.animaciones = {{"BASE", 1}};
    DescripcionFigura figuraAnimal;
    figuraAnimal.huesos = {"Bip01", "Bip01 Pelvis", "Bip01 Spine1", "Bip01 Head"};
    figuraAnimal.animaciones = {{"QUIETO_DE_PIE", 10}, {"ANDAR", 12}, {"CORRER", 8}, {"NADAR", 14}};
    // A bite lasts 30 frames: the walrus's teeth close 15 ticks into it.
    DescripcionFigura figuraMordedor = figuraAnimal;
    figuraMordedor.animaciones.insert(figuraMordedor.animaciones.end(),
                                      {{"ATACAR_EN_TIERRA", 30}, {"ATACAR_NADANDO", 30}, {"ATACAR_BUCEANDO", 30}});
    // The squad's dog in boxes: a brown body on four legs, its head raised in front (+x).
    DescripcionFigura figuraTarvok;
    figuraTarvok.huesos = figuraAnimal.huesos;
    figuraTarvok.posiciones.assign(figuraTarvok.huesos.size(), {0.0f, 0.0f, 0.0f});
    figuraTarvok.materiales = {"Pelo", "Hocico"};
    figuraTarvok.colores = {{{150, 98, 46}}, {{64, 40, 20}}};
    figuraTarvok.piezas = {Pieza{2, {0, 0, 10}, {11, 4, 8}, 0}, Pieza{1, {8, 0, 0}, {2, 3, 10}, 0},
                           Pieza{1, {-8, 0, 0}, {2, 3, 10}, 0}, Pieza{3, {13, 0, 16}, {4, 3, 7}, 0},
                           Pieza{3, {18, 0, 18}, {2, 2, 3}, 1}};
    figuraTarvok.sombra = 12.0f;
    figuraTarvok.animaciones = figuraAnimal.animaciones;
    figuraTarvok.animaciones.insert(
        figuraTarvok.animaciones.end(),
        {{"DE_PIE_A_SENTADO", 12}, {"SENTADO", 10}, {"SENTADO_A_DE_PIE", 12}, {"LADRAR_SENTADO", 16}});
    const std::pair<const char*, const DescripcionFigura*> modelos[] = {{"PINGUINO.ABI", &figuraAnimal},
                                                                        {"MORSA.ABI", &figuraMordedor},
                                                                        {"COCODRILO.ABI", &figuraMordedor},
                                                                        {"HUMANO.ABI", &figuraSoldado},
                                                                        {"CAMION.ABI", &figuraCamion},
                                                                        {"PERRO.ABI", &figuraAnimal},
                                                                        {"LOBO.ABI", &figuraAnimal},
                                                                        {"JEEP.ABI", &figuraJeep},
                                                                        {"BOTE.ABI", &figuraBote},
                                                                        {"TANQUE.ABI", &figuraTanque},
                                                                        {"SACO.ABI", &figuraSaco},
                                                                        {"LANCHA.ABI", &figuraLancha},
                                                                        {"PATRULLERA.ABI", &figuraPatrullera},
                                                                        {"BARCAZA.ABI", &figuraBarcaza},
                                                                        {"ASCENSOR.ABI", &figuraAscensor},
                                                                        {"ASIENTO.ABI", &figuraAsiento},
                                                                        {"CANION.ABI", &figuraCanion},
                                                                        {"AVION.ABI", &figuraAvion},
                                                                        {"PARED_ROTA.ABI", &figuraParedRota},
                                                                        {"ALEGRA.ABI", &figuraSoldado},
                                                                        {"CHUSMA.ABI", &figuraChusma},
                                                                        {"PARAPETO.ABI", &figuraParapeto},
                                                                        {"TARVOK.ABI", &figuraTarvok},
                                                                        {"MUNECO_ANDA.ABI", &figuraMuneco},
                                                                        {"ALEFUS.ABI", &figuraFusilero},
                                                                        {"ALEFRANCOT.ABI", &figuraFrancotirador},
                                                                        {"JAPOFUS.ABI", &figuraJapoFusilero},
                                                                        {"JAPOFRANCO.ABI", &figuraJapoFrancotirador}};
    for (const auto& [nombre, figura] : modelos) {
        const std::vector<uint8_t> b = EscribeModelo(ModeloFigura(*figura));
        if (!EscribeFicheroDatos(carpeta + "ABI/" + nombre, b.data(), b.size())) return 1;
    }
    DescripcionFigura figuraPajaro;
    figuraPajaro.huesos = {"Bip01", "Bip01 Head"};
    figuraPajaro.animaciones = {{"QUIETO_DE_PIE", 10}, {"VOLAR", 8}, {"POSARSE", 12}};
    DescripcionFigura figuraMoribundo;
    figuraMoribundo.huesos = {"Bip01", "Bip01 Pelvis", "Bip01 Spine1", "Bip01 Head"};
    figuraMoribundo.animaciones = {{"MORIBUNDO_QUIETO", 10}, {"MORIBUNDO_INQUIETO", 12}, {"MORIBUNDO_MORIR", 16}};
    for (const auto& [nombre, figura] : {std::pair<const char*, const DescripcionFigura*>{"PAJARO.ABI", &figuraPajaro},
                                         {"MORIBUNDO.ABI", &figuraMoribundo}}) {
        const std::vector<uint8_t> b = EscribeModelo(ModeloFigura(*figura));
        if (!EscribeFicheroDatos(carpeta + "ABI/" + nombre, b.data(), b.size())) return 1;
    }
    return 0;
}

int OrdenRepresentaciones(int argc, char** argv) {
    if (argc < 1) {
        std::fprintf(stderr, "use: kstv2datos anis DIR\n");
        return 2;
    }
    return EscribeRepresentaciones(argv[0]);
}

const bool g_orden = RegistraOrdenDatos(
    {"anis",
     "DIR: writes the demo's representation files (HUMANO.ANI and others) and their models below DIR/DATA/ANIMS",
     OrdenRepresentaciones});
const bool g_paso = RegistraPasoDemo({"representations", 60, EscribeRepresentaciones});

} // namespace

int EscribeRepresentacionesDemo(const std::string& dir) { return EscribeRepresentaciones(dir); }
