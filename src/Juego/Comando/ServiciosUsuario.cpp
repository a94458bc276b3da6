// The player unit's services to its actions: the movement rules (mode, path capabilities, running,
// approach distance) and the orders they give the movement manager, animation, character state,
// impacts, objects and healing.
#include "Juego/Comando/ComporUsuario.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporBomba.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/ComporMina.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <new>

namespace {

constexpr int32_t kIndiceLanchero = 6;
// The interface record's mark of a character carrying the dog.
constexpr uint32_t kBitLlevaPerro = 0x10000000;

// A null character reads as state 0, which the rules below give mode 0, no capabilities and no
// running.
int32_t EstadoPeaton(const Bicho* b) { return b ? int32_t(b->tipoMotor) : 0; }

// Goes before the pedestrian state in the mode and capability rules, so a character with this flag
// gets the fixed pair 7 and 0x4b there.
bool Detenido(const Bicho* b) { return b && (b->flagsVisibilidad & 0x20); }

bool FueraDeCombate(const Bicho* b) { return b && (b->flagsEstado & (0x1 | 0x20)); }

// Pedestrian states that walk with the ordinary capabilities.
bool EstadoDeAndar(int32_t e) {
    // States 11 and 17 fall in the range 10 to 20, so they walk with these capabilities although
    // GetModoMovimiento gives them a mode of their own.
    return e == 1 || e == 2 || (e >= 10 && e <= 20) || e == 25 || e == 26 || (e >= 28 && e <= 32) || e == 38 || e == 41;
}

// Fills the fields shared by the orders below; what a caller does not set keeps the default of the
// struct.
GestorMovimiento::OrdenMovimiento OrdenA(int32_t tipo, const PosMundo& p, bool corriendo) {
    GestorMovimiento::OrdenMovimiento o;
    o.tipo = tipo;
    o.destino = p;
    o.corriendo = corriendo;
    return o;
}

// A go-to-point-directly request with the unit's movement rules.
GestorMovimiento::OrdenMovimiento OrdenDirecta(const ComporUsuario& u, const PosMundo& p, bool corriendo,
                                               int32_t opciones) {
    // Whether the unit may run is settled first, since the jump capabilities and the approach
    // distance both depend on the answer and not on the request.
    const bool corre = u.PuedeCorrer(corriendo);
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GO_POS_DIRECTO, p, corre);
    u.CalculaMovimiento(p, corre, o.modo, o.mascara);
    o.postura = opciones;
    o.distancia = u.GetDistanciaAproximacion(corre);
    return o;
}

// A go-to-the-best-candidate request with the unit's mode, capabilities and approach distance.
GestorMovimiento::OrdenMovimiento OrdenMejorPos(const ComporUsuario& u, const PosMundo& p, bool corriendo,
                                                int32_t postura) {
    const bool corre = u.PuedeCorrer(corriendo);
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GO_POS, p, corre);
    // Mode and capabilities come from the unit's state alone. The ground of p is not looked at, as
    // p is just the first of the candidates.
    o.modo = u.GetModoMovimiento();
    o.mascara = u.GetCapacidades(corre);
    o.postura = postura;
    o.distancia = u.GetDistanciaAproximacion(corre);
    return o;
}

} // namespace

// The flag tested by Detenido wins over the state. Mode 4 is not given here: CalculaMovimiento
// sets it when the ground of the destination asks for it.
int32_t ComporUsuario::GetModoMovimiento() const {
    if (Detenido(bicho)) return 7;
    switch (EstadoPeaton(bicho)) {
        case 5: return 2;
        case 6: return 1;
        case 11:
        case 17: return 3;
        default: return 0;
    }
}

uint32_t ComporUsuario::GetCapacidades(bool corriendo) const {
    if (Detenido(bicho)) return 0x4b;
    const int32_t e = EstadoPeaton(bicho);
    if (EstadoDeAndar(e)) {
        // Running adds the jumps this unit is able to make: with both, 0x1108 becomes 0x1318,
        // while walking leaves it at 0x1108.
        uint32_t m = 0x1108;
        if (corriendo && saltaVallas) m |= 0x10;
        if (corriendo && saltaAcantilados) m |= 0x200;
        return m;
    }
    if (e == 6) return 0x3000;
    if (e == 27) return 0x1000;
    return 0;
}

bool ComporUsuario::PuedeCorrer(bool corriendo) const {
    if (!corriendo || !bicho) return false;
    // States 5 and 6 may run in any posture; state 1 only in posture 0, and a missing logical
    // state counts as posture 0. Other states are refused.
    const int32_t e = EstadoPeaton(bicho);
    if (e == 5 || e == 6) return true;
    return e == 1 && (bicho->estadoLogico ? bicho->estadoLogico->actual : 0) == 0;
}

float ComporUsuario::GetDistanciaAproximacion(bool corriendo) const {
    return bicho ? bicho->GetDistanciaAproximacion(corriendo) : 0.0f;
}

// Starts from the unit's own mode and capabilities and corrects them for the ground at the
// destination. For an ordinary unit in state 1 and ground 3, mode 0 becomes 4 and a walking 0x1108
// becomes 0x1508; in state 5 with ground 0, mode 2 becomes 4 and the mask stays 0.
void ComporUsuario::CalculaMovimiento(const PosMundo& p, bool corriendo, int32_t& modo, uint32_t& mascara) const {
    modo = GetModoMovimiento();
    mascara = GetCapacidades(corriendo);
    const int32_t e = EstadoPeaton(bicho);
    const int32_t suelo = p.poligono ? p.poligono->tipoSuelo : 0;
    if ((e == 1 || e == 11) && (suelo == 2 || suelo == 3 || suelo == 4)) {
        modo = 4;
        mascara |= 0x400;
    } else if (e == 5 && p.poligono && !(suelo == 2 || suelo == 3 || suelo == 4)) {
        // A missing polygon also reads as ground 0, so this branch asks for one; a destination of
        // unknown ground keeps the unit's own mode.
        modo = 4;
    }
    if (bicho && GetIndiceComandoToken(bicho->GetNombreToken()) == kIndiceLanchero) mascara |= 0x20;
}

// Returns 1 when there is no movement manager, and otherwise what the manager answers. The order
// is built with the granted run, not the requested one.
int ComporUsuario::IrAPos(const PosMundo& p, bool corriendo, int32_t postura) {
    if (!gestorMovimiento) return 1;
    const bool corre = PuedeCorrer(corriendo);
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GO_POS, p, corre);
    CalculaMovimiento(p, corre, o.modo, o.mascara);
    o.postura = postura;
    o.distancia = GetDistanciaAproximacion(corre);
    return gestorMovimiento->Ordena(o);
}

int ComporUsuario::IrAMejorPos(const PosMundo* posiciones, int32_t n, bool corriendo, int32_t postura,
                               int32_t* elegido) {
    if (!gestorMovimiento || !posiciones || n <= 0) return 1;
    GestorMovimiento::OrdenMovimiento o = OrdenMejorPos(*this, posiciones[0], corriendo, postura);
    return gestorMovimiento->GoToMejorPos(posiciones, n, o, elegido);
}

int ComporUsuario::IrAMejorPosLista(const PosMundo* posiciones, int32_t n, bool corriendo, int32_t postura,
                                    int32_t* elegido) {
    if (!gestorMovimiento || !posiciones || n <= 0) return 1;
    GestorMovimiento::OrdenMovimiento o = OrdenMejorPos(*this, posiciones[0], corriendo, postura);
    return gestorMovimiento->GoToMejorPosLista(posiciones, n, o, elegido);
}

int ComporUsuario::IrAPosB(float x, float y, float z, PoligonoSuelo* pol, bool corriendo, int32_t postura) {
    return IrAPos(PosMundo{x, y, z, pol}, corriendo, postura);
}

int ComporUsuario::IrAPosDirecto(const PosMundo& p, bool corriendo, int32_t opciones) {
    if (!gestorMovimiento) return 1;
    return gestorMovimiento->Ordena(OrdenDirecta(*this, p, corriendo, opciones));
}

int ComporUsuario::IrAPosDirectoB(float x, float y, float z, PoligonoSuelo* pol, bool corriendo, int32_t opciones) {
    return IrAPosDirecto(PosMundo{x, y, z, pol}, corriendo, opciones);
}

int ComporUsuario::IrAPosDirecto(const PosMundo& p, uint32_t angulo, bool corriendo, int32_t opciones) {
    if (!gestorMovimiento) return 1;
    GestorMovimiento::OrdenMovimiento o = OrdenDirecta(*this, p, corriendo, opciones);
    o.angulo = angulo;
    o.encara = 1;
    return gestorMovimiento->Ordena(o);
}

int ComporUsuario::IrAPosAndando(float x, float y, float z, PoligonoSuelo* pol, float velocidad) {
    if (!gestorMovimiento) return 1;
    const PosMundo p{x, y, z, pol};
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GO_POS, p, false);
    CalculaMovimiento(p, false, o.modo, o.mascara);
    // Unlike in IrAPos, the approach distance is cleared and the caller sets the speed; the run is
    // off for the capabilities as well.
    o.distancia = 0.0f;
    o.velocidad = velocidad;
    return gestorMovimiento->Ordena(o);
}

int ComporUsuario::IrABicho(Bicho* b, bool corriendo, int32_t postura, int32_t aproximacion) {
    if (!gestorMovimiento || !b) return 1;
    const bool corre = PuedeCorrer(corriendo);
    // The position is that of the moment of the order; the character goes in the order as well.
    // Unlike in IrAPos, the ground under it does not alter the mode.
    const PosMundo p{b->pos[0], b->pos[1], b->pos[2], b->poligono};
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GO_BICHO, p, corre);
    o.bicho = b;
    o.postura = postura;
    o.aproximacion = aproximacion;
    o.modo = GetModoMovimiento();
    o.mascara = GetCapacidades(corre);
    o.distancia = GetDistanciaAproximacion(corre);
    return gestorMovimiento->Ordena(o);
}

int ComporUsuario::SeguirRuta(Bicho* paso, bool corriendo, int32_t postura) {
    if (!gestorMovimiento || !paso) return 1;
    const bool corre = PuedeCorrer(corriendo);
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GO_RUTA, PosMundo{}, corre);
    o.bicho = paso;
    o.postura = postura;
    o.modo = GetModoMovimiento();
    o.mascara = GetCapacidades(corre);
    o.distancia = GetDistanciaAproximacion(corre);
    return gestorMovimiento->Ordena(o);
}

int ComporUsuario::IrAObjeto(Bicho* objeto, Transfer* posicion, bool corriendo) {
    if (!gestorMovimiento || (!objeto && !posicion)) return 1;
    const bool corre = PuedeCorrer(corriendo);
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GO_OBJETO, PosMundo{}, corre);
    o.bicho = objeto;
    o.posicion = posicion;
    o.modo = GetModoMovimiento();
    o.mascara = GetCapacidades(corre);
    o.distancia = GetDistanciaAproximacion(corre);
    return gestorMovimiento->Ordena(o);
}

int ComporUsuario::IrAObjetoB(Bicho* b) {
    if (!gestorMovimiento || !b) return 1;
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GO_BICHO_B, PosMundo{}, false);
    o.bicho = b;
    o.modo = GetModoMovimiento();
    o.mascara = GetCapacidades(false);
    return gestorMovimiento->Ordena(o);
}

int ComporUsuario::GirarHaciaPos(const PosMundo& p) {
    if (!gestorMovimiento) return 1;
    return gestorMovimiento->Ordena(OrdenA(GestorMovimiento::GIRA_POS, p, false));
}

int ComporUsuario::Girar(uint32_t angulo) {
    if (!gestorMovimiento) return 1;
    GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::GIRA_ANGULO, PosMundo{}, false);
    o.angulo = angulo;
    return gestorMovimiento->Ordena(o);
}

void ComporUsuario::StopMovimiento() {
    if (gestorMovimiento) gestorMovimiento->Stop();
}

void ComporUsuario::InterrumpeMovimiento() {
    if (gestorMovimiento) gestorMovimiento->Interrumpir();
}

void ComporUsuario::AbortaMovimiento() {
    if (gestorMovimiento) gestorMovimiento->AbortaOrden();
}

int32_t ComporUsuario::GetEstadoMovimiento() const {
    return gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::PARADO;
}

bool ComporUsuario::IsEsperandoMotor() const { return gestorMovimiento && gestorMovimiento->IsEsperandoMotor(); }

// Measures with the fixed mode 7 and mask 0x4b, not with the unit's current ones. A result of 0
// can also mean that there is no point or no manager.
float ComporUsuario::GetDistanciaA(const PosMundo* p) const {
    if (!p || !gestorMovimiento) return 0.0f;
    return gestorMovimiento->GetDistanciaA(*p, 7, 0x4b);
}

bool ComporUsuario::IsCaminoLibreBicho(const Bicho* otro) const {
    return bicho && otro && !IsCaminoBloqueadoBicho(bicho, otro, GetModoMovimiento());
}

bool ComporUsuario::IsCaminoLibrePos(const PosMundo& p) const {
    const float punto[3] = {p.x, p.y, p.z};
    return bicho && !IsCaminoBloqueadoPos(bicho, punto, GetModoMovimiento());
}

bool ComporUsuario::TestCercaYVisible(const Bicho* otro, float limite2) const {
    // The :: is needed: inside the class the plain name finds this member, which hides the free
    // function with four parameters.
    return ::TestCercaYVisible(bicho, otro, GetModoMovimiento(), limite2);
}

bool ComporUsuario::TestCercaYVisiblePos(const PosMundo& p, float limite2) const {
    return ::TestCercaYVisiblePos(bicho, p, GetModoMovimiento(), limite2);
}

int ComporUsuario::IrAPos(const float p[3], PoligonoSuelo* poligono, bool corriendo, int32_t postura) {
    return p ? IrAPos(PosMundo{p[0], p[1], p[2], poligono}, corriendo, postura) : 1;
}

// The last parameter has no name and no effect: the walk goes to the entry's Transfer through
// IrAObjeto.
int ComporUsuario::IrAPosPredef(EntradaNombre* e, bool corriendo, int32_t) {
    // Only an entry of the world's bank has a place to walk to.
    Transfer* t = BancoPosiciones::GetTransferDelMundo(e);
    return t ? IrAObjeto(t, corriendo) : 1;
}

int ComporUsuario::SetPatrullaDestinoYPausa(Ruta* r) {
    // A unit's definition gives it no patrol record: the route is walked through one of its own.
    if (!gestorMovimiento || !r || gestorMovimiento->CreaPatrulla()) return 1;
    // The patrol has to exist before it gets a route, and it gets its walking capabilities and
    // mode before it is resumed.
    if (gestorMovimiento->SetPatrullaDestinoYPausa(r)) return 1;
    gestorMovimiento->SetParamsPatrulla(int32_t(GetCapacidades(false)), GetModoMovimiento());
    gestorMovimiento->ReanudaPatrulla();
    return 0;
}

// Changes the posture through the manager without an order, and leaves flag 0x80 and esperaMotor
// alone, which CambiarPostura does not.
void ComporUsuario::PonPostura(int32_t postura) {
    if (gestorMovimiento) gestorMovimiento->CambiarPosturaB(postura, nullptr);
}

int32_t ComporUsuario::GetPostura() const { return bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0; }

bool ComporUsuario::IsScriptTerminado() const {
    // An inactive executor with hecho still set does not count as finished.
    return !ejecutorScript || (ejecutorScript->estado == EjecutorScript::INACTIVO && !ejecutorScript->hecho);
}

// Posture 0 clears flag 0x80 and posture 5 sets it; other postures leave it as it was. The wait
// for the motor is set even when there is no manager to take the order.
void ComporUsuario::CambiarPostura(int32_t postura, Bicho* objeto) {
    if (gestorMovimiento) {
        GestorMovimiento::OrdenMovimiento o = OrdenA(GestorMovimiento::CAMBIA_POSTURA, PosMundo{}, false);
        o.postura = postura;
        o.bicho = objeto;
        gestorMovimiento->Ordena(o);
    }
    if (bicho && postura == 0) bicho->flagsEstado &= ~0x80u;
    if (bicho && postura == 5) bicho->flagsEstado |= 0x80;
    esperaMotor = 1;
}

int32_t ComporUsuario::TestGestorPostura() const {
    const int32_t e = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    return e == 0 || e == 5 ? e : 0;
}

void ComporUsuario::StartAnim(int32_t id) {
    if (reproductorAnim) reproductorAnim->Start(id);
}

void ComporUsuario::StopAnim() {
    // A character with either of these flags keeps the animation it is playing, and animInquieta
    // is left as it is too.
    if (FueraDeCombate(bicho)) return;
    if (reproductorAnim) reproductorAnim->Stop();
    animInquieta = 0;
}

int32_t ComporUsuario::GetEstadoAnim() const {
    return reproductorAnim ? reproductorAnim->GetEstado() : ReproductorAnim::PARADA;
}

void ComporUsuario::SetAnimDummy(int32_t id) {
    if (bicho && bicho->dummy) bicho->dummy->SetAnimacion(id, -1.0f);
}

void ComporUsuario::ResetAnimDummy() {
    if (bicho && bicho->dummy) bicho->dummy->ResetAnimacion();
}

void ComporUsuario::SetAccionEnCurso(uint8_t v) {
    // In state 11 the mark cannot be cleared from here, though it can still be set.
    if (!bicho || (v == 0 && EstadoPeaton(bicho) == 11)) return;
    bicho->accionEnCurso = v;
}

void ComporUsuario::SetDetectable() {
    // The dog is refused here but ClearDetectable accepts it, so for the dog this pair only
    // switches the flag off.
    if (!bicho || GetIndiceComandoToken(bicho->GetNombreToken()) == ComporUsuario::kIndicePerro) return;
    bicho->flagsVisibilidad |= 0x2;
    // The dummy holds its own copy of the bit, so both have to change together.
    if (bicho->dummy) bicho->dummy->percepcion |= 0x2;
}

void ComporUsuario::ClearDetectable() {
    if (!bicho) return;
    bicho->flagsVisibilidad &= ~0x2u;
    if (bicho->dummy) bicho->dummy->percepcion &= ~0x2u;
}

void ComporUsuario::SetGesto(int32_t gesto) {
    if (!FueraDeCombate(bicho)) estadoInterfaz.gestoRetrato = gesto;
}

// A null leads to state 2, not to the state held before. SetInterrogando follows the same rule
// with state 4.
void ComporUsuario::SetDistrayendo(Bicho* soldado) {
    soldadoDistraido = soldado;
    estado = soldado ? 3 : 2;
}

void ComporUsuario::SetInterrogando(Bicho* b) {
    interrogado = b;
    estado = b ? 4 : 2;
}

void ComporUsuario::RecibeImpacto(const RegistroImpacto& impacto) {
    if (!muerte) return;
    muerte->RecibeImpacto(impacto);
    impactoEsteTick = 1;
    // The state is read after muerte has taken the impact: estadoImpacto is 1 while it goes on and
    // 2 once it has ended. The death steps below wait for 2.
    if (muerte->GetEstado() != Muerte::kImpactoTerminado) {
        estadoImpacto = 1;
        return;
    }
    estadoImpacto = 2;
    if (bicho && bicho->vida <= 0) {
        // On death the dog is put down, the running action is ended with the death cause and the
        // pending order is emptied, so that a dead unit does not carry it out.
        SueltaPerro();
        if (accionActual && accionActual->IsActiva()) accionActual->Terminar(TERMINA_MUERTE);
        ordenPendiente = Orden{};
        if (bicho->contadores) bicho->contadores->ClearFlag();
    }
}

void ComporUsuario::SueltaPerro() {
    if (!bicho || !(estadoInterfaz.p.flagsObjetos2 & kBitLlevaPerro)) return;
    // On ground of type 4 the dog is not put down and stays with its carrier.
    if (bicho->poligono && bicho->poligono->tipoSuelo == 4) return;
    Bicho* perro = GetBichoComando(kIndicePerro);
    if (!perro) return;
    // In a vehicle the dog is set down beside the vehicle.
    Bicho* base = bicho->dentroDe ? bicho->dentroDe : bicho;
    float p[3] = {base->pos[0], base->pos[1], base->pos[2]};
    PoligonoSuelo* pol = nullptr;
    // The search works on p and pol. When it finds no free place with a polygon, both go back to
    // the exact spot of the base, so the dog is set down in either case.
    if (!FindPosicionLibreCerca(base, perro, p, &pol, BUSQUEDA_TERRESTRE_ORILLA, nullptr, false, base->angulo) || !pol)
        p[0] = base->pos[0], p[1] = base->pos[1], p[2] = base->pos[2], pol = base->poligono;
    perro->SetPosicion(base->escenario, p, pol);
    perro->NotifyEvento(198, 0);
    // The part is hidden on the carrier itself, not on base, which may be the vehicle.
    bicho->HideParteModelo("tarvok");
}

void ComporUsuario::IniciaParpadeo() {
    parpadeoActivo = 1;
    parpadeoPasos = 6;
    parpadeoTicks = 4;
}

void ComporUsuario::ParaParpadeo() {
    parpadeoActivo = 0;
    parpadeoPasos = parpadeoTicks = 0;
}

int ComporUsuario::IniciaParacaidas() {
    // The parachute is made on first use and reused afterwards. Here 1 means success and 0
    // failure, the reverse of the movement methods.
    if (!paracaidas) paracaidas = new (std::nothrow) Paracaidas;
    if (!paracaidas) return 0;
    paracaidas->Inicia(bicho, kAlturaDosel);
    paracaidasActivo = 1;
    return 1;
}

void ComporUsuario::TerminaParacaidas() {
    if (paracaidas) paracaidas->Termina();
    paracaidasActivo = 0;
    if (!bicho) return;
    bicho->flagsEstado &= ~0x800000u;
    bicho->flagsControl |= 0x1 | 0x10;
}

AccionUsuario* ComporUsuario::CreaAccionIndice(uint32_t indice) {
    const char* nombre = RegistroAU::GetNombre(indice);
    AccionUsuario* a = nombre ? RegistroAU::Create(nombre) : nullptr;
    if (!a) return nullptr;
    // The steps stop at the first failure. Init and SetBicho fail with non-zero, AddAccion with a
    // false result; until AddAccion succeeds the action belongs to this method, which must destroy
    // it.
    if (a->Init(nullptr) || (bicho && a->SetBicho(bicho, this)) || !AddAccion(a)) {
        RegistroAU::Destruye(a);
        return nullptr;
    }
    return a;
}

void ComporUsuario::AvisaJeringuilla() {
    if (AccionUsuario* a = FindAccion(51)) a->OnMensaje(214, 0);
}

void ComporUsuario::AddObjeto(Bicho* objeto) {
    if (!objeto) return;
    if (objeto->tipo == 7) AddObjetoLista(objeto);
    if (objeto->tipo == 5) SetObjetoUnico(objeto);
}

void ComporUsuario::AddObjetoLista(Bicho* objeto) {
    // A locked list takes nothing new, and an object already in it is not added twice.
    if (!objeto || objetosTrampa.GetBloqueos() > 0 || objetosTrampa.Contiene(objeto)) return;
    objetosTrampa.Add(objeto);
}

void ComporUsuario::SetObjetoUnico(Bicho* objeto) {
    // The first object keeps the slot; a later one is ignored while it is taken.
    if (!objetoUnico) objetoUnico = objeto;
}

void ComporUsuario::AvisaObjeto(Bicho* objeto) {
    constexpr int32_t kMsgSaleDeTrampa = 188;
    if (!objeto || !objeto->compor) return;
    Bicho* trampa = nullptr;
    if (objeto->tipo == TPB_BOMBA || objeto->tipo == TPB_BOMBA_ACT) {
        // The type picks the expected behaviour class and the cast confirms it, so an object with
        // another behaviour simply has no trap to warn.
        if (auto* b = dynamic_cast<ComporBomba*>(objeto->compor)) trampa = b->pareja;
    } else if (objeto->tipo == TPB_MINA || objeto->tipo == TPB_MINACONTRACARRO) {
        if (auto* m = dynamic_cast<ComporMina*>(objeto->compor)) trampa = m->pareja;
    } else if (objeto->tipo == TPB_GRANADA) {
        if (auto* g = dynamic_cast<ComporLanzable*>(objeto->compor)) trampa = g->GetPareja();
    }
    // The object travels as the integer argument of the event, so the receiver has to turn it back
    // into a pointer.
    if (trampa) trampa->NotifyEvento(kMsgSaleDeTrampa, reinterpret_cast<intptr_t>(objeto));
}

namespace {

void AvisaMision(Bicho* objeto, Bicho* b) {
    if (!g_Mundo || !g_Mundo->mision) return;
    g_Mundo->mision->OnInteraccion(objeto, b);
    g_Mundo->mision->OnInteraccionReglas(objeto, b);
}

} // namespace

int ComporUsuario::DaObjeto(Bicho* objeto, Bicho* receptor, int32_t x, int32_t y) {
    if (!bicho || !objeto || !receptor || !bicho->contenido || !bicho->contenido->FindEntrada(objeto)) return 1;
    // Giving to another character is a transfer that the mission hears of; giving to itself is
    // just a move in the grid, without notice.
    if (receptor != bicho) {
        if (bicho->TransfiereContenido(objeto, receptor, x, y)) return 1;
        AvisaMision(objeto, receptor);
        return 0;
    }
    return bicho->MueveEnCuadricula(objeto, x, y, 0);
}

int ComporUsuario::TiraObjeto(Bicho* objeto) {
    if (!bicho || !objeto || !bicho->contenido || !bicho->contenido->FindEntrada(objeto)) return 1;
    // The documents are split into papers, and SueltaDocumentos reports to the mission itself.
    // When the split fails, the bundle is dropped whole like any other object.
    if (objeto->tipo == TPB_DOCS_ZEZIDIV && SueltaDocumentos(objeto) == 0) return 0;
    if (bicho->DropContenido(objeto)) return 1;
    AvisaMision(objeto, bicho);
    return 0;
}

int ComporUsuario::SueltaDocumentos(Bicho* documentos) {
    struct Parte {
        int32_t bit;
        const char* clase;
        int32_t codigo;
    };
    // A bundle whose word 0 is 0x5 gives the codebook and the map, in table order.
    static const Parte kPartes[3] = {{0x1, "DOCSZEZIDIV_CODEBOOK", IdCuatroLetras("DOCO")},
                                     {0x4, "DOCSZEZIDIV_MAP", IdCuatroLetras("DOMA")},
                                     {0x2, "DOCSZEZIDIV_REF", IdCuatroLetras("DORE")}};
    if (!bicho || !documentos || documentos->tipo != TPB_DOCS_ZEZIDIV || !documentos->datosTipo) return 1;
    const int32_t bits = documentos->datosTipo->palabras[0];
    // The papers are all made before the first is placed, so a failure can still undo the lot.
    Bicho* nuevos[3] = {};
    int n = 0;
    for (const Parte& p : kPartes) {
        if (!(bits & p.bit)) continue;
        Bicho* d = CreaObjetoNombre(p.clase);
        if (!d) {
            // A kind the mission cannot make: the object stays whole rather than lose it.
            for (int i = 0; i < n; i++) RetiraGastado(nuevos[i]);
            return 1;
        }
        nuevos[n++] = d;
    }
    // With none of the three bits set there is nothing to split, and TiraObjeto drops the bundle
    // whole.
    if (n == 0) return 1;
    // From here n counts through nuevos; both loops skip the same bits, so each paper meets its
    // own table row again.
    n = 0;
    for (const Parte& p : kPartes) {
        if (!(bits & p.bit)) continue;
        Bicho* d = nuevos[n++];
        float pos[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
        PoligonoSuelo* pol = nullptr;
        if (FindPosicionLibreCerca(bicho, d, pos, &pol, BUSQUEDA_TERRESTRE_ORILLA, nullptr, false, bicho->angulo) &&
            pol) {
            if (d->datosTipo) d->datosTipo->palabras[1] = p.codigo;
        } else {
            pos[0] = bicho->pos[0], pos[1] = bicho->pos[1], pos[2] = bicho->pos[2], pol = bicho->poligono;
        }
        d->SetPosicion(bicho->escenario, pos, pol);
        // Made in play, its picture has no scenario yet: it goes where the paper lies.
        if (d->animador2d) Bicho::ColocaRepresentacion(d->animador2d, d->pos, d->angulo, d->escenario);
        if (d->silueta) Bicho::ColocaRepresentacion(d->silueta, d->pos, d->angulo, d->escenario);
    }
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->OnInteraccionReglas(documentos, bicho);
    RetiraGastado(documentos);
    return 0;
}

void ComporUsuario::RotaUniforme(Bicho* objeto) {
    if (!objeto || !objeto->contenedor || objeto->tipo != TPB_TRAJEGENERICO) return;
    auto* d = dynamic_cast<DatosTraje*>(objeto->datosTipo);
    if (d && d->Tipo() == TRAJE_UNIFORME) d->SiguienteUniforme();
}

namespace {

constexpr uint32_t kInvExaminado = 0x2000000;
constexpr int32_t kInvIndiceRaruvu = 10;
constexpr int32_t kInvCodigoExaminar = 22, kInvCodigoPegarse = 62;

bool ExaminaAhora(AccionUsuario* a) {
    return a && (a->GetCodigo() == kInvCodigoExaminar || a->GetCodigo() == kInvCodigoPegarse);
}

} // namespace

int32_t ComporUsuario::GetJugadorRed() const {
    const EstadoPartida& partida = GetEstadoPartida();
    if (!partida.red || !bicho) return -1;
    // A character commanded through another one (the dog, RARUVU) belongs to that one's player.
    const Bicho* quien = controlador ? controlador : bicho;
    return partida.GetControlador(quien->GetNombreToken());
}

void ComporUsuario::DejaDeExaminar(const Orden& o) {
    if (!bicho) return;
    const int32_t indice = GetIndiceComandoToken(bicho->GetNombreToken());
    const bool red = GetEstadoPartida().red;
    // The dog and index 10 lose the mark and, in a network game, the lock, without the order being
    // passed on.
    if (indice == kIndicePerro || indice == kInvIndiceRaruvu) {
        bicho->flagsEstado &= ~kInvExaminado;
        if (red) UnlockAliadosDeJugador(GetJugadorRed());
        return;
    }
    // While examining, the order is handed on and this method touches neither the mark nor the
    // lock.
    if (ExaminaAhora(accionActual)) {
        DespachaOrden(o);
        return;
    }
    if (red) UnlockAliadosDeJugador(GetJugadorRed());
    if (!accionActual) {
        // The order is dispatched before the mark is looked at, because it may start an action; if
        // that is an examining one, the mark stays.
        DespachaOrden(o);
        // The inventory window opened without an examination (order 343 from the portrait) has
        // closed: the mark goes, or the window would never open again.
        if (!ExaminaAhora(accionActual)) bicho->flagsEstado &= ~kInvExaminado;
        return;
    }
    // Another action is running: the mark goes, and the order is not dispatched.
    bicho->flagsEstado &= ~kInvExaminado;
}

void ComporUsuario::AbreInventario(const Orden& o) {
    if (!bicho) return;
    Bicho* otro = o.GetRef<Bicho>(0);
    const EstadoPartida& partida = GetEstadoPartida();
    // In a network game, an order that names another character during an examination is passed on
    // here, ahead of the test of the mark, which could stop it.
    if (partida.red && otro && ExaminaAhora(accionActual)) {
        DespachaOrden(o);
        return;
    }
    // Already examined, or locked for a network player.
    if ((bicho->flagsEstado & kInvExaminado) || bicho->noSeleccionable) return;
    LockAliadosDeJugador(o.jugador);
    bicho->flagsEstado |= kInvExaminado;
    const int32_t indice = otro ? GetIndiceComandoToken(otro->GetNombreToken()) : 0;
    // The index is 0 when otro is null, so the range test also guards the pointer.
    if (indice >= 1 && indice <= 10) otro->flagsEstado |= kInvExaminado;
    // The marks and the lock are set whichever player gave the order; the window opens only when
    // it was the local one.
    if (o.jugador == partida.jugadorLocal)
        if (ServiciosPartida* s = GetServiciosPartida()) s->AbreExamen(bicho, otro);
}

void ComporUsuario::MarcaObjetoMision(Bicho* objeto) {
    Bicho* duenoObjeto = objeto ? objeto->contenedor : nullptr;
    if (!duenoObjeto) return;
    // The object leaves its holder before it is queued for deletion, so that the contents do not
    // keep an entry for it.
    duenoObjeto->RemoveContenido(objeto);
    if (objeto->datosTipo && g_Mundo && g_Mundo->mision)
        g_Mundo->mision->MarcaChichinabo(objeto->datosTipo->palabras[0]);
    if (g_Mundo) g_Mundo->AddBichoABorrar(objeto);
}

void ComporUsuario::Cura(Bicho* b, bool grande) {
    if (!b) return;
    const int64_t maximo = b->vidaMaxima;
    int64_t suma = 0;
    // With a maximum of 100, a small healing gives 50, 25 or 12 at difficulty 0, 1 and any other,
    // and a great one 100, 50 or 25; the divisions drop the fraction.
    switch (GetEstadoPartida().dificultad) {
        case 0: suma = grande ? maximo : maximo / 2; break;
        case 1: suma = grande ? maximo / 2 : maximo / 4; break;
        default: suma = grande ? maximo / 4 : maximo / 8; break;
    }
    // Added in 64 bits, so the sum cannot overflow before it is cut to the maximum.
    int64_t vida = int64_t(b->vida) + suma;
    if (vida > maximo) vida = maximo;
    b->vida = int32_t(vida);
}

void ComporUsuario::CuraGrande(Bicho* b) {
    if (!b) return;
    // Flag 0x1 gives full life whatever the difficulty; without it the great healing depends on
    // the difficulty.
    if (b->flagsCautivo & 0x1)
        b->vida = b->vidaMaxima;
    else
        Cura(b, true);
}
