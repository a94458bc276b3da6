// The shooting component: weapon choice, postures, the shot sequence and its saved block.
#include "Juego/Disparo/Disparador.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Disparo/Disparo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/TiposArmaDisparador.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>

namespace {

// Runs one entity's weapon as a state machine stepped by Update. A shot request passes
// PuedeDisparar, records the target kind, position and aim point, and calls Empieza; AvanzaDisparo
// then follows the timer's phases until Dispara hands the target to the selected weapon's Disparo.
// The selection is a pair that refers to an entry of the weapon list, so it is looked up again by
// kind whenever the list is refreshed for use. Postures work from the same aim point, and the
// saved block holds the state, the target and the selected pair.
constexpr float kCercaDisparo2 = 10000.0f;                   // 100 units, squared
constexpr uint32_t kDiezGradosRadial = 0x071C71C7u;          // 10 degrees as a binary angle
constexpr double kRadianesABinarioDisparador = 683565256.55; // radians to a 32-bit binary angle

uint32_t AnguloBinarioDe(double y, double x) {
    const double a = std::atan2(y, x);
    // The cast goes through a signed 64-bit integer because converting a negative double straight
    // to unsigned is undefined. Negative angles then wrap: -90 degrees becomes about 0xC0000000.
    return std::isfinite(a) ? uint32_t(int64_t(a * kRadianesABinarioDisparador)) : 0u;
}

// Folds a wrapped difference into its size either way round: 0xF0000000, a small turn backwards,
// gives 0x10000000.
uint32_t AbsAnguloDisparo(uint32_t a) { return a & 0x80000000u ? 0u - a : a; }

// The handling point saved as a presence word and its owner's token; a load takes the owner's
// handling point in the world, none when he has none.
int SerializaRefPunto(int grabar, PuntoManejo*& punto, StreamGrabacion* s) {
    int32_t presente = grabar && punto ? 1 : 0;
    s->SerializaInt32(grabar, presente);
    if (s->HayError()) return 1;
    if (presente != 0 && presente != 1) {
        s->MarcaError("shooting component: bad handling point presence word");
        return 1;
    }
    if (!presente) {
        if (!grabar) punto = nullptr;
        return 0;
    }
    Bicho* d = grabar ? punto->dueno : nullptr;
    if (SerializaRefBichoImpl(grabar, d, s)) return 1;
    if (!grabar) punto = d && g_Mundo ? g_Mundo->FindPuntoManejo(d) : nullptr;
    return 0;
}

} // namespace

// Without a node the component stays inactive, and Update returns at once.
int Disparador::Init(const NodoMsb* nodo) {
    armasCambiadas = 0;
    activo = nodo ? 1 : 0;
    return nodo ? 0 : 1;
}

// Resets this object's own fields only. The posture, the weapon list, the timer and the active
// flag keep their values, so Serializa clears the active flag itself before a load.
void Disparador::Clear() {
    dueno = nullptr;
    estado = DISP_NINGUNO;
    seleccionada = 0;
    par = ParArma{};
    ciego = levantada = armasCambiadas = 0;
    tipoObjetivo = OBJ_NINGUNO;
    bichoObjetivo = nullptr;
    puntoObjetivo = nullptr;
    posObjetivo = PosMundo{};
    apuntar[0] = apuntar[1] = apuntar[2] = 0.0f;
    forzadoActivo = 0;
    objetivoForzado = nullptr;
    tipoActual = 0;
}

int Disparador::SetBicho(Bicho* b, const char* nombreArma, int32_t tipoArmaPropia) {
    dueno = b;
    postura.SetBicho(b, nombreArma);
    lista.Rellena(b);
    temporizador.Arma();
    // The entity's own weapon joins the list before the best one is chosen, so that it can be
    // picked too.
    if (tipoArmaPropia) lista.SetArmaPropia(tipoArmaPropia, b);
    Revalida();
    ParArma p;
    if (lista.GetMejor(p))
        Selecciona(p);
    else
        seleccionada = 0, par = ParArma{};
    return 0;
}

void Disparador::Release() {
    postura.Release();
    temporizador.Release();
    lista.Free();
    lista.Clear();
    // The pair refers to an entry of the list just freed, so the selection has to go with it.
    seleccionada = 0;
    par = ParArma{};
    activo = 0;
}

void Disparador::Reset() {
    temporizador.Clear();
    lista.Clear();
    postura.Reset();
    dueno = nullptr;
}

// Weapons -------------------------------------------------------------------------------------------

EntradaArma* Disparador::GetArma() const { return seleccionada && lista.Contiene(par) ? par.arma : nullptr; }

// Gives null for a selection whose pair is no longer in the list, since GetArma checks that first.
// The entry keeps ownership of the result.
Disparo* Disparador::GetDisparo() const {
    EntradaArma* a = GetArma();
    return a ? a->disparo.get() : nullptr;
}

void Disparador::EscribeTipoEstado() {
    if (tipoActual != 0 && dueno && dueno->estadoLogico) dueno->estadoLogico->tipoArma = tipoActual;
}

// The pair must hold an entry, because its kind is read here; callers pass pairs that a list
// look-up has just found.
void Disparador::Selecciona(const ParArma& p) {
    par = p;
    seleccionada = 1;
    tipoActual = p.arma->tipo;
    EscribeTipoEstado();
}

// Refreshes the list and finds the selected kind again, since the old pair may no longer match an
// entry. When the kind is gone the selection is cleared, but tipoActual keeps its last value, so
// readers must check seleccionada first.
void Disparador::Revalida() {
    lista.Refresca(false);
    if (!seleccionada) return;
    ParArma p;
    if (lista.FindPorTipo(tipoActual, p)) {
        par = p;
        tipoActual = p.arma->tipo;
    } else {
        seleccionada = 0;
        par = ParArma{};
    }
}

bool Disparador::SelectArma(int32_t tipo) {
    Revalida();
    ParArma p;
    // A kind that is not found also drops the weapon selected before. Ammunition is not looked at
    // here; TieneArma does that.
    if (!lista.FindPorTipo(tipo, p)) {
        seleccionada = 0;
        par = ParArma{};
        return false;
    }
    Selecciona(p);
    return true;
}

bool Disparador::SelectMejorArma() {
    Revalida();
    ParArma p;
    if (!lista.GetMejor(p)) {
        seleccionada = 0;
        par = ParArma{};
        return false;
    }
    Selecciona(p);
    return true;
}

// Only tells whether there is a weapon to choose. The best one is not selected, though Revalida
// may drop a selection whose kind has gone.
bool Disparador::GetMejorArma() {
    Revalida();
    ParArma p;
    return lista.GetMejor(p);
}

bool Disparador::AseguraArma() {
    ParArma p;
    if (!lista.GetMejor(p)) return false;
    // A selection that still holds is kept even when a better weapon exists.
    if (!GetArma()) Selecciona(p);
    return true;
}

bool Disparador::TieneArma(int32_t tipo) {
    Revalida();
    ParArma p;
    return lista.FindPorTipo(tipo, p) && ListaArmas::TieneMunicion(p);
}

bool Disparador::TieneMunicion() const { return GetArma() && ListaArmas::TieneMunicion(par); }

const char* Disparador::GetNombreArma() const {
    return seleccionada ? GetNombreTipoArma(tipoActual) : "NoSeleccionado";
}

void Disparador::GetFamiliaArma(char* buffer, size_t tamano) const {
    if (!buffer || !tamano) return;
    const char* f = "";
    // With nothing selected the switch runs on 0, which gives an empty text, as does a kind not
    // listed.
    switch (seleccionada ? tipoActual : 0) {
        case 1:
        case 17: f = "subfusil"; break;
        case 2:
        case 3:
        case 4:
        case 6:
        case 15: f = "pistola"; break;
        case 5:
        case 7:
        case 8:
        case 9:
        case 16:
        case 18: f = "fusil"; break;
        case 10:
        case 20: f = "bazooka"; break;
        case 11:
        case 12:
        case 19: f = "arpon"; break;
        default: break;
    }
    // Cuts the text to the buffer and terminates it: "subfusil" in 4 bytes becomes "sub".
    std::snprintf(buffer, tamano, "%s", f);
}

void Disparador::HandleMensaje(int32_t codigo, Bicho* item) {
    if (!item || !EsArma(item->tipo) || codigo < 150 || codigo > 152) return;
    if (codigo == 150 || (codigo == 152 && !HasArmaEnCuadricula(dueno))) {
        lista.Refresca(false);
        ParArma mejor;
        const bool hay = lista.GetMejor(mejor);
        if (hay && !GetArma()) Selecciona(mejor);
        EntradaArma* a = GetArma();
        // The selection is dropped when it rests on the very item of the message, including one
        // made just above.
        if (hay && a && a->item == item) {
            seleccionada = 0;
            par = ParArma{};
        }
    }
    // Each of the three codes ends here: the change is noted and the list refreshed, whether or
    // not the selection was touched.
    armasCambiadas = 1;
    lista.Refresca(true);
}

// Postures ---------------------------------------------------------------------------------------------

void Disparador::SalVentana() {
    // Does nothing unless the entity is at a window and has one set, so each way of lowering the
    // weapon can call it without asking first.
    if (dueno && dueno->estadoLogico && dueno->estadoLogico->IsEnVentana() && dueno->ventana) dueno->ClearVentana();
}

bool Disparador::Apuntar() {
    if (!seleccionada) return false;
    postura.SetPostura(PosturaDisparo::POSTURA_SUBIR, apuntar);
    levantada = 1;
    // At a window, the object of the logical state becomes the entity's window; SalVentana undoes
    // this when the weapon goes down.
    if (dueno && dueno->estadoLogico && dueno->estadoLogico->IsEnVentana())
        if (Bicho* v = dueno->estadoLogico->objetoActual) dueno->SetVentana(v, 1);
    estado = DISP_LEVANTANDO;
    return true;
}

bool Disparador::ApuntarSiNo() {
    if (levantada) return false;
    Apuntar();
    return true;
}

void Disparador::Bajar() {
    postura.SetPostura(PosturaDisparo::POSTURA_BAJAR, apuntar);
    // The raised flag falls at once, but the state stays at DISP_BAJANDO until Update sees the
    // animation end.
    levantada = 0;
    SalVentana();
    estado = DISP_BAJANDO;
}

bool Disparador::BajarSiApuntando() {
    if (!levantada) return false;
    Bajar();
    return true;
}

// Unlike Cancelar, this leaves the raised flag as it was and ends in DISP_BAJADO instead of
// DISP_TERMINADO.
void Disparador::CancelaPostura() {
    postura.Stop();
    SalVentana();
    estado = DISP_BAJADO;
}

void Disparador::Cancelar() {
    postura.Stop();
    levantada = 0;
    estado = DISP_TERMINADO;
    SalVentana();
}

// Shortens the aiming class by one step per call: 3 becomes 2 and 2 becomes 1. The else matters,
// since two separate tests in rising order of result could take 3 down twice.
void Disparador::AcortaTiempoApuntar() {
    int32_t& c = temporizador.claseApuntar;
    if (c == 2)
        c = 1;
    else if (c == 3)
        c = 2;
}

// Firing -------------------------------------------------------------------------------------------------

bool Disparador::PuedeDisparar(bool revalidar) {
    if (!seleccionada || !GetDisparo()) return false;
    if (revalidar) {
        Revalida();
        // Revalida may have dropped the weapon or swapped its entry, so it is checked again before
        // GetArma's result is used.
        if (!GetDisparo()) return false;
    }
    EntradaArma* a = GetArma();
    if (!a->necesitaMunicion) return true;
    if (!a->item || !a->item->datosTipo) return false;
    // A reference into the item's own data, so this is no mere question: a true answer spends one
    // round. With 1 round left the call succeeds and leaves 0, and the next one fails. The round
    // is gone even if the target is lost before firing.
    int32_t& balas = a->item->datosTipo->palabras[1];
    if (balas == 0) return false;
    if (balas != kBalasIlimitadas) balas--;
    return true;
}

void Disparador::Empieza() {
    temporizador.SetModo(tipoActual);
    estado = DISP_DISPARANDO;
    // The first step runs within the request, so the target fields must be set before Empieza is
    // called.
    AvanzaDisparo();
}

void Disparador::ApuntaA(Bicho* b) {
    posObjetivo = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
    // The stored position is the entity's own, while the aim point is raised by half the height of
    // its volume: for a height of 180 at z 0 it lies at 90. Without a volume both are the same.
    const float medio = b->volumen ? b->volumen->GetAltura() * 0.5f : 0.0f;
    apuntar[0] = b->pos[0], apuntar[1] = b->pos[1], apuntar[2] = b->pos[2] + medio;
}

bool Disparador::DispararAlFrente() {
    if (!PuedeDisparar(false)) return false;
    tipoObjetivo = OBJ_FRENTE;
    Empieza();
    return true;
}

bool Disparador::DispararABicho(Bicho* b) {
    if (!b || !PuedeDisparar(true)) return false;
    tipoObjetivo = OBJ_BICHO;
    bichoObjetivo = b;
    // Setting one kind of target clears the other, so an old handling point cannot linger beside a
    // new entity.
    puntoObjetivo = nullptr;
    ApuntaA(b);
    Empieza();
    // The optional callback is told after the first step has run, so a close target may already
    // have been fired at.
    if (s_DisparoABicho) s_DisparoABicho(dueno, b);
    return true;
}

bool Disparador::DispararAObjetivo(const Objetivo& o) {
    // An objective with an entity is handled as an entity; its handling point counts only when
    // there is none.
    if (o.HasBicho()) return DispararABicho(o.GetBicho());
    PuntoManejo* p = o.GetPuntoManejo();
    if (!p || !PuedeDisparar(true)) return false;
    tipoObjetivo = OBJ_PUNTO;
    puntoObjetivo = p;
    bichoObjetivo = nullptr;
    posObjetivo = p->pos;
    apuntar[0] = p->pos.x, apuntar[1] = p->pos.y, apuntar[2] = p->pos.z;
    Empieza();
    return true;
}

bool Disparador::DispararAPosMundo(const PosMundo& p) {
    if (!PuedeDisparar(true)) return false;
    tipoObjetivo = OBJ_IMPACTO;
    bichoObjetivo = nullptr;
    puntoObjetivo = nullptr;
    posObjetivo = p;
    apuntar[0] = p.x, apuntar[1] = p.y, apuntar[2] = p.z;
    Empieza();
    return true;
}

bool Disparador::DispararAPos(const PosMundo& p) {
    if (!PuedeDisparar(false)) return false;
    // Cannot be null here, because PuedeDisparar has just required it.
    Disparo* d = GetDisparo();
    const int32_t esc = GetEscenarioPoligono(p.poligono);
    if (!dueno || esc == dueno->escenario)
        d->DispararAPos(p);
    else
        d->DispararAPosVentana(p, esc);
    tipoObjetivo = OBJ_POS;
    bichoObjetivo = nullptr;
    puntoObjetivo = nullptr;
    posObjetivo = p;
    apuntar[0] = p.x, apuntar[1] = p.y, apuntar[2] = p.z;
    Empieza();
    return true;
}

bool Disparador::EsObjetivoValido() const {
    // Only entities and handling points are tested below; shots to the front or at a position stay
    // valid.
    bool valido = true;
    EntradaArma* a = GetArma();
    // A weapon that needs a clear line is judged by the line of sight test, others by what the
    // owner is currently seeing.
    if (a && a->necesitaLinea) {
        Objetivo o;
        if (tipoObjetivo == OBJ_BICHO) {
            o.SetBicho(bichoObjetivo);
            valido = bichoObjetivo && dueno && TestLineaVisionBichos(dueno, o);
        } else if (tipoObjetivo == OBJ_PUNTO) {
            o.SetPuntoManejo(puntoObjetivo);
            valido = puntoObjetivo && dueno && TestLineaVisionBichos(dueno, o);
        }
    } else if (tipoObjetivo == OBJ_BICHO) {
        valido = dueno && bichoObjetivo && dueno->IsViendo(bichoObjetivo) && dueno->vista &&
                 dueno->vista->PuedeVerBicho(bichoObjetivo);
    } else if (tipoObjetivo == OBJ_PUNTO) {
        valido = dueno && puntoObjetivo && dueno->IsViendo2(puntoObjetivo);
    }
    // A forced target can only rescue a failed test, and only when it is the same entity or
    // handling point as the current target.
    if (valido || !forzadoActivo || !objetivoForzado || objetivoForzado->IsVacio()) return valido;
    const Objetivo& f = *objetivoForzado;
    if (tipoObjetivo == OBJ_BICHO && bichoObjetivo && f.HasBicho() && f.GetBicho() == bichoObjetivo) return true;
    if (tipoObjetivo == OBJ_PUNTO && puntoObjetivo && f.HasPunto() && f.GetPuntoManejo() == puntoObjetivo) return true;
    return false;
}

bool Disparador::SeMueveRadial() const {
    if (tipoObjetivo != OBJ_BICHO || !bichoObjetivo || !bichoObjetivo->motor || !dueno) return false;
    const float* v = bichoObjetivo->motor->GetVectorVelocidad();
    // The sum is a squared speed, so anything up to about 0.32 counts as standing still, where a
    // heading would mean nothing.
    if (!v || v[0] * v[0] + v[1] * v[1] <= 0.1f) return false;
    const uint32_t aVel = AnguloBinarioDe(v[1], v[0]);
    const uint32_t aDueno =
        AnguloBinarioDe(double(dueno->pos[1]) - bichoObjetivo->pos[1], double(dueno->pos[0]) - bichoObjetivo->pos[0]);
    const uint32_t d = aVel - aDueno;
    // The difference is near 0 when the target runs at the owner and near 0x80000000 when it runs
    // straight away; the second test takes off that half turn. Moving 5 degrees off either line
    // counts, 15 degrees does not.
    return AbsAnguloDisparo(d) < kDiezGradosRadial || AbsAnguloDisparo(d - 0x80000000u) < kDiezGradosRadial;
}

// Follows a target that can move; a shot to the front or at a position keeps the values of its
// request.
void Disparador::RefrescaObjetivo() {
    if (tipoObjetivo == OBJ_BICHO && bichoObjetivo) {
        ApuntaA(bichoObjetivo);
    } else if (tipoObjetivo == OBJ_PUNTO && puntoObjetivo) {
        posObjetivo = puntoObjetivo->pos;
        apuntar[0] = posObjetivo.x, apuntar[1] = posObjetivo.y, apuntar[2] = posObjetivo.z;
    }
}

void Disparador::TrasDisparo() {
    postura.Stop();
    postura.SetPostura(PosturaDisparo::POSTURA_FUEGO, apuntar);
    // Clearing the kind makes Dispara answer false from now on, so a request fires once while the
    // timer runs on to its rest phase.
    tipoObjetivo = OBJ_NINGUNO;
}

void Disparador::AvanzaDisparo() {
    const int32_t fase = temporizador.GetFase();
    if (tipoActual != 21 && tipoObjetivo == OBJ_BICHO && bichoObjetivo && dueno) {
        const float dx = bichoObjetivo->pos[0] - dueno->pos[0], dy = bichoObjetivo->pos[1] - dueno->pos[1],
                    dz = bichoObjetivo->pos[2] - dueno->pos[2];
        // Closer than 100 units the waiting and aiming phases are skipped and the shot goes as
        // soon as the reload count is 0. Offsets of 60 and 80 add up to exactly 10000 and still
        // take the normal path. After the shot the target kind is cleared, so later steps use the
        // switch below.
        if (dx * dx + dy * dy + dz * dz < kCercaDisparo2) {
            if (fase == TemporizadorDisparo::FASE_REPOSO)
                estado = DISP_TERMINADO;
            else if (temporizador.ticksRecarga == 0 && Dispara())
                TrasDisparo();
            return;
        }
    }
    switch (fase) {
        case TemporizadorDisparo::FASE_REPOSO: estado = DISP_TERMINADO; break;
        case TemporizadorDisparo::FASE_ESPERA:
            // A target lost while waiting ends the sequence: Update no longer advances it in
            // DISP_PERDIDO, and the posture holds.
            if (EsObjetivoValido()) {
                RefrescaObjetivo();
            } else {
                postura.SetPostura(PosturaDisparo::POSTURA_MANTENER, apuntar);
                estado = DISP_PERDIDO;
            }
            break;
        case TemporizadorDisparo::FASE_APUNTAR:
            // While aiming, the aim follows only a target moving towards or away from the owner.
            // For one crossing sideways the position from the waiting phase stays.
            if (SeMueveRadial() && EsObjetivoValido()) RefrescaObjetivo();
            break;
        case TemporizadorDisparo::FASE_FUEGO:
            if (Dispara()) TrasDisparo();
            break;
        default: break;
    }
}

// True means the request is finished, even when there was no Disparo to fire with; false means the
// caller must not move on to the firing posture.
bool Disparador::Dispara() {
    if (tipoObjetivo == OBJ_NINGUNO || !dueno) return false;
    Disparo* d = GetDisparo();
    if (EsObjetivoValido()) {
        if (!d) return true;
        // With this flag set a valid target is ignored and the shot goes straight ahead.
        if (ciego) {
            d->DispararAlFrente();
            return true;
        }
        switch (tipoObjetivo) {
            case OBJ_FRENTE: d->DispararAlFrente(); break;
            case OBJ_POS: {
                const int32_t esc = GetEscenarioPoligono(posObjetivo.poligono);
                if (esc == dueno->escenario)
                    d->DispararAPos(posObjetivo);
                else
                    d->DispararAPosVentana(posObjetivo, esc);
                break;
            }
            case OBJ_BICHO:
                if (!bichoObjetivo) return false;
                if (bichoObjetivo->escenario == dueno->escenario)
                    d->DispararABicho(bichoObjetivo, &posObjetivo);
                else
                    d->DispararABichoVentana(bichoObjetivo, &posObjetivo);
                break;
            case OBJ_PUNTO: {
                if (!puntoObjetivo) return false;
                const PoligonoSuelo* pol = puntoObjetivo->pos.poligono;
                // A point without a polygon has no known scenario and takes the window variant.
                if (pol && GetEscenarioPoligono(pol) == dueno->escenario)
                    d->DispararAPuntoManejo(puntoObjetivo, &posObjetivo);
                else
                    d->DispararAPuntoManejoVentana(puntoObjetivo, &posObjetivo);
                break;
            }
            case OBJ_IMPACTO: {
                const int32_t esc = GetEscenarioPoligono(posObjetivo.poligono);
                if (esc == dueno->escenario)
                    d->DispararAPosImpacto(posObjetivo);
                else
                    d->DispararAPosImpactoVentana(posObjetivo, esc);
                break;
            }
            default: return false;
        }
        return true;
    }
    // The target is no longer valid, so the shot goes to its last stored position, which needs a
    // polygon to name a scenario. In another scenario it is fired only through the owner's window,
    // but the request ends either way.
    if (!posObjetivo.poligono) return false;
    if (!d) return true;
    if (GetEscenarioPoligono(posObjetivo.poligono) == dueno->escenario)
        d->DispararAPosMundo(posObjetivo);
    else if (dueno->ventana)
        d->DispararAPosMundoVentana(posObjetivo);
    return true;
}

void Disparador::Update() {
    if (!activo) return;
    if (seleccionada) EscribeTipoEstado();
    lista.Tick();
    if (Disparo* d = GetDisparo()) d->Update();
    postura.Update(apuntar);
    temporizador.TickEspera();
    // The timer moves before the state is handled, so AvanzaDisparo sees this tick's phase.
    temporizador.Update();
    switch (estado) {
        case DISP_DISPARANDO: AvanzaDisparo(); break;
        // Raising lasts until the next update and does not wait for the animation, unlike
        // lowering.
        case DISP_LEVANTANDO: estado = DISP_LEVANTADO; break;
        case DISP_BAJANDO:
            if (postura.IsAnimacionAcabada()) {
                postura.Stop();
                SalVentana();
                estado = DISP_BAJADO;
            }
            break;
        default: break;
    }
}

// Saved block ----------------------------------------------------------------------------------------------

int Disparador::SerializaArmas(int grabar, StreamGrabacion* s) {
    if (grabar) {
        // The list is brought up to date before saving, so that the pair written matches an entry
        // that still exists.
        lista.Refresca(true);
        Revalida();
        if (!GetArma()) seleccionada = 0, par = ParArma{};
    }
    uint8_t sel = seleccionada;
    s->SerializaUint8(grabar, sel);
    if (s->HayError() || sel > 1) {
        if (!s->HayError()) s->MarcaError("shooting component: bad weapon selected byte");
        return 1;
    }
    ParArma p = grabar ? par : ParArma{};
    // The pair passes through the stream even when nothing is selected, so the layout is the same
    // in both cases.
    if (lista.SerializaPar(grabar, p, s)) return 1;
    if (!grabar) {
        // A pair that matches no loaded entry leaves nothing selected.
        par = sel ? p : ParArma{};
        seleccionada = sel && p.arma ? 1 : 0;
    }
    return 0;
}

int Disparador::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Every failure leaves the component inactive with its posture reset, so Update will not run
    // on half-read fields.
    auto falla = [&] {
        postura.Reset();
        activo = 0;
        return 1;
    };
    if (!grabar) {
        Clear();
        activo = 0;
    }
    if (SerializaActivoYDueno(grabar, activo, dueno, s)) return falla();
    // An inactive component's block ends after the flag and the owner.
    if (!activo) return 0;
    s->SerializaInt32(grabar, estado);
    if (s->HayError()) return falla();
    // The range is checked on a load only, before the value can reach the switch in Update.
    if (!grabar && (estado < DISP_NINGUNO || estado > DISP_PERDIDO)) {
        s->MarcaError("shooting component: firing state out of range");
        return falla();
    }
    if (postura.Serializa(grabar, s) || lista.Serializa(grabar, s)) return falla();
    s->SerializaInt32(grabar, tipoObjetivo);
    if (s->HayError()) return falla();
    if (!grabar && (tipoObjetivo < OBJ_NINGUNO || tipoObjetivo > OBJ_IMPACTO)) {
        s->MarcaError("shooting component: target kind out of range");
        return falla();
    }
    if (SerializaRefBicho(grabar, bichoObjetivo, s) || SerializaRefPunto(grabar, puntoObjetivo, s) ||
        SerializaPosMundo(grabar, posObjetivo, s))
        return falla();
    for (float& f : apuntar) s->SerializaFloat(grabar, f);
    // On a load this value is provisional: SerializaArmas reads its own selected byte and sets the
    // final one.
    s->SerializaUint8(grabar, seleccionada);
    if (s->HayError() || temporizador.Serializa(grabar, s)) return falla();
    s->SerializaUint8(grabar, levantada);
    s->SerializaUint8(grabar, ciego);
    s->SerializaUint8(grabar, armasCambiadas);
    s->SerializaInt32(grabar, tipoActual);
    if (s->HayError()) return falla();
    if (!grabar && (seleccionada > 1 || levantada > 1 || ciego > 1 || armasCambiadas > 1 || tipoActual < 0 ||
                    tipoActual >= kNumTiposArmaDisparador)) {
        s->MarcaError("shooting component: bad flag byte or weapon kind");
        return falla();
    }
    // Must come last, as the saved pair is matched against the weapon list loaded earlier.
    if (SerializaArmas(grabar, s)) return falla();
    return 0;
}
