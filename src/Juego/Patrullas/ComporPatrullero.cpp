// The patrol soldier's behaviour.
#include "Juego/Patrullas/ComporPatrullero.h"

#include "Juego/Armas/ArmaInventario.h"
#include "Juego/Armas/DatosArma.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ClaveCuatro.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The array size of five makes only four-letter literals compile, the fifth char being the
// terminator, so a tag of the wrong length stops the build instead of giving a wrong code.
constexpr uint32_t Codigo(const char (&t)[5]) { return uint32_t(ClaveCuatro(t)); }

// Exact comparison, polygon included: the smallest change in one coordinate makes two positions
// different. AceptaAviso leans on this to notice a changed order.
bool MismaPos(const PosMundo& a, const PosMundo& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.poligono == b.poligono;
}

constexpr uint32_t kVigilaObjetivoCerca = 290;
constexpr uint32_t kVigilaPos = 73;
// Vision bits the soldier's vision reports, set on his first tick.
constexpr uint64_t kMascaraVista = 0x390ADBE6ull | (uint64_t(0x760) << 32);

bool EstaEn(int32_t e, std::initializer_list<int32_t> l) { return std::find(l.begin(), l.end(), e) != l.end(); }

// Gives 0 while the global parameters do not exist, so Init can read its times without checking
// first.
int32_t ParametroGlobalInt(const char* nombre) {
    return g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt(nombre, 0) : 0;
}

} // namespace

ComporPatrullero::ComporPatrullero() = default;

// The helpers are released here, in the body, because the smart pointers that hold them are
// destroyed only after it ends; until then they can still reach one another. The two safe
// references are let go last.
ComporPatrullero::~ComporPatrullero() {
    if (vigilador) vigilador->Release();
    if (gestorMovimiento) gestorMovimiento->Release();
    if (disparador) disparador->Release();
    if (muerte) muerte->Release();
    if (reproductorAnim) reproductorAnim->Release();
    RefSegura::Reset(&bichoOcupado);
    RefSegura::Reset(&objetoACoger);
}

// Returns 0 on success. All five helpers are created whatever the base class returned, but each is
// initialised only while r is still 0, so the first failure is the one handed back. Old helpers
// are released before they are replaced, which lets Init run again on the same object.
int ComporPatrullero::Init(NodoMsb* parametros) {
    int r = Compor::Init(parametros);
    // Without parameters each lookup gives null, and the helpers are then initialised with a null
    // node.
    auto nodo = [parametros](const char* clave) { return parametros ? parametros->FindTag(clave) : nullptr; };
    if (vigilador) vigilador->Release();
    vigilador.reset(new (std::nothrow) Vigilador);
    if (muerte) muerte->Release();
    muerte.reset(new (std::nothrow) Muerte);
    if (disparador) disparador->Release();
    disparador.reset(new (std::nothrow) Disparador);
    if (reproductorAnim) reproductorAnim->Release();
    reproductorAnim.reset(new (std::nothrow) ReproductorAnim);
    if (gestorMovimiento) gestorMovimiento->Release();
    gestorMovimiento.reset(new (std::nothrow) GestorMovimiento);
    // The nothrow allocation leaves a null pointer when memory runs out; here and in the lines
    // below that becomes the error 1 instead of a crash.
    if (!r) r = vigilador ? vigilador->Init(nodo("VIGILADOR")) : 1;
    if (!r) r = muerte ? muerte->Init(nodo("MUERTE"), true) : 1;
    if (!r) r = disparador ? disparador->Init(nodo("DISPARADOR")) : 1;
    if (!r) r = reproductorAnim ? reproductorAnim->Init() : 1;
    if (!r) r = gestorMovimiento ? gestorMovimiento->Init(nodo("GESTOR_MOVIMIENTO")) : 1;
    if (!r) indicador.Init();
    tiempoAtontadoFacil = ParametroGlobalInt("TIEMPO_ATONTADO_FACIL");
    tiempoAtontado = ParametroGlobalInt("TIEMPO_ATONTADO");
    tiempoEmpujado = ParametroGlobalInt("TIEMPO_EMPUJADO");
    estado = EPR_PARADO;
    // Setting up the vision and the kind bits needs a character, which arrives separately through
    // SetBicho, so it is left to the first Update that finds this flag.
    flags |= kIniciando;
    aleatorio.SetSemillaNombre("MANABLOW");
    // A failed Init leaves the component inert, since Update returns at once while this is false.
    activo = r == 0;
    return r;
}

// Returns 1 as soon as a helper refuses the character; helpers that could not be created are
// skipped. The movement manager gets its owner before the watcher and the death helper are given a
// pointer to it. The firing component receives only its link to the movement manager here: its
// character and weapon come from Equipa.
int ComporPatrullero::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno)) return 1;
    if (muerte && muerte->SetBicho(dueno)) return 1;
    if (gestorMovimiento && gestorMovimiento->SetBicho(dueno)) return 1;
    if (reproductorAnim && reproductorAnim->SetBicho(dueno)) return 1;
    if (vigilador) {
        vigilador->SetBicho(dueno);
        vigilador->SetGestorMovimiento(gestorMovimiento.get());
    }
    if (muerte) muerte->SetGestorMovimiento(gestorMovimiento.get());
    indicador.SetBicho(dueno);
    if (gestorMovimiento) gestorMovimiento->SetDisparador(disparador.get());
    if (dueno) {
        dueno->faseVida = 3;
        if (dueno->hablaAL)
            PrecargaSonido(int32_t(Codigo("ALAR")));
        else if (dueno->hablaJP)
            PrecargaSonido(int32_t(Codigo("JPAL")));
    }
    return 0;
}

// Undoes SetBicho and Equipa. The borrowed movement manager pointers are taken back from the
// watcher and the death helper as they are detached, and the base class runs last because the
// lines before it still use bicho.
void ComporPatrullero::QuitaBicho() {
    if (reproductorAnim) reproductorAnim->ClearBicho();
    if (vigilador) {
        vigilador->ClearGestorMovimiento();
        vigilador->ClearBicho();
    }
    if (muerte) muerte->ClearGestorMovimiento();
    if (gestorMovimiento) {
        gestorMovimiento->SetDisparador(nullptr);
        gestorMovimiento->ClearBicho();
    }
    if (disparador) disparador->Reset();
    if (muerte) muerte->QuitaBicho();
    indicador.Clear();
    // datosTipo points into this very component, so it must not stay behind on the character. It
    // is cleared only if it is still ours, to leave alone a pointer set by somebody else.
    if (bicho && bicho->datosTipo == &datosTipo) bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

// Member 0 of the patrol is the sergeant and takes the sergeant's name for uniform and weapon; the
// others share the soldier's. With nuevo false only speech, rank, codes and type data are
// refreshed, and no item, weapon or firing state is touched. The patrol is remembered even when
// there is no character, and the result is then 0.
int ComporPatrullero::Equipa(EntePatrulla* p, bool nuevo) {
    patrulla = p;
    if (!bicho || !p) return 0;
    const bool sargento = p->IndiceMiembro(bicho) == 0;
    const char* nombre = sargento ? p->GetAnimSargento() : p->GetAnimSoldado();
    int r = 0;
    const bool uniformeVirtual = g_ParametrosGlobales && g_ParametrosGlobales->uniformeVirtual;
    char uniforme[64] = {};
    // A uniform item is made only for a new soldier who does not have it yet, when uniforms are
    // real items. If no uniform name can be derived, that is no error; only a failed creation sets
    // r to 1, and the function then ends before handing out the weapon.
    if (nuevo && !uniformeVirtual && !(bicho->contenido && bicho->contenido->HasTraje(4)) &&
        GetNombreUniformeArma(uniforme, sizeof uniforme, nombre) && !CreaItemPortado(bicho, uniforme, "U_", 77))
        r = 1;
    // The default for a name with no weapon data; a record that is found then sets both speech
    // flags, one on and the other off.
    bicho->hablaAL = 1;
    DatosArma datos;
    if (DatosArma::FindPorNombre(datos, nombre)) {
        bicho->hablaAL = datos.japones ? 0 : 1;
        bicho->hablaJP = datos.japones ? 1 : 0;
        bicho->codigoAyuda = datos.codigoTexto;
        bicho->rango = datos.rango;
        if (datos.ss) {
            bicho->flagsVisibilidad |= 0x2;
            bicho->flagsMarcha |= 0x1;
        }
    }
    bicho->codigoAyuda = sargento ? Codigo("JEPA") : Codigo("PATU");
    // The type data the others read: the state bits and the current weapon.
    bicho->datosTipo = &datosTipo;
    // A loaded firing component keeps its owner and state.
    if (r || !nuevo) return r;
    DaArmaABicho(bicho, nombre, nullptr);
    // The side's own weapon name is asked for only when weapons are virtual; otherwise the firing
    // component gets 0 and works with the plain name.
    const uint32_t adaptado =
        g_ParametrosGlobales && g_ParametrosGlobales->armaVirtual ? GetNombreArmaBando(bicho, nombre) : 0;
    if (!disparador) return 0;
    return disparador->SetBicho(bicho, nombre, int32_t(adaptado));
}

bool ComporPatrullero::EsSargento() const { return patrulla && bicho && patrulla->IndiceMiembro(bicho) == 0; }

// Field by field: the record holds references and padding that a byte compare would misread.
bool ComporPatrullero::AceptaAviso(const Aviso& o) {
    // True when the order differs in some field from the stored one, or when the stored one is
    // already done or failed. Repeating an identical order each tick therefore leaves a walk
    // undisturbed, yet starts it again once it has ended. For target orders it also raises
    // kObjetivo and perhaps kCambioObjetivo, even if it then returns false.
    const Aviso& a = aviso;
    const bool igual = o.tipo == a.tipo && o.valor == a.valor && o.dato == a.dato && o.parametro == a.parametro &&
                       MismaPos(o.posicion, a.posicion) && o.dato2 == a.dato2 && o.marca == a.marca &&
                       o.bicho == a.bicho && !o.objetivo.IsDistinto(a.objetivo) &&
                       MismaPos(o.objetivo.GetPosicion(), a.objetivo.GetPosicion()) &&
                       !std::memcmp(o.datosExtra, a.datosExtra, sizeof o.datosExtra) && o.dato3 == a.dato3;
    if (EsTipoObjetivo(o.tipo)) {
        flags |= kObjetivo;
        // The comparison uses the character he is counted on, the order kind and the sector, not
        // exact coordinates. A target that moves within its sector makes a different order but no
        // change of target, so EjecutaAviso lets the running state go on.
        const bool mismo = GetObjetivo<Bicho>(bichoOcupado) == o.objetivo.GetBicho() && o.tipo == a.tipo &&
                           o.objetivo.HasBicho() == a.objetivo.HasBicho() &&
                           MismoSectorPosiciones(o.objetivo.GetPosicion(), a.objetivo.GetPosicion());
        if (!mismo) flags |= kCambioObjetivo;
    }
    return !igual || (flags & (kHecho | kFallido)) != 0;
}

// The order is stored before it is run because EjecutaAviso and its helpers read it from aviso,
// not from an argument.
void ComporPatrullero::RecibeAviso(const Aviso& orden) {
    if (!AceptaAviso(orden)) return;
    aviso = orden;
    EjecutaAviso();
}

// kVelocidadNormalAviso marks an order without a speed of its own: it becomes 6.5 when marca is
// set and 3.5 when not. Another speed is used as given.
float ComporPatrullero::VelocidadAviso(const Aviso& a) {
    const float v = GetVelocidadAviso(a);
    return v == kVelocidadNormalAviso ? (a.marca ? 6.5f : 3.5f) : v;
}

// Cleans up after the state he is leaving, so it must run before estado is overwritten: the old
// value decides which animation, motor flag and counters are undone. When a new order arrives,
// aviso already holds that order while estado and bichoOcupado still belong to the old one.
void ComporPatrullero::TerminaAccion() {
    const int32_t e = estado;
    if (opcionModelo) {
        if (bicho) bicho->ResetOpcionModelo();
        opcionModelo = 0;
    }
    const bool caido = bicho && (bicho->flagsEstado & kEstadoCaido);
    // A fallen character is left out so that his animation is not cut short when this runs on the
    // way to EPR_MUERTO.
    if (reproductorAnim && bicho && !caido && EstaEn(e, {13, 14, 15, 16, 19, 39, 40, 45, 48, 49}))
        reproductorAnim->Stop();
    if (bicho && EstaEn(e, {12, 13, 14, 15, 19, 21, 23, 24, 25, 28, 29, 30, 31, 39, 40, 41})) bicho->SetMotorFlag(1);
    if (bicho && (e == 24 || e == 29 || e == 30)) bicho->flagsControl &= ~kControlEncarando;
    // The counters are given back on the old target before bichoOcupado is replaced below; done
    // the other way round, the old target would stay counted and the new one would lose a count it
    // never had.
    if (Bicho* o = GetObjetivo<Bicho>(bichoOcupado); o && o->contadores) {
        if (e >= 28 && e <= 30) o->DecContadorA(bicho);
        if (e >= 21 && e <= 24) o->DecContadorB(bicho);
        // The approach (34) counted him too: it lets go like the others.
        if (e == 2 || (e >= 21 && e <= 34)) o->DecContadorC(bicho);
    }
    if (bicho && (e == 46 || e == 48 || e == 49)) bicho->estadoAtontado = 2;
    if (bicho && e == 45) bicho->SetMotorFlag(0);
    // Kinds 5 and 20 count on their target too, so the next order must find it to uncount.
    Bicho* nuevo =
        EsTipoObjetivo(aviso.tipo) || aviso.tipo == 5 || aviso.tipo == 20 ? aviso.objetivo.GetBicho() : nullptr;
    if (nuevo)
        RefSegura::Set(&bichoOcupado, nuevo);
    else
        RefSegura::Reset(&bichoOcupado);
    if (gestorMovimiento && (e == EPR_YENDO_A_POS || e == EPR_EN_FORMACION || e == EPR_YENDO_Y_GIRANDO))
        gestorMovimiento->Stop();
}

// The busy counters of the target the soldier is counted on.
void ComporPatrullero::Cuenta(bool a, bool b, bool c) {
    // Counts on bichoOcupado, which TerminaAccion sets, so it has to be called after that. What is
    // added here is taken off by the state ranges in TerminaAccion: a new state that calls Cuenta
    // must lie in the matching ranges there, or the target's counters drift.
    Bicho* o = GetObjetivo<Bicho>(bichoOcupado);
    if (!o || !o->contadores) return;
    if (c) o->IncContadorC(bicho);
    if (b) o->IncContadorB(bicho);
    if (a) o->IncContadorA(bicho);
}

bool ComporPatrullero::IsObjetivoValido() const {
    // An order that names only a position has no character and so is not valid here, even if its
    // kind is a target kind.
    const Bicho* o = aviso.objetivo.GetBicho();
    // A character the patrol holds (detained, 0x20 of the word the patrol's perception reads) is no
    // longer a target.
    return o && !(o->flagsEstado & kEstadoCaido) && !(o->flagsControl & (0x20u | 0x1000u)) &&
           !(o->flagsVisibilidad & 0x20u);
}

bool ComporPatrullero::IsObjetivoAvisoValido() const { return EsTipoObjetivo(aviso.tipo) && IsObjetivoValido(); }

bool ComporPatrullero::IsVigilando(const Objetivo* o) const { return vigilador && o && vigilador->IsPercibido(*o); }

bool ComporPatrullero::VeObjetivo() const { return IsVigilando(&aviso.objetivo); }

// The mode is remembered even when there is no watcher or character to apply it to. Modes 2 and 11
// both follow the target, but only 2 stops the soldier first; 11 lets him keep moving and passes
// another watch value.
void ComporPatrullero::Vigila(int32_t modo) {
    vigilancia = modo;
    Vigilador* v = vigilador.get();
    if (!v || !bicho) return;
    switch (modo) {
        case 1:
        case 6: v->Barrer(); break;
        case 2:
            if (gestorMovimiento) gestorMovimiento->Stop();
            v->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
            break;
        case 3: v->VigilarPos(aviso.posicion, kVigilaPos); break;
        case 4:
            if (patrulla) v->VigilarPos(patrulla->GetPosReaccion(), kVigilaPos);
            break;
        case 5: v->ResetVista(); break;
        case 7: v->ActivaVista(); break;
        case 8: v->Detener(); break;
        case 9: v->MirarFijo(2); break;
        case 10: v->Alertar(); break;
        case 11: v->SeguirBicho(aviso.objetivo, kVigilaObjetivoCerca); break;
        default: break;
    }
}

// Returns true only when a new alarm zone was added. The voice is played before the zone test, so
// a soldier who shouts inside an existing zone is heard but gets false back.
bool ComporPatrullero::DaAlarma(bool siOpcion) {
    // A call that asks the mission raises nothing where the mission keeps its alarms off.
    const Mision* mision = g_Mundo ? g_Mundo->mision : nullptr;
    if (siOpcion && mision && mision->AlarmasDesactivadas()) return false;
    GestoresMapa* gm = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    ZonasAlarmaDinamicas* zonas = gm ? gm->zonasAlarma.get() : nullptr;
    if (!bicho || !zonas || !zonas->IsActivo()) return false;
    // The alarm goes off where the vehicle or the carrier he rides is.
    const Bicho* donde = bicho->portador ? bicho->portador : bicho;
    // On foot his own scene is always used; a carrier counts only if it stands on a polygon, and
    // otherwise the scene is -1.
    const int32_t escenario = donde == bicho || donde->poligono ? donde->escenario : -1;
    if (bicho->hablaAL || bicho->hablaJP)
        PlayVozBicho(int32_t(bicho->hablaJP ? Codigo("JP02") : Codigo("AL02")), *bicho, 0.8f);
    // A place already covered gets no second zone, so several soldiers shouting together do not
    // pile zones on one spot.
    if (zonas->IsPosEnZona(donde->pos, escenario)) return false;
    zonas->AddZona(donde->pos, escenario, 800.0f);
    AddRuido(int32_t(Codigo("ALAR")), bicho->pos, bicho->poligono, bicho);
    return true;
}

// The turn towards the point is made only when it lies in his own sector; otherwise the
// coordinates are ignored and GirarA gets zeros. Either way the turn runs in the movement manager,
// whose state tells Update when it has ended.
void ComporPatrullero::MirarHacia(const PosMundo& p) {
    if (!gestorMovimiento) return;
    gestorMovimiento->Stop();
    const float punto[3] = {p.x, p.y, p.z};
    if (MismoSectorBichoPos(bicho, p))
        gestorMovimiento->GirarHaciaPos(punto, 0);
    else
        gestorMovimiento->GirarA(0, 0);
}

// Adds one to the target's B and C counters, so callers run TerminaAccion first to give back those
// of the previous state. They also set estado themselves, as it differs from the order number.
void ComporPatrullero::Acecha() {
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (bicho) bicho->SetMotorFlag(0);
    Cuenta(false, true, true);
    if (vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
}

// The motor flag and kControlEncarando set here are undone by TerminaAccion when the state is
// left. As in Acecha, the B and C counts assume that those of the state before have been returned.
void ComporPatrullero::Encara() {
    if (bicho) {
        bicho->SetMotorFlag(0);
        bicho->flagsControl |= kControlEncarando;
    }
    if (disparador) disparador->ApuntarSiNo();
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
    Cuenta(false, true, true);
}

// He has lost sight of the target, so he turns to the predicted position in objetivoCacheado, not
// to where it really is. Only the C counter is held while searching.
void ComporPatrullero::BuscaConLaVista() {
    if (bicho) bicho->SetMotorFlag(0);
    Cuenta(false, false, true);
    MirarHacia(objetivoCacheado.GetPosPrevista());
}

// Runs to where the target is thought to be. A character is chased to its predicted position, a
// plain place to the position in the order.
void ComporPatrullero::Persigue(float velocidad, uint8_t corriendo) {
    if (!gestorMovimiento || !bicho) return;
    const Objetivo& o = aviso.objetivo;
    PosMundo p = o.HasBicho() ? objetivoCacheado.GetPosPrevista() : o.GetPosicion();
    // No polygon means there is no usable place to walk to. The fallback is the character's real
    // position, or the owner position kept in the target when there is no character.
    if (!p.poligono) {
        if (const Bicho* b = o.HasBicho() ? o.GetBicho() : nullptr)
            p = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
        else
            p = o.GetPosDueno();
    }
    // Zero means that the movement was accepted; orders elsewhere treat other results as a
    // failure. Here the failure leads to a second destination instead.
    if (gestorMovimiento->GoToPos(p, velocidad, corriendo, 0, 0, 7, 75) == 0) return;
    // Unreachable: to the soldier his patrol rates best for the target, else to his own place.
    const ComporPatrullero* mejor = patrulla ? patrulla->MejorSoldado(o) : nullptr;
    const Bicho* b = mejor && mejor->bicho ? mejor->bicho : bicho;
    const PosMundo destino{b->pos[0], b->pos[1], b->pos[2], b->poligono};
    // This result is not checked: Busqueda reads the manager's state afterwards through
    // MovimientoAcabado, which also ends the chase on a failure.
    gestorMovimiento->GoToPos(destino, velocidad, corriendo, 0, 0, 7, 75);
}

void ComporPatrullero::EjecutaAviso() {
    // A target order that is still running for the same target is left alone. For instance, order
    // 19 sent again after the target took a few steps in its sector updates aviso, but the state
    // reached so far, such as a chase, is kept.
    if (!(flags & (kHecho | kFallido | kCambioObjetivo)) && EsTipoObjetivo(aviso.tipo)) return;
    flags &= ~(kHecho | kFallido);
    // A hit or a dodge restarts the order once it is over.
    if (flags & (kImpacto | kEsquivando)) return;
    // Kinds 0, 29, 30 and 35 return before TerminaAccion, so state, counters and animation stay as
    // they were. Kinds 0 and 35 are done at once, while 29 and 30 are not marked as done here.
    const int32_t t = aviso.tipo;
    if (t == 0) {
        flags |= kHecho;
        return;
    }
    if (t == 29 || t == 30) return;
    if (t == 35) {
        DaAlarma(true);
        flags |= kHecho;
        return;
    }
    TerminaAccion();
    GestorMovimiento* gm = gestorMovimiento.get();
    // With nobody to move the order is reported as done, so that whoever waits for it is not held
    // up.
    if (!gm || !bicho) {
        estado = EPR_PARADO;
        flags |= kHecho;
        return;
    }
    switch (t) {
        // The patrol soldier's kind bit goes with it into the kind mask others' visions read.
        case 1:
            bicho->flagsControl &= ~kControlCondicion;
            bicho->flagsVisibilidad &= ~kControlCondicion;
            estado = EPR_CONDICION_BORRADA;
            break;
        case 2:
            bicho->flagsControl |= kControlCondicion;
            bicho->flagsVisibilidad |= kControlCondicion;
            estado = EPR_CONDICION_MARCADA;
            break;
        case 3: estado = EPR_QUIETO; break;
        case 4:
            estado = EPR_YENDO_A_POS;
            OpcionesRuta();
            // Failure to start sets kFallido, and Update then leaves the movement state unread so
            // that the failure is not replaced by a success. AceptaAviso lets the same order
            // through again afterwards, which makes a retry possible.
            if (gm->GoToPos(aviso.posicion, VelocidadAviso(aviso), aviso.marca, aviso.parametro, 1, 7, 75))
                flags |= kFallido;
            break;
        case 5:
            estado = EPR_YENDO_A_BICHO;
            OpcionesRuta();
            if (Bicho* o = aviso.objetivo.GetBicho()) {
                if (gm->GoToBicho(o, VelocidadAviso(aviso), aviso.marca, aviso.parametro, 2, 7, 75)) flags |= kFallido;
                Cuenta(false, false, true);
            } else {
                flags |= kFallido;
            }
            break;
        case 6:
            SeguirRuta();
            estado = EPR_SIGUIENDO_RUTA;
            break;
        case 7:
            estado = EPR_EN_FORMACION;
            Formacion();
            break;
        case 8:
            estado = EPR_YENDO_Y_GIRANDO;
            OpcionesRuta();
            if (gm->GoToPosYEncarar(aviso.posicion, aviso.valor, VelocidadAviso(aviso), aviso.marca, aviso.parametro, 0,
                                    7, 75))
                flags |= kFallido;
            break;
        case 9:
            estado = EPR_BAJANDO_ARMA;
            if (disparador) {
                disparador->SetTiempoApuntarLargo();
                disparador->BajarSiApuntando();
            }
            break;
        case 10:
            estado = EPR_INDICADOR;
            indicador.Pon(2);
            break;
        case 11:
            estado = EPR_GIRANDO;
            bicho->SetMotorFlag(0);
            gm->Stop();
            gm->GirarA(aviso.valor, 1);
            break;
        case 12:
            estado = EPR_MIRANDO_POS;
            MirarHacia(aviso.posicion);
            break;
        case 13:
            estado = EPR_MIRANDO_CADAVER;
            bicho->SetMotorFlag(0);
            Anima(AnimMirarMuerto());
            break;
        case 14:
            estado = EPR_DISPARANDO_A_POS;
            bicho->SetMotorFlag(0);
            if (disparador) disparador->DispararAPos(aviso.posicion);
            break;
        case 15:
            estado = EPR_CAMBIANDO_POSTURA;
            gm->CambiarPostura(aviso.parametro, nullptr);
            break;
        case 16:
            gm->Stop();
            flags |= kHecho;
            estado = EPR_PARADO;
            break;
        case 17: Retira(); break;
        case 18: Repone(); break;
        case 19:
            estado = EPR_VIGILANDO_OBJETIVO;
            Acecha();
            break;
        case 20:
            estado = EPR_APUNTANDO;
            bicho->SetMotorFlag(0);
            if (disparador) disparador->ApuntarSiNo();
            gm->Stop();
            if (vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
            Cuenta(false, true, true);
            break;
        case 21:
            estado = EPR_ESPERANDO_OBJETIVO;
            Cuenta(false, true, true);
            gm->Stop();
            if (vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
            break;
        case 22:
            estado = EPR_ACECHANDO;
            gm->Stop();
            bicho->SetMotorFlag(0);
            if (vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
            Cuenta(true, false, true);
            break;
        case 23:
            estado = EPR_ACERCANDOSE;
            if (vigilador) vigilador->ResetVista();
            Cuenta(false, false, true);
            if (Bicho* o = aviso.objetivo.GetBicho()) {
                if (gm->GoToBicho(o, 3.5f, 0, 0, 2, 7, 75)) flags |= kFallido;
            } else {
                flags |= kFallido;
            }
            break;
        case 24: estado = EPR_ESPERANDO; break;
        case 25:
            estado = EPR_BUSCANDO;
            bicho->SetMotorFlag(0);
            indicador.Pon(2);
            Anima(AnimBuscar());
            break;
        case 26:
            estado = EPR_PATEANDO;
            bicho->SetMotorFlag(0);
            indicador.Pon(3);
            Anima(AnimPatada());
            // The kick normally lands at an event inside the animation, which Update waits for. A
            // character without that animation would never reach the event, so the kick is given
            // now.
            if (!bicho->HasAnimacion(AnimPatada())) Patea(aviso.bicho);
            break;
        case 27:
            estado = EPR_CHARLANDO;
            bicho->SetMotorFlag(0);
            Anima(AnimCharla());
            // Tells the partner that the talk begins and who is talking; Update sends the matching
            // 115 when the animation ends.
            if (Bicho* o = aviso.objetivo.GetBicho()) o->NotifyEvento(114, reinterpret_cast<intptr_t>(bicho));
            break;
        case 28:
            estado = EPR_APARTANDOSE;
            Apartarse();
            break;
        case 31:
            estado = EPR_COGIENDO;
            bicho->SetMotorFlag(0);
            indicador.Pon(1);
            Anima(AnimCoger());
            // The item is held by a safe reference because it is picked up some ticks later, and
            // it is looked up and tested for null again at that moment.
            if (aviso.bicho)
                RefSegura::Set(&objetoACoger, aviso.bicho);
            else
                RefSegura::Reset(&objetoACoger);
            // As with the kick, no animation means no event to wait for, so the item is taken at
            // once. The reference is then dropped so that Update cannot take it a second time.
            if (!bicho->HasAnimacion(AnimCoger())) {
                if (Bicho* item = GetObjetivo<Bicho>(objetoACoger)) Coge(item);
                RefSegura::Reset(&objetoACoger);
            }
            break;
        case 32: {
            estado = EPR_MIRANDO_OBJETIVO;
            MirarHacia(aviso.objetivo.GetPosicion());
            const Bicho* o = aviso.objetivo.GetBicho();
            const bool enEscenario = aviso.objetivo.HasBicho() ? o && o->escenario == bicho->escenario
                                                               : aviso.objetivo.GetEscenario() == bicho->escenario;
            // The watcher follows only a valid character in his own scene. A target that is just a
            // position is faced but not followed, since IsObjetivoValido asks for a character.
            if (IsObjetivoValido() && enEscenario && vigilador) vigilador->SeguirBicho(aviso.objetivo, kVigilaObjetivo);
            if (reservado2 == -1) reservado2 = 0;
            break;
        }
        case 33:
            estado = EPR_EN_PUESTO;
            fasePuesto = 1;
            if (gm->GoToPos(SegundaPos(), 3.0f, 0, 0, 0, 7, 75)) flags |= kFallido;
            bicho->SetMotorFlag(0);
            break;
        case 34:
            estado = EPR_OPCION_MODELO;
            bicho->ApplyOpcionModelo();
            opcionModelo = 1;
            break;
        default: break;
    }
}

// For orders that are nothing but a movement: its outcome becomes the outcome of the order.
void ComporPatrullero::MovimientoTerminado() {
    if (!gestorMovimiento) return;
    const int32_t e = gestorMovimiento->GetEstado();
    if (e == GestorMovimiento::HECHO) flags |= kHecho;
    if (e == GestorMovimiento::FALLIDO) flags |= kFallido;
}

// For movements that are one step of a longer search. Success does not set kHecho, as the order
// goes on with the next step. A missing manager counts as failed, so the search moves on instead
// of waiting forever.
bool ComporPatrullero::MovimientoAcabado() {
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    if (e == GestorMovimiento::FALLIDO) flags |= kFallido;
    return e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO;
}

// Waiting for, following, searching and chasing the order's target.
void ComporPatrullero::Vigilancia() {
    const bool visto = VeObjetivo();
    // Without a watcher the look counts as finished, which keeps these states from getting stuck.
    const bool libre = !vigilador || vigilador->IsLibre();
    switch (estado) {
        case EPR_VIGILANDO_OBJETIVO:
            // Each change follows the same order: TerminaAccion returns the old counts, the helper
            // takes the new ones, and estado is written last. Going from watching to facing, the
            // target's B and C each drop by one and rise by one, so he is never counted twice.
            if (visto) {
                indicador.Pon(3);
                TerminaAccion();
                Encara();
                estado = EPR_OBJETIVO_A_LA_VISTA;
            } else if (libre) {
                TerminaAccion();
                BuscaConLaVista();
                estado = EPR_BUSCANDO_CON_LA_VISTA;
            }
            break;
        case EPR_OBJETIVO_A_LA_VISTA:
            // Validity comes before sight: a target that has fallen or been detained ends the
            // order, instead of sending the soldier off to search for it.
            if (!IsObjetivoValido()) {
                flags |= kHecho;
            } else if (!visto) {
                TerminaAccion();
                BuscaConLaVista();
                estado = EPR_BUSCANDO_CON_LA_VISTA;
            }
            break;
        case EPR_BUSCANDO_CON_LA_VISTA: Busqueda(0, visto, libre, false); break;
        case EPR_PERSIGUIENDO: Busqueda(1, visto, libre, false); break;
        case EPR_MIRADA_FIJA: Busqueda(2, visto, libre, false); break;
        default: break;
    }
}

// The search (paso 0), chase (1) and stare (2) both families end in: a search that ends leads to
// a chase, a chase that ends to a stare, a stare that ends to done; a target seen again sends the
// family back to its first state, and one out of play ends the chase and the stare.
void ComporPatrullero::Busqueda(int32_t paso, bool visto, bool libre, bool ataque) {
    if (paso > 0 && !IsObjetivoValido()) {
        flags |= kHecho;
        return;
    }
    if (visto) {
        if (ataque) {
            VuelveAAcechar();
        } else {
            TerminaAccion();
            Acecha();
            estado = EPR_VIGILANDO_OBJETIVO;
        }
        return;
    }
    // The stare ends when the watcher is free; the search and the chase end with the movement
    // below.
    if (paso == 2) {
        if (libre) flags |= kHecho;
        return;
    }
    if (!MovimientoAcabado()) return;
    // The loss is reported only after the chase, once he has reached the end of the run without
    // seeing the target, and before TerminaAccion changes the state.
    if (paso == 1) InformaPerdido();
    TerminaAccion();
    // TerminaAccion has just returned the C count, so it is taken again here to keep the target
    // counted through the chase and the stare.
    Cuenta(false, false, true);
    if (paso == 0) {
        Persigue(6.5f, 1);
        estado = ataque ? EPR_PERSIGUIENDO_ATAQUE : EPR_PERSIGUIENDO;
    } else {
        indicador.Pon(2);
        if (vigilador) vigilador->MirarFijo(2);
        estado = ataque ? EPR_MIRADA_FIJA_ATAQUE : EPR_MIRADA_FIJA;
    }
}

// Helpers are updated first, so the state switch at the end works with this tick's results. A hit,
// a dodge and death each return before that switch, in that order of priority, so no ordinary
// state advances while one of them is going on.
void ComporPatrullero::Update() {
    if (!activo || !bicho) return;
    // Publishes the type data that Equipa hung on the character. With weapon type 5 the words
    // become 3 and 5; with no weapon they are 1 and 0.
    armaActual = disparador ? disparador->GetTipoArma() : 0;
    bitsEstado = 0x1u | (armaActual ? 0x2u : 0u);
    datosTipo.palabras[0] = int32_t(bitsEstado);
    datosTipo.palabras[1] = armaActual;
    if (flags & kIniciando) {
        bicho->flagsControl |= kControlCondicion;
        // The patrol soldier's kind bit, which the visions of others look for.
        bicho->flagsVisibilidad |= kControlCondicion;
        if (vigilador) {
            vigilador->ActivaVista();
            // The bits are added with an OR, so those the vision already reports are kept.
            if (uint64_t* m = vigilador->GetDatosVista()) *m |= kMascaraVista;
        }
        if (disparador) disparador->SetTiempoApuntarLargo();
        flags &= ~kIniciando;
    }
    if (muerte) muerte->Update();
    if (disparador) disparador->Update();
    if (reproductorAnim) reproductorAnim->Update();
    // The watcher stands still during a dodge, and its state is therefore the same when the dodge
    // ends.
    if (vigilador && !(flags & kEsquivando)) vigilador->Update();
    indicador.Update();
    if (gestorMovimiento) gestorMovimiento->Update();
    if (EsTipoObjetivo(aviso.tipo)) objetivoCacheado.Update(aviso.objetivo);
    RefSegura::Reset(&bichoVisto);
    if (!FueraDePatrulla()) {
        // Both marks last only from an order until the next Update within the patrol. EjecutaAviso
        // does not clear kCambioObjetivo itself; left standing, it would make later target orders
        // restart each time.
        flags &= ~(kObjetivo | kCambioObjetivo);
        // The patrol's state says what the others may do with him and which state bits he shows.
        if (patrulla && !(bicho->flagsEstado & kEstadoCaido)) {
            bicho->flagsA = uint32_t(patrulla->GetPosturaEstado());
            bicho->flagsEstado |= patrulla->GetFlagsPonEstado();
            // Bits are removed after others are added, so a bit present in both masks ends up off.
            bicho->flagsEstado &= ~patrulla->GetFlagsQuitaEstado();
        }
        // What he sees and hears goes to the patrol's shared perception.
        if (patrulla && !(bicho->flagsEstado & kEstadoCaido)) {
            const Vista* v = bicho->GetVistaActiva();
            patrulla->InformaVistos(v ? &v->percibidos : nullptr, v ? &v->dummiesPercibidos : nullptr,
                                    bicho->oido ? &bicho->oido->GetOidos() : nullptr);
        }
    }
    if (flags & kImpacto) {
        // Everything below waits until the death helper reports the end of the hit. Then a fallen
        // soldier goes on to die, while one still in the patrol has his order run again.
        if (!muerte || muerte->ConsumeEstado() != Muerte::kImpactoTerminado) return;
        flags &= ~kImpacto;
        bicho->SetMotorFlag(1);
        if (bicho->flagsEstado & kEstadoCaido) {
            // Leaves the old state properly before dying, so that the target does not stay counted
            // by a dead soldier.
            TerminaAccion();
            estado = EPR_MUERTO;
            Muere();
        } else if (!FueraDePatrulla()) {
            EjecutaAviso();
        }
        return;
    }
    if (flags & kEsquivando) {
        FinEsquiva();
        return;
    }
    if (estado == EPR_MUERTO) {
        UpdateMuerto();
        return;
    }
    // Once an order is done he idles until the patrol sends another. Outside the patrol the switch
    // keeps running despite kHecho.
    if ((flags & kHecho) && !FueraDePatrulla()) return;
    switch (estado) {
        case EPR_YENDO_A_POS:
        case EPR_EN_FORMACION:
        case EPR_SIGUIENDO_RUTA:
        case EPR_YENDO_Y_GIRANDO:
        case EPR_APARTANDOSE:
        case EPR_CAMBIANDO_POSTURA:
        case EPR_MIRANDO_POS:
        case EPR_GIRANDO:
            if (!(flags & kFallido)) MovimientoTerminado();
            break;
        case EPR_YENDO_A_BICHO: {
            if (!(flags & kFallido)) MovimientoTerminado();
            Bicho* o = aviso.objetivo.GetBicho();
            // On reaching a tied character he starts to free it. kEstadoLiberando is set on that
            // character, so a second soldier who arrives does not begin the same thing.
            if ((flags & kHecho) && o && (o->flagsControl & kControlAtado) && !(o->flagsEstado & kEstadoLiberando)) {
                o->flagsEstado |= kEstadoLiberando;
                Anima(AnimLiberar());
            }
            break;
        }
        case EPR_INDICADOR:
            if (!vigilador || vigilador->IsLibre()) flags |= kHecho;
            break;
        case EPR_MIRANDO_OBJETIVO:
            if (!VeObjetivo()) flags |= kHecho;
            break;
        case EPR_BUSCANDO:
        case EPR_GRITANDO_ALARMA:
            if (AnimacionTerminada()) flags |= kHecho;
            break;
        case EPR_PATEANDO:
            if (reproductorAnim && reproductorAnim->IsEnEvento(AnimPatada(), nullptr)) Patea(aviso.bicho);
            if (AnimacionTerminada()) flags |= kHecho;
            break;
        case EPR_CHARLANDO:
            if (AnimacionTerminada()) {
                // Closes the talk announced to the partner with event 114.
                if (Bicho* o = aviso.objetivo.GetBicho()) o->NotifyEvento(115, 0);
                flags |= kHecho;
            }
            break;
        case EPR_ESPERANDO:
            // The test comes before the decrement: with dato at 3 the ticks see 3, 2, 1 and 0, so
            // the wait ends on the fourth Update, and 0 ends it on the first. The count runs down
            // in the stored order itself, which AceptaAviso compares with new ones.
            if (aviso.dato-- == 0) flags |= kHecho;
            break;
        // The work of these states is done when they are entered, so the first Update that gets
        // here closes the order.
        case EPR_CONDICION_BORRADA:
        case EPR_CONDICION_MARCADA:
        case EPR_OPCION_MODELO:
        case EPR_RETIRADO:
        case EPR_REPUESTO: flags |= kHecho; break;
        case EPR_COGIENDO:
            if (reproductorAnim && reproductorAnim->IsEnEvento(AnimCoger(), nullptr))
                if (Bicho* item = GetObjetivo<Bicho>(objetoACoger)) {
                    Coge(item);
                    // Dropped right after the pick-up, so the item is not taken twice if the event
                    // is still reported on a later tick.
                    RefSegura::Reset(&objetoACoger);
                }
            if (AnimacionTerminada()) flags |= kHecho;
            break;
        case EPR_ESPERANDO_OBJETIVO:
            // Counts like EPR_ESPERANDO, but the end of the wait does not finish the order: it
            // turns into watching the target, with the counters returned and taken again.
            if (aviso.dato-- == 0) {
                TerminaAccion();
                Acecha();
                estado = EPR_VIGILANDO_OBJETIVO;
            }
            break;
        case EPR_VIGILANDO_OBJETIVO:
        case EPR_OBJETIVO_A_LA_VISTA:
        case EPR_BUSCANDO_CON_LA_VISTA:
        case EPR_PERSIGUIENDO:
        case EPR_MIRADA_FIJA: Vigilancia(); break;
        case EPR_ACECHANDO:
        case EPR_ENCARANDO:
        case EPR_DISPARANDO:
        case EPR_GIRANDO_HACIA_OBJETIVO:
        case EPR_PERSIGUIENDO_ATAQUE:
        case EPR_MIRADA_FIJA_ATAQUE: Ataque(); break;
        case EPR_ACERCANDOSE:
            // Checked on each tick because the target may fall or be detained by others while he
            // walks. Once it is near and visible he stops and, if still in the patrol, hands it
            // over as a prisoner; otherwise the end of the walk decides the order.
            if (!IsObjetivoValido()) {
                flags |= kHecho;
            } else if (TestCercaYVisible(bicho, aviso.objetivo.GetBicho(), 7, 1500.0f)) {
                if (gestorMovimiento) gestorMovimiento->Stop();
                if (patrulla && !FueraDePatrulla()) patrulla->AnadePrisionero(aviso.objetivo.GetBicho());
                flags |= kHecho;
            } else if (!(flags & kFallido)) {
                MovimientoTerminado();
            }
            break;
        case EPR_BAJANDO_ARMA:
        case EPR_DISPARANDO_A_POS:
            // The order lasts as long as the firing component is busy with the shot or with
            // lowering the weapon.
            if (DisparadorLibre()) flags |= kHecho;
            break;
        case EPR_MIRANDO_CADAVER: Cadaver(); break;
        case EPR_ATONTADO: UpdateAtontado(); break;
        case EPR_ATADO: UpdateAtado(); break;
        case EPR_CAYENDO: UpdateCayendo(); break;
        case EPR_VOLVIENDO: UpdateVolviendo(); break;
        case EPR_MARCHANDOSE: UpdateMarchandose(); break;
        case EPR_EN_PUESTO: Puesto(); break;
        default: break;
    }
}
