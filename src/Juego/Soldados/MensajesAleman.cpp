// The enemy soldier's messages about himself: leaving play, being woken or freed, undressed, carried
// off and put down, poisoned, asked where he was undressed and what he is after.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <algorithm>
#include <cstdio>

namespace mensajes_aleman {

constexpr int32_t kMsjFueraDeJuego = 2;
constexpr int32_t kMsjEventoRuta = 50;
constexpr int32_t kMsjBloqueaPunteria = 154;
constexpr int32_t kMsjDesbloqueaPunteria = 155;
constexpr int32_t kMsjTrampaFoso = 180;
constexpr int32_t kMsjLlevadoLejos = 271;
// An obstacle or fence told that the one getting past or cutting it is gone.
constexpr int32_t kMsjObstaculoLibre = 156;
// The world lists a body taken away leaves at once.
constexpr uint32_t kListasLlevadoLejos = 447;
constexpr int32_t kMsjQueHaces = 81;
constexpr int32_t kMsjObjetivoDisparo = 83;
constexpr int32_t kMsjObjetivoActual = 84;
constexpr int32_t kMsjLiberado = 148;
constexpr int32_t kMsjDesnuda = 149;
constexpr int32_t kMsjCogido = 197;
constexpr int32_t kMsjDejado = 198;
constexpr int32_t kMsjCogidoB = 201;
constexpr int32_t kMsjDejadoB = 202;
constexpr int32_t kMsjVeneno = 215;
constexpr int32_t kMsjDondeDesnudo = 233;
constexpr int32_t kMsjAtontarLuego = 244;
constexpr int32_t kMsjTomaScript = 95;
constexpr int32_t kMsjSueltaObjetos = 270;
constexpr int32_t kMsjMira = 96;
constexpr int32_t kMsjResetVista = 100;
constexpr int32_t kMsjBarreVista = 101;
constexpr int32_t kMsjParaMovimiento = 169;
constexpr int32_t kMsjExcluye = 170;
constexpr int32_t kMsjIncluye = 171;
constexpr int32_t kMsjSueltaOculto = 206;
constexpr int32_t kMsjQuieto = 250;
// The world list of items lying about.
constexpr uint32_t kListaObjetos = 0x8;
// The packet he smoked is free again.
constexpr int32_t kMsjTabacoLibre = 168;
constexpr int32_t kAccionAtacar = 1;
constexpr int32_t kAccionMirar = 2;
constexpr int32_t kAccionAvistar = 12;
constexpr int32_t kAccionBuscar = 13;
constexpr int32_t kAccionFrancotirador = 25;
constexpr int32_t kAccionFumar = 27;
constexpr uint32_t kBichoMuertoOFuera = 0x21;
constexpr uint32_t kBichoMuerto = 0x1;
constexpr uint32_t kBichoDesnudo = 0x20000;
constexpr uint32_t kControl2Desnudo = 0x20;
constexpr int32_t kMaxAvisados = 3;
constexpr uint32_t kPreguntaRespondida = 0x2;
constexpr uint32_t kPreguntaConPosicion = 0x1;

// The target of the attack or the sighting as a reply: the entity (kind "conBicho"), else the
// handling point (kind "conBicho" + 1); an empty one leaves the reply as it is.
void ResponderCon(const Objetivo& o, int32_t conBicho, RespuestaAlerta& r) {
    if (o.HasBicho()) {
        r.respuesta = conBicho;
        r.bicho = o.GetBicho();
    } else if (PuntoManejo* p = o.GetPuntoManejo()) {
        r.respuesta = conBicho + 1;
        r.punto = p;
    }
}

} // namespace mensajes_aleman

bool ComporAlemanScript::MensajeSoldado(int32_t evento, intptr_t parametro) {
    using namespace mensajes_aleman;
    switch (evento) {
        case kMsjFueraDeJuego: SaleDelJuego(); return true;
        case kMsjEventoRuta:
            if (!SoldadoFueraDeAccion()) EventoRuta(uint32_t(parametro));
            return true;
        case kMsjBloqueaPunteria:
        case kMsjDesbloqueaPunteria:
            // The aim lock is the shooter's fire-blind byte: every shot goes straight ahead.
            if (disparador) disparador->SetCiego(evento == kMsjBloqueaPunteria);
            return true;
        case kMsjTrampaFoso:
            if (!parametro) return true;
            SueltaObjetos();
            CaeEnTrampaFoso(reinterpret_cast<Bicho*>(parametro), true);
            return true;
        case kMsjLlevadoLejos:
            // The body is taken away: what he carried stays, and he fades out of the world.
            SueltaObjetos();
            if (!bicho) return true;
            bicho->flagsVisibilidad = 0;
            bicho->flagsPercepcion2 = 0;
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasLlevadoLejos, 1);
            // A fade lasts a tick at least: a length of 0 means none.
            duracionFundido = ticksFundido = std::max(int32_t(parametro), 1);
            return true;
        case kMsjQueHaces:
            if (parametro) RespondeAlerta(*reinterpret_cast<RespuestaAlerta*>(parametro));
            return true;
        case kMsjObjetivoDisparo:
        case kMsjObjetivoActual:
            if (parametro) RespondeObjetivo(evento, *reinterpret_cast<RespuestaObjetivo*>(parametro));
            return true;
        case kMsjLiberado:
            // Out of action only: whoever came to wake or free him is remembered.
            if (!SoldadoFueraDeAccion()) return true;
            AddAyudante(reinterpret_cast<Bicho*>(parametro));
            Despierta();
            return true;
        case kMsjDesnuda: Desnuda(); return true;
        case kMsjCogido:
        case kMsjCogidoB:
        case kMsjDejado:
        case kMsjDejadoB: MensajeCarga(evento, reinterpret_cast<Bicho*>(parametro)); return true;
        case kMsjVeneno: MensajeVeneno(); return true;
        case kMsjDondeDesnudo:
            if (parametro) PreguntaDesnudo(*reinterpret_cast<PreguntaPosicion*>(parametro));
            return true;
        case kMsjAtontarLuego: flags |= FL_ATONTAR_PENDIENTE; return true;
        case kMsjTomaScript:
            if (parametro) reinterpret_cast<RespuestaTomaScript*>(parametro)->libre = PuedeTomarScript() ? 1 : 0;
            return true;
        case kMsjSueltaObjetos: SueltaObjetos(); return true;
        case kMsjMira:
            if (muerte && muerte->GetEstadoVida() == 2) return true;
            PreparaAccion();
            IniciaMirarObjetivo(reinterpret_cast<Bicho*>(parametro), 0);
            return true;
        case kMsjResetVista:
            if (vigilador) vigilador->ResetVista();
            return true;
        case kMsjBarreVista:
            if (vigilador) vigilador->Barrer();
            return true;
        case kMsjParaMovimiento:
            // Not while riding, nor in the fight's own walks.
            if (EnVehiculo(bicho) ||
                (modo == MSA_ACCION && accion == kAccionAtacar && (fase == 1 || fase == 3 || fase == 5 || fase == 7)))
                return true;
            if (gestorMovimiento) gestorMovimiento->Stop();
            return true;
        case kMsjExcluye:
        case kMsjIncluye:
            if (sentidos) sentidos->SetBichoExcluido(reinterpret_cast<Bicho*>(parametro), evento == kMsjExcluye);
            return true;
        case kMsjSueltaOculto:
            if (Bicho* objeto = reinterpret_cast<Bicho*>(parametro); objeto && bicho) {
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(objeto, kListaObjetos, 1);
                bicho->DropContenidoOculto(objeto);
            }
            return true;
        // Cover a spot, grenade requests: his senses make stimuli of them unless he is dead or out.
        case 207:
        case 208:
        case 209:
        case 210:
            if (bicho && !(bicho->flagsEstado & kBichoMuertoOFuera) && sentidos)
                sentidos->HandleMensaje(evento, parametro);
            return true;
        case kMsjQuieto: EntraInmovil(int32_t(parametro)); return true;
        default: return false;
    }
}

void ComporAlemanScript::SaleDelJuego() {
    using namespace mensajes_aleman;
    if (disparador) disparador->Cancelar();
    if (bicho && bicho->estadoLogico && bicho->estadoLogico->IsEnVentana()) {
        DetachDummy(bicho);
        bicho->ClearVentana();
        if (vigilador) vigilador->ResetVista();
    }
    if (bicho) bicho->LeaveCable();
    if (modo == MSA_ACCION && accion == kAccionFumar)
        if (Bicho* paquete = GetObjetivo<Bicho>(tabaco)) paquete->NotifyEvento(kMsjTabacoLibre, intptr_t(bicho));
    // The fence he was on his way to cut no longer waits for him.
    if (Bicho* obstaculo = ObstaculoEnCurso()) obstaculo->NotifyEvento(kMsjObstaculoLibre, 0);
    DestruyeMarcaPunteria();
    // The noises he was still to hear go back to the world's registry.
    if (sentidos) sentidos->LiberaRuidosPendientes();
    if (bicho) {
        if (bicho->interaccion) bicho->interaccion->SetModo(1, true);
        bicho->SetVisible(false);
    }
    QuitaContador(contadoB, 1);
    QuitaContador(contadoC, 2);
    QuitaContador(contadoA, 0);
}

Bicho* ComporAlemanScript::ObstaculoEnCurso() const {
    // Walking the invasion map past a fence, or cutting one by script.
    if (modo == MSA_INVASION && tipoInvasion == 2 && faseInvasion == 3) return GetObjetivo<Bicho>(obstaculoInvasion);
    if (modo == MSA_SCRIPT && instruccion == 17 && faseInstruccion == 13) return GetObjetivo<Bicho>(alambradaScript);
    return nullptr;
}

void ComporAlemanScript::EventoRuta(uint32_t codigo) {
    bool suyo = false;
    for (uint32_t e : eventosRuta) suyo = suyo || (e != 0 && e == codigo);
    if (suyo && gestorMovimiento) gestorMovimiento->EventoRutaPatrulla(int32_t(codigo));
}

void ComporAlemanScript::RespondeAlerta(RespuestaAlerta& r) const {
    using namespace mensajes_aleman;
    r.respuesta = 0;
    r.bicho = nullptr;
    r.punto = nullptr;
    if (modo == MSA_ACCION) {
        switch (accion) {
            case kAccionAtacar: ResponderCon(objetivoAtaque, 3, r); break;
            case kAccionMirar:
                r.respuesta = 3;
                r.bicho = objetivoMirada.GetBicho();
                break;
            case kAccionAvistar:
            case kAccionFrancotirador: ResponderCon(objetivoDisparo, 3, r); break;
            case kAccionBuscar:
                r.respuesta = 3;
                r.bicho = objetivoBusqueda.GetBicho();
                break;
            default: break;
        }
        return;
    }
    if (!(flags & FL_IMPACTO)) return;
    if (Bicho* atacante = bichoCombate.GetBicho()) {
        r.respuesta = 5;
        r.bicho = atacante;
    } else if (objetivoCombate.HasDummy()) {
        // Shot through a window: the reply names whom the window double stands for; the record
        // has no place for the double itself.
        r.respuesta = 6;
        r.bicho = objetivoCombate.GetBicho();
    }
}

void ComporAlemanScript::RespondeObjetivo(int32_t evento, RespuestaObjetivo& r) const {
    using namespace mensajes_aleman;
    r.tipo = 0;
    r.objetivo.Clear();
    if (modo == MSA_ACCION) {
        const Objetivo* o = accion == kAccionAtacar    ? &objetivoAtaque
                            : accion == kAccionAvistar ? &objetivoDisparo
                                                       : nullptr;
        if (!o) return;
        r.objetivo = *o;
        if (evento == kMsjObjetivoDisparo) r.tipo = 2;
        return;
    }
    if (evento == kMsjObjetivoDisparo && (flags & FL_IMPACTO) && bichoCombate.HasBicho()) {
        r.tipo = 3;
        r.objetivo.CopyBicho(bichoCombate);
    }
}

bool ComporAlemanScript::EstaDesnudo() const { return bicho && (bicho->flagsEstado & mensajes_aleman::kBichoDesnudo); }

bool ComporAlemanScript::EsAyudante(const Bicho* b) const {
    for (const RefSegura& r : ayudantes)
        if (b && GetObjetivo<Bicho>(r) == b) return true;
    return false;
}

void ComporAlemanScript::AddAyudante(Bicho* b) {
    if (!b || EsAyudante(b)) return;
    RefSegura::Set(&ayudantes.emplace_back(), b);
}

void ComporAlemanScript::Desnuda() {
    using namespace mensajes_aleman;
    desnudo = 1;
    if (!bicho) return;
    const bool saco = muerte && !muerte->guardaCadaveres && (bicho->flagsEstado & kBichoMuerto);
    const char* conjunto = saco             ? "sacodesnudo.ani"
                           : bicho->hablaAL ? "desnudo.ani"
                           : bicho->hablaJP ? "DesnudoJapo.ani"
                                            : nullptr;
    if (conjunto) {
        std::snprintf(animacion, sizeof animacion, "%s", conjunto);
        bicho->SetConjuntoAnimaciones(animacion);
    }
    bicho->flagsEstado |= kBichoDesnudo;
    posDesnudo = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
    ayudantes.clear();
    numAvisados = 0;
    bicho->flagsControl2 |= kControl2Desnudo;
}

void ComporAlemanScript::PreguntaDesnudo(PreguntaPosicion& q) {
    using namespace mensajes_aleman;
    if (!EstaDesnudo()) return;
    q.flags = kPreguntaRespondida;
    if (numAvisados >= kMaxAvisados || (q.quien && EsAyudante(q.quien))) return;
    numAvisados++;
    AddAyudante(q.quien);
    q.flags |= kPreguntaConPosicion;
    q.pos = posDesnudo;
    q.cuenta = numAvisados;
}

void ComporAlemanScript::MensajeCarga(int32_t evento, Bicho* portador) {
    using namespace mensajes_aleman;
    if (!bicho) return;
    if (bicho->flagsEstado & kBichoMuertoOFuera) {
        if (muerte) muerte->HandleMensaje(evento, portador);
        return;
    }
    const bool sinVida = muerte && muerte->GetEstadoVida() == 2;
    if (evento == kMsjCogido || evento == kMsjCogidoB) {
        if (sinVida)
            animAccion = -1;
        else
            ParaAnimAccion();
        bicho->ShowModelo(false);
        bicho->SetAnimadorEnlace(portador);
        cadaverLlevado = 1;
        RefSegura::Set(&portadorCadaver, portador);
        bicho->ResetOpcionModelo();
        flags |= FL_MANTENER_ANIM;
        return;
    }
    ID_ANIMACION(ESTAR_ATADO);
    bicho->UnlinkAnimador();
    // Put down, he is seen again where he lies.
    bicho->ShowModelo(true);
    IniciaAnimAccion(ESTAR_ATADO, 1);
    cadaverLlevado = 0;
    RefSegura::Reset(&portadorCadaver);
    bicho->SetPosicionesGuardadas(PosGuardada{}, PosGuardada{});
    if (EstaDesnudo()) {
        posDesnudo = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
        ayudantes.clear();
        numAvisados = 0;
    }
    bicho->ResetOpcionModelo();
    flags &= ~FL_MANTENER_ANIM;
}

void ComporAlemanScript::SueltaObjetos() {
    if (!bicho || !bicho->contenido) return;
    PoligonoSuelo* suelo = bicho->poligono;
    float pos[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    if (!suelo && bicho->dentroDe) {
        suelo = bicho->dentroDe->poligono;
        for (int k = 0; k < 3; k++) pos[k] = bicho->dentroDe->pos[k];
    }
    if (!suelo) return;
    const int32_t escenario = GetEscenarioPoligono(suelo);
    // One item a turn, the first held; an item that stays (refused) ends the walk.
    while (Bicho* objeto = bicho->contenido->GetPrimero()) {
        const bool seVa = EsArmaConMunicion(objeto) || objeto->tipo == TPB_BAZOOKA || EsTipo80Sub4(objeto);
        const int r = seVa ? bicho->RemoveContenido(objeto) : bicho->DropContenidoEn(objeto, pos, suelo, escenario);
        // A weapon gone from his contents is gone from his hands: the shooter checks his weapons
        // on the next tick, not first when a save rescans them.
        if (r == 0 && seVa && !EsTipo80Sub4(objeto)) revisarArmas = 1;
        if (r != 0 || bicho->contenido->GetPrimero() == objeto) break;
    }
}
