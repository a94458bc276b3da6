// Throwing items and setting smoke pots down: the animation, the release and the smoke pot.
#include "Juego/AccionesUsuario/AULanzarGranada.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Throws grenades, molotovs and gas bombs and sets smoke pots down, towards a point, through a
// passage or at a window. OnEvento picks the item and hands the order to one of three starters,
// which record the target and begin an animation or a walk. Update then advances the state; Espera
// waits for the release moment and calls Soltar or PonerBoteHumo, and Terminar closes the action.
// The release reads tipoObjeto, posObjetivo and objetivoBicho, so the starters must fill what it
// needs beforehand. A throw interrupted before its release is still completed by Terminar.
constexpr uint32_t kSituacionVentanaLanzar = 0x100, kSituacionMiraPasoLanzar = 0x1;
constexpr double kPiLanzar = 3.14159265358979323846;

// The values index the table in IdAnimLanzar, so both lists must keep the same order.
enum AnimLanzar : int32_t {
    LANZA_GRANADA,
    LANZA_GRANADA_EN_TIERRA,
    MIRAR_POR_VENTANA,
    LANZAR_OBJETO,
    LANZAR_OBJETO_EN_TIERRA,
    TIRAR_BOTE_HUMO,
    TIRAR_BOTE_HUMO_EN_TIERRA,
};

int32_t IdAnimLanzar(AnimLanzar a) {
    static const int32_t ids[] = {FindIdAnimacion("LANZA_GRANADA"),
                                  FindIdAnimacion("LANZA_GRANADA_EN_TIERRA"),
                                  FindIdAnimacion("MIRAR_POR_VENTANA"),
                                  FindIdAnimacion("LANZAR_OBJETO"),
                                  FindIdAnimacion("LANZAR_OBJETO_EN_TIERRA"),
                                  FindIdAnimacion("TIRAR_BOTE_HUMO"),
                                  FindIdAnimacion("TIRAR_BOTE_HUMO_EN_TIERRA")};
    return ids[a];
}

// A character without a logical state counts as EL_NORMAL, which lets it use the standing
// animations.
int32_t PosturaLanzar(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : EL_NORMAL; }

PosMundo PosBichoLanzar(const Bicho* b) { return PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}; }

// Gives -1 when there is no polygon or the polygon has no sector.
int32_t EscenarioLanzar(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

// The stack count of a held item: the first word of its type data.
int32_t* UnidadesPila(Bicho* b) { return b && b->datosTipo ? &b->datosTipo->palabras[0] : nullptr; }

// Makes the separate entity that flies when the rest of the stack stays with the thrower. Smoke
// pots are not made here, and the null for other types is checked by Soltar.
Bicho* CreaLanzableOculto(uint32_t tipo) {
    switch (tipo) {
        case TPB_GRANADA: return CreaGranada(false);
        case TPB_MOLOTOV: return CreaMolotov(false);
        case TPB_BOMBA_GAS: return CreaBombaGas(false);
        default: return nullptr;
    }
}

// The cast gives null for a missing window or for type data of another kind, so callers get null
// instead of a wrong twin.
Bicho* GemelaVentana(const Bicho* ventana) {
    const auto* d = ventana ? dynamic_cast<const DatosVentana*>(ventana->datosTipo) : nullptr;
    return d ? d->gemela : nullptr;
}

// The use point of a passage: window, door, ladder, or the ladder of an access. False for
// anything else.
bool PuntoDePaso(const Bicho* paso, PosMundo& p) {
    // On false p is left as it was, so a caller must test the result before using it.
    if (!paso) return false;
    switch (paso->tipo) {
        case TPB_VENTANA:
            if (const auto* d = dynamic_cast<const DatosVentana*>(paso->datosTipo)) {
                p = PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono};
                return true;
            }
            return false;
        case TPB_PUERTA:
            if (const auto* d = dynamic_cast<const DatosPuerta*>(paso->datosTipo)) {
                p = PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono};
                return true;
            }
            return false;
        case TPB_ESCALA: p = PosBichoLanzar(paso); return true;
        case TPB_ACCESOESCALA:
            // An access has no use point of its own here: it borrows its ladder's position, and
            // without a ladder it is refused.
            if (const auto* d = dynamic_cast<const DatosAccesoEscala*>(paso->datosTipo))
                if (d->escala) {
                    p = PosBichoLanzar(d->escala);
                    return true;
                }
            return false;
        default: return false;
    }
}

} // namespace

// Postures other than normal and crouched give -1, which Espera accepts as having no release
// frame. The id is worked out from the current posture at each call, so a posture change during
// the throw changes the animation being watched.
int32_t AULanzarGranada::GetAnimLanzar() const {
    const int32_t postura = PosturaLanzar(bicho);
    if (postura != EL_NORMAL && postura != EL_AGACHADO) return -1;
    const bool tierra = postura == EL_AGACHADO;
    if (tipoObjeto == TPB_BOMBA_HUMO) return IdAnimLanzar(tierra ? TIRAR_BOTE_HUMO_EN_TIERRA : TIRAR_BOTE_HUMO);
    const int32_t propia = IdAnimLanzar(tierra ? LANZA_GRANADA_EN_TIERRA : LANZA_GRANADA);
    // The grenade animation is preferred, and characters that lack it fall back to the generic
    // throw.
    if (bicho && bicho->HasAnimacion(propia)) return propia;
    return IdAnimLanzar(tierra ? LANZAR_OBJETO_EN_TIERRA : LANZAR_OBJETO);
}

// Angles use the full 32-bit range for one turn, so adding 0x80000000 is a half turn and pi / 2^31
// converts to radians. The offset from the passage is 1000 / d, shrinking with distance: for angle
// 0 and a thrower 100 away, h is pi and the point lies 10 units towards negative x. Distances
// below 1 count as 1, which avoids a division by zero and caps the offset at 1000.
PosMundo AULanzarGranada::PuntoTrasPaso(const Bicho* lanzador, const Bicho* paso) {
    const double h = double(uint32_t(paso->angulo + 0x80000000u)) * kPiLanzar / 2147483648.0;
    const double dx = double(paso->pos[0]) - lanzador->pos[0], dy = double(paso->pos[1]) - lanzador->pos[1];
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < 1.0) d = 1.0;
    const double k = 1000.0 / d;
    return PosMundo{float(paso->pos[0] + k * std::cos(h)), float(paso->pos[1] + k * std::sin(h)), paso->pos[2],
                    paso->poligono};
}

void AULanzarGranada::Limpia() {
    estado = REPOSO;
    // A valid item type is needed even at rest, because SerializaDatos fails on a type outside its
    // four.
    tipoObjeto = TPB_GRANADA;
    posObjetivo = PosMundo{};
    reservado = soltado = camaraPendiente = 0;
    objetivoBicho = nullptr;
}

void AULanzarGranada::Release() {
    if (cargada) ReleaseB();
    // The fields are cleared even if nothing was loaded, which SerializaDatos relies on to discard
    // a half-read block.
    Limpia();
}

int AULanzarGranada::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

bool AULanzarGranada::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    uint32_t tipo = 0;
    bool porPaso = false;
    switch (o.tipo) {
        case V_DEJA_DE_IR:
            // The stop order acts only on the walk to the window. A standing character waits in
            // PARANDO until the aborted movement is done, another posture ends at once, and a
            // throw already under way ignores it.
            if (estado == HACIA_VENTANA) {
                if (PosturaLanzar(bicho) == EL_NORMAL) {
                    estado = PARANDO;
                    compor->AbortaMovimiento();
                } else {
                    Terminar(TERMINA_PROPIA);
                }
            }
            return true;
        case V_USA_BOMBA_HUMO_EN_VENTANA:
            // Unlike the other use orders, this one interrupts a running action. Terminar may
            // still release the pending throw and reads the old tipoObjeto to do so, hence the new
            // type is set afterwards.
            if (estado != REPOSO) Terminar(TERMINA_ORDEN);
            tipoObjeto = TPB_BOMBA_HUMO;
            PonerHumoEnVentana(o);
            return true;
        case V_LANZA_GRANADA: tipo = TPB_GRANADA; break;
        case V_LANZA_MOLOTOV: tipo = TPB_MOLOTOV; break;
        case V_USA_BOMBA_HUMO: tipo = TPB_BOMBA_HUMO; break;
        case V_LANZA_BOMBA_GAS: tipo = TPB_BOMBA_GAS; break;
        case V_LANZA_GRANADA_POR_TRANSFER: tipo = TPB_GRANADA, porPaso = true; break;
        case V_LANZA_MOLOTOV_POR_TRANSFER: tipo = TPB_MOLOTOV, porPaso = true; break;
        case V_LANZA_BOMBA_GAS_POR_TRANSFER: tipo = TPB_BOMBA_GAS, porPaso = true; break;
        default: return false;
    }
    // A running throw keeps its item and target.
    if (estado != REPOSO) return true;
    // Set only once the action is known to be idle, since a running throw still looks up its item
    // and animation by this type.
    tipoObjeto = tipo;
    if (porPaso)
        LanzarPorPaso(o);
    else
        LanzarAPos(o);
    return true;
}

// The test uses punto and the turn uses hacia, because for a passage they differ. A point in
// another scene starts no turn.
void AULanzarGranada::Orientar(const float punto[3], int32_t escenario, const PosMundo& hacia) {
    const float xy[2] = {punto[0], punto[1]};
    if (escenario == bicho->escenario && !TestAnguloVentana(bicho, xy, kAnguloSinGiro)) compor->GirarHaciaPos(hacia);
}

// The starters call this before they set LANZANDO, so Terminar only tidies up and releases
// nothing.
void AULanzarGranada::Rechaza() {
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

void AULanzarGranada::LanzarAPos(const Orden& o) {
    const PosMundo p{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    // The polygon is required as well as the item: later steps take the target's floor and scene
    // from it.
    if (!bicho->HasContenidoTipo(tipoObjeto) || !p.poligono) return Rechaza();
    compor->SetAccionEnCurso(1);
    FindContenidoMarca(bicho, tipoObjeto, 1);
    posObjetivo = p;
    // A throw at a point has no passage, and the launch record must not carry one left from an
    // earlier order.
    objetivoBicho = nullptr;
    const float punto[3] = {p.x, p.y, p.z};
    Orientar(punto, EscenarioLanzar(p.poligono), p);
    const int32_t anim = GetAnimLanzar();
    compor->StartAnim(anim);
    // At a window the character's dummy has to play the same throw.
    if (bicho->ventana && bicho->dummy) bicho->dummy->SetAnimacion(anim, -1.0f);
    estado = LANZANDO;
    MarcaOrdenAceptada(bicho, 2);
}

void AULanzarGranada::LanzarPorPaso(const Orden& o) {
    Bicho* paso = o.GetRef<Bicho>(0);
    PosMundo p;
    if (!PuntoDePaso(paso, p)) return Rechaza();
    compor->SetAccionEnCurso(1);
    objetivoBicho = paso;
    // The item is aimed at the passage's use point, while the turn further down aims at the point
    // from PuntoTrasPaso.
    posObjetivo = p;
    // Soltar asks for the camera shot of the landing when it finds this set.
    camaraPendiente = 1;
    Orientar(paso->pos, paso->escenario, PuntoTrasPaso(bicho, paso));
    compor->StartAnim(GetAnimLanzar());
    MarcaOrdenAceptada(bicho, 2);
    estado = LANZANDO;
}

void AULanzarGranada::PonerHumoEnVentana(const Orden& o) {
    Bicho* ventana = o.GetRef<Bicho>(0);
    if (!bicho->HasContenidoTipo(TPB_BOMBA_HUMO) || !ventana) return Rechaza();
    compor->SetAccionEnCurso(1);
    FindContenidoMarca(bicho, TPB_BOMBA_HUMO, 1);
    // PonerBoteHumo later takes the twin window from this reference, so it must be stored before
    // the walk.
    objetivoBicho = ventana;
    // The walk ends facing the window.
    if (compor->IrAPosDirecto(PosBichoLanzar(ventana), ventana->angulo + 0x80000000u, o.valor == 1,
                              compor->TestGestorPostura()) != 0)
        return Rechaza();
    // From here Update polls the walk through PasoPonerHumo; the placing animation starts only
    // after arrival.
    estado = HACIA_VENTANA;
    MarcaOrdenAceptada(bicho, 2);
}

void AULanzarGranada::Soltar() {
    // The item is looked up again at the moment of release. If it has gone meanwhile, nothing
    // flies and soltado stays 0.
    Bicho* p = bicho->FindContenidoTipo(tipoObjeto);
    if (!p) return;
    if (tipoObjeto == TPB_BOMBA_HUMO) {
        PonerBoteHumo(false);
    } else {
        Bicho* lanzado = p;
        int32_t* n = UnidadesPila(p);
        // With more than one unit the stack stays and a new entity flies: 3 grenades become 2 held
        // and 1 thrown. The last unit is the held entity itself, taken out of the inventory and
        // thrown.
        if (n && *n > 1) {
            (*n)--;
            lanzado = CreaLanzableOculto(tipoObjeto);
            FindContenidoMarca(bicho, tipoObjeto, 1);
        } else {
            bicho->DropContenidoOculto(p);
        }
        if (lanzado) {
            // The item keeps its own copy of the record.
            RegistroLanzamiento r;
            r.lanzador = bicho;
            r.objetivo = objetivoBicho;
            r.pos[0] = posObjetivo.x;
            r.pos[1] = posObjetivo.y;
            r.pos[2] = posObjetivo.z;
            r.poligono = posObjetivo.poligono;
            lanzado->NotifyEvento(kEventoLanzado, reinterpret_cast<intptr_t>(&r));
        }
    }
    if (camaraPendiente) {
        // Cleared before the request so that one throw asks for one shot.
        camaraPendiente = 0;
        PideCamaraCaida();
    }
    // Keeps Terminar from releasing a second item for the same throw.
    soltado = 1;
}

void AULanzarGranada::PideCamaraCaida() {
    ServiciosPartida* s = GetServiciosPartida();
    PoligonoSuelo* p = posObjetivo.poligono;
    if (!s || !p || !p->GetSector()) return;
    InfoCompPos plano;
    plano.pos = posObjetivo;
    // The shot is centred on the floor under the target, not on the target's stored height.
    plano.pos.z = p->GetAlturaEn(posObjetivo.x, posObjetivo.y);
    plano.escenario = EscenarioLanzar(p);
    uint32_t inclinacion = 0, giro = 0;
    // The shot starts from the current camera angles and zoom, and only the angles are then
    // adapted to the place.
    s->GetAngulosCamara(inclinacion, giro);
    plano.zoom = s->GetZoomCamara();
    if (s->IsEscenarioInterior(plano.escenario)) {
        // Seen through the passage: the camera turned as the passage's far side looks.
        const Bicho* paso = objetivoBicho;
        uint32_t vista = paso ? paso->angulo : 0;
        if (paso && paso->tipo == TPB_VENTANA)
            GetAnguloVista(&vista, paso);
        else if (paso && paso->tipo == TPB_PUERTA)
            GetAnguloVista2(&vista, paso);
        // Adds the difference between the far side's view and the passage's angle, less a half
        // turn, with 32-bit wrap. With angulo 0x40000000 and vista 0xC0000000 the difference is
        // 0x80000000 and the camera keeps its turn; a ladder, whose vista equals its angulo, turns
        // it by half.
        giro += vista - (paso ? paso->angulo : 0) - 0x80000000u;
    } else {
        s->AjustaAngulosVista(plano.pos, giro, inclinacion);
    }
    plano.giro = giro;
    plano.inclinacion = inclinacion;
    compor->SetEventoDrama(plano, 1);
}

void AULanzarGranada::PonerBoteHumo(bool enVentana) {
    Bicho* bote = bicho->FindContenidoTipo(TPB_BOMBA_HUMO);
    if (!bote) return;
    int32_t* n = UnidadesPila(bote);
    // The placed pot is made new by CreaBoteHumo further down, so a larger stack just loses one
    // unit, while the last pot must be removed as an entity. It is queued for deletion only if the
    // drop returned 0.
    if (n && *n > 1) {
        (*n)--;
        FindContenidoMarca(bicho, TPB_BOMBA_HUMO, 1);
    } else if (bicho->DropContenidoOculto(bote) == 0 && g_Mundo) {
        // The last pot of the stack: the world disposes of the held item.
        g_Mundo->AddBichoABorrar(bote);
    }
    // The twin of the window the character is at takes precedence over the target window's twin.
    // With neither, the pot goes at the character's own position.
    const uint32_t situacion = compor->estadoInterfaz.p.flagsSituacion;
    Bicho* gemela = nullptr;
    if ((situacion & kSituacionVentanaLanzar) && !(situacion & kSituacionMiraPasoLanzar))
        gemela = GemelaVentana(bicho->ventana);
    else if (enVentana)
        gemela = GemelaVentana(objetivoBicho);
    PosMundo base = gemela ? PosBichoLanzar(gemela) : PosBichoLanzar(bicho);
    // The height is recomputed so the pot rests on the floor of whichever base was chosen.
    if (base.poligono) base.z = base.poligono->GetAlturaEn(base.x, base.y);
    uint32_t angulo;
    if (gemela && enVentana) {
        angulo = gemela->angulo;
        // At a window the pot takes the twin's angle, and the target moves to the twin as well.
        posObjetivo = PosBichoLanzar(gemela);
    } else {
        const double a = std::atan2(double(posObjetivo.y) - base.y, double(posObjetivo.x) - base.x);
        // Converts radians to the 32-bit angle: pi/2 gives 0x40000000 and -pi/2 gives 0xC0000000.
        // The step through int64_t is needed because converting a negative double straight to
        // unsigned is undefined.
        angulo = uint32_t(int64_t(a * 2147483648.0 / kPiLanzar));
    }
    const float punto[3] = {base.x, base.y, base.z};
    if (g_Mundo) g_Mundo->CreaBoteHumo(punto, base.poligono, angulo);
}

void AULanzarGranada::Espera(int32_t anim) {
    const ReproductorAnim* r = compor->GetReproductorAnim();
    const bool enEvento = r && anim >= 0 && bicho->HasAnimacion(anim) && r->IsEnEvento(anim, nullptr);
    // The release comes at the event frame or, failing that, once the animation is no longer
    // playing. A missing animation or event frame therefore delays the item but does not hold it
    // back for good.
    if (!enEvento && compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) return;
    // A smoke pot gone meanwhile places nothing; the action ends as usual.
    if (estado == LANZANDO)
        Soltar();
    else
        PonerBoteHumo(true);
    MarcaObjetivo(bicho, 4);
    estado = SOLTADO;
}

void AULanzarGranada::PasoPonerHumo() {
    const int32_t m = compor->GetEstadoMovimiento();
    // A failed walk ends the action with the pot still held.
    if (m == GestorMovimiento::FALLIDO) return Terminar(TERMINA_PROPIA);
    if (m != GestorMovimiento::HECHO) return;
    const int32_t postura = PosturaLanzar(bicho);
    // A character arriving in another posture is stood up first. LEVANTANDO then waits for the
    // movement manager to report done again and does not repeat the request, so it goes on to the
    // placing animation.
    if (estado == HACIA_VENTANA && postura != EL_NORMAL) {
        compor->CambiarPostura(EL_NORMAL, nullptr);
        estado = LEVANTANDO;
        return;
    }
    compor->StartAnim(GetAnimLanzar());
    estado = PONIENDO_HUMO;
}

int AULanzarGranada::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    switch (estado) {
        case LANZANDO: Espera(GetAnimLanzar()); break;
        case PONIENDO_HUMO: Espera(GetAnimLanzar()); break;
        case SOLTADO:
            if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) break;
            // Away from a window the action ends with its animation. At a window the look-out
            // animation is played once more first, on the character and its dummy, and
            // MIRANDO_VENTANA waits for it.
            if (!bicho->ventana) {
                Terminar(TERMINA_PROPIA);
            } else {
                compor->StartAnim(IdAnimLanzar(MIRAR_POR_VENTANA));
                if (bicho->dummy) bicho->dummy->SetAnimacion(IdAnimLanzar(MIRAR_POR_VENTANA), -1.0f);
                estado = MIRANDO_VENTANA;
            }
            break;
        case MIRANDO_VENTANA:
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
            break;
        case HACIA_VENTANA:
        case LEVANTANDO: PasoPonerHumo(); break;
        case PARANDO:
            // The action stays active until the aborted walk has really come to rest.
            if (compor->GetEstadoMovimiento() == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AULanzarGranada::Terminar(int32_t razon) {
    if (compor) {
        compor->StopMovimiento();
        // At a window the animation is left running, as it is on death.
        if (razon != TERMINA_MUERTE && bicho && !bicho->ventana) compor->StopAnim();
    }
    // A throw whose animation has started still flies.
    if (bicho && compor && !soltado && posObjetivo.poligono && estado == LANZANDO &&
        bicho->HasContenidoTipo(tipoObjeto)) {
        // The throw becomes the base animation before the late release.
        if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(GetAnimLanzar());
        Soltar();
    }
    // A character with the crouched motor type keeps the action-in-course mark.
    if (bicho && compor && bicho->tipoMotor != kAgachadoFisico) compor->SetAccionEnCurso(0);
    // The stack left behind keeps following its holder but is no longer in use.
    if (bicho && bicho->contenido)
        for (uint32_t t : {uint32_t(tipoObjeto), uint32_t(TPB_BOMBA_HUMO)})
            if (Bicho* resto = t ? bicho->contenido->FindTipo(t) : nullptr) bicho->contenido->SetEnUso(resto, false);
    // The state and target are reset last because the late release above depends on them. Clearing
    // soltado lets the next throw release its own item.
    estado = REPOSO;
    posObjetivo = PosMundo{};
    soltado = 0;
}

void AULanzarGranada::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho || !bicho->contenido) return;
    // Each row ties an item type to the interface counter it fills and to the flag word and bit
    // that show it.
    struct Cuenta {
        uint32_t tipo;
        int32_t EstadoInterfazUnidad::Plana::*cuenta;
        uint32_t EstadoInterfazUnidad::Plana::*flags;
        uint32_t bit;
    };
    static constexpr Cuenta kCuentas[] = {
        {TPB_GRANADA, &EstadoInterfazUnidad::Plana::granadas, &EstadoInterfazUnidad::Plana::flagsObjetos, 0x800000},
        {TPB_BOMBA_GAS, &EstadoInterfazUnidad::Plana::bombasGas, &EstadoInterfazUnidad::Plana::flagsObjetos2,
         0x20000000},
        {TPB_BOMBA_HUMO, &EstadoInterfazUnidad::Plana::botesHumo, &EstadoInterfazUnidad::Plana::flagsObjetos2,
         0x4000000},
        {TPB_MOLOTOV, &EstadoInterfazUnidad::Plana::molotovs, &EstadoInterfazUnidad::Plana::flagsObjetos2, 0x2},
    };
    for (const Cuenta& c : kCuentas)
        if (Bicho* o = bicho->contenido->FindTipo(c.tipo)) {
            const int32_t* n = UnidadesPila(o);
            // A carried item without type data shows a count of 0 but still sets its bit; a type
            // not carried leaves both fields as they were. Three gas bombs give bombasGas 3 and
            // bit 0x20000000.
            e.p.*c.cuenta = n ? *n : 0;
            e.p.*c.flags |= c.bit;
        }
}

int AULanzarGranada::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // The fields are read straight into the members in this fixed order, which is the saved
    // layout: changing it would misread existing saves.
    s->SerializaInt32(grabar, estado);
    s->SerializaUint32(grabar, tipoObjeto);
    int fallo = SerializaPosMundo(grabar, posObjetivo, s);
    s->SerializaUint8(grabar, soltado);
    s->SerializaUint8(grabar, reservado);
    s->SerializaUint8(grabar, camaraPendiente);
    fallo |= SerializaRefBichoExistente(grabar, objetivoBicho, s);
    // These are the types the action can release; GetAnimLanzar and Soltar depend on the value
    // after a load.
    const bool tipoValido = tipoObjeto == TPB_GRANADA || tipoObjeto == TPB_MOLOTOV || tipoObjeto == TPB_BOMBA_GAS ||
                            tipoObjeto == TPB_BOMBA_HUMO;
    if (fallo || s->HayError() || estado < REPOSO || estado > PARANDO || !tipoValido || soltado > 1 ||
        camaraPendiente > 1) {
        // Only a failed load releases the action and wipes what was read. A failed save reports 1
        // and leaves the running throw as it is.
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
