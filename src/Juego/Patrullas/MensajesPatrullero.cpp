// The patrol soldier's messages: what he reports to a comrade, the place he was stripped, the
// fading of his body, and the codes he passes on to his patrol's perception.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <algorithm>

namespace {

// Event codes as Mensaje receives them. The code also decides how datos is read: as a Bicho, as a
// pointer to a record, or as a plain number of ticks.
constexpr int32_t kMensajeFuera = 2;
constexpr int32_t kMensajeVisto = 38;
constexpr int32_t kMensajeInforme = 81;
constexpr int32_t kMensajeIgnora = 98;
constexpr int32_t kMensajeNoIgnora = 99;
constexpr int32_t kMensajeDesnudo = 149;
constexpr int32_t kMensajePregunta = 233;
constexpr int32_t kMensajeDesvanece = 271;
constexpr int32_t kMensajeAtonta = 146;
constexpr int32_t kMensajeAta = 147;
constexpr int32_t kMensajeLibera = 148;
constexpr int32_t kMensajeEmpuja = 153;
constexpr int32_t kMensajeAtontaSiempre = 257;
constexpr int32_t kMensajeImpacto = 5;
constexpr int32_t kMensajeQuitaObjeto = 150;
constexpr int32_t kMensajeEsquiva = 160;
constexpr int32_t kMensajeRetira = 180;
constexpr int32_t kMensajeTropieza = 186;
constexpr int32_t kMensajeTropiezaParado = 253;
constexpr int32_t kMensajeEnlaza = 197;
constexpr int32_t kMensajeEnlazaB = 201;
constexpr int32_t kMensajeEnlazaAtado = 198;
constexpr int32_t kMensajeEnlazaAtadoB = 202;
constexpr int32_t kMensajeSuelta = 206;
// The world list an item lying about belongs to.
constexpr uint32_t kListaObjetos = 0x8;
// The body-state bit of a weapon.
constexpr uint32_t kCuerpoArma = 0x10;
// The world list a visible body belongs to.
constexpr uint32_t kListaCuerpos = 0x40;
constexpr uint32_t kControl2Desnudo = 0x20;
// Set for any query to a stripped body, even when the position is withheld. Only
// kPreguntaConPosicion says that pos and cuenta were filled in.
constexpr uint32_t kPreguntaRespondida = 0x2;
constexpr uint32_t kPreguntaConPosicion = 0x1;

} // namespace

// A case that returns uses the message up; one that breaks lets it reach the patrol at the bottom.
// So a message handled here stays unknown to the patrol unless its case breaks.
void ComporPatrullero::Mensaje(int32_t evento, intptr_t datos) {
    switch (evento) {
        case kMensajeFuera:
            TerminaAccion();
            if (patrulla && !FueraDePatrulla()) patrulla->SacaMiembro(bicho);
            return;
        case kMensajeVisto: {
            Bicho* e = reinterpret_cast<Bicho*>(datos);
            // The creature seen need not be the order's target: another one of allied origin
            // counts if it passes the position test. The cached target is still refreshed from the
            // order, not from the creature seen.
            if (e && EsTipoObjetivo(aviso.tipo) && e->bandoOriginal == BANDO_ALIADO &&
                (e == aviso.objetivo.GetBicho() || TestPosicionVision(e, bicho))) {
                RefSegura::Set(&bichoVisto, e);
                objetivoCacheado.Update(aviso.objetivo);
            }
            // Checked after the block above, so an ignored creature can still become bichoVisto;
            // only the report to the patrol is held back.
            if (e && e == GetObjetivo<Bicho>(bichoIgnorado)) return;
            break;
        }
        case kMensajeInforme: Informe(reinterpret_cast<RespuestaAlerta*>(datos)); return;
        case kMensajeIgnora: RefSegura::Set(&bichoIgnorado, reinterpret_cast<Bicho*>(datos)); return;
        case kMensajeNoIgnora: RefSegura::Reset(&bichoIgnorado); return;
        case kMensajeDesnudo: Desnuda(); return;
        case kMensajePregunta: Pregunta(reinterpret_cast<PreguntaPosicion*>(datos)); return;
        case kMensajeDesvanece: Desvanece(int32_t(datos)); return;
        case kMensajeAtonta:
        case kMensajeEmpuja:
        case kMensajeAtontaSiempre:
            // A tied soldier stays tied whatever knocks him.
            if (estado == EPR_ATADO) return;
            empujado = evento == kMensajeEmpuja ? 1 : 0;
            TerminaAccion();
            Atonta();
            estado = EPR_ATONTADO;
            return;
        case kMensajeAta:
            // Only a stunned soldier can be tied. The stun is ended and the running action closed
            // before the tied state is written, so those two calls come first.
            if (estado != EPR_ATONTADO || !bicho) return;
            Despierta();
            TerminaAccion();
            bicho->estadoAtontado = 3;
            bicho->flagsControl &= ~kControlIncapacitado;
            bicho->flagsA |= 0x16;
            AtadoFase(1);
            estado = EPR_ATADO;
            return;
        case kMensajeLibera:
            // He joins the list without raising numDescubridores. Pregunta then treats him as
            // already told, and he takes up none of the limited places.
            if (Bicho* b = reinterpret_cast<Bicho*>(datos)) descubridores.push_back(b);
            if (estado == EPR_ATADO) Desata();
            // The state is read again after Desata, so a soldier whom that call leaves stunned is
            // also woken by this same message.
            if (estado == EPR_ATONTADO) Despierta();
            return;
        case kMensajeImpacto: {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(datos);
            if (!m || !bicho) return;
            // A body already down takes no further damage, but the shooter below is still
            // recorded.
            if (!(bicho->flagsEstado & kEstadoCaido)) {
                if (!FueraDePatrulla()) TerminaAccion();
                RecibeImpacto(RegistroDeImpacto(*m));
            }
            // Informe names this creature once kImpacto is set. A shooter of another type leaves
            // the earlier one in place.
            if (m->tirador && m->tirador->tipo == TPB_MORSA) RefSegura::Set(&ultimoAgresor, m->tirador);
            return;
        }
        case kMensajeQuitaObjeto: PierdeObjeto(reinterpret_cast<Bicho*>(datos)); return;
        case kMensajeRetira: SaleDelJuego(); return;
        case kMensajeTropiezaParado:
            // If he is not standing on the ground he does not trip, and the event goes on to the
            // patrol instead.
            if (!bicho || !bicho->motor || !bicho->motor->IsParadoEnSuelo(ArgsMotor{})) break;
            [[fallthrough]];
        case kMensajeTropieza:
            if (!bicho) return;
            empujado = 0;
            TerminaAccion();
            Tropieza();
            estado = EPR_CAYENDO;
            return;
        case kMensajeEnlaza:
        case kMensajeEnlazaB:
        case kMensajeEnlazaAtado:
        case kMensajeEnlazaAtadoB: {
            Bicho* otro = reinterpret_cast<Bicho*>(datos);
            if (!bicho) return;
            // For a fallen body the link is left to muerte, and the animator link below is not
            // touched.
            if (bicho->flagsEstado & kEstadoCaido) {
                if (muerte) muerte->HandleMensaje(evento, otro);
                return;
            }
            bicho->SetAnimadorEnlace(otro);
            if (evento == kMensajeEnlaza || evento == kMensajeEnlazaB) return;
            ID_ANIMACION(ESTAR_ATADO);
            Anima(ESTAR_ATADO);
            // A stripped body gets a new recorded place here. The list is emptied with it, so
            // those who were told the old position can ask again.
            if (bicho->flagsEstado & kEstadoDesnudo) {
                posDesnudo.x = bicho->pos[0], posDesnudo.y = bicho->pos[1], posDesnudo.z = bicho->pos[2];
                posDesnudo.poligono = bicho->poligono;
                descubridores.clear();
                numDescubridores = 0;
            }
            return;
        }
        case kMensajeSuelta: {
            Bicho* item = reinterpret_cast<Bicho*>(datos);
            if (!bicho || !item) return;
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(item, kListaObjetos, 1);
            bicho->DropContenidoEn(item, bicho->pos, bicho->poligono, GetEscenarioPoligono(bicho->poligono));
            return;
        }
        case kMensajeEsquiva:
            // Vehicles and the fallen do not jump aside.
            if (bicho && bicho->tipoMotor != 2 && bicho->tipoMotor != 14 && bicho->tipoMotor != 15 &&
                !(bicho->flagsEstado & kEstadoCaido))
                Esquiva(reinterpret_cast<const RegistroEscape*>(datos));
            return;
        default: break;
    }
    if (patrulla && !FueraDePatrulla()) patrulla->GetDato(evento, datos);
}

void ComporPatrullero::Informe(RespuestaAlerta* r) const {
    if (!r) return;
    // Having been hit outranks whatever he is aiming at. With no known aggressor the answer is 0
    // and a null creature.
    if (flags & kImpacto) {
        Bicho* agresor = GetObjetivo<Bicho>(ultimoAgresor);
        r->respuesta = agresor ? 5 : 0;
        r->bicho = agresor;
        return;
    }
    const bool vigila = estado == EPR_OBJETIVO_A_LA_VISTA;
    const bool dispara = estado == EPR_ENCARANDO || estado == EPR_DISPARANDO;
    // A target without a floor polygon is passed over. If there is no handling point either, the
    // record stays as the caller left it. Firing at a creature gives 3, at a handling point 4;
    // watching gives 1 or 2.
    if (Bicho* e = aviso.objetivo.GetBicho(); e && e->poligono) {
        r->respuesta = vigila ? 1 : dispara ? 3 : 0;
        r->bicho = e;
    } else if (PuntoManejo* p = aviso.objetivo.GetPuntoManejo()) {
        r->respuesta = vigila ? 2 : dispara ? 4 : 0;
        r->punto = p;
    }
}

void ComporPatrullero::Pregunta(PreguntaPosicion* q) {
    if (!bicho || !(bicho->flagsEstado & kEstadoDesnudo) || !q) return;
    q->flags = kPreguntaRespondida;
    // Each asker is told once, up to the limit. A repeated or late asker gets the answered flag
    // alone.
    if (numDescubridores >= kMaxDescubridores ||
        std::find(descubridores.begin(), descubridores.end(), q->quien) != descubridores.end())
        return;
    numDescubridores++;
    descubridores.push_back(q->quien);
    q->flags |= kPreguntaConPosicion;
    q->pos = posDesnudo;
    // The first asker after a reset gets 1, the next new one 2.
    q->cuenta = numDescubridores;
}

const char* ComporPatrullero::ConjuntoDesnudo() const {
    if (!bicho) return nullptr;
    // Tested before the language sets, so the sack wins over both. A null result makes Desnuda
    // keep the current animations.
    if (muerte && !muerte->guardaCadaveres && (bicho->flagsEstado & 0x1)) return "sacodesnudo.ani";
    if (bicho->hablaAL) return "desnudo.ani";
    if (bicho->hablaJP) return "DesnudoJapo.ani";
    return nullptr;
}

void ComporPatrullero::Desnuda() {
    if (!bicho) return;
    if (const char* conjunto = ConjuntoDesnudo()) bicho->SetConjuntoAnimaciones(conjunto);
    bicho->flagsEstado |= kEstadoDesnudo;
    bicho->flagsControl2 |= kControl2Desnudo;
    // A snapshot: Pregunta hands out this place even if the body has moved since.
    posDesnudo.x = bicho->pos[0], posDesnudo.y = bicho->pos[1], posDesnudo.z = bicho->pos[2];
    posDesnudo.poligono = bicho->poligono;
    descubridores.clear();
    numDescubridores = 0;
}

// Starts the fade that UpdateMuerto carries out tick by tick. A count of -1 is kept and means no
// fade at all.
void ComporPatrullero::Desvanece(int32_t ticks) {
    if (!bicho) return;
    bicho->flagsVisibilidad = 0;
    bicho->flagsPercepcion2 = 0;
    // The mask 0x1BF lacks bit 0x40, so the body stays in the visible bodies' list until the fade
    // ends.
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, 0x1BF, 1);
    // A count below -1 would never run down to -1: such a body goes at the next tick.
    ticksDesvanecer = ticksDesvanecerTotal = ticks < -1 ? 0 : ticks;
}

// With 50 ticks the value set runs 50/50, 49/50 and so on to 0/50, and the body is hidden on the
// 51st call. A total of 0 skips the division and ends on the first call.
void ComporPatrullero::UpdateMuerto() {
    if (ticksDesvanecer == -1 || !bicho) return;
    if (bicho->animador)
        bicho->animador->SetTransparencia(
            ticksDesvanecerTotal > 0 ? float(ticksDesvanecer) / float(ticksDesvanecerTotal) : 0.0f);
    if (--ticksDesvanecer != -1) return;
    bicho->SetVisible(false);
    if (bicho->animador) bicho->animador->FinTransparencia();
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListaCuerpos, 1);
}

void ComporPatrullero::RecibeImpacto(const RegistroImpacto& impacto) {
    if (!bicho) return;
    // The motor flag is reset on the first hit only, while kImpacto is still clear.
    if (!(flags & kImpacto)) {
        flags |= kImpacto;
        bicho->SetMotorFlag(0);
    }
    if (muerte) {
        // The damage is worked out before muerte applies the hit, so the weapon is put on hold if
        // he will survive and cancelled if not.
        const bool enPie = muerte->CalculaDanio(impacto, nullptr) > 0;
        if (disparador) {
            if (enPie)
                disparador->SetEstadoEspera();
            else
                disparador->Cancelar();
        }
        muerte->RecibeImpacto(impacto);
    }
    objetivoImpacto.Clear();
    if (impacto.atacante) objetivoImpacto.SetBicho(impacto.atacante);
    const int32_t tipoDanio = impacto.plantilla ? impacto.plantilla->datos.tipo : 0;
    // Damage type 2 to the first man of the last row is kept from the patrol. A hit without a
    // template counts as type 0 and is reported, with a null aggressor if none is known.
    if (patrulla && !FueraDePatrulla() && !(tipoDanio == 2 && patrulla->EsPrimeroDeUltimaFila(bicho)))
        patrulla->InformaAgresor(objetivoImpacto.GetBicho());
    RefSegura::Reset(&bichoOcupado);
}

void ComporPatrullero::PierdeObjeto(Bicho* item) {
    if (!bicho || !item) return;
    if (item->tipo == TPB_TRAJEGENERICO) return Desnuda();
    if (!(item->estadoCuerpo & kCuerpoArma)) return;
    bicho->HideParteCompor();
    // Apto reads this flag: it rules out a disarmed soldier unless his type is TPB_SOLDADO.
    bicho->flagsEstado |= kEstadoDesarmado;
    if (disparador) disparador->HandleMensaje(kMensajeQuitaObjeto, item);
}
