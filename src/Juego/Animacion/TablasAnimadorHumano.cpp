// The human animator's tables, built once from lists of kinds and of "from>to ticks[s]" records.
#include "Juego/Animacion/TablasAnimadorHumano.h"

#include "Juego/Animacion/TablasAnimacion.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns compact text lists into the lookup tables the human animator reads. The first getter call
// builds one static Tablas, whose constructor resolves the state names to ids, expands the lists
// of kinds and parses the cross-fade records; later calls only index an array or scan a vector.
// The getters check the kind before indexing, so a kind out of range gets the same "nothing" as a
// default entry. Names that do not resolve are counted in g_desconocidos during that single build,
// so the count means something only once the tables exist.
struct GrupoAnimacion {
    const char* tipos; // "1 5-7 25": single kinds and ranges
    const char* animacion;
};

// Kinds 0, 28, 45 and 48 have no row, so the constructor's -1 stays for them. A kind added here
// must not exceed kMaxAvanceHumano, because the array is written without a check.
const GrupoAnimacion kAvances[] = {
    {"1", "ANDAR"},
    {"2", "ANDAR_SUBIR_ESCALON"},
    {"3", "ANDAR_CON_LINTERNA"},
    {"4", "ANDAR_CON_DETECTOR"},
    {"5 25", "ANDAR_AMENAZANTE"},
    {"6 8", "ANDAR_HACIA_IZQ"},
    {"7 9", "ANDAR_HACIA_DER"},
    {"10", "ANDAR_LADO_PARED_DRH"},
    {"11", "ANDAR_LADO_PARED_IZQ"},
    {"12", "BAJAR_ESCALERAS"},
    {"13", "SUBIR_ESCALERAS"},
    {"14", "CORRER_BAJAR_ESCALERAS"},
    {"15", "CORRER_SUBIR_ESCALERAS"},
    {"16", "LLEVAR_MUERTO_ANDAR"},
    {"17", "ARRASTRAR_MUERTO_ANDAR"},
    {"18 61", "LLEVAR_CAJA_ANDAR"},
    {"19", "LLEVAR_BIDON_ANDAR"},
    {"20", "ANDAR_AGUA"},
    {"21", "ANDAR_SIGILO"},
    {"22 24 26 27", "CORRER"},
    {"23", "CORRER_CON_LINTERNA"},
    {"29", "CORRER_AGUA"},
    {"30", "ARRASTRARSE"},
    {"31", "SUBIR_ESCALA"},
    {"32", "SUBIR_MURO"},
    {"33", "BAJAR_ESCALA"},
    {"34", "BAJAR_MURO"},
    {"35", "SUBIR_GARFIO"},
    {"36", "BAJAR_GARFIO"},
    {"37", "ESCALAR"},
    {"38", "PASAR_BARRA"},
    {"39", "SUBIR_PALO"},
    {"40", "BAJAR_PALO"},
    {"41 57 58", "NADAR_LENTO"},
    {"42", "NADAR"},
    {"43 44 54-56", "BUCEAR"},
    {"46", "MA_ANDAR"},
    {"47", "MA_CORRER"},
    {"49", "FACHADA_MUEVE_ARRIBA"},
    {"50", "FACHADA_MUEVE_ABAJO"},
    {"51", "FACHADA_MUEVE_LATERAL_DERECHA"},
    {"52", "FACHADA_MUEVE_LATERAL_IZQUIERDA"},
    {"53", "CORRER_GIRO_IZQ"},
    {"59 60", "RETROCEDER_CON_CABLE_GARFIO"},
    {"62", "MOVERSE_IZ_CON_AMETRALLADORA"},
    {"63", "MOVERSE_DER_CON_AMETRALLADORA"},
    {"64", "ANDAR_MARCIAL"},
    {"65", "ANDAR_PRESO"},
};

// Kinds 0, 10 and 33 have no row and stay at -1. Several kinds may share one state: "1 7" gives
// QUIETO_DE_PIE to both.
const GrupoAnimacion kQuietos[] = {
    {"1 7", "QUIETO_DE_PIE"},
    {"2", "QUIETO_DE_PIE_CON_LINTERNA"},
    {"3", "QUIETO_CON_DETECTOR"},
    {"4", "ANDAR_AMENAZANTE"},
    {"5", "QUIETO_EN_TIERRA"},
    {"6", "PEGADO_PARED"},
    {"8", "QUIETO_NADAR"},
    {"9", "QUIETO_BUCEANDO"},
    {"11", "QUIETO_EN_ESCALA"},
    {"12", "QUIETO_EN_GARFIO"},
    {"13", "QUIETO_EN_MURO"},
    {"14 15", "QUIETO_EN_BARRA"},
    {"16 29", "MA_QUIETO"},
    {"17", "ARROD_QUIETO"},
    {"18 24", "VENTANA_LATERAL"},
    {"19", "VENTANA_ABAJO"},
    {"20", "VIGILAR_VENTANA"},
    {"21", "TUMBADO_ABAJO"},
    {"22", "PARAPETADO_ABAJO"},
    {"23", "APO_ALT_QUIETO"},
    {"25", "LLEVAR_MUERTO_QUIETO"},
    {"26", "ARRASTRAR_MUERTO_QUIETO"},
    {"27 34", "LLEVAR_CAJA_QUIETO"},
    {"28", "LLEVAR_BIDON_QUIETO"},
    {"30", "FACHADA_QUIETO_EN_FACHADA"},
    {"31", "QUIETO_EN_PALO"},
    {"32", "QUIETO_CON_CABLE_GARFIO"},
    {"35", "QUIETO_PRESO"},
};

struct GrupoClase {
    const char* tipos;
    int32_t clase;
};

// Kind 0 has a real class, 0, which differs from kClaseSinMovimiento (-1). Kinds 28, 35, 36, 45
// and 48 are in no row and keep -1, although 35 and 36 do have an animation and a stride.
const GrupoClase kClases[] = {
    {"0", 0},
    {"8-11", 1},
    {"1 2 6 7 12 13 20 21 46 61-65", 2},
    {"14 15 22 26 27 29 47 53 59 60", 3},
    {"3-5 16-19 23-25 30-34 37-44 49-52 54-58", 5},
};

struct GrupoPaso {
    const char* tipos;
    PasoAvance paso;
};

// The strides cover the same kinds as kAvances; 0, 28, 45 and 48 keep the PasoAvance defaults, a
// stride of 0 and DISTANCIA_NINGUNA.
const GrupoPaso kPasos[] = {
    {"1-7 20 21 46 59-61 64 65", {52.0f, true, DISTANCIA_HORIZONTAL_GIRO}},
    {"8 9", {52.0f, true, DISTANCIA_3D}},
    {"10 11", {25.0f, true, DISTANCIA_HORIZONTAL}},
    {"12", {20.5f, true, DISTANCIA_HORIZONTAL}},
    {"13", {36.2f, true, DISTANCIA_HORIZONTAL}},
    {"14 15 62 63", {52.0f, true, DISTANCIA_HORIZONTAL}},
    {"16-19 38", {52.0f, false, DISTANCIA_HORIZONTAL}},
    {"22-27 29 47 53", {120.0f, true, DISTANCIA_3D_GIRO}},
    {"30", {50.0f, false, DISTANCIA_HORIZONTAL}},
    {"31 33", {52.0f, true, DISTANCIA_ALTURA}},
    {"32 34-37 39 40", {52.0f, false, DISTANCIA_ALTURA}},
    {"41 42", {65.0f, true, DISTANCIA_3D}},
    {"43 54-58", {52.0f, false, DISTANCIA_3D}},
    {"44", {80.0f, false, DISTANCIA_3D}},
    {"49", {28.0f, false, DISTANCIA_ALTURA}},
    {"50", {25.46f, false, DISTANCIA_ALTURA}},
    {"51 52", {16.75f, false, DISTANCIA_HORIZONTAL}},
};

struct FilaGiro {
    int32_t tipo;
    const char* derecha;
    const char* izquierda;
    // A binary angle, in which the full turn is 2^32. It must not be 0 in a row, since 0 marks a
    // kind that plays nothing.
    uint32_t referencia;
};

// A quarter and a half of the 2^32 turn: 0x40000000 is 2^30 and 0x80000000 is 2^31.
constexpr uint32_t k90 = 0x40000000u, k180 = 0x80000000u;

// The row's tipo is its index in the table, so the order of rows is free but tipo must stay within
// 0..kMaxGiroHumano. Kinds 0, 20 and 21 have no row and keep referencia 0. Rows 9 to 11 play the
// same state to either side.
const FilaGiro kGiros[] = {
    {1, "QUIETO_GIRO_90_DRH", "QUIETO_GIRO_90_IZQ", k90},
    {2, "QUIETO_GIRO_180_DRH", "QUIETO_GIRO_180_IZQ", k180},
    {3, "ARRASTRARSE_GIRO_90_DRH", "ARRASTRARSE_GIRO_90_IZQ", k90},
    {4, "ARRASTRARSE_GIRO_180_DRH", "ARRASTRARSE_GIRO_180_IZQ", k180},
    {5, "COMIENZA_ANDAR_GIRO_90_DRH", "COMIENZA_ANDAR_GIRO_90_IZQ", k90},
    {6, "COMIENZA_ANDAR_GIRO_180_DRH", "COMIENZA_ANDAR_GIRO_180_IZQ", k180},
    {7, "COMZA_ANDAR_GIRO_90_DRH_DETEC", "COMZA_ANDAR_GIRO_90_IZQ_DETEC", k90},
    {8, "COMZA_ANDAR_GIRO_180_DRH_DETEC", "COMZA_ANDAR_GIRO_180_IZQ_DETEC", k180},
    {9, "ANDAR_AMENAZANTE", "ANDAR_AMENAZANTE", k90},
    {10, "ANDAR_AMENAZANTE", "ANDAR_AMENAZANTE", k180},
    {11, "GIRAR_180_BARRA", "GIRAR_180_BARRA", k180},
    {12, "COMZA_ANDAR_GIRO_90_DRH_MUERTO", "COMZA_ANDAR_GIRO_90_IZQ_MUERTO", k90},
    {13, "COMZA_ANDAR_GIRO_180_DRH_MUERTO", "COMZA_ANDAR_GIRO_180_IZQ_MUERTO", k180},
    {14, "COMZA_ANDAR_GIRO_90_DRH_ARRMUE", "COMZA_ANDAR_GIRO_90_IZQ_ARRMUE", k90},
    {15, "COMZA_ANDAR_GIRO_180_DRH_ARRMUE", "COMZA_ANDAR_GIRO_180_IZQ_ARRMUE", k180},
    {16, "COMZA_ANDAR_GIRO_90_DRH_CAJA", "COMZA_ANDAR_GIRO_90_IZQ_CAJA", k90},
    {17, "COMZA_ANDAR_GIRO_180_DRH_CAJA", "COMZA_ANDAR_GIRO_180_IZQ_CAJA", k180},
    {18, "COMZA_ANDAR_GIRO_90_DRH_BIDON", "COMZA_ANDAR_GIRO_90_IZQ_BIDON", k90},
    {19, "COMZA_ANDAR_GIRO_180_DRH_BIDON", "COMZA_ANDAR_GIRO_180_IZQ_BIDON", k180},
    {22, "COMZA_ANDARMARC_GIRO_90_DRH", "COMZA_ANDARMARC_GIRO_90_IZQ", k90},
    {23, "COMZA_ANDARMARC_GIRO_180_DRH", "COMZA_ANDARMARC_GIRO_180_IZQ", k180},
};

// The twelve tables between playing states, from (LIBRE..QUIETO) to (LIBRE..QUIETO); GIRO has
// none of its own. A record is "from>to ticks", with "s" after the ticks for a synchronised blend.
struct TextoTabla {
    // EstadoHumano values from HUMANO_LIBRE to HUMANO_QUIETO; the constructor subtracts 1 from
    // each to index the 4 by 4 array, so HUMANO_HERIDO (0) must not appear.
    int32_t de, a;
    const char* registros;
};

// The string pieces of a row are joined by the compiler, so each piece but the last must end in ";
// " to keep its last record apart from the next. Within a row the earlier record wins when a pair
// is repeated. A blank record, such as one left by a trailing "; ", makes the constructor's substr
// throw.
const TextoTabla kTransiciones[] = {
    {HUMANO_LIBRE, HUMANO_LIBRE,
     "CONDUCE_WILLIS>CONDUCE_WILLIS_MA 5s; CONDUCE_WILLIS_MA>CONDUCE_WILLIS 5s; "
     "CONDUCE_KUBEL>CONDUCE_KUBEL_MA 5s; CONDUCE_KUBEL_MA>CONDUCE_KUBEL 5s; "
     "CONDUCE_LANCHA_MOTORA>CONDUCE_LANCHA_MOTORA_MA 5s; CONDUCE_LANCHA_MOTORA_MA>CONDUCE_LANCHA_MOTORA 5s; "
     "VA_APUNTAR_FUSIL>VA_A_EN_TIERRA 5s; NADAR_A_QUIETO_NADAR>QUIETO_NADAR_A_NADAR 5s; "
     "QUIETO_NADAR_A_NADAR>NADAR_A_QUIETO_NADAR 5s; CORRER_FRENADA>SALTO_BARANDA_T1 3s; "
     "CORRER_FRENADA>SALTITO 0s; CORRER_FRENADA>ENCARAMARSE 0s"},
    {HUMANO_AVANCE, HUMANO_LIBRE,
     "26>CORRER_FRENADA 5; 27>CORRER_FRENADA 5; 22>CORRER_FRENADA 5; 29>CORRER_FRENADA 5; 22>SALTITO 0; "
     "1>SALTITO 0; 1>INC_ESCALA_DESDE_ABAJO 5; 21>SALTITO 0; 21>INC_ESCALA_DESDE_ABAJO 5; "
     "22>INC_ESCALA_DESDE_ABAJO 5; 1>EMPIEZA_SUBIR_PALO 5; 21>EMPIEZA_SUBIR_PALO 5; 22>EMPIEZA_SUBIR_PALO 5; "
     "30>NADAR_A_QUIETO_NADAR 10; 41>NADAR_A_QUIETO_NADAR 5; 42>NADAR_A_QUIETO_NADAR 5; 41>NADAR_A_DE_PIE 5; "
     "42>NADAR_A_DE_PIE 5; 32>SAL_MURO_POR_VALLA 5; 32>SAL_MURO_POR_ARRIBA 5; 35>COLARSE_VENTANA_T1 4; "
     "1>DE_CABEZA 3; 21>DE_CABEZA 3; 22>DE_CABEZA 3; 43>BUCEANDO_PARAR 7; 44>BUCEANDO_PARAR 7; "
     "39>SAL_PALO_POR_ARRIBA 8; 38>SAL_DE_BARRA_A_POSTE 5; 53>CORRER_GIRO_IZQ 5; 22>CORRER_FRENADA 5; "
     "26>CORRER_FRENADA 5; 27>CORRER_FRENADA 5; 30>ATONTAR_EN_TIERRA_A_EN_TIERRA 3"},
    {HUMANO_QUIETO, HUMANO_LIBRE,
     "1>SALTITO 0; 1>EMPIEZA_SUBIR_PALO 5; 5>NADAR_A_QUIETO_NADAR 10; 1>DE_CABEZA 3; 7>SALTITO 0; "
     "7>EMPIEZA_SUBIR_PALO 5; 7>DE_CABEZA 3; 5>ATONTAR_EN_TIERRA_A_EN_TIERRA 3; 11>SALTO_BARANDA_T3 3; "
     "12>COLARSE_VENTANA_T1 4"},
    {HUMANO_LIBRE, HUMANO_GIRO, "CORRER_FRENADA>5 3; CORRER_FRENADA>6 3; ENCARAMARSE>5 0; ENCARAMARSE>6 0"},
    {HUMANO_AVANCE, HUMANO_GIRO,
     "1>1 3; 1>2 3; 1>5 3; 1>6 3; 21>1 3; 21>2 3; 21>5 3; 21>6 3; 16>12 3; 16>13 3; 18>16 3; 18>17 3; "
     "19>18 3; 19>19 3; 17>14 3; 17>15 3; 45>20 3; 45>21 3; 38>11 3"},
    {HUMANO_QUIETO, HUMANO_GIRO, "14>11 3; 15>11 3"},
    {HUMANO_LIBRE, HUMANO_AVANCE,
     "EMPIEZA_SUBIR_PALO>39 5; CORRER_FRENADA>22 5; CORRER_FRENADA>1 5; CORRER_FRENADA>21 5; "
     "BUCEANDO_PARAR>43 5; SAL_PALO_POR_ARRIBA>38 5; ENCARAMARSE>1 0; ENCARAMARSE>22 0"},
    {HUMANO_AVANCE, HUMANO_AVANCE,
     "1>22 3s; 1>21 5s; 1>20 5s; 1>29 5s; 1>13 3s; 1>12 3s; 21>1 5s; 21>22 3s; 21>20 5s; 21>29 5s; "
     "21>13 3s; 21>12 3s; 43>44 3s; 44>43 3s; 13>1 3s; 13>21 3s; 13>15 3s; 12>21 3s; 12>14 3s; 31>33 3; "
     "33>31 3; 35>36 3; 36>35 3; 15>22 3s; 15>13 3s; 14>22 3s; 14>12 3s; 29>22 5s; 29>20 5s; 20>1 5s; "
     "20>21 5s; 20>29 5s; 22>29 5s; 22>1 5s; 22>21 5s; 22>15 3s; 22>14 3s; 22>53 5s; 41>30 5s; 42>30 5s; "
     "41>42 5s; 42>41 5s; 39>40 3s; 40>39 3s; 26>22 10s; 27>22 10s; 26>29 5s; 27>29 5s; 26>53 5s; "
     "27>53 5s"},
    {HUMANO_QUIETO, HUMANO_AVANCE,
     "9>43 10; 9>44 10; 10>45 10; 8>41 5; 8>42 5; 11>31 5; 11>33 5; 12>35 5; 12>36 5; 13>32 5; 13>34 5; "
     "1>1 5; 1>21 5; 1>20 5; 1>22 5; 1>29 5; 7>1 5; 7>21 5; 7>20 5; 7>22 5; 7>29 5; 5>30 5; 14>38 5; "
     "15>38 5; 25>16 3; 27>18 3; 28>19 3; 26>17 3; 31>39 3; 31>40 3; 32>60 5; 32>59 5"},
    {HUMANO_LIBRE, HUMANO_QUIETO,
     "CORRER_FRENADA>1 5; NADAR_A_QUIETO_NADAR>8 5; BUCEANDO_PARAR>9 5; DE_PIE_A_EN_TIERRA>21 5; "
     "DE_PIE_A_EN_TIERRA>5 5; FACHADA_PEGAR_POR_VALLA>30 0; HABLAR_1>1 5; HABLAR_2>1 5; HABLAR_3>1 5; "
     "HABLAR_4>1 5; HABLAR_5>1 5; TAMBALEO_BORRACHO>1 5"},
    {HUMANO_AVANCE, HUMANO_QUIETO,
     "1>1 5; 21>1 5; 20>1 5; 1>7 5; 21>7 5; 20>7 5; 31>11 5; 33>11 5; 35>12 5; 36>12 5; 32>13 5; 34>13 5; "
     "22>1 5; 29>1 5; 26>1 5; 27>1 5; 41>8 5; 42>8 5; 30>5 5; 38>14 5; 41>5 5; 42>5 5; 43>9 7; 44>9 7; "
     "45>10 7; 16>25 3; 18>27 3; 19>28 3; 17>26 3; 39>31 3; 40>31 3; 40>1 5; 13>1 5s; 12>1 5s; 15>1 5s; "
     "14>1 5s; 41>11 5; 42>11 5; 33>8 5; 59>32 4; 60>32 4"},
    {HUMANO_QUIETO, HUMANO_QUIETO, "21>5 5; 5>21 5; 8>11 5; 11>8 5; 8>30 6"},
};

// One parsed record. What de and a hold depends on the table: state ids on a LIBRE side, kinds on
// the other sides.
struct RegistroTransicion {
    int32_t de, a;
    TransicionHumano t;
};

// A key: a kind, or an animation state by name (-2 for a name the state list lacks, which
// matches no running key).
int32_t g_desconocidos = 0;

// Counts each failed lookup, not each distinct name: a missing name used in three places adds 3.
int32_t Id(const char* nombre) {
    const int32_t id = FindIdAnimacion(nombre);
    if (id < 0) g_desconocidos++;
    return id;
}

// The first character decides: a digit makes the key a kind, anything else a state name. A state
// name beginning with a digit could therefore not be used in the records. The failure value is -2
// because -1 already stands for "no state" elsewhere and could be a caller's key.
int32_t Clave(const std::string& s) {
    if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) return int32_t(std::atoi(s.c_str()));
    const int32_t id = Id(s.c_str());
    return id < 0 ? -2 : id;
}

// Calls f(kind) for every kind of a list of single kinds and ranges.
template <class F> void ParaCadaTipo(const char* tipos, F f) {
    // Expands "5-7 25" into f(5), f(6), f(7), f(25). The text may hold only numbers, dashes and
    // spaces: on any other character strtol does not advance and the loop would not end.
    const char* p = tipos;
    while (*p) {
        char* fin = nullptr;
        const long a = std::strtol(p, &fin, 10);
        long b = a;
        p = fin;
        // The second number is read from after the dash; read from the dash itself, it would come
        // out negative. A single kind keeps b equal to a and runs once.
        if (*p == '-') b = std::strtol(p + 1, &fin, 10), p = fin;
        for (long k = a; k <= b; k++) f(int32_t(k));
        while (*p == ' ') p++;
    }
}

// The arrays have one place more than the highest kind, since kinds run from 0 to the maximum
// inclusive.
struct Tablas {
    int32_t avance[kMaxAvanceHumano + 1];
    int32_t clase[kMaxAvanceHumano + 1];
    PasoAvance paso[kMaxAvanceHumano + 1];
    int32_t quieto[kMaxQuietoHumano + 1];
    GiroHumano giro[kMaxGiroHumano + 1];
    // Indexed by source state minus 1, then target state minus 1; each vector keeps the order of
    // the text.
    std::vector<RegistroTransicion> transiciones[4][4];

    Tablas() {
        // The defaults must be in place before the lists are applied, as the lists skip some
        // kinds. paso and giro need no such step: their members' initialisers already say
        // "nothing".
        for (int32_t k = 0; k <= kMaxAvanceHumano; k++) avance[k] = -1, clase[k] = kClaseSinMovimiento;
        for (int32_t& q : quieto) q = -1;
        for (const GrupoAnimacion& g : kAvances) {
            // Resolved once for the row, so a missing name counts once however many kinds share
            // it.
            const int32_t id = Id(g.animacion);
            ParaCadaTipo(g.tipos, [&](int32_t k) { avance[k] = id; });
        }
        for (const GrupoAnimacion& g : kQuietos) {
            const int32_t id = Id(g.animacion);
            ParaCadaTipo(g.tipos, [&](int32_t k) { quieto[k] = id; });
        }
        // A kind listed in two rows would take the value of the later one.
        for (const GrupoClase& g : kClases) ParaCadaTipo(g.tipos, [&](int32_t k) { clase[k] = g.clase; });
        for (const GrupoPaso& g : kPasos) ParaCadaTipo(g.tipos, [&](int32_t k) { paso[k] = g.paso; });
        for (const FilaGiro& f : kGiros) giro[f.tipo] = {Id(f.derecha), Id(f.izquierda), f.referencia};
        for (const TextoTabla& t : kTransiciones) {
            std::vector<RegistroTransicion>& v = transiciones[t.de - 1][t.a - 1];
            std::string texto = t.registros;
            size_t i = 0;
            while (i < texto.size()) {
                size_t fin = texto.find(';', i);
                if (fin == std::string::npos) fin = texto.size();
                const std::string r = texto.substr(i, fin - i);
                // Steps over the semicolon; after the last record this passes the end of the text
                // and stops the loop.
                i = fin + 1;
                // The ticks follow the last space. The search runs from the back because records
                // after the first begin with a space of their own, left over from the "; "
                // separator.
                const size_t flecha = r.find('>'), espacio = r.rfind(' ');
                const size_t inicio = r.find_first_not_of(' ');
                RegistroTransicion reg;
                // For " 22>CORRER_FRENADA 5", inicio is 1, flecha 3 and espacio 18, which gives
                // the keys "22" and "CORRER_FRENADA".
                reg.de = Clave(r.substr(inicio, flecha - inicio));
                reg.a = Clave(r.substr(flecha + 1, espacio - flecha - 1));
                // atoi stops at the "s", so "5s" gives 5 ticks; the mark is then read from the
                // record's last character, which must not be a space.
                reg.t.ticks = int32_t(std::atoi(r.c_str() + espacio + 1));
                reg.t.sincronizada = r.back() == 's';
                v.push_back(reg);
            }
        }
    }
};

// A local static is built on the first call and only once, even when several threads arrive
// together.
const Tablas& GetTablas() {
    static const Tablas t;
    return t;
}

} // namespace

// A result of -1 does not tell a kind out of range from one without a row, such as 28.
int32_t GetAnimacionAvance(int32_t tipo) {
    return tipo >= 0 && tipo <= kMaxAvanceHumano ? GetTablas().avance[tipo] : -1;
}

int32_t GetClaseAvance(int32_t tipo) {
    return tipo >= 0 && tipo <= kMaxAvanceHumano ? GetTablas().clase[tipo] : kClaseSinMovimiento;
}

// Returns a copy, so a caller may change the stride without touching the table.
PasoAvance GetPasoAvanceTipo(int32_t tipo) {
    return tipo >= 0 && tipo <= kMaxAvanceHumano ? GetTablas().paso[tipo] : PasoAvance{};
}

int32_t GetAnimacionQuieto(int32_t tipo) {
    return tipo >= 0 && tipo <= kMaxQuietoHumano ? GetTablas().quieto[tipo] : -1;
}

// Callers can test referencia for 0: it is 0 for kinds out of range and for 0, 20 and 21.
GiroHumano GetGiroHumano(int32_t tipo) {
    return tipo >= 0 && tipo <= kMaxGiroHumano ? GetTablas().giro[tipo] : GiroHumano{};
}

namespace {

// Null for a state outside LIBRE..QUIETO; HERIDO (0) would otherwise index place -1. GIRO as
// source is accepted, but its vectors are empty.
const std::vector<RegistroTransicion>* Tabla(int32_t de, int32_t a) {
    if (de < HUMANO_LIBRE || de > HUMANO_QUIETO || a < HUMANO_LIBRE || a > HUMANO_QUIETO) return nullptr;
    return &GetTablas().transiciones[de - 1][a - 1];
}

} // namespace

// Scans the table in text order and stops at the first match. From AVANCE to QUIETO, 13 to 1 finds
// "13>1 5s": 5 ticks, synchronised. The caller's t may be null to ask only whether a record
// exists, and it is left untouched when the result is false.
bool BuscaTransicionHumano(int32_t estadoDe, int32_t estadoA, int32_t de, int32_t a, TransicionHumano* t) {
    const std::vector<RegistroTransicion>* v = Tabla(estadoDe, estadoA);
    if (!v) return false;
    for (const RegistroTransicion& r : *v)
        if (r.de == de && r.a == a) {
            if (t) *t = r.t;
            return true;
        }
    return false;
}

// Counts records as written, repeated pairs included; 0 for an empty table and for a state without
// one.
int32_t GetNumTransicionesHumano(int32_t estadoDe, int32_t estadoA) {
    const std::vector<RegistroTransicion>* v = Tabla(estadoDe, estadoA);
    return v ? int32_t(v->size()) : 0;
}

int32_t GetNombresDesconocidosHumano() {
    // Forces the build; without it the counter would still be 0 if no getter had run before.
    GetTablas();
    return g_desconocidos;
}
