// The entity: reset, release, initialisation from code, sides, parts and animator forwarding.
#include "Juego/Bichos/Bicho.h"

#include "Juego/Acciones/Accion.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/Memoria.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <cstring>

namespace {

// Manages an entity's life and passes animation requests on to its graphics. Reset writes the
// defaults without freeing anything, Init prepares a named entity with a side, and Release takes
// it off the world's lists and gives back its parts. The destructor also cuts the links that
// others hold to it. The side decides which world list holds the entity, so side changes go
// through those lists. The animation methods forward to the 3D animator, in a few cases to the 2D
// graphic instead, and fall back to a neutral result when there is none.
template <class T> void Destruye(T*& parte) { DestruyeObjeto(parte); }

// For parts that go back to their registry instead of through DestruyeObjeto. The pointer is
// nulled here so that later null tests see the part as gone.
template <class Registro, class T> void DestruyeRegistrado(T*& parte) {
    Registro::Destruye(parte);
    parte = nullptr;
}

} // namespace

Bicho::Bicho() { Reset(); }

Bicho::~Bicho() {
    // Only a loaded entity has its parts released; the unlinking below runs for an unloaded one
    // too.
    if (cargado) Release();
    acciones.Vacia();
    listaAuxiliar.Vacia();
    // The world's lists and other entities' plain links would dangle once a registered entity is gone.
    if (g_Mundo && (marcasMundo & FL_BICHO_REGISTRADO)) g_Mundo->OlvidaBicho(this);
    // The world owns the dummy and may outlive the entity: the dummy forgets it, and whoever holds
    // the entity's handling point loses it.
    if (dummy && dummy->bicho == this) {
        // Release leaves the dummy pointer alone, which is why it can still be followed here.
        dummy->bicho = nullptr;
        RefSegura::ClearAll(&dummy->GetPuntoManejo()->ancla);
    }
    OlvidaBichoRegistroAliados(this);
}

void Bicho::NotifyEvento(int32_t evento, intptr_t parametro) {
    if (compor) compor->Mensaje(evento, parametro);
}

// Overwrites the part pointers without destroying what they point to, so a loaded entity must go
// through Release first, as Init does. The loaded flag and the action list are not touched.
void Bicho::Reset() {
    visibleDeseado = sigueContenedor = visiblePermitido = visible = puedeSalir = 1;
    codigoAyuda = 0;
    teleportPendiente = 0;
    posPendiente[0] = posPendiente[1] = posPendiente[2] = 0;
    anguloPendiente = 0;
    poligonoPendiente = nullptr;
    zonaSeleccion = nullptr;
    apuntadoVertical = nullptr;
    flagsFlash = 0;
    tipoMotor = 1;
    habitaculo = nullptr;
    aproximacion = nullptr;
    dentroDe = bichoAuxiliar = nullptr;
    asientoConductor = asientoArtillero = nullptr;
    referencia = nullptr;
    marcaMovimientoA = marcaMovimientoB = 0;
    tipoColision = 6;
    // Neutral entities are on neither side list, so after a reset there is nothing to take off
    // until a side is set.
    bandoOriginal = bando = BANDO_NEUTRAL;
    marcaBusqueda = 0;
    tipo = 0;
    datosTipo = nullptr;
    contadores = nullptr;
    escenario = 0;
    pos[0] = pos[1] = pos[2] = 0;
    poligono = nullptr;
    puntoCamino = nullptr;
    avanceCamino = 0;
    fachada = nullptr;
    marcaCamino = 0;
    angulo = 0;
    posDibujada[0] = posDibujada[1] = posDibujada[2] = 1e8f;
    valorDibujado = 0;
    volumen = nullptr;
    compor = nullptr;
    vista = nullptr;
    motor = nullptr;
    oido = nullptr;
    olfato = nullptr;
    interaccion = nullptr;
    animador = nullptr;
    animador2d = silueta = nullptr;
    personaje = nullptr;
    contenido = nullptr;
    contenedor = portador = remolcador = nullptr;
    tipoTraza = valorTraza = 0;
    cuadricula = nullptr;
    dimCuad = nullptr;
    vidaMaxima = vida = 0;
    colorPunto = 0;
    marcaA = marcaB = 0;
    valorA = 0;
    iconoPorCompor = 0;
    posGuardada1 = posGuardada2 = PosGuardada{};
    valorB = 0;
    bichoAuxiliar2 = bichoAuxiliar3 = nullptr;
    ventana = puerta = escala = accesoEscala = acceso = nullptr;
    estadoLogico = nullptr;
    dummy = nullptr;
    cable = nullptr;
    transfer = nullptr;
    valorC = 0;
    cambioEstadoPendiente = 0;
    objetoEnUso = nullptr;
    valorObjetoEnUso = 0;
    bichoAuxiliar4 = nullptr;
    transferibleAAleman = transferibleAChusma = bloqueadoEnContenedor = 0;
    pesoGramos = 0;
    vigilancia = nullptr;
    valorD = nullptr;
    bichoAuxiliar7 = nullptr;
    ticksFlash = ticksFlashSeleccion = 0;
    flashMostrado = 0;
    colorFlash[0] = colorFlash[1] = colorFlash[2] = 0;
    colorFlashDefinido = 0;
    modoSilueta = 0;
    imagenEspecial = nullptr;
    hablaAL = hablaJP = 0;
    tieneTextoInfo = 0;
    textoInfo = 0;
    rango = 0;
    remolque = nullptr;
    noSeleccionable = 0;
    indiceVoz = -1;
    fantasma = 0;
}

// Leaves cargado and bando as they are: ReleaseSiCargado clears the flag itself, and Init goes on
// to Reset. The world's active list comes first because the test for it needs the graphics
// pointers, which are destroyed further down.
void Bicho::Release() {
    if ((animador || animador2d || silueta) && g_Mundo) g_Mundo->QuitaActivado(this);
    if (g_Mundo) {
        // The current side tells which list holds the entity, so this must run before Reset turns
        // the side neutral.
        if (bando == BANDO_ALIADO) g_Mundo->QuitaAliado(this);
        if (bando == BANDO_ALEMAN) g_Mundo->QuitaAleman(this);
    }
    // Each action leaves the list before it is destroyed, so the list does not hold a destroyed
    // one.
    Accion* a = nullptr;
    while (acciones.PopPrimero(&a)) RegistroAcciones::Destruye(a);
    DestruyeRegistrado<RegistroVistaTriangular>(vista);
    DestruyeRegistrado<RegistroMotores>(motor);
    DestruyeRegistrado<RegistroOido>(oido);
    DestruyeRegistrado<RegistroOlfato>(olfato);
    Destruye(interaccion);
    DestruyeRegistrado<RegistroCompor>(compor);
    DestruyeRegistrado<RegistroVolumenes>(zonaSeleccion);
    DestruyeRegistrado<RegistroFormas>(volumen);
    DestruyeRegistrado<RegistroAnimadores>(animador);
    Destruye(animador2d);
    Destruye(silueta);
    Destruye(habitaculo);
    Destruye(aproximacion);
    Destruye(contadores);
    Destruye(contenido);
    Destruye(cuadricula);
    Destruye(dimCuad);
    Destruye(estadoLogico);
    Destruye(referencia);
    // This image is a plain memory block, freed with FreeMemoria and nulled by hand, unlike the
    // object parts around it.
    if (imagenEspecial) {
        FreeMemoria(imagenEspecial);
        imagenEspecial = nullptr;
    }
    Destruye(remolque);
    Destruye(apuntadoVertical);
    // The dummy belongs to the world's dummy list.
}

// Clearing the flag keeps the destructor from releasing the same entity a second time.
void Bicho::ReleaseSiCargado() {
    if (!cargado) return;
    Release();
    cargado = 0;
}

// Releases before resetting, because Reset would lose the pointers to the old parts. Returns 0 on
// success and 1 when the side name is refused or the reference object cannot be created.
int Bicho::Init(const char* token, const char* nombreBando, const char* textoAyuda, TipoAproximacion* aprox) {
    if (cargado) Release();
    Reset();
    SetNombreToken(token ? token : "");
    // Only the string's identifier is kept; GetTextoAyuda looks the text up when it is asked for.
    if (textoAyuda) codigoAyuda = IdCadena(textoAyuda);
    // A refused side leaves the entity unloaded, so the caller keeps its approach record.
    int r = SetBandoNombre(nombreBando);
    if (r) return r;
    // From here the entity owns the approach record and Release destroys it. A record of type 0 is
    // not taken and stays with the caller.
    if (aprox && aprox->tipo) aproximacion = aprox;
    // Marked as loaded before the reference is created, so that if this creation fails a later
    // release still frees what was taken.
    cargado = 1;
    referencia = CreaObjeto<ReferenciaBicho>();
    return referencia ? 0 : 1;
}

// Names must match exactly, in capitals: "ALIADO" sets both the original and the current side,
// while "aliado" or null returns 1 and changes neither. It only adds to the world's lists, so it
// suits an entity that is on none, as after Reset; SetBando handles later changes.
int Bicho::SetBandoNombre(const char* nombre) {
    int r = 0;
    if (nombre && std::strcmp(nombre, "ALEMAN") == 0)
        bandoOriginal = bando = BANDO_ALEMAN;
    else if (nombre && std::strcmp(nombre, "ALIADO") == 0)
        bandoOriginal = bando = BANDO_ALIADO;
    else if (nombre && std::strcmp(nombre, "NEUTRAL") == 0)
        bandoOriginal = bando = BANDO_NEUTRAL;
    else
        r = 1;
    if (g_Mundo) {
        if (bando == BANDO_ALIADO) g_Mundo->AddAliado(this);
        if (bando == BANDO_ALEMAN) g_Mundo->AddAleman(this);
    }
    return r;
}

// Removal has to come before the assignment, since the old value names the list to leave. Going
// from German to allied calls QuitaAleman and then AddAliado. The original side is kept, so it can
// differ from the current one afterwards.
void Bicho::SetBando(int32_t nuevo) {
    if (g_Mundo) {
        if (bando == BANDO_ALIADO) g_Mundo->QuitaAliado(this);
        if (bando == BANDO_ALEMAN) g_Mundo->QuitaAleman(this);
    }
    bando = nuevo;
    if (g_Mundo) {
        if (bando == BANDO_ALIADO) g_Mundo->AddAliado(this);
        if (bando == BANDO_ALEMAN) g_Mundo->AddAleman(this);
    }
}

// The pointer is stored before SetBicho runs, so the behaviour can already be reached through the
// entity while it attaches. Null detaches the behaviour and returns 1.
int Bicho::SetComportamiento(Compor* c) {
    compor = c;
    return c ? c->SetBicho(this) : 1;
}

// The entity owns its animator: a different one, or null, destroys the old one, while passing the
// current one again keeps it alive.
void Bicho::SetAnimador3d(Animador* a) {
    if (animador != a) RegistroAnimadores::Destruye(animador);
    animador = a;
}

// Same ownership as the 3D animator, but the 2D graphic does not come from a registry and is
// destroyed directly.
void Bicho::SetAnimador2d(RepresentacionObjeto* a) {
    if (animador2d != a) DestruyeObjeto(animador2d);
    animador2d = a;
}

// The use count stops at 65535 instead of wrapping to 0. UnlockPoligono counts down on whatever
// polygon is current, so a lock must be undone before poligono changes.
PoligonoSuelo* Bicho::LockPoligono() {
    if (poligono && poligono->contadorUso < UINT16_MAX) poligono->contadorUso++;
    return poligono;
}

// The test for zero keeps the unsigned count from wrapping to its maximum.
void Bicho::UnlockPoligono() {
    if (poligono && poligono->contadorUso > 0) poligono->contadorUso--;
}

// These six calls need contadores to be set, and Reset leaves it null.
void Bicho::IncContadorA(void* q) { contadores->IncA(q); }
void Bicho::IncContadorB(void* q) { contadores->IncB(q); }
void Bicho::IncContadorC(void* q) { contadores->IncC(q); }
void Bicho::DecContadorA(void* q) { contadores->DecA(q); }
void Bicho::DecContadorB(void* q) { contadores->DecB(q); }
void Bicho::DecContadorC(void* q) { contadores->DecC(q); }

// Needs a behaviour in place, unlike NotifyEvento, which drops the event when there is none.
void Bicho::DesactivaCompor() { compor->Desactiva(); }

// The flag decides the result, not the identifier; without a text the identifier comes back as 0.
bool Bicho::GetTextoInfo(uint32_t& id) const {
    id = tieneTextoInfo ? textoInfo : 0;
    return tieneTextoInfo != 0;
}

// Needs a nonzero vidaMaxima, which Reset sets to 0. Converting to float first keeps the fraction:
// 30 of 120 gives 25, where integer division would give 0.
float Bicho::GetPorcentajeVida() const { return float(vida) / float(vidaMaxima) * 100.0f; }

// A text from the behaviour wins over the stored code. The result is null when there is neither,
// or when the string table is not loaded.
const char* Bicho::GetTextoAyuda() const {
    if (compor)
        if (const char* t = compor->GetTextoAyuda()) return t;
    if (!codigoAyuda || !g_TablaCadenas) return nullptr;
    return g_TablaCadenas->GetCadena(codigoAyuda);
}

// Needs dimCuad to be set; Reset leaves it null.
void Bicho::SetIconoCuad(int32_t icono) { dimCuad->icono = icono; }

// Nulls every listed link that points at the other entity, so that none dangles once it is gone.
// These are plain pointers, so a new field that links to another entity has to be added to this
// list. The dwelling and the motor keep links of their own and clear them themselves.
void Bicho::OlvidaEnlaces(const Bicho* otro) {
    for (Bicho** e : {&dentroDe, &asientoConductor, &asientoArtillero, &bichoAuxiliar, &contenedor, &portador,
                      &remolcador, &bichoAuxiliar2, &bichoAuxiliar3, &ventana, &puerta, &escala, &accesoEscala, &acceso,
                      &objetoEnUso, &bichoAuxiliar4, &bichoAuxiliar7})
        if (*e == otro) *e = nullptr;
    if (referencia && referencia->bicho == otro) referencia->bicho = nullptr;
    if (habitaculo) habitaculo->OlvidaBicho(otro);
    if (motor) motor->OlvidaBicho(otro);
}

// Animator forwarding.

bool Bicho::HasAnimacion(int32_t e) const { return animador && animador->HasAnimacion(e); }
bool Bicho::HasPuntoAnimacion(int32_t n) const { return animador && animador->HasPuntoAnimacion(n); }
// Without an animator the count is 1, not 0, the same fallback that ApuntadoVertical::Update uses.
int32_t Bicho::GetFramesAnimacion(int32_t e) const { return animador ? animador->GetNumFrames(e) : 1; }
bool Bicho::HasAnimacionParam(int32_t e) const { return animador && animador->HasAnimacionParam(e); }
void Bicho::SetAnimacionBase(int32_t e) {
    if (animador) animador->SetAnimacionBase(e);
}
int32_t Bicho::FindPuntoAnimacion(int32_t e, const char* n) const {
    return animador ? animador->FindPuntoAnimacion(e, n) : 0;
}
bool Bicho::TestAnimacionActual(int32_t e) const { return animador && animador->TestAnimacionActual(e); }
bool Bicho::TestAnimacionUnica(int32_t e, int32_t f) const { return animador && animador->TestAnimacionUnica(e, f); }
// Zeroed first, so the caller gets a defined point even without an animator.
void Bicho::GetPuntoAnimacion(int32_t n, float (&p)[3]) const {
    p[0] = p[1] = p[2] = 0;
    if (animador) animador->GetPuntoAnimacion(n, p);
}
uint32_t Bicho::GetDuracionAnimacion(int32_t e) const { return animador ? animador->GetDuracionAnimacion(e) : 0; }
// A zero herido removes the wounded animation and ignores valor. The result is 0 in every case.
int Bicho::SetAnimHerido(uint8_t herido, int32_t valor) {
    if (!animador) return 0;
    if (herido)
        animador->SetAnimHerido(valor);
    else
        animador->QuitaAnimHerido();
    return 0;
}
// Returns 0 even when there is no animator, so the result does not tell whether anything plays;
// HasAnimacion answers whether the animation exists.
int Bicho::SetAnimacion(int32_t e, float a, float b) {
    if (animador) animador->SetAnimacion(e, a, b);
    return 0;
}
void Bicho::SetVelocidadAnimacion(float f) {
    if (animador) animador->SetVelocidad(f);
}
int Bicho::ResetAnimacion() {
    if (animador) animador->QuitaAnimacion();
    return 0;
}
void Bicho::SetAnimGiro(int32_t a, int32_t b) {
    if (animador) animador->SetAnimGiro(a, b);
}
void Bicho::SetAnimAvance(int32_t a) {
    if (animador) animador->SetAnimAvance(a);
}
void Bicho::SetAnimQuieto(int32_t a) {
    if (animador) animador->SetAnimQuieto(a);
}
void Bicho::SetParametroAnimador(int32_t p) {
    if (animador) animador->SetParametro(p);
}
void Bicho::SetFraccionAnimacion(float f) {
    if (animador) animador->SetFraccion(f);
}
void Bicho::SetAnimacionForzada(int32_t e) {
    if (animador) animador->SetAnimacionForzada(e);
}
// The fallback is -1 here, whereas FindPuntoAnimacion falls back to 0.
int32_t Bicho::FindAnimacionNombre(const char* n) const { return animador ? animador->FindAnimacionNombre(n) : -1; }
bool Bicho::PlayAnimacionIndice(int32_t i) { return animador && animador->PlayAnimacionIndice(i); }
bool Bicho::PlayAnimacionNombre(const char* n) { return animador && animador->PlayAnimacionNombre(n); }
bool Bicho::IsAnimadorOcupado() const { return animador && animador->IsOcupado(); }
void Bicho::ClearAnimadorOcupado() {
    if (animador) animador->ClearOcupado();
}
float Bicho::GetValorAnimador() const { return animador ? animador->GetValor() : 0.0f; }
float Bicho::GetEscalaModelo() const { return animador ? animador->GetEscalaModelo() : 0.0f; }
void Bicho::SetConjuntoAnimaciones(const char* n) {
    if (animador) animador->LoadRepresentacion(n);
}
// The 3D animator takes precedence and its result is returned; the 2D graphic is used only in its
// absence, and then the result is 0.
int Bicho::AddGraficoEscena() {
    if (animador) return animador->AddGraficoEscena();
    if (animador2d) animador2d->SetMarcoEscena(1);
    return 0;
}
int Bicho::RemoveGraficoEscena() {
    if (animador) return animador->RemoveGraficoEscena();
    if (animador2d) animador2d->SetMarcoEscena(0);
    return 0;
}
void Bicho::AddEmisorModelo(int32_t t) {
    if (animador) animador->AddEmisorModelo(t);
}
InstanciaModelo* Bicho::SetModoModelo(int32_t m) { return animador ? animador->SetModoModelo(m) : nullptr; }
void Bicho::SetPosGrafico(const float (&p)[3]) {
    if (animador) animador->SetPosGrafico(p);
}
void Bicho::ClearPosGrafico() {
    if (animador) animador->ClearPosGrafico();
}
void Bicho::SetAnguloGrafico(uint32_t a) {
    if (animador) animador->SetAnguloGrafico(a);
}
void Bicho::ClearAnguloGrafico() {
    if (animador) animador->ClearAnguloGrafico();
}
void Bicho::SetPuntoMirada(const float (&p)[3]) {
    if (animador) animador->SetPuntoMirada(p);
}
void Bicho::ClearPuntoMirada() {
    if (animador) animador->ClearPuntoMirada();
}
// Same precedence as AddGraficoEscena: the 2D graphic receives the indicator only when there is no
// 3D animator.
int Bicho::SetIndicador(int32_t n) {
    if (animador) return animador->SetIndicador(n);
    return animador2d ? animador2d->SetIndicador(n) : 0;
}
void Bicho::SetIndicadorOpcion(int32_t n) {
    // The selection circle under a model follows the option "CIRCULOSSELECCION"; a 2D graphic
    // shows the indicator on itself while the option allows it.
    if (animador) {
        animador->SetIndicadorOpcion(n);
        return;
    }
    // A missing options object counts as the option being on.
    if (animador2d && (!g_Opciones || g_Opciones->circulosSeleccion)) animador2d->SetIndicador(n);
}
int Bicho::SetAlturaCorte(float h) { return animador ? animador->SetAlturaCorte(h) : 0; }
// Without an animator h keeps the caller's value, so it has to be read only after a true result.
bool Bicho::GetAlturaCorte(float& h) const { return animador && animador->GetAlturaCorte(h); }
bool Bicho::SetAlturaCorteValor(float h) { return animador && animador->SetAlturaCorteValor(h); }
void Bicho::ShowModelo(bool m) {
    if (animador) animador->ShowModelo(m);
}
void Bicho::SetPartesVisibles(bool m) {
    if (animador) animador->SetPartesVisibles(m);
}
void Bicho::HideParteModelo(const char* p) {
    // The dummy has no animator of its own yet.
    if (animador) animador->HideParte(p);
}
void Bicho::ShowParteModelo(const char* p) {
    if (animador) animador->ShowParte(p);
}
// The behaviour supplies the part's name, written into a zeroed 32-byte buffer. Nothing is hidden
// when it reports no part or gives an empty name.
void Bicho::HideParteCompor() {
    char parte[32] = {};
    if (animador && compor && compor->GetParteArma(parte) && parte[0]) HideParteModelo(parte);
}
// Asks the behaviour for the name again instead of remembering the hidden one, so the part shown
// is the one it reports at this moment.
void Bicho::ShowParteCompor() {
    char parte[32] = {};
    if (animador && compor && compor->GetParteArma(parte) && parte[0]) ShowParteModelo(parte);
}
void Bicho::SetCajaModelo(const float (&mn)[3], const float (&mx)[3], float margen) {
    if (animador) animador->SetCajaModelo(mn, mx, margen);
}
void Bicho::ClearCajaModelo() {
    if (animador) animador->ClearCajaModelo();
}
// The conversion cuts toward zero: 12.9 becomes 12 and -12.9 becomes -12. The values must fit in
// 32 bits.
void Bicho::SetResaltado(float x, float y, float z, float radio) {
    if (animador) animador->SetResaltado(int32_t(x), int32_t(y), int32_t(z), int32_t(radio));
}
void Bicho::ClearSeleccionModelo() {
    if (animador) animador->ClearSeleccionModelo();
}
// Passing null has the same effect as UnlinkAnimador.
void Bicho::SetAnimadorEnlace(Bicho* otro) {
    if (animador) animador->SetSeguidor(otro);
}
void Bicho::UnlinkAnimador() {
    if (animador) animador->SetSeguidor(nullptr);
}
void Bicho::SetPosModeloAux(float x, float y, float z) {
    if (animador) animador->SetPosModeloAux(x, y, z);
}
void Bicho::SetValorModeloAux(float v) {
    if (animador) animador->SetValorModeloAux(v);
}
void Bicho::ApplyOpcionModelo() {
    if (animador) animador->ApplyOpcionModelo();
}
void Bicho::ResetOpcionModelo() {
    if (animador) animador->ResetOpcionModelo();
}
void Bicho::SetEfectoModelo(bool a) {
    if (animador) animador->SetEfectoModelo(a);
}
// A missing 2D graphic is reported as 1, unlike SetAnimacion, which returns 0 without an animator.
int Bicho::SetAnimacion2d(const char* n) { return animador2d ? animador2d->SetSecuencia(n, 0) : 1; }

// Builds one forwarder per joint entry: N completes the method name on both classes, and V selects
// the matching parameter and argument lists. The call is dropped when there is no animator or its
// model has no filter.
#define KSTV_X(N, V)                                                                                                   \
    void Bicho::SetArticulacion##N(KSTV_PARAMS_##V()) {                                                                \
        if (FiltroModelo3d* f = animador ? animador->GetFiltroModelo() : nullptr)                                      \
            f->SetArticulacion##N(KSTV_ARGS_##V());                                                                    \
    }
// Expands the joint list into the method bodies. A new entry also needs its declaration in the
// class, a method of the same name in FiltroModelo3d, and parameter and argument macros for its V.
KSTV_ARTICULACIONES(KSTV_X)
#undef KSTV_X
