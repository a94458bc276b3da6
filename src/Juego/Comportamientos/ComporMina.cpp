// Land and anti-tank mines.
#include "Juego/Comportamientos/ComporMina.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

namespace {

// Mensaje turns impacts, contacts and orders into flags, and Update reads them later and calls
// Explota, so nothing blows up inside a message. Arma and Desarma keep the armed bit, the owner's
// obstacle bit and the world's obstacle registration in step, so change that bit through them.
// colocada marks a mine laid by the mission; it decides which side sets a land mine off and
// whether disarming unlocks the polygon. contraCarro_, fixed at construction, selects the
// anti-tank rules throughout.
constexpr uint32_t kTodasLasListasMina = (1u << Mundo::kNumCategorias) - 1;

bool IsVehiculoMina(const Bicho* b) { return b->tipo == 23 || b->tipo == 24; }

bool FaltaClaveMina(int32_t defecto, const char* clave) {
    if (!defecto) return false;
    std::fprintf(stderr, "kstv2: mine: missing key %s\n", clave);
    return true;
}

} // namespace

ComporMina::~ComporMina() {
    if (bicho && g_Mundo) g_Mundo->QuitaObstaculoDinamico(bicho);
    DestroyBase();
}

// The unit count goes back to 1, the same default Init uses for NUMUNIDADES. contraCarro_ is left
// alone because it belongs to the class, not to the saved state.
void ComporMina::Limpia() {
    datos = DatosEspecificos();
    datos.palabras[2] = 1;
    pareja = manipulador = nullptr;
    disparoPendiente = colocada = cableTirado = eventoLanzado = 0;
    radioIni = altura = velExpansion = 0;
    std::memset(trozos, 0, sizeof trozos);
    duracion = numBrazos = numTrozos = 0;
}

void ComporMina::Libera() {
    Limpia();
    Compor::Libera();
}

float ComporMina::GetRadioFin() const {
    // The radius shares an integer array, so its bits are copied rather than converted: 1.0f is
    // held as 0x3F800000, not as 1.
    float r;
    std::memcpy(&r, &datos.palabras[3], sizeof r);
    return r;
}

int ComporMina::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    // Without parameters the mine keeps the cleared defaults and Init still succeeds.
    if (!parametros) return 0;
    int32_t falta[7] = {};
    radioIni = parametros->GetFloatTagEx("RADIOINI", &falta[0], 0.0f);
    const float radioFin = parametros->GetFloatTagEx("RADIOFIN", &falta[1], 0.0f);
    altura = parametros->GetFloatTagEx("ALTURA", &falta[2], 0.0f);
    velExpansion = parametros->GetFloatTagEx("VELEXPANSION", &falta[3], 0.0f);
    duracion = parametros->GetIntTagEx("DURACION", &falta[4], 0);
    numBrazos = parametros->GetIntTagEx("NUM_BRAZOS", &falta[5], 0);
    numTrozos = parametros->GetIntTagEx("NUM_TROZOS", &falta[6], 0);
    const char* const claves[7] = {"RADIOINI", "RADIOFIN",   "ALTURA",    "VELEXPANSION",
                                   "DURACION", "NUM_BRAZOS", "NUM_TROZOS"};
    bool falla = false;
    // The |= does not short-circuit, so each missing key gets its own line: without RADIOINI and
    // DURACION, both are named before Init fails.
    for (int i = 0; i < 7; i++) falla |= FaltaClaveMina(falta[i], claves[i]);
    if (falla) {
        Libera();
        return 1;
    }
    parametros->GetCadenaTag("TROZOS", trozos, kLargoTrozos, "");
    trozos[kLargoTrozos - 1] = 0;
    datos.palabras[2] = parametros->GetIntTag("NUMUNIDADES", 1);
    std::memcpy(&datos.palabras[3], &radioFin, sizeof radioFin);
    return 0;
}

void ComporMina::SetEstado(uint32_t bits, bool activar) {
    uint32_t e = GetEstado();
    // With armed and detected set (0x14), clearing kArmada leaves 0x10; the other bits are
    // untouched.
    datos.palabras[0] = int32_t(activar ? e | bits : e & ~bits);
}

int ComporMina::SetBicho(Bicho* dueno) {
    if (int r = ComporObjeto::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->SetVisible(false);
    if (!(GetEstado() & kArmada)) Arma();
    disparoPendiente = 0;
    return 0;
}

void ComporMina::QuitaBicho() {
    // Disarming needs the owner to clear its flags and its obstacle, so it comes before the
    // detach.
    if (bicho && (GetEstado() & kArmada)) Desarma(false);
    disparoPendiente = 0;
    ComporObjeto::QuitaBicho();
}

void ComporMina::PostInit() {
    ComporObjeto::PostInit();
    if (!bicho) return;
    bicho->UpdateZonaSeleccion();
    if (!bicho->contenedor) {
        colocada = 1;
        bicho->SetVisible(false);
        // This lock is paired with the unlock in Desarma, which happens only while colocada is
        // set.
        if (!contraCarro_) bicho->LockPoligono();
    } else {
        // Cleared before Desarma, which would otherwise unlock a polygon that was not locked here.
        colocada = 0;
        if (GetEstado() & kArmada) Desarma(false);
    }
    disparoPendiente = 0;
}

void ComporMina::Arma() {
    if (GetEstado() & kArmada) return;
    if (g_Mundo) g_Mundo->AddObstaculoDinamico(bicho);
    bicho->flagsA |= kBitObstaculo;
    // Only a laid mine loses its pick-up bit; one armed while colocada is 0 keeps whatever it had.
    if (colocada) bicho->flagsC &= ~kBitRecogible;
    SetEstado(kArmada, true);
    bicho->SetAnimacion2d("BASE");
}

// Desarma and Explota share this flag, which is also saved, so a mine that is disarmed, armed
// again and then explodes raises FDMT once.
void ComporMina::LanzaEventoUnaVez() {
    if (eventoLanzado) return;
    eventoLanzado = 1;
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(IdCuatroLetras("FDMT"));
}

void ComporMina::Desarma(bool conEvento) {
    // The event precedes the armed test, so a disarm order raises it even on a mine that is
    // already disarmed.
    if (conEvento) LanzaEventoUnaVez();
    if (!(GetEstado() & kArmada)) return;
    if (!contraCarro_ && colocada) bicho->UnlockPoligono();
    bicho->flagsA &= ~kBitObstaculo;
    bicho->flagsC |= kBitRecogible;
    if (g_Mundo) g_Mundo->QuitaObstaculoDinamico(bicho);
    SetEstado(kArmada, false);
    bicho->SetAnimacion2d("ROTA");
    // Cleared last, because the unlock above depends on it.
    colocada = 0;
}

// Only records the trigger and puts the owner on LISTA_EJEC; the blast itself waits for Update.
void ComporMina::Pendiente() {
    disparoPendiente = 1;
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
}

void ComporMina::AvisaPareja() {
    if (pareja) pareja->NotifyEvento(kMsgAvisaPareja, reinterpret_cast<intptr_t>(bicho));
}

// Vehicles come first and set off both kinds, even when the vehicle is the handler or the partner.
// An anti-tank mine reacts to nothing else. A land mine laid by the mission reacts to allies other
// than VAZIRI, while one with colocada at 0 reacts to Germans instead.
bool ComporMina::LaActiva(const Bicho* quien) const {
    if (!quien) return false;
    if (IsVehiculoMina(quien)) return true;
    if (contraCarro_ || quien == manipulador || quien == pareja) return false;
    if (quien->bandoOriginal == BANDO_ALIADO)
        return colocada && GetIndiceComando(quien) != GetIndiceComandoToken("VAZIRI");
    if (quien->bandoOriginal == BANDO_ALEMAN) return !colocada;
    return false;
}

void ComporMina::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    const bool detectada = GetEstado() & kDetectada;
    switch (evento) {
        case MSG_IMPACTO: {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            if (m && ImpactoActivaExplosivo(bicho, *m)) {
                Pendiente();
                if (contraCarro_) AvisaPareja();
            }
            // A land mine warns its partner on each impact while it is pending, even if this one
            // did not set it off; an anti-tank mine warns only on an impact that does.
            if (!contraCarro_ && disparoPendiente) AvisaPareja();
            break;
        }
        case MSG_TOCADO: {
            // A pending land mine takes no new trigger from contact, but a pending anti-tank mine
            // may be triggered again.
            const bool libre = (GetEstado() & kArmada) && (contraCarro_ || !disparoPendiente);
            if (libre && LaActiva(reinterpret_cast<const Bicho*>(parametro))) {
                Pendiente();
                if (contraCarro_) AvisaPareja();
            }
            if (!contraCarro_ && disparoPendiente) AvisaPareja();
            break;
        }
        case MSG_SACADO:
            colocada = 0;
            bicho->UpdateZonaSeleccion();
            if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
            SetEstado(kDetectada, true);
            if (contraCarro_) bicho->flagsC |= kBitRecogible;
            break;
        case MSG_METIDO: colocada = 0; break;
        case MSG_ARMAR:
            Arma();
            // Drops a trigger left from before, which would make the newly armed mine explode on
            // its next Update.
            disparoPendiente = 0;
            break;
        case MSG_DESARMAR:
            Desarma(true);
            disparoPendiente = 0;
            break;
        case MSG_PON_MANIPULADOR: manipulador = reinterpret_cast<Bicho*>(parametro); break;
        case MSG_QUITA_MANIPULADOR: manipulador = nullptr; break;
        case kMsgPareja: pareja = reinterpret_cast<Bicho*>(parametro); break;
        case kMsgCableTirado:
            cableTirado = 1;
            if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
            break;
        case MSG_DETECTADO:
            if (detectada) break;
            if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
            bicho->SetVisible(true);
            SetEstado(kDetectada, true);
            break;
        case kMsgDetectorCerca:
        case kMsgDetectorLejos: {
            if (detectada) break;
            const bool cerca = evento == kMsgDetectorCerca;
            // The detector shows and hides the mine without setting kDetectada, so moving away
            // undoes it. Once the mine is detected, the test above ignores these messages and it
            // stays visible.
            bicho->SetVisible(cerca);
            if (contraCarro_ || !g_Mundo) break;
            if (cerca)
                g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
            else
                g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
            break;
        }
        default: break;
    }
}

void ComporMina::Update() {
    if (!activo || !bicho) return;
    const uint32_t e = GetEstado();
    // A pulled cable skips the armed test, so it sets off a disarmed mine too; Explota itself
    // keeps a spent mine from exploding twice.
    if ((disparoPendiente && (e & kArmada) && !(e & kExplotada)) || cableTirado) Explota();
}

void ComporMina::Explota() {
    if (!(GetEstado() & kExplotada)) {
        if (g_Mundo) {
            g_Mundo->AddExplosion(bicho->pos, bicho->poligono, contraCarro_ ? 1 : 0, bicho);
            g_Mundo->AddEfectoExplosion(bicho->pos, bicho->poligono, contraCarro_ ? 2 : 1);
            // The mask has one bit per category: four categories would give (1 << 4) - 1 = 15.
            g_Mundo->QuitaBichoDeListas(bicho, kTodasLasListasMina);
        }
        PlaySonidoEnPos(IdCuatroLetras("EXB1"), Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario,
                        nullptr, 0.75f);
        AddRuido(IdCuatroLetras("EXPL"), bicho->pos, bicho->poligono, bicho);
        bicho->SetVisible(false);
        SetEstado(kExplotada, true);
        // Disarmed without the event, since LanzaEventoUnaVez below raises it on every path.
        if (GetEstado() & kArmada) Desarma(false);
    }
    // Reset after the blast, so a trigger that arrives while it is being set up is dropped as
    // well.
    disparoPendiente = cableTirado = 0;
    LanzaEventoUnaVez();
}

void ComporMina::Desactiva() {
    if (bicho && g_Mundo) g_Mundo->QuitaObstaculoDinamico(bicho);
}

int ComporMina::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    int32_t reservado = 0;
    uint8_t relleno[2] = {};
    for (int i = 0; i < 4; i++) s->SerializaInt32(grabar, datos.palabras[i]);
    bool falla = SerializaRefBichoExistente(grabar, pareja, s) != 0;
    if (!falla) s->SerializaInt32(grabar, reservado);
    if (!falla) falla = SerializaRefBichoExistente(grabar, manipulador, s) != 0;
    if (!falla) {
        s->SerializaUint8(grabar, disparoPendiente);
        s->SerializaUint8(grabar, colocada);
        s->SerializaUint8(grabar, cableTirado);
        s->SerializaUint8(grabar, eventoLanzado);
        s->SerializaFloat(grabar, radioIni);
        s->SerializaFloat(grabar, altura);
        s->SerializaFloat(grabar, velExpansion);
        s->Serializa(grabar, trozos, kLargoTrozos);
        // Two filler bytes bring the 70 of trozos to 72, so the tail adds up to 4 + 12 + 72 + 12 =
        // 100 bytes. Changing a field here shifts everything saved after it.
        s->Serializa(grabar, relleno, 2);
        s->SerializaInt32(grabar, duracion);
        s->SerializaInt32(grabar, numBrazos);
        s->SerializaInt32(grabar, numTrozos);
    }
    if (falla || s->HayError()) {
        Libera();
        return 1;
    }
    // A loaded text may fill the whole array, so the terminator is forced.
    trozos[kLargoTrozos - 1] = 0;
    if (!grabar && bicho) Marca(bicho);
    return 0;
}
