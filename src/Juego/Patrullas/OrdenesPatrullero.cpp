// The patrol soldier's orders beyond walking and watching: the attack on the order's target, the
// formation and route walks, stepping aside, the post, the body found, the kick, the pick-up and
// the items he takes.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/Ocupante.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/ListaEnlazada.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The world lists an item leaves when it is taken.
constexpr uint32_t kListasObjeto = 0x1FF;
// Event a found body gets, with the ticks it takes to fade.
constexpr int32_t kEventoCadaverVisto = 271;
constexpr int32_t kTicksDesvanecer = 50;
// A box of grenades: its contents are taken, not the box.
constexpr uint32_t kTipoCajaGranadas = 63;

} // namespace

int32_t ComporPatrullero::AnimMirarMuerto() {
    ID_ANIMACION(MIRAR_MUERTO);
    return MIRAR_MUERTO;
}
int32_t ComporPatrullero::AnimGritarAlarma() {
    ID_ANIMACION(GRITAR_ALARMA);
    return GRITAR_ALARMA;
}
int32_t ComporPatrullero::AnimBuscar() {
    ID_ANIMACION(BUSCAR);
    return BUSCAR;
}
int32_t ComporPatrullero::AnimPatada() {
    ID_ANIMACION(PATADA);
    return PATADA;
}
int32_t ComporPatrullero::AnimCharla() {
    ID_ANIMACION(ECHAR_CHARLA);
    return ECHAR_CHARLA;
}
int32_t ComporPatrullero::AnimCoger() {
    ID_ANIMACION(COGER);
    return COGER;
}
int32_t ComporPatrullero::AnimLiberar() {
    ID_ANIMACION(LIBERAR);
    return LIBERAR;
}

void ComporPatrullero::Anima(int32_t animacion) {
    if (reproductorAnim) reproductorAnim->Start(animacion);
}

bool ComporPatrullero::AnimacionTerminada() const {
    return !reproductorAnim || reproductorAnim->GetEstado() == ReproductorAnim::TERMINADA;
}

bool ComporPatrullero::DisparadorLibre() const {
    if (!disparador) return true;
    switch (disparador->GetEstado()) {
        case Disparador::DISP_NINGUNO:
        case Disparador::DISP_TERMINADO:
        case Disparador::DISP_BAJADO:
        case Disparador::DISP_LEVANTADO:
        case Disparador::DISP_PERDIDO: return true;
        default: return false;
    }
}

int32_t ComporPatrullero::ExtraAviso(int32_t desplazamiento) const {
    int32_t v = 0;
    std::memcpy(&v, aviso.datosExtra + desplazamiento, 4);
    return v;
}

float ComporPatrullero::ProbabilidadAviso() const {
    float v = 0;
    std::memcpy(&v, aviso.datosExtra + 28, 4);
    return v;
}

PosMundo ComporPatrullero::SegundaPos() const {
    PosMundo p;
    std::memcpy(&p.x, aviso.datosExtra, 4);
    std::memcpy(&p.y, aviso.datosExtra + 4, 4);
    std::memcpy(&p.z, aviso.datosExtra + 8, 4);
    // The record keeps no floor polygon: it is found walking from the soldier's own.
    if (bicho && bicho->poligono)
        if (Sector* s = bicho->poligono->GetSector()) {
            const float destino[3] = {p.x, p.y, p.z};
            p.poligono = s->FindPoligonoDesde(bicho->pos, destino, bicho->poligono);
        }
    return p;
}

void ComporPatrullero::OpcionesRuta() {
    if (gestorMovimiento && patrulla && EsSargento())
        gestorMovimiento->SetOpcionesRuta(int32_t(patrulla->GetMedioAnchoColumna()));
}

// While the column walks, a soldier's formation point is the very spot of the comrade ahead of him,
// and a path to a point inside someone else is refused.
float ComporPatrullero::AntesDeOtroCuerpo(PosMundo& destino) const {
    PoligonoSuelo* poligono = destino.poligono;
    if (!bicho || !poligono || !(poligono->flags & PoligonoSuelo::kConOcupantes)) return 0.0f;
    const Sector* sector = poligono->GetSector();
    const int32_t indice = sector ? sector->GetIndice() : -1;
    const float punto[2] = {destino.x, destino.y};
    for (const Ocupante& o : poligono->ocupantes) {
        if (o.GetBicho() == bicho || o.GetIndiceSector() != indice) continue;
        VolColision* v = o.GetVolumen();
        if (!v) continue;
        float pos[3];
        o.GetPosicion(pos);
        if (!VolColision::ContienePunto(punto, v, pos, o.GetAngulo())) continue;
        const float holgura = (bicho->volumen ? bicho->volumen->GetRadio() : 0.0f) + 1.0f;
        const float desde[3] = {destino.x, destino.y, destino.z};
        // From another sector his way comes over a transfer, not along the straight line from where
        // he stands: he takes the spot behind that body on its own track.
        const Sector* propio = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
        if (!propio || propio->GetIndice() != indice) {
            float p[3];
            EntePatrulla::GetPosDetras(p, pos, o.GetAngulo(), 0.0f, v->GetRadio() + holgura);
            p[2] = destino.z;
            PoligonoSuelo* q = sector ? sector->FindPoligonoDesde(desde, p, poligono) : nullptr;
            if (!q) return 0.0f;
            const float resto = std::hypot(p[0] - destino.x, p[1] - destino.y);
            destino = PosMundo{p[0], p[1], p[2], q};
            return resto;
        }
        const float origen[2] = {bicho->pos[0], bicho->pos[1]};
        const float d[2] = {destino.x - origen[0], destino.y - origen[1]};
        const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        float t[2] = {0.0f, 0.0f};
        const int32_t cortes = VolColision::IntersectaRayo(origen, d, v, pos, o.GetAngulo(), t);
        // No crossing: he already stands against or inside that body.
        const float entrada = cortes == 1 ? t[0] : cortes == 2 ? std::fmin(t[0], t[1]) : 0.0f;
        const float k = largo > holgura ? std::max(entrada - holgura / largo, 0.0f) : 0.0f;
        if (k <= 0.0f) {
            destino = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
            return largo;
        }
        const float p[3] = {origen[0] + k * d[0], origen[1] + k * d[1], destino.z};
        PoligonoSuelo* q = sector ? sector->FindPoligonoDesde(desde, p, poligono) : nullptr;
        // Off the floor that body stands on: the point stays as it was, and the walk is refused.
        if (!q) return 0.0f;
        destino = PosMundo{p[0], p[1], p[2], q};
        return largo * (1.0f - k);
    }
    return 0.0f;
}

void ComporPatrullero::Formacion() {
    GestorMovimiento* gm = gestorMovimiento.get();
    OpcionesRuta();
    PosMundo destino = aviso.posicion;
    const float resto = AntesDeOtroCuerpo(destino);
    float v = GetVelocidadAviso(aviso);
    // The spacing counts the whole way to the formation point.
    if (!EsSargento() && patrulla) v = patrulla->GetSeparacion(gm->GetDistanciaA(destino, 7, 75) + resto);
    const float nominal = aviso.marca ? 6.5f : 3.5f;
    v = std::min(v, nominal * 1.18f);
    if (v > (aviso.marca ? 2.0f : 0.5f)) {
        if (gm->GoToPos(destino, v, aviso.marca, aviso.parametro, 1, 7, 75)) flags |= kFallido;
    } else {
        flags |= kHecho;
    }
}

// Re-issued while the route runs, the order appends its object to the waypoints.
void ComporPatrullero::SeguirRuta() {
    GestorMovimiento* gm = gestorMovimiento.get();
    OpcionesRuta();
    Bicho* ruta = aviso.bicho;
    if (!ruta) {
        flags |= kHecho;
        return;
    }
    if (estado == EPR_SIGUIENDO_RUTA) {
        const int32_t e = gm->GetEstado();
        if (e == GestorMovimiento::FALLIDO) flags |= kFallido;
        if (e != GestorMovimiento::HECHO && e != GestorMovimiento::FALLIDO) {
            gm->AddWaypoint(ruta);
            return;
        }
    }
    if (gm->SeguirRuta(ruta, VelocidadAviso(aviso), aviso.marca, aviso.parametro, 1, 7, 75)) flags |= kFallido;
}

// Fifty units to his left, running.
void ComporPatrullero::Apartarse() {
    if (bicho->interaccion) bicho->interaccion->SetModo(1, true);
    float seno = 0, coseno = 0;
    Angulo::GetSinCos(bicho->angulo, seno, coseno);
    PosMundo p{bicho->pos[0] - 50.0f * seno, bicho->pos[1] + 50.0f * coseno, bicho->pos[2], nullptr};
    if (bicho->poligono)
        if (Sector* s = bicho->poligono->GetSector()) {
            const float destino[3] = {p.x, p.y, p.z};
            p.poligono = s->FindPoligonoDesde(bicho->pos, destino, bicho->poligono);
        }
    if (gestorMovimiento->GoToPos(p, 6.5f, 1, 0, 0, 7, 75)) flags |= kFallido;
}

void ComporPatrullero::Retira() {
    estado = EPR_RETIRADO;
    mascaraListas = bicho->listasMundo;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, mascaraListas, 1);
    bicho->estadoAtontado = 0;
    if (bicho->vista) bicho->vista->SetActiva(false);
    if (bicho->oido) bicho->oido->SetActivo(false);
}

void ComporPatrullero::Repone() {
    if (estado == EPR_RETIRADO) {
        if (g_Mundo) g_Mundo->AddBichoAListas(bicho, mascaraListas, 1);
        bicho->estadoAtontado = 2;
        if (bicho->vista) bicho->vista->SetActiva(true);
        if (bicho->oido) bicho->oido->SetActivo(true);
    } else {
        flags |= kHecho;
    }
    estado = EPR_REPUESTO;
}

// The post: walk to the order's second position, turn to its angle, then play its first animation
// and, at each end, the first again or (with the order's probability) the second.
void ComporPatrullero::Puesto() {
    GestorMovimiento* gm = gestorMovimiento.get();
    switch (fasePuesto) {
        case 0:
            TerminaAccion();
            estado = EPR_QUIETO;
            break;
        case 1:
            if (gm && gm->GetEstado() == GestorMovimiento::EN_CURSO) break;
            if (gm) gm->GirarA(uint32_t(ExtraAviso(16)), 0);
            fasePuesto = 2;
            break;
        case 2:
            if (gm && gm->GetEstado() == GestorMovimiento::EN_CURSO) break;
            if (bicho) bicho->ApplyOpcionModelo();
            opcionModelo = 1;
            if (gm) gm->Stop();
            Anima(ExtraAviso(20));
            fasePuesto = 3;
            break;
        case 3: {
            if (!AnimacionTerminada()) break;
            const float r = float(aleatorio.Next()) / float(Aleatorio::kMaximo);
            Anima(r >= ProbabilidadAviso() ? ExtraAviso(20) : ExtraAviso(24));
            break;
        }
        default: break;
    }
}

// Every body down close by, of a soldier, is told it was found (it fades away).
void ComporPatrullero::AvisaCadaveres() {
    if (!g_Mundo || !bicho) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || b == bicho || !(b->flagsEstado & kEstadoCaido) || b->escenario != bicho->escenario) continue;
        if (b->tipo != TPB_SOLDADO && b->tipo != TPB_PATRULLERO) continue;
        const float dx = b->pos[0] - bicho->pos[0], dy = b->pos[1] - bicho->pos[1], dz = b->pos[2] - bicho->pos[2];
        if (dx * dx + dy * dy + dz * dz < 1600.0f) b->NotifyEvento(kEventoCadaverVisto, kTicksDesvanecer);
    }
}

// Looking at a body: once the look is over the bodies about are found, and unless an alarm already
// covers the place he gives it and shouts.
void ComporPatrullero::Cadaver() {
    if (!AnimacionTerminada()) return;
    if (reproductorAnim) reproductorAnim->Stop();
    AvisaCadaveres();
    GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    ZonasAlarmaDinamicas* zonas = g ? g->zonasAlarma.get() : nullptr;
    if (!zonas || zonas->IsPosEnZona(bicho->pos, bicho->escenario)) {
        flags |= kHecho;
        return;
    }
    TerminaAccion();
    bicho->SetMotorFlag(0);
    DaAlarma(true);
    Anima(AnimGritarAlarma());
    zonas->AddZona(bicho->pos, bicho->escenario, 400.0f);
    estado = EPR_GRITANDO_ALARMA;
}

void ComporPatrullero::Patea(Bicho* victima) {
    if (!victima || (victima->flagsEstado & kEstadoCaido)) return;
    PlantillaOrden orden;
    orden.Set(10);
    MensajeImpacto m;
    m.tirador = bicho;
    m.plantilla = &orden;
    std::memcpy(m.pos, bicho->pos, sizeof m.pos);
    m.poligono = bicho->poligono;
    victima->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
}

void ComporPatrullero::Coge(Bicho* item) {
    if (item && !item->portador && !item->contenedor && bicho->CanCoger(item)) TomaObjeto(item);
}

void ComporPatrullero::TomaObjeto(Bicho* item) {
    if (!bicho || !item || !bicho->contenido) return;
    Bicho* igual = EsObjetoApilable(item) ? bicho->FindContenidoIgual(item) : nullptr;
    if (igual) {
        if (!PuedeJuntarObjetos(igual, item)) return;
        Bicho* r = bicho->JuntaContenido(item);
        if (!r) return;
        if (r == item) {
            item->SetVisible(false);
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(item, kListasObjeto, 1);
        } else {
            bicho->DropContenidoOculto(r);
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(r, kListasObjeto, 1);
            bicho->AddContenido(item);
        }
        if (Compor* c = r->GetComportamiento()) c->Desactiva();
        return;
    }
    if (item->tipo == kTipoCajaGranadas) {
        item->TransfiereContenidos(bicho);
        if (!item->contenido || item->contenido->GetNum() == 0) {
            item->SetVisible(false);
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(item, 1, 1);
        }
        return;
    }
    if (bicho->CanCoger(item)) bicho->AddContenido(item);
}

bool ComporPatrullero::PuedeCogerObjeto(Bicho* item) const {
    if (!bicho || !item || (item->flagsEstado & kEstadoCaido) || item->portador) return false;
    if (bicho->CanCoger(item)) return true;
    const Bicho* igual = bicho->FindContenidoIgual(item);
    return igual && PuedeJuntarObjetos(igual, item);
}

bool ComporPatrullero::Apto() const {
    if (!bicho) return false;
    const uint32_t malo = bicho->tipo == TPB_SOLDADO ? kEstadoDesnudo : kEstadoDesnudo | kEstadoDesarmado;
    return !(bicho->flagsEstado & malo);
}

// Aims and watches: motor off, counted as attacker, facing flag, weapon up.
void ComporPatrullero::Apunta() {
    bicho->SetMotorFlag(0);
    Cuenta(true, false, true);
    bicho->flagsControl |= kControlEncarando;
    if (disparador) disparador->ApuntarSiNo();
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
}

void ComporPatrullero::Dispara() {
    bicho->SetMotorFlag(0);
    Cuenta(true, false, true);
    bicho->flagsControl |= kControlEncarando;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
    DaAlarma(true);
    if (disparador) disparador->DispararABicho(aviso.objetivo.GetBicho());
}

// Back to stalking the target he sees again.
void ComporPatrullero::VuelveAAcechar() {
    TerminaAccion();
    if (gestorMovimiento) gestorMovimiento->Stop();
    bicho->SetMotorFlag(0);
    if (vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
    Cuenta(true, false, true);
    estado = EPR_ACECHANDO;
}

// A chase that failed tells the mission where the target was last believed to be.
void ComporPatrullero::InformaPerdido() {
    if (!(flags & kFallido) || !g_Mundo || !g_Mundo->mision) return;
    PosMundo p = objetivoCacheado.GetPosPrevista();
    if (!p.poligono) p = aviso.objetivo.GetPosDueno();
    g_Mundo->mision->OnBichoDetectado(aviso.objetivo.GetBicho(), &p);
}

void ComporPatrullero::Ataque() {
    const bool visto = VeObjetivo();
    const bool libre = !vigilador || vigilador->IsLibre();
    const bool valido = IsObjetivoValido();
    switch (estado) {
        case EPR_ACECHANDO:
            if (!valido) {
                flags |= kHecho;
            } else if (visto) {
                indicador.Pon(3);
                TerminaAccion();
                Apunta();
                estado = EPR_ENCARANDO;
            } else if (libre) {
                TerminaAccion();
                BuscaConLaVista();
                estado = EPR_GIRANDO_HACIA_OBJETIVO;
            }
            break;
        case EPR_ENCARANDO:
            if (!valido) {
                flags |= kHecho;
            } else if (visto) {
                TerminaAccion();
                Dispara();
                estado = EPR_DISPARANDO;
            } else if (libre) {
                TerminaAccion();
                BuscaConLaVista();
                estado = EPR_GIRANDO_HACIA_OBJETIVO;
            }
            break;
        case EPR_DISPARANDO:
            if (DisparadorLibre()) {
                TerminaAccion();
                Apunta();
                estado = EPR_ENCARANDO;
            }
            break;
        case EPR_GIRANDO_HACIA_OBJETIVO: Busqueda(0, visto, libre, true); break;
        case EPR_PERSIGUIENDO_ATAQUE: Busqueda(1, visto, libre, true); break;
        case EPR_MIRADA_FIJA_ATAQUE: Busqueda(2, visto, libre, true); break;
        default: break;
    }
}
