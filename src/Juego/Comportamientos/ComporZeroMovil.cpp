// The scripted plane.
#include "Juego/Comportamientos/ComporZeroMovil.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/AvisoFichero.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kZeroSinSonido = 0x2D2D2D2D; // "----"
constexpr double kZeroPi = 3.14159265358979323846;
constexpr const char* kZeroPrefijoMisiones = "DATA\\MISIONES\\";
// Raised by hand where bicho->pos is overwritten with the far-off place, since those writes bypass
// SetPosicionPoligono, which Coloca uses.
constexpr uint32_t kZeroMovido = 0x4000; // flagsEstado

// The crash's five explosions, as offsets from the crash point.
constexpr float kZeroExplosiones[5][2] = {{0, 0}, {-39, 35}, {-77, 66}, {-123, 68}, {-167, 68}};

// Without loaded options the effects play at full volume, 1.0.
float VolumenEfectosZero() { return g_Opciones ? g_Opciones->volEfectosJuego : 1.0f; }

// Degrees to a binary angle; a value that is no number turns nothing.
uint32_t BinarioZero(float grados) {
    // fmod keeps the value within one turn either way, and the cast through int64_t lets a
    // negative angle wrap, as a negative double has no defined conversion to uint32_t. For example
    // -90 gives -1073741824, which becomes 0xC0000000, the same heading as 270.
    if (!std::isfinite(grados)) return 0;
    const double g = std::fmod(double(grados), 360.0);
    return uint32_t(int64_t(g * 4294967296.0 / 360.0));
}

// A full turn is 2^32, so 0x40000000 gives pi/2.
double RadianesZero(uint32_t angulo) { return double(angulo) * (2.0 * kZeroPi / 4294967296.0); }

// A four-character code of a text of up to four characters; 0 when empty.
int32_t CodigoZero(const NodoMsb* n, const char* tag) {
    char t[5] = {};
    n->GetCadenaTag(tag, t, int32_t(sizeof t), "");
    return IdCuatroLetras(t);
}

Sector* PrimerSectorZero() { return g_Mundo ? g_Mundo->GetSector(0) : nullptr; }

Vec3 VecZero(const float p[3]) { return Vec3{p[0], p[1], p[2]}; }

} // namespace

// Lets the loops over channels pair an order's value with roz, tran and pasos at the same index.
// The fields are declared in another order than the channels, so the mapping must stay in step
// with Canal and with Actual.
float OrdenZero::Valor(int32_t canal) const {
    switch (canal) {
        case ComporZeroMovil::VELOCIDAD: return acel;
        case ComporZeroMovil::GIRO: return giro;
        case ComporZeroMovil::ALABEO: return alabeo;
        case ComporZeroMovil::CABECEO: return cabeceo;
        default: return trepada;
    }
}

ComporZeroMovil::~ComporZeroMovil() {
    ParaSonido();
    DestroyBase();
}

// Returns a reference because PasoVuelo both reads and writes the channel through it.
float& ComporZeroMovil::Actual(int32_t canal) {
    switch (canal) {
        case VELOCIDAD: return velocidad;
        case GIRO: return giro;
        case ALABEO: return alabeo;
        case CABECEO: return cabeceo;
        default: return trepada;
    }
}

// The sound handle is merely forgotten here; stopping a loop is the job of ParaSonido.
// LeeMovimiento appends to ordenes, so Init relies on the clearing done here.
void ComporZeroMovil::Limpia() {
    estado = OCULTO;
    numOrdenes = tickOrden = ticksOrden = 0;
    velocidad = trepada = giro = alabeo = cabeceo = 0;
    for (int32_t c = 0; c < kNumCanales; c++) pasos[c] = roz[c] = 0, tranDefecto[c] = 0;
    anguloAlabeo = anguloCabeceo = 0;
    indiceOrden = 0;
    volando = 0;
    velIni = 0;
    arrancarMotor = 0;
    frecOrigen = frecDestino = 0;
    ticksFrecuencia = frecRestantes = retardoMotor = ordenTeleporte = 0;
    posTeleporte[0] = posTeleporte[1] = posTeleporte[2] = 0;
    angTeleporte = velTeleporte = 0;
    eventoActivacion = eventoDesactivacion = 0;
    puntoActivacion[0] = puntoActivacion[1] = puntoActivacion[2] = 0;
    contadorAparicion = 0;
    sonido = 0;
    ordenes.clear();
    movimiento[0] = '\0';
    ultimoPoligono = nullptr;
}

void ComporZeroMovil::Libera() {
    if (activo) {
        ParaSonido();
        // The list and numOrdenes are emptied together: SecuenciaOrdenes and PasoVuelo check the
        // index against numOrdenes and then index the vector.
        ordenes.clear();
        numOrdenes = 0;
    }
    Compor::Libera();
}

// Zeroing the handle makes a second call do nothing, so the activation, crash and switch-off paths
// can call it freely.
void ComporZeroMovil::ParaSonido() {
    if (sonido) StopSonidoLoop(sonido);
    sonido = 0;
}

bool ComporZeroMovil::RutaZeros(const char* rutaMision, char* ruta, int32_t tamano) {
    const size_t largoPrefijo = std::strlen(kZeroPrefijoMisiones);
    if (!rutaMision || !ruta || tamano <= 0 || std::strlen(rutaMision) <= largoPrefijo ||
        !EmpiezaTextoSinCaso(rutaMision, kZeroPrefijoMisiones))
        return false;
    char carpeta[260] = {};
    std::snprintf(carpeta, sizeof carpeta, "%s", rutaMision + largoPrefijo);
    size_t n = std::strlen(carpeta);
    // One trailing backslash is dropped; a second one would remain and be refused by the separator
    // test below.
    if (n && carpeta[n - 1] == '\\') carpeta[--n] = '\0';
    // One plain folder name: no separators, no way up.
    if (!n || std::strpbrk(carpeta, "\\/:") || std::strstr(carpeta, "..")) return false;
    // snprintf returns the length it wanted to write, so a result of tamano or more means a cut
    // path and counts as failure. The longest possible result is 14 + 259 + 1 + 9 = 283
    // characters, which fits the 300 bytes Init passes.
    const int w = std::snprintf(ruta, size_t(tamano), "%s%s\\%s", kZeroPrefijoMisiones, carpeta, "ZEROS.MSB");
    return w > 0 && w < tamano;
}

// Fills the movement fields and appends its orders. It returns true for a movement with an empty
// list too; the plane then has nothing to fly and Activa does nothing.
bool ComporZeroMovil::LeeMovimiento(const NodoMsb* raiz, const char* nombre) {
    const NodoMsb* todos = raiz && nombre && nombre[0] ? raiz->FindTag("MOVIMIENTOS_AVIONES") : nullptr;
    const NodoMsb* m = todos ? todos->FindTag(nombre) : nullptr;
    if (!m) return false;
    velIni = m->GetFloatTag("VELINI", 0.0f);
    // These keys must follow the order of Canal. They are read twice, first as defaults for the
    // whole movement and then inside each order.
    const char* const claves[kNumCanales] = {"TRAN_ACEL_TRAS", "TRAN_ACEL_GIRO", "TRAN_ACEL_ALABEO",
                                             "TRAN_ACEL_CABECEO", "TRAN_ACEL_TREPADA"};
    for (int32_t c = 0; c < kNumCanales; c++) tranDefecto[c] = m->GetIntTag(claves[c], 0);
    // Compared with the zero-based index of the order being entered, which is at least 1 at that
    // moment. So 0 means no teleport, and 3 teleports as the fourth order begins.
    ordenTeleporte = m->GetIntTag("TELETRANSPORTE", 0);
    velTeleporte = m->GetFloatTag("VELOCIDAD_AL_TELETRANSPORTAR", 0.0f);
    m->GetVector3Tag("POS_TELETRANSPORTE", posTeleporte[0], posTeleporte[1], posTeleporte[2], 0, 0, 0);
    angTeleporte = m->GetFloatTag("ANG_TELETRANSPORTE", 0.0f);
    arrancarMotor = m->GetBoolTag("ARRANCAR_MOTOR", false) ? 1 : 0;
    const NodoMsb* lista = m->FindTag("LISTA_ORDENES");
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    // The limit is the same one Serializa checks, so a list read here is not rejected for its
    // length when saved.
    for (int32_t i = 0; i < n && int32_t(ordenes.size()) < kMaxOrdenes; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e) continue;
        OrdenZero o;
        o.ticks = e->GetIntTag("TICKS", 0);
        o.acel = e->GetFloatTag("ACEL", 0.0f);
        o.giro = e->GetFloatTag("GIRO", 0.0f);
        o.alabeo = e->GetFloatTag("ALABEO", 0.0f);
        o.cabeceo = e->GetFloatTag("CABECEO", 0.0f);
        o.trepada = e->GetFloatTag("TREPADA", 0.0f);
        const char* const rozes[kNumCanales] = {"ROZ_ACE", "ROZ_GIRO", "ROZ_ALABEO", "ROZ_CABECEO", "ROZ_TREPADA"};
        for (int32_t c = 0; c < kNumCanales; c++) {
            // A missing friction becomes -1, which CambiaOrden takes as "keep the one in force".
            o.roz[c] = e->GetFloatTag(rozes[c], -1.0f);
            o.tran[c] = e->GetIntTag(claves[c], 0);
            // A ramp of 0, whether absent or written so, takes the movement's default. It is then
            // cut to the order's length so that it can finish: with 20 ticks, a ramp of 30 becomes
            // 20.
            if (o.tran[c] == 0) o.tran[c] = tranDefecto[c];
            if (o.tran[c] > o.ticks) o.tran[c] = o.ticks;
        }
        // The frequency slide needs all three tags; with one missing the order leaves any running
        // slide alone.
        if (e->FindTag("FREQ_ORIGEN") && e->FindTag("FREQ_DESTINO") && e->FindTag("TICKS_CAMBIO_FREQ")) {
            o.hayFrecuencia = 1;
            o.frecOrigen = e->GetFloatTag("FREQ_ORIGEN", 1.0f);
            o.frecDestino = e->GetFloatTag("FREQ_DESTINO", 1.0f);
            o.ticksFrecuencia = e->GetIntTag("TICKS_CAMBIO_FREQ", 0);
        }
        // The buffer holds more than four characters on purpose: a five-letter name is seen with
        // length 5 and refused, where a tighter buffer could cut it to a code that looks valid.
        char wav[8] = {};
        e->GetCadenaTag("LANZAR_WAV", wav, int32_t(sizeof wav), "");
        o.haySonido = std::strlen(wav) == 4 ? 1 : 0;
        o.sonido = o.haySonido ? IdCuatroLetras(wav) : kZeroSinSonido;
        o.evento = CodigoZero(e, "EVENTO");
        ordenes.push_back(o);
    }
    numOrdenes = int32_t(ordenes.size());
    return true;
}

// A missing document or movement gives a warning at most and does not change the result, which is
// the base class's. The plane is then left without orders.
int ComporZeroMovil::Init(NodoMsb* parametros) {
    Limpia();
    const int r = Compor::Init(parametros);
    if (!parametros) return r;
    parametros->GetCadenaTag("MOVIMIENTOS_AVION", movimiento, int32_t(sizeof movimiento), "");
    parametros->GetVector3Tag("POSICION_ACTIVACION", puntoActivacion[0], puntoActivacion[1], puntoActivacion[2], 0, 0,
                              0);
    char ruta[300];
    if (movimiento[0] && g_ParserMsb && g_Mundo && RutaZeros(g_Mundo->rutaMision, ruta, int32_t(sizeof ruta))) {
        if (DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta, nullptr)) {
            const bool leido = LeeMovimiento(doc->GetRaiz(), movimiento);
            // The document can be freed before the result is examined because LeeMovimiento has
            // copied the values it needs into the members.
            g_ParserMsb->FreeDocumento(doc);
            if (!leido)
                AvisaFichero(ruta,
                             (std::string("holds no movement ") + movimiento + "; the plane keeps still").c_str());
        } else if (const ErrorMsb& e = g_ParserMsb->GetUltimoError(); e.error) {
            // Line ends are stripped from the copied message so that the offset added next stays
            // on the same line.
            std::string motivo = e.mensaje;
            while (!motivo.empty() && (motivo.back() == '\n' || motivo.back() == '\r')) motivo.pop_back();
            motivo += " at offset " + std::to_string(e.posicion) + "; the plane keeps still";
            AvisaFichero(ruta, motivo.c_str());
        }
    }
    // An absent event gives code 0, which PostInit and Mensaje treat as no event.
    eventoActivacion = CodigoZero(parametros, "EVENTO_ACTIVACION");
    eventoDesactivacion = CodigoZero(parametros, "EVENTO_DESACTIVACION");
    return r;
}

int ComporZeroMovil::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno)) return 1;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = nullptr;
    indiceOrden = 0;
    // The first Activa does not load an order, because contadorAparicion is still 0, so the
    // starting speed and frictions must be set here.
    if (!ordenes.empty()) CambiaOrden(nullptr, ordenes[0]);
    dueno->SetVisible(false);
    ultimoPoligono = dueno->poligono;
    return 0;
}

// Restores what the saved block does not carry: the type code, the cleared type data and the last
// floor polygon. Serializa also calls it after a load, and the null test covers the case of no
// entity being attached yet.
void ComporZeroMovil::PostCargaPartida() {
    if (!bicho) return;
    bicho->tipo = kTipo;
    bicho->datosTipo = nullptr;
    ultimoPoligono = bicho->poligono;
    // The animator's saved record keeps no shadow place or scale: one in the air puts it back.
    if ((estado == ESPERANDO_MOTOR || estado == VOLANDO) && bicho->pos[2] > kAlturaSombra) ColocaSombra();
}

void ComporZeroMovil::PostInit() {
    if (!activo || !bicho) return;
    Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    if (eventoActivacion) {
        if (m) m->AddReceptorEvento(eventoActivacion, bicho);
        estado = OCULTO;
    } else {
        Activa();
    }
    if (eventoDesactivacion && m) m->AddReceptorEvento(eventoDesactivacion, bicho);
}

// A null anterior means a fresh start: speed comes from velIni, the other channels from 0, and the
// steps are zeroed, so the first order's values apply at once without a ramp. Otherwise the speeds
// carry over and only the accelerations change.
void ComporZeroMovil::CambiaOrden(const OrdenZero* anterior, const OrdenZero& nueva) {
    tickOrden = 0;
    ticksOrden = nueva.ticks;
    for (int32_t c = 0; c < kNumCanales; c++) {
        // The first order takes its frictions as given; none is negative.
        if (nueva.roz[c] >= 0.0f)
            roz[c] = nueva.roz[c];
        else if (!anterior)
            roz[c] = 0.0f;
    }
    if (anterior) {
        // The step is the change per tick between the two orders' accelerations. From 0.2 to 0.8
        // over 6 ticks it is 0.1. With a ramp of 0 the old step stays but PasoVuelo does not read
        // it.
        for (int32_t c = 0; c < kNumCanales; c++)
            if (nueva.tran[c] != 0) pasos[c] = (nueva.Valor(c) - anterior->Valor(c)) / float(nueva.tran[c]);
    } else {
        velocidad = velIni;
        trepada = giro = alabeo = cabeceo = 0;
        for (float& p : pasos) p = 0;
        frecRestantes = 0;
    }
    if (nueva.hayFrecuencia) {
        frecOrigen = nueva.frecOrigen;
        frecDestino = nueva.frecDestino;
        ticksFrecuencia = nueva.ticksFrecuencia;
        frecRestantes = ticksFrecuencia > 0 ? ticksFrecuencia : 0;
    }
    if (nueva.haySonido) PlaySonidoSimple(nueva.sonido, VolumenEfectosZero(), 0.0f);
}

// Counts the ticks of the current order and moves to the next when they run out. The tick that
// switches already flies the new order at tickOrden 0, so a later order of 3 ticks lasts 4
// updates, while the first order, counted up before its first step, lasts 3.
void ComporZeroMovil::SecuenciaOrdenes() {
    if (!volando || indiceOrden < 0 || indiceOrden >= numOrdenes) return;
    if (tickOrden < ordenes[size_t(indiceOrden)].ticks) {
        tickOrden++;
        return;
    }
    const int32_t anterior = indiceOrden++;
    // indiceOrden stays equal to numOrdenes, a value Serializa accepts. estado remains VOLANDO, so
    // Update still moves the plane and still checks the crash height.
    if (indiceOrden >= numOrdenes) {
        // Past its last order the plane goes on hidden and silent.
        volando = 0;
        ParaSonido();
        return;
    }
    // The jump is made before PasoVuelo runs in the same update, so that step starts from the new
    // place, heading and speed.
    if (indiceOrden == ordenTeleporte && bicho) {
        std::memcpy(bicho->pos, posTeleporte, sizeof posTeleporte);
        bicho->angulo = BinarioZero(angTeleporte);
        velocidad = velTeleporte;
    }
    const OrdenZero& nueva = ordenes[size_t(indiceOrden)];
    if (nueva.evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(nueva.evento);
    CambiaOrden(&ordenes[size_t(anterior)], nueva);
}

// Adds the order's acceleration to each channel, takes friction off, then moves and turns the
// plane. Without a current order the acceleration is 0, and friction alone wears the channels
// down.
void ComporZeroMovil::PasoVuelo() {
    const OrdenZero* orden =
        volando && indiceOrden >= 0 && indiceOrden < numOrdenes ? &ordenes[size_t(indiceOrden)] : nullptr;
    if (!orden) bicho->SetVisible(false);
    const float velocidadAntes = velocidad;
    const uint32_t rumboAntes = bicho->angulo;
    for (int32_t c = 0; c < kNumCanales; c++) {
        float v = 0;
        if (orden) {
            v = orden->Valor(c);
            // Holds back the part of the ramp still to come. Going from 0.2 to 0.8 over 6 ticks,
            // tick 0 gives 0.8 - 0.1 * 5 = 0.3 and tick 5 gives the full 0.8.
            if (tickOrden < orden->tran[c]) v -= pasos[c] * float(orden->tran[c] - tickOrden - 1);
        }
        v += Actual(c);
        // Friction pulls towards zero without crossing it: speed 10 with acceleration 0.5 and
        // friction 0.1 becomes 10.4, while a value no larger than the friction becomes exactly 0.
        if (std::fabs(v) > roz[c])
            v += v > 0 ? -roz[c] : roz[c];
        else
            v = 0;
        Actual(c) = v;
    }
    // The turn is in degrees per tick; unsigned wrap-around keeps the heading within one turn.
    const uint32_t rumbo = rumboAntes + BinarioZero(giro);
    anguloAlabeo += BinarioZero(alabeo);
    anguloCabeceo += BinarioZero(cabeceo);
    const double a0 = RadianesZero(rumboAntes), a1 = RadianesZero(rumbo);
    // The step is the sum of the old and the new velocity vectors, not their mean, so a steady
    // speed of 10 on a straight course covers 20 units per update. Height changes by trepada once.
    const float p[3] = {
        float(bicho->pos[0] + velocidadAntes * std::cos(a0) + velocidad * std::cos(a1)),
        float(bicho->pos[1] + velocidadAntes * std::sin(a0) + velocidad * std::sin(a1)),
        bicho->pos[2] + trepada,
    };
    Coloca(p, rumbo);
}

void ComporZeroMovil::Coloca(const float p[3], uint32_t rumbo) {
    // Below 0 it is hidden but still moves, so that a fast dive still crashes.
    if (p[2] < 0.0f) bicho->SetVisible(false);
    Sector* s = PrimerSectorZero();
    // Remembering the last polygon found keeps a floor under the plane when it leaves the sector's
    // floor or drops below 0.
    PoligonoSuelo* pol = s && p[2] >= 0.0f ? s->FindPoligonoZ(p[0], p[1], p[2]) : nullptr;
    if (!pol) pol = ultimoPoligono;
    ultimoPoligono = pol;
    const float q[3] = {p[0], p[1], p[2]};
    bicho->SetPosicionPoligono(q, pol, rumbo);
    // The signed cast turns angles beyond half a turn into negative ones: 0xC0000000 is passed as
    // -1073741824, a quarter turn back.
    bicho->SetArticulacion4(float(int32_t(anguloCabeceo)), float(int32_t(anguloAlabeo)));
}

// The shadow lies on the floor plane under the entity, or at height 0 without a polygon. Its value
// falls with the distance: 600 above the floor gives 1 - 0.6 = 0.4.
void ComporZeroMovil::ColocaSombra() {
    const float suelo = bicho->poligono ? GetAlturaPlano(bicho->poligono, bicho->pos[0], bicho->pos[1]) : 0.0f;
    bicho->SetPosModeloAux(bicho->pos[0], bicho->pos[1], suelo);
    bicho->SetValorModeloAux(1.0f - (bicho->pos[2] - suelo) * 0.001f);
}

// Moves the engine loop with the plane and advances the frequency slide. Without a loop it returns
// before the countdown, so a pending slide waits.
void ComporZeroMovil::PasoSonido() {
    if (!sonido) return;
    SetPosSonidoLoop(sonido, VecZero(bicho->pos), bicho->escenario, VolumenEfectosZero());
    if (frecRestantes <= 0) return;
    frecRestantes--;
    const int32_t pasados = ticksFrecuencia - frecRestantes;
    // The last tick uses the target itself, free of rounding. Sliding from 1.0 to 1.5 in 10 ticks,
    // the first call has 9 left and 1 passed, giving 1.05.
    const float f = frecRestantes == 0 || ticksFrecuencia <= 0
                        ? frecDestino
                        : frecOrigen + (frecDestino - frecOrigen) * float(pasados) / float(ticksFrecuencia);
    SetFrecuenciaSonidoLoop(sonido, f);
}

// Runs the states from appearing, through the optional engine start, to flying; OCULTO does
// nothing. The state change takes effect on the next update.
void ComporZeroMovil::Update() {
    if (!activo || !bicho) return;
    switch (estado) {
        case APARECIENDO:
            // Appearing takes two updates: the first holds the plane and its shadow far away, the
            // second puts both at the activation point. The counter then rests at 2, which tells
            // Activa that a later activation must rewind the orders.
            if (contadorAparicion == 0) {
                const float lejos[3] = {kLejos, kLejos, kLejos};
                std::memcpy(bicho->pos, lejos, sizeof lejos);
                bicho->flagsEstado |= kZeroMovido;
                bicho->SetPosModeloAux(kLejos, kLejos, kLejos);
            } else if (contadorAparicion == 1) {
                Coloca(puntoActivacion, bicho->angulo);
                ColocaSombra();
                if (arrancarMotor) {
                    PlaySonidoEnPos(IdCuatroLetras("AVAR"), VecZero(puntoActivacion), bicho->escenario,
                                    bicho->GetNombreToken(), VolumenEfectosZero());
                    retardoMotor = kRetardoMotor;
                    estado = ESPERANDO_MOTOR;
                } else {
                    ParaSonido();
                    sonido = PlaySonidoLoopEnPosSimple(IdCuatroLetras("AVVO"), VecZero(bicho->pos), bicho->escenario,
                                                       VolumenEfectosZero());
                    estado = VOLANDO;
                }
            }
            if (contadorAparicion < 2) contadorAparicion++;
            return;
        case ESPERANDO_MOTOR:
            // With a delay of 65, that many updates only count down; the next one starts the loop,
            // and the flight begins on the one after.
            if (retardoMotor > 0) {
                retardoMotor--;
                return;
            }
            ParaSonido();
            sonido = PlaySonidoLoopEnPosSimple(IdCuatroLetras("AVVO"), VecZero(bicho->pos), bicho->escenario,
                                               VolumenEfectosZero());
            estado = VOLANDO;
            return;
        case VOLANDO: break;
        default: return;
    }
    // The order matters: a new order or teleport must be in force before the step, and the sound
    // must follow the position the step produced.
    SecuenciaOrdenes();
    PasoVuelo();
    PasoSonido();
    // From 100 to 593 inclusive neither branch runs: the shadow stays where it was last put and
    // the plane flies on.
    if (bicho->pos[2] > kAlturaSombra) {
        ColocaSombra();
    } else if (bicho->pos[2] < kAlturaChoque) {
        Choca();
    }
}

void ComporZeroMovil::Choca() {
    bicho->SetVisible(false);
    volando = 0;
    ParaSonido();
    // Leaving VOLANDO makes the crash happen once. The orders are kept, so the activation event
    // can send the plane out again.
    estado = OCULTO;
    const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    PlaySonidoEnPosCategoria(IdCuatroLetras("ZAMB"), VecZero(p), bicho->escenario, 2, bicho->GetNombreToken(), 0.75f);
    AddRuido(IdCuatroLetras("CHP2"), p, bicho->poligono, bicho);
    if (!g_Mundo) return;
    Sector* s = PrimerSectorZero();
    for (const auto& d : kZeroExplosiones) {
        // The offsets do not turn with the heading: for a crash at (1000, 500) the second blast is
        // at (961, 535). Where no floor is found, the plane's own polygon serves.
        const float e[3] = {p[0] + d[0], p[1] + d[1], p[2]};
        PoligonoSuelo* pol = s ? s->FindPoligonoZ(e[0], e[1], e[2]) : nullptr;
        if (!pol) pol = bicho->poligono;
        g_Mundo->AddExplosion(e, pol, 2, bicho);
        g_Mundo->AddEfectoExplosion(e, pol, 3);
    }
}

// Can be called in any state; a plane already flying is silenced and starts over. It is made
// visible here but waits at the far-off place until Update brings it to the activation point.
void ComporZeroMovil::Activa() {
    if (!bicho || ordenes.empty()) return;
    ParaSonido();
    if (contadorAparicion != 0) {
        // Activated again: it appears again and flies its orders from the first.
        indiceOrden = 0;
        CambiaOrden(nullptr, ordenes[0]);
        contadorAparicion = 0;
    }
    bicho->SetVisible(true);
    volando = 1;
    estado = APARECIENDO;
    const float lejos[3] = {kLejos, kLejos, kLejos};
    std::memcpy(bicho->pos, lejos, sizeof lejos);
    bicho->flagsEstado |= kZeroMovido;
    if (bicho->pos[2] > kAlturaSombra) bicho->SetPosModeloAux(kLejos, kLejos, kLejos);
}

// contadorAparicion is left as it is, so a plane that had begun to appear restarts from its first
// order when activated again.
void ComporZeroMovil::Desactiva() {
    if (!bicho) return;
    bicho->SetVisible(false);
    volando = 0;
    ParaSonido();
    estado = OCULTO;
}

// If both events share one code, activation wins because it is tested first.
void ComporZeroMovil::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || evento != MSG_EVENTO_MISION) return;
    const int32_t codigo = int32_t(parametro);
    if (eventoActivacion && codigo == eventoActivacion)
        Activa();
    else if (eventoDesactivacion && codigo == eventoDesactivacion)
        Desactiva();
}

// Saves or loads through the same calls, so their sequence is the layout of the record and must
// not be rearranged. Returns 0 on success and 1 on failure.
int ComporZeroMovil::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!grabar && s) ClearBicho();
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    auto F = [&](float& f) { s->SerializaFloat(grabar, f); };
    auto I = [&](int32_t& i) { s->SerializaInt32(grabar, i); };
    I(estado);
    I(tickOrden);
    I(ticksOrden);
    F(velocidad);
    F(trepada), F(giro), F(alabeo), F(cabeceo);
    for (float& p : pasos) F(p);
    s->SerializaUint32(grabar, anguloAlabeo);
    s->SerializaUint32(grabar, anguloCabeceo);
    I(indiceOrden);
    for (float& f : roz) F(f);
    I(numOrdenes);
    F(velIni);
    for (float& f : puntoActivacion) F(f);
    I(eventoActivacion), I(eventoDesactivacion);
    s->SerializaUint8(grabar, volando);
    for (int32_t& t : tranDefecto) I(t);
    I(contadorAparicion);
    s->SerializaUint8(grabar, arrancarMotor);
    I(sonido);
    F(frecOrigen), F(frecDestino), I(ticksFrecuencia), I(frecRestantes), I(retardoMotor), I(ordenTeleporte);
    for (float& f : posTeleporte) F(f);
    F(angTeleporte), F(velTeleporte);
    uint32_t hay = ordenes.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hay);
    // Checked before numOrdenes is used as a size or indiceOrden as an index. An index equal to
    // numOrdenes is valid: it marks a plane past its last order.
    bool ok = !s->HayError() && estado >= OCULTO && estado <= VOLANDO && hay <= 1 && numOrdenes >= 0 &&
              numOrdenes <= kMaxOrdenes && (hay == 1) == (numOrdenes > 0) && indiceOrden >= 0 &&
              indiceOrden <= numOrdenes && volando <= 1 && arrancarMotor <= 1 && tickOrden >= 0 &&
              contadorAparicion >= 0 && retardoMotor >= 0 && ticksFrecuencia >= 0 && frecRestantes >= 0 &&
              frecRestantes <= ticksFrecuencia;
    if (ok && !grabar) {
        // The loop itself comes back with the sound manager's block, under the same id.
        ok = int64_t(numOrdenes) * kBytesOrden <= s->GetRestante();
        if (ok) ordenes.assign(size_t(numOrdenes), OrdenZero{});
    }
    for (size_t i = 0; ok && i < ordenes.size(); i++) {
        OrdenZero& o = ordenes[i];
        // Three filler bytes after each one-byte flag bring the order to its 92 bytes: 64 up to
        // the ramps, 4 for the flag, 12 of frequency data, 4 for the second flag and 8 for the
        // sound and event.
        uint8_t relleno[3] = {};
        I(o.ticks);
        F(o.acel), F(o.trepada), F(o.giro), F(o.alabeo), F(o.cabeceo);
        for (float& f : o.roz) F(f);
        for (int32_t& t : o.tran) I(t);
        s->SerializaUint8(grabar, o.hayFrecuencia);
        s->Serializa(grabar, relleno, 3);
        F(o.frecOrigen), F(o.frecDestino), I(o.ticksFrecuencia);
        s->SerializaUint8(grabar, o.haySonido);
        s->Serializa(grabar, relleno, 3);
        I(o.sonido);
        I(o.evento);
        ok = !s->HayError() && o.hayFrecuencia <= 1 && o.haySonido <= 1;
    }
    // A failure leaves no half-read state: the members are reset and the base is released, when
    // saving as well as when loading.
    if (!ok) {
        Limpia();
        Compor::Libera();
        return 1;
    }
    if (!grabar) PostCargaPartida();
    return 0;
}
