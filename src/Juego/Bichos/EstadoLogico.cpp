// The logical posture record and its tables.
#include "Juego/Bichos/EstadoLogico.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <string>

namespace {

// Keeps the posture a creature is in and the one it has been asked to take, and looks up heights,
// posture numbers and animations for it. SetPendiente records a request and marks the owner;
// AplicaPendiente makes it current, GuardaActual drops it, and SetEstado requests and applies in
// one call. The lookups index fixed tables by the state, and by weapon kind for shooting, and give
// a fallback value outside them. Animation names are turned into ids once, on first use.
struct FilaEstado {
    float altura;
    float alturaEstado;
    int32_t postura;
    int8_t flagBajo; // 1 sets, 0 clears, -1 leaves
};

// Rows are indexed by logical state, so their order must not change. The two heights differ only
// in state 9, with 50 for GetAltura and 35 for GetAlturaEstado. States 4 and 7 share posture 19.
constexpr FilaEstado kFilas[kNumEstadosLogicos] = {
    {50, 50, 1, 0},   {35, 35, 16, -1}, {20, 20, 17, 1}, {35, 35, 18, -1}, {50, 50, 19, 0}, {20, 20, 11, 1},
    {35, 35, 26, -1}, {50, 50, 19, 0},  {50, 50, 29, 0}, {50, 35, 12, 0},  {50, 50, 38, 0}, {50, 50, 40, 0},
};

constexpr int32_t kPosturaInvalida = 44;
constexpr int32_t kEstadoDuenoEnAgua = 6;

// The shooting tables: one per prefix, then the window copy of the side-window table.
enum Tabla { T_PIE, T_ARROD, T_TUMBADO, T_VA, T_VL, T_PA, T_APO_ALT, T_VV, T_VL_VENTANA, kNumTablas };
// Follows the order of Tabla. "VL_" appears twice because the two tables differ for weapon kinds 4
// and 5: T_VL takes the standing animations, T_VL_VENTANA the prefixed ones.
const char* const kPrefijos[kNumTablas] = {"", "ARROD_", "TUMBADO_", "VA_", "VL_", "PA_", "APO_ALT_", "VV_", "VL_"};
// The table of each state's shooting animations, and of its window animations (-1 for none).
constexpr int8_t kTablaEstado[kNumEstadosLogicos] = {T_PIE, T_ARROD, T_TUMBADO, T_VA,  T_VL, T_TUMBADO,
                                                     T_PA,  T_VL,    T_APO_ALT, T_PIE, T_VV, T_PIE};
// State 4 shoots from T_VL but uses T_VL_VENTANA at the window; state 11 uses the standing table
// for both.
constexpr int8_t kTablaVentana[kNumEstadosLogicos] = {-1, -1, -1, T_VA, T_VL_VENTANA, -1, -1, -1, -1, -1, T_VV, T_PIE};

using Fila = int32_t[3];
using TablaDisparo = Fila[kNumTiposArmaEstado + 1];

// The animation family of a weapon kind; null for the harpoons and the grenades.
const char* Familia(int32_t k) {
    // A kind that gives null must be handled in the TablasDisparo constructor before PonDePie or
    // PonPrefijo, since a std::string cannot be built from a null pointer.
    switch (k) {
        case 1:
        case 17: return "Z";
        case 2:
        case 4:
        case 6:
        case 15: return "PISTOLA";
        case 3: return "PISTOLAS";
        case 5:
        case 7:
        case 8:
        case 9:
        case 16:
        case 18: return "FUSIL";
        case 10:
        case 20: return "BAZOOKA";
        default: return nullptr;
    }
}

// The three columns are draw or aim, fire, and put away, in the order AnimDisparo and AnimVentana
// index them. An empty name stores -1, meaning no animation.
void Pon(Fila& f, const std::string& a, const std::string& b, const std::string& c) {
    f[0] = a.empty() ? -1 : FindIdAnimacion(a.c_str());
    f[1] = b.empty() ? -1 : FindIdAnimacion(b.c_str());
    f[2] = c.empty() ? -1 : FindIdAnimacion(c.c_str());
}
void PonDePie(Fila& f, const std::string& fam) { Pon(f, "DESENFUNDAR_" + fam, "DISPARAR_" + fam, "ENFUNDAR_" + fam); }
// Prefix "ARROD_" with family "PISTOLA" looks up ARROD_APUNTAR_PISTOLA, ARROD_DISPARAR_PISTOLA and
// ARROD_ENFUNDAR_PISTOLA.
void PonPrefijo(Fila& f, const std::string& p, const std::string& fam) {
    Pon(f, p + "APUNTAR_" + fam, p + "DISPARAR_" + fam, p + "ENFUNDAR_" + fam);
}

struct TablasDisparo {
    TablaDisparo t[kNumTablas];

    TablasDisparo() {
        for (int i = 0; i < kNumTablas; i++) {
            // Weapon kinds count from 1, so row 0 stays at -1, and so do the harpoon rows (11, 12
            // and 19) outside the standing table.
            for (Fila& f : t[i]) f[0] = f[1] = f[2] = -1;
            const std::string p = kPrefijos[i];
            for (int32_t k = 1; k <= kNumTiposArmaEstado; k++) {
                Fila& f = t[i][k];
                const char* fam = Familia(k);
                // Grenades have only a throwing animation, so the first and last columns are -1.
                // The lying table has its own throw.
                if (k == 13 || k == 14 || k == 21) {
                    Pon(f, "", i == T_TUMBADO ? "LANZA_GRANADA_EN_TIERRA" : "LANZA_GRANADA", "");
                } else if (i == T_PIE) {
                    if (k == 11)
                        Pon(f, "BUCEANDO_DESENFUNDAR_ARPON", "BUCEANDO_DISPARAR_ARPON", "BUCEANDO_ENFUNDAR_ARPON");
                    else if (k == 12 || k == 19)
                        Pon(f, "DESENFUNDAR_ARPON", "DISPARAR_ARPON", "ENFUNDAR_ARPON");
                    else
                        PonDePie(f, fam);
                } else if (k == 11 || k == 12 || k == 19) {
                    // nothing
                } else if (k == 10 || k == 20) {
                    // Kinds 10 and 20 differ only when crouched, where 20 fires with the standing
                    // animation.
                    if (i == T_ARROD)
                        Pon(f, "ARROD_DESENFUNDAR_BAZOOKA", k == 10 ? "ARROD_DISPARAR_BAZOOKA" : "DISPARAR_BAZOOKA",
                            "ARROD_ENFUNDAR_BAZOOKA");
                    else if (i == T_TUMBADO)
                        Pon(f, "DESENFUNDAR_BAZOOKA_EN_TIERRA", "DISPARAR_BAZOOKA_EN_TIERRA",
                            "ENFUNDAR_BAZOOKA_EN_TIERRA");
                    else if (i == T_VA)
                        Pon(f, "VENTANA_DESENFUNDAR_BAZOOKA", "VENTANA_DISPARAR_BAZOOKA", "VENTANA_ENFUNDAR_BAZOOKA");
                    else
                        PonDePie(f, fam);
                } else if (k == 3 || k == 4 || k == 5) {
                    // These kinds mostly fall back to the standing animations. The exceptions are
                    // 4 and 5 in the window table, 5 in T_APO_ALT, and 4 when lying down, which
                    // aims with its own animation but fires and puts away as if standing.
                    if (i == T_VL_VENTANA && k != 3)
                        PonPrefijo(f, p, fam);
                    else if (i == T_TUMBADO && k == 4)
                        Pon(f, "TUMBADO_APUNTAR_PISTOLA", "DISPARAR_PISTOLA", "ENFUNDAR_PISTOLA");
                    else if (i == T_APO_ALT && k == 5)
                        PonPrefijo(f, p, fam);
                    else
                        PonDePie(f, fam);
                } else if (i == T_APO_ALT && (k == 1 || k == 17)) {
                    Pon(f, "APO_ALT_APUNTAR_Z", "DISPARAR_Z", "APO_ALT_ENFUNDAR_Z");
                } else {
                    PonPrefijo(f, p, fam);
                }
            }
        }
    }
};

const TablasDisparo& Tablas() {
    // Built on the first query and kept for the rest of the run, so the names are looked up only
    // once.
    static const TablasDisparo tablas;
    return tablas;
}

// Wounded and death animations of each state.
struct ListasEstado {
    int32_t herido[kNumEstadosLogicos];
    int32_t muerte[kNumEstadosLogicos][3];
    int32_t numMuerte[kNumEstadosLogicos];
    int32_t quieto[15][2];

    ListasEstado() {
        const char* const heridos[kNumEstadosLogicos] = {
            "HERIDO", "ARROD_HERIDO", "TUMBADO_HERIDO", "VA_HERIDO", "HERIDO", "TUMBADO_HERIDO",
            "HERIDO", "HERIDO",       "APO_ALT_HERIDO", "MA_HERIDO", "HERIDO", "HERIDO"};
        const char* const muertes[kNumEstadosLogicos] = {
            nullptr,     "ARROD_MORIR", "TUMBADO_MORIR",  "VA_MUERTO", "MUERTO",    "TUMBADO_MORIR",
            "PA_MUERTO", "MUERTO",      "APO_ALT_MUERTO", "MA_MUERTO", "VV_MUERTO", nullptr};
        for (int32_t e = 0; e < kNumEstadosLogicos; e++) {
            herido[e] = FindIdAnimacion(heridos[e]);
            muerte[e][0] = muerte[e][1] = muerte[e][2] = -1;
            // States 0 and 11 have no name in the list and get three death variants; the others
            // have one, with the spare places at -1.
            if (muertes[e]) {
                muerte[e][0] = FindIdAnimacion(muertes[e]);
                numMuerte[e] = 1;
            } else {
                muerte[e][0] = FindIdAnimacion("MUERTO");
                muerte[e][1] = FindIdAnimacion("MUERTO2");
                muerte[e][2] = FindIdAnimacion("MUERTO3");
                numMuerte[e] = 3;
            }
        }
        const char* const pares[15] = {"ARROD_MORIR",           "VA_MUERTO",   "TUMBADO_MORIR", "MA_MUERTO",
                                       "APO_ALT_MUERTO",        "MUERTO",      "MUERTO2",       "MUERTO3",
                                       "MORIR_CUCHILLO_CUELLO", "EXPLOSION_0", "EXPLOSION_1",   "EXPLOSION_2",
                                       "EXPLOSION_3",           "PA_MUERTO",   "VV_MUERTO"};
        for (int i = 0; i < 15; i++) {
            quieto[i][0] = FindIdAnimacion(pares[i]);
            // Each death animation is paired with its still one by name: MUERTO2 goes with
            // MUERTO2_QUIETO. GetDatoClave searches these pairs.
            quieto[i][1] = FindIdAnimacion((std::string(pares[i]) + "_QUIETO").c_str());
        }
    }
};

const ListasEstado& Listas() {
    static const ListasEstado listas;
    return listas;
}

bool EnTabla(int32_t e) { return e >= 0 && e < kNumEstadosLogicos; }

} // namespace

float GetAlturaEstado(int32_t estado) { return EnTabla(estado) ? kFilas[estado].alturaEstado : -1.0f; }

int32_t EstadoLogico::GetPostura(int32_t estado) { return EnTabla(estado) ? kFilas[estado].postura : kPosturaInvalida; }

// The owner is cleared too, so it has to be assigned after this call.
int EstadoLogico::Init(const NodoMsb*) {
    valido = 1;
    dueno = nullptr;
    actual = pendiente = EL_NORMAL;
    objetoActual = objetoPendiente = nullptr;
    return 0;
}

// Leaves valido and tipoArma alone, which is why a load zeroes tipoArma itself.
void EstadoLogico::Clear() {
    dueno = nullptr;
    actual = pendiente = EL_NORMAL;
    objetoActual = objetoPendiente = nullptr;
}

// A -1 row keeps the bit from the posture before: going from state 2 to 1 leaves it set, while
// going from 0 to 1 leaves it clear.
void EstadoLogico::AplicaFlagBajo() const {
    if (!dueno || !EnTabla(actual)) return;
    if (kFilas[actual].flagBajo == 1) dueno->flagsEstado |= kFlagPosturaBaja;
    if (kFilas[actual].flagBajo == 0) dueno->flagsEstado &= ~kFlagPosturaBaja;
}

// Only the request changes here; the queries go on answering for the current state until
// AplicaPendiente.
void EstadoLogico::SetPendiente(int32_t estado, Bicho* objeto) {
    pendiente = estado;
    objetoPendiente = objeto;
    if (dueno) dueno->cambioEstadoPendiente = 1;
}

void EstadoLogico::AplicaPendiente() {
    actual = pendiente;
    objetoActual = objetoPendiente;
    AplicaFlagBajo();
    if (dueno) dueno->cambioEstadoPendiente = 0;
}

// Drops the request by overwriting it with the current state and object, then puts the low-posture
// bit back in line with that state.
void EstadoLogico::GuardaActual() {
    pendiente = actual;
    objetoPendiente = objetoActual;
    AplicaFlagBajo();
    if (dueno) dueno->cambioEstadoPendiente = 0;
}

Bicho* EstadoLogico::SetEstado(int32_t estado, Bicho* objeto) {
    SetPendiente(estado, objeto);
    AplicaPendiente();
    return dueno;
}

DatosEspecificos* EstadoLogico::GetObjetoVentana() const {
    return IsEnVentana() && objetoActual ? objetoActual->datosTipo : nullptr;
}

float EstadoLogico::GetAltura() const {
    // In this motor state the posture's height is set aside for that of the owner's collision
    // volume. A state outside the table does the same, and without a volume the height is 0.
    const bool enAgua = dueno && int32_t(dueno->tipoMotor) == kEstadoDuenoEnAgua;
    if (EnTabla(actual) && !enAgua) return kFilas[actual].altura;
    return dueno && dueno->volumen ? dueno->volumen->GetAltura() : 0.0f;
}

// State 5 with weapon kind 4 reads the lying table: column 0 is TUMBADO_APUNTAR_PISTOLA and column
// 1 is DISPARAR_PISTOLA. columna is not checked and must be 0 to 2.
int32_t EstadoLogico::AnimDisparo(int columna) const {
    if (!EnTabla(actual) || tipoArma < 1 || tipoArma > kNumTiposArmaEstado) return -1;
    return Tablas().t[kTablaEstado[actual]][tipoArma][columna];
}

int32_t EstadoLogico::AnimVentana(int columna) const {
    if (!EnTabla(actual) || kTablaVentana[actual] < 0 || tipoArma < 1 || tipoArma > kNumTiposArmaEstado) return -1;
    return Tablas().t[kTablaVentana[actual]][tipoArma][columna];
}

int32_t EstadoLogico::GetDato() const { return AnimDisparo(0); }
// The number in the name is not the column: GetDato3 reads the firing column 1 and GetDato2 the
// putting-away column 2. GetAnimacion3 and GetAnimacion2 follow the same order.
int32_t EstadoLogico::GetDato3() const { return AnimDisparo(1); }
int32_t EstadoLogico::GetDato2() const { return AnimDisparo(2); }
int32_t EstadoLogico::GetAnimacion() const { return AnimVentana(0); }
int32_t EstadoLogico::GetAnimacion3() const { return AnimVentana(1); }
int32_t EstadoLogico::GetAnimacion2() const { return AnimVentana(2); }

int32_t EstadoLogico::AnimCiclo(bool muerte) const {
    if (!EnTabla(actual)) return -1;
    const ListasEstado& l = Listas();
    const int32_t* lista = muerte ? l.muerte[actual] : &l.herido[actual];
    const uint32_t n = muerte ? uint32_t(l.numMuerte[actual]) : 1u;
    // A single animation is returned without asking whether the owner has it.
    if (n == 1) return lista[0];
    // The frame counter picks the variant to start from, so the choice changes from frame to
    // frame.
    const uint32_t t = uint32_t(GetEstadoPartida().cuadro) % n;
    int32_t ultimo = -1;
    for (uint32_t k = 0; k < n; k++) {
        // Walks backwards with wraparound: with n = 3 and frame 10, t is 1 and the order is 1, 0,
        // 2. Adding n keeps the unsigned subtraction from going below zero. If the owner has none
        // of them, or there is no owner, the last one tried is returned.
        ultimo = lista[(t + n - k) % n];
        if (dueno && dueno->HasAnimacion(ultimo)) return ultimo;
    }
    return ultimo;
}

int32_t EstadoLogico::GetAnimCiclo1() const { return AnimCiclo(false); }
int32_t EstadoLogico::GetAnimCiclo2() const { return AnimCiclo(true); }

int32_t EstadoLogico::GetDatoClave(int32_t animacion) {
    // -1 stands for no animation in these tables, so it is turned away before it could match a
    // row.
    if (animacion < 0) return -1;
    for (const auto& par : Listas().quieto)
        if (par[0] == animacion) return par[1];
    return -1;
}

void EstadoLogico::SetZonaCharco() {
    if (dueno) dueno->SetZonaSeleccionCharco(20);
}

int EstadoLogico::Serializa(int g, StreamGrabacion* s) {
    if (!g) {
        Clear();
        tipoArma = 0;
    }
    s->SerializaUint8(g, valido);
    // A record that is not valid is saved as this one byte, and a load then leaves the cleared
    // state.
    if (!valido) return s->HayError() ? 1 : 0;
    // A failed reference marks the record invalid as well as returning 1, so a half-read one does
    // not pass for a usable one.
    if (SerializaRefBicho(g, dueno, s)) return valido = 0, 1;
    s->SerializaInt32(g, actual);
    s->SerializaInt32(g, pendiente);
    s->SerializaInt32(g, tipoArma);
    if (SerializaRefBicho(g, objetoActual, s) || SerializaRefBicho(g, objetoPendiente, s)) return valido = 0, 1;
    if (s->HayError()) return valido = 0, 1;
    return 0;
}
