// Conditions of mission rules: the base state and check, every class's reading, evaluation and
// notices, and its saved block.
#include "Juego/Mision/Condicion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/VariablesMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

// A key's text cut to tamano - 1 characters; empty when absent.
template <size_t N> void LeeTexto(const NodoMsb* nodo, const char* tag, char (&buffer)[N]) {
    // Clearing the whole buffer and forcing the last byte to 0 keeps the text terminated whatever
    // GetCadenaTag writes. The size comes from the array type, so a plain pointer cannot be
    // passed.
    std::memset(buffer, 0, N);
    nodo->GetCadenaTag(tag, buffer, int32_t(N), "");
    buffer[N - 1] = 0;
}

// Held by X: X holds its contents, carries it inside or on, or has it as passenger.
bool EstaEn(const Bicho* b, const Bicho* x) {
    // Only direct links count: something inside a box that is itself inside X is not found here. A
    // null on either side gives false.
    return b && x && (b->contenedor == x || b->dentroDe == x || b->portador == x);
}

ListaZonasMapa* Zonas(const Mision* m) { return m ? m->GetZonas() : nullptr; }

// Gives -1 without a mission or its lists. The Load methods take a negative index as failure, so
// mision has to be set before they run.
int32_t IndiceLista(const Mision* m, const char* nombre) {
    ListasBichos* l = m ? m->GetListasBichos() : nullptr;
    return l ? l->FindIndice(nombre) : -1;
}

} // namespace

// Covers only the state shared by all conditions; the parameters of each class are cleared by its
// own ResetParametros. With ticksParaTrue at 1, the first true check is enough to set valor.
void Condicion::Reset() {
    valido = 0;
    latch = negada = valor = 0;
    ticksParaTrue = 1;
    cuentaTrue = 0;
    resultado = 0;
}

// resultado is cleared before Evalua, so an evaluation that returns early for lack of its object
// or list counts as false, or as true when negada is set. With ticksParaTrue at 3, valor turns 1
// on the third true check. A false check clears valor but not cuentaTrue, so those checks need not
// be consecutive. Once valor is set on a latched condition, nothing is evaluated again.
void Condicion::Comprueba() {
    if (valor && latch) return;
    resultado = 0;
    Evalua();
    const bool verdad = (resultado != 0) != (negada != 0);
    if (verdad) {
        cuentaTrue++;
        if (cuentaTrue >= ticksParaTrue) valor = 1;
    } else {
        valor = 0;
    }
}

// Events arrive between checks and are only noted by OnEvento; the outcome changes at the next
// Comprueba. A latched condition that is already true ignores them.
void Condicion::NotificaEvento(int32_t evento, int32_t v) {
    if (UsaEventos() && !(valor && latch)) OnEvento(evento, v);
}

// Can return null, so each Evalua that uses it tests the result before asking the set anything.
ConjuntoBichos* Condicion::GetConjunto(int32_t indice) const {
    ListasBichos* listas = mision ? mision->GetListasBichos() : nullptr;
    return listas ? listas->GetConjunto(indice) : nullptr;
}

// An invalid condition takes a single byte. A valid one writes valido twice, first as the presence
// mark and then as part of the shared state, followed by the block of its class. Loading clears
// parameters and state beforehand, and clears them again if the shared state or the block fails,
// so a half-read condition ends up invalid.
int Condicion::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        ResetParametros();
        Reset();
    }
    s->SerializaUint8(grabar, valido);
    if (s->HayError()) {
        valido = 0;
        return 1;
    }
    if (!valido) return 0;
    s->SerializaUint8(grabar, valido);
    s->SerializaUint8(grabar, latch);
    s->SerializaUint8(grabar, negada);
    s->SerializaUint8(grabar, valor);
    s->SerializaInt32(grabar, ticksParaTrue);
    s->SerializaInt32(grabar, cuentaTrue);
    s->SerializaUint8(grabar, resultado);
    // The second byte has just overwritten valido; the first one already said that the condition
    // is there, so it decides.
    if (!grabar) valido = 1;
    if (s->HayError() || !SerializaBloque(grabar, s) || s->HayError()) {
        if (!grabar) {
            ResetParametros();
            Reset();
        }
        return 1;
    }
    return 0;
}

// Success is true here, while SerializaNombreFijo returns nonzero on failure, hence the inverted
// test. Only the name is stored; the pointer has to come from Resolve.
bool CondBichoMuerto::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    s->SerializaUint8(grabar, amordazadoEsMuerto);
    return !s->HayError();
}

void CondBichosMuertos::ResetParametros() {
    lista = -1;
    cantidad = 0;
    porcentaje = 100.0f;
    cuentaPorcentaje = incapacitadosSonMuertos = 0;
}

bool CondBichosMuertos::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, lista);
    s->SerializaInt32(grabar, cantidad);
    s->SerializaFloat(grabar, porcentaje);
    s->SerializaUint8(grabar, cuentaPorcentaje);
    s->SerializaUint8(grabar, incapacitadosSonMuertos);
    return !s->HayError();
}

bool CondFlagIntendencia::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, flag);
    s->SerializaUint8(grabar, valorQueActiva);
    return !s->HayError();
}

bool CondZonaConSoldados::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, zona);
    s->SerializaUint8(grabar, bando);
    return !s->HayError();
}

bool CondBichoEnZona::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    s->SerializaInt32(grabar, zona);
    return !s->HayError();
}

bool CondBichosEnZona::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, lista);
    s->SerializaInt32(grabar, zona);
    s->SerializaUint8(grabar, soloVivos);
    s->SerializaUint8(grabar, necesarioTodos);
    return !s->HayError();
}

bool CondEvento::SerializaBloque(int grabar, StreamGrabacion* s) {
    // Three filler bytes after the one-byte ocurrido complete a group of four: evento takes bytes
    // 0 to 3, ocurrido byte 4, the filler 5 to 7, and varCont starts at 8. Dropping them would
    // shift every later field.
    uint8_t relleno[3] = {};
    s->SerializaUint32(grabar, evento);
    s->SerializaUint8(grabar, ocurrido);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, varCont);
    s->SerializaInt32(grabar, numMinimo);
    s->SerializaInt32(grabar, ocurrencias);
    return !s->HayError();
}

void CondListaEventos::ResetParametros() {
    eventos.clear();
    vistos.clear();
    algunoOcurrido = necesariosTodos = 0;
}

// The count comes from the stream on loading, so it is checked against kMaxEventos and the bytes
// left before anything is allocated. The product is taken in 64 bits so that a large count cannot
// overflow.
bool CondListaEventos::SerializaBloque(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(eventos.size());
    s->SerializaInt32(grabar, n);
    s->SerializaUint8(grabar, algunoOcurrido);
    s->SerializaUint8(grabar, necesariosTodos);
    if (s->HayError()) return false;
    // Each event needs at least its 4-byte code and its byte.
    if (!grabar && (n < 0 || n > kMaxEventos || int64_t(n) * 4 > s->GetRestante())) {
        s->MarcaError("saved event count out of range");
        return false;
    }
    uint32_t hayEventos = n > 0 ? 1 : 0;
    s->SerializaUint32(grabar, hayEventos);
    if (s->HayError()) return false;
    // The count and the presence word must agree: a count of 3 with word 0, or a count of 0 with
    // word 1, is rejected.
    if (!grabar && (hayEventos != 0) != (n > 0)) {
        s->MarcaError("saved event list does not match its count");
        return false;
    }
    if (hayEventos) {
        if (!grabar) eventos.assign(size_t(n), 0);
        for (uint32_t& e : eventos) s->SerializaUint32(grabar, e);
    }
    if (!grabar && vistos.size() != eventos.size()) vistos.assign(eventos.size(), 0);
    // The seen marks are optional in the block. They are written only when there is one for each
    // event; a block without them loads with every event unseen.
    uint32_t hayVistos = grabar ? (n > 0 && vistos.size() == size_t(n) ? 1 : 0) : 0;
    s->SerializaUint32(grabar, hayVistos);
    if (s->HayError()) return false;
    if (hayVistos) {
        if (!grabar) vistos.assign(size_t(n), 0);
        s->Serializa(grabar, vistos.data(), n);
    }
    return !s->HayError();
}

bool CondInfoJug::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, infoJug);
    s->SerializaInt32(grabar, estado);
    return !s->HayError();
}

void CondBichosEnBichos::ResetParametros() {
    lista = listaContenedores = -1;
    bicho[0] = contenedor[0] = 0;
    hayLista = hayContenedores = necesarioTodos = 0;
    objeto = objetoContenedor = nullptr;
}

bool CondBichosEnBichos::SerializaBloque(int grabar, StreamGrabacion* s) {
    uint8_t relleno[3] = {};
    s->SerializaInt32(grabar, lista);
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    s->SerializaUint8(grabar, hayLista);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, listaContenedores);
    if (SerializaNombreFijo(grabar, contenedor, s)) return false;
    s->SerializaUint8(grabar, hayContenedores);
    s->SerializaUint8(grabar, necesarioTodos);
    return !s->HayError();
}

void CondTipoBichoEnBichos::ResetParametros() {
    lista = -1;
    bicho[0] = 0;
    hayLista = necesarioTodos = 0;
    tipoBicho = 130;
    sucio = cacheado = 0;
    objeto = nullptr;
}

bool CondTipoBichoEnBichos::SerializaBloque(int grabar, StreamGrabacion* s) {
    // With the two flag bytes before them these complete a group of four, and they must stay in
    // this place for tipoBicho to be read from the right offset.
    uint8_t relleno[2] = {};
    s->SerializaInt32(grabar, lista);
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    s->SerializaUint8(grabar, hayLista);
    s->SerializaUint8(grabar, necesarioTodos);
    s->Serializa(grabar, relleno, 2);
    s->SerializaUint32(grabar, tipoBicho);
    s->SerializaUint8(grabar, sucio);
    s->SerializaUint8(grabar, cacheado);
    return !s->HayError();
}

// The group goes into the block as its index, without nombreGrupo; Evalua works from the index
// alone.
bool CondBichosVivosGS::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, grupo);
    s->SerializaInt32(grabar, cantidad);
    s->SerializaUint8(grabar, amordazadosSonMuertos);
    return !s->HayError();
}

bool CondBichoVacio::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaNombreFijo(grabar, bicho, s) == 0;
}

bool CondLineaVisibilidad::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaPosMundo(grabar, pos1, s) == 0 && SerializaPosMundo(grabar, pos2, s) == 0;
}

// The shared keys are read before the class's own Load, which may replace them, as CondEvento does
// with latch. valido is set last and only when Load returns 0, so a condition with a bad key stays
// invalid.
int Condicion::LoadComun(const NodoMsb* nodo) {
    Reset();
    if (!nodo) return 1;
    char cuando[100];
    LeeTexto(nodo, "CUANDOCOMPROBAR", cuando);
    // This comparison is case sensitive, and any other text, or none, leaves the condition
    // unlatched.
    latch = std::strcmp(cuando, "SOLOHASTAPRIMERTRUE") == 0 ? 1 : 0;
    negada = nodo->GetBoolTag("NEGADA", false) ? 1 : 0;
    ticksParaTrue = nodo->GetIntTag("TICKSPARATRUE", 1);
    const int r = Load(nodo);
    if (r == 0) valido = 1;
    return r;
}

// Only the name is kept here and it is not checked, so an unknown one does not fail the load.
// Resolve looks it up, and while objeto is null the evaluation leaves resultado at 0.
int CondBichoMuerto::Load(const NodoMsb* nodo) {
    LeeTexto(nodo, "BICHO", bicho);
    amordazadoEsMuerto = nodo->GetBoolTag("AMORDAZADO_ES_MUERTO", false) ? 1 : 0;
    return 0;
}

void CondBichoMuerto::Resolve() { objeto = BuscaBicho(bicho); }

// objeto is a plain pointer, so it must be dropped when its target goes away or Evalua would read
// freed memory. From then on resultado stays 0.
void CondBichoMuerto::OlvidaBicho(const Bicho* b) {
    if (b && objeto == b) objeto = nullptr;
}

void CondBichoMuerto::Evalua() {
    if (!objeto) return;
    // Bit 0x01 is enough by itself; the kAmordazado bit counts only when amordazadoEsMuerto is
    // set. The logical operators reduce either bit to 0 or 1.
    resultado =
        (objeto->flagsEstado & 0x01) || (amordazadoEsMuerto && (objeto->flagsEstado & ConjuntoBichos::kAmordazado));
}

// CANTIDAD and PORCENTAJE exclude each other, and a negative value counts as absent. Giving both
// fails the load, giving neither asks for 100 percent of the list, and giving one selects that way
// of counting.
int CondBichosMuertos::Load(const NodoMsb* nodo) {
    char nombre[256];
    LeeTexto(nodo, "BICHOS", nombre);
    lista = IndiceLista(mision, nombre);
    cantidad = nodo->GetIntTag("CANTIDAD", -1);
    const float pct = nodo->GetFloatTag("PORCENTAJE", -1.0f);
    incapacitadosSonMuertos = nodo->GetBoolTag("INCAPACITADOS_SON_MUERTOS", false) ? 1 : 0;
    if (lista < 0) return 1;
    if (cantidad >= 0 && pct >= 0.0f) return 1;
    if (cantidad < 0 && pct < 0.0f) {
        cuentaPorcentaje = 1;
        porcentaje = 100.0f;
    } else if (cantidad >= 0) {
        cuentaPorcentaje = 0;
    } else {
        cuentaPorcentaje = 1;
        porcentaje = pct;
    }
    return 0;
}

// The dead are the members that are not alive, held at 0 so that the unsigned subtraction cannot
// wrap. With 5 members and 50 percent the threshold is 2.5, cut to 2, so two dead are enough. With
// 3 members and 33 percent it is 0.99, cut to 0, and the condition is true with nobody dead. An
// empty set also meets 100 percent, since 0 >= 0.
void CondBichosMuertos::Evalua() {
    const ConjuntoBichos* c = GetConjunto(lista);
    if (!c) return;
    const uint32_t miembros = c->GetNumMiembros();
    const uint32_t vivos = c->CuentaVivos(incapacitadosSonMuertos != 0);
    const uint32_t muertos = vivos < miembros ? miembros - vivos : 0;
    if (!cuentaPorcentaje) {
        resultado = muertos >= uint32_t(cantidad);
        return;
    }
    if (porcentaje == 100.0f) {
        resultado = muertos >= miembros;
        return;
    }
    // The exact integer part of percentage x members / 100.
    const double umbral = double(porcentaje) * double(miembros) / 100.0;
    // Converting a double outside the range of uint32_t is undefined, so both ends are clamped
    // before the cast.
    const uint32_t necesarios = umbral <= 0.0 ? 0u : umbral >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(umbral);
    resultado = muertos >= necesarios;
}

int CondFlagIntendencia::Load(const NodoMsb* nodo) {
    char nombre[32];
    LeeTexto(nodo, "NOMBREFLAG", nombre);
    valorQueActiva = nodo->GetBoolTag("VALORQUEMEACTIVA", true) ? 1 : 0;
    FlagsMision* f = mision ? mision->GetFlags() : nullptr;
    flag = f ? f->GetIndice(nombre) : -1;
    return flag < 0 ? 1 : 0;
}

// The index is checked again here because a saved block restores flag without comparing it with
// the number of flags in the mission.
void CondFlagIntendencia::Evalua() {
    FlagsMision* f = mision ? mision->GetFlags() : nullptr;
    if (f && flag >= 0 && uint32_t(flag) < f->GetNumFlags()) resultado = f->GetValor(flag) == valorQueActiva;
}

// Only ALEMANES, in any case, selects side 1, which reads mark B of the zone. A missing BANDO or
// any other text falls to side 0 and mark A without failing the load.
int CondZonaConSoldados::Load(const NodoMsb* nodo) {
    char nombre[32], lado[32];
    LeeTexto(nodo, "ZONA", nombre);
    nodo->GetCadenaTag("BANDO", lado, sizeof lado, "ALIADOS");
    bando = IgualTextoSinCaso(lado, "ALEMANES") ? 1 : 0;
    const ListaZonasMapa* z = Zonas(mision);
    zona = z ? z->FindZona(nombre) : -1;
    return zona < 0 ? 1 : 0;
}

void CondZonaConSoldados::Evalua() {
    const ListaZonasMapa* z = Zonas(mision);
    if (!z || zona < 0) return;
    resultado = bando ? z->TieneMarcaB(uint32_t(zona)) : z->TieneMarcaA(uint32_t(zona));
}

int CondBichoEnZona::Load(const NodoMsb* nodo) {
    LeeTexto(nodo, "BICHO", bicho);
    if (!nodo->FindTag("ZONA")) return 1;
    char nombre[32];
    LeeTexto(nodo, "ZONA", nombre);
    const ListaZonasMapa* z = Zonas(mision);
    zona = z ? z->FindZona(nombre) : -1;
    return zona < 0 ? 1 : 0;
}

// The target is held through RefSegura and fetched with GetObjetivo at each evaluation, unlike the
// plain pointer of CondBichoMuerto. If nothing comes back, resultado stays 0.
void CondBichoEnZona::Resolve() { RefSegura::Set(&objeto, BuscaBicho(bicho)); }

void CondBichoEnZona::Evalua() {
    const ListaZonasMapa* z = Zonas(mision);
    const Bicho* b = GetObjetivo<Bicho>(objeto);
    if (b && z && zona >= 0) resultado = z->ContieneBicho(b, uint32_t(zona));
}

int CondBichosEnZona::Load(const NodoMsb* nodo) {
    char nombre[256], nombreZona[32];
    LeeTexto(nodo, "BICHOS", nombre);
    LeeTexto(nodo, "ZONA", nombreZona);
    soloVivos = nodo->GetBoolTag("SOLO_VIVOS", false) ? 1 : 0;
    // The default is true here, whereas CondBichosEnBichos and CondTipoBichoEnBichos take false
    // for the same key.
    necesarioTodos = nodo->GetBoolTag("NECESARIO_TODOS", true) ? 1 : 0;
    lista = IndiceLista(mision, nombre);
    const ListaZonasMapa* z = Zonas(mision);
    zona = z ? z->FindZona(nombreZona) : -1;
    return lista < 0 || zona < 0 ? 1 : 0;
}

void CondBichosEnZona::Evalua() {
    const ConjuntoBichos* c = GetConjunto(lista);
    if (!c || zona < 0) return;
    const ListaZonasMapa* z = Zonas(mision);
    resultado = necesarioTodos ? c->TodosEnZona(z, uint32_t(zona), soloVivos != 0)
                               : c->AlgunoEnZona(z, uint32_t(zona), soloVivos != 0);
}

int CondEvento::Load(const NodoMsb* nodo) {
    char texto[50];
    LeeTexto(nodo, "EVENTO", texto);
    evento = uint32_t(EmpaquetaIdTexto(texto));
    char cuando[100];
    LeeTexto(nodo, "CUANDOCOMPROBAR", cuando);
    // Replaces the latch that LoadComun has just set: here every text except SIEMPRE latches, a
    // missing key included.
    latch = IgualTextoSinCaso(cuando, "SIEMPRE") ? 0 : 1;
    varCont = -1;
    if (const NodoMsb* v = nodo->FindTag("VARCONT")) {
        char nombre[256] = {};
        v->CopyCadena(nombre, sizeof nombre);
        VariablesMision* vars = mision ? mision->GetVariables() : nullptr;
        varCont = vars ? vars->GetIndice(nombre) : -1;
    }
    numMinimo = nodo->GetIntTag("NUM_MINIMO", 1);
    ocurrido = 0;
    ocurrencias = 0;
    // A minimum of 0 would be met before any event arrives, so it is refused. A negative one
    // loads, but Evalua compares it as unsigned, so -1 asks for 4294967295 occurrences.
    return numMinimo == 0 ? 1 : 0;
}

// ocurrencias keeps the running total since loading, and the variable named by VARCONT receives
// that total, not an increment.
void CondEvento::OnEvento(int32_t id, int32_t) {
    if (uint32_t(id) != evento) return;
    ocurrido = 1;
    ocurrencias++;
    VariablesMision* vars = mision ? mision->GetVariables() : nullptr;
    VariablesMision::Variable* v = vars ? vars->GetVariable(varCont) : nullptr;
    // Only a number variable takes the count; a text keeps its value.
    if (v && v->tipo == VariablesMision::TIPO_INT)
        v->entero = ocurrencias;
    else if (v && v->tipo == VariablesMision::TIPO_FLOAT)
        v->real = float(ocurrencias);
}

// Clearing ocurrido makes an unlatched condition true only in a check that follows a new event.
// With a minimum of 2, the first event gives false, the second gives true for one check, and a
// third gives true once more. When latched, the total alone decides.
void CondEvento::Evalua() {
    resultado = uint32_t(ocurrencias) >= uint32_t(numMinimo) && (latch || ocurrido);
    ocurrido = 0;
}

// An element that is missing still adds an entry, made from an empty text, so eventos and vistos
// keep one position per element of the node. More than kMaxEventos elements fail the load.
int CondListaEventos::Load(const NodoMsb* nodo) {
    eventos.clear();
    vistos.clear();
    algunoOcurrido = 0;
    necesariosTodos = nodo->GetBoolTag("NECESARIOS_TODOS", false) ? 1 : 0;
    const NodoMsb* lista = nodo->FindTag("EVENTOS");
    if (!lista) return 1;
    const int32_t n = lista->GetNumElementos();
    if (n > kMaxEventos) return 1;
    for (int32_t i = 0; i < n; i++) {
        char texto[20] = {};
        if (const NodoMsb* e = lista->GetElemento(i)) e->CopyCadena(texto, sizeof texto);
        texto[sizeof texto - 1] = 0;
        eventos.push_back(uint32_t(EmpaquetaIdTexto(texto)));
    }
    vistos.assign(eventos.size(), 0);
    return 0;
}

void CondListaEventos::OnEvento(int32_t id, int32_t) {
    for (size_t i = 0; i < eventos.size(); i++)
        if (eventos[i] == uint32_t(id) && i < vistos.size()) vistos[i] = 1;
    algunoOcurrido = 1;
}

// algunoOcurrido lasts for one evaluation, while the marks in vistos stay, so a list that needs
// all its events can gather them over several checks. With A and B required, A before the first
// check gives false, and B before the second gives true.
void CondListaEventos::Evalua() {
    bool todos = true;
    for (size_t i = 0; i < eventos.size(); i++)
        if (i >= vistos.size() || !vistos[i]) todos = false;
    resultado = algunoOcurrido && (!necesariosTodos || todos);
    algunoOcurrido = 0;
}

// Unknown names do not fail the load: the entry or the state becomes -1 and Evalua deals with it.
int CondInfoJug::Load(const NodoMsb* nodo) {
    char entrada[256], texto[256];
    LeeTexto(nodo, "INFOJUG", entrada);
    LeeTexto(nodo, "ESTADO", texto);
    const InfoJugador* info = mision ? mision->GetInfoJugador() : nullptr;
    infoJug = info ? info->GetIndice(entrada) : -1;
    estado = IgualTextoSinCaso(texto, "CONSEGUIDO")      ? 0
             : IgualTextoSinCaso(texto, "NO_CONSEGUIDO") ? 1
             : IgualTextoSinCaso(texto, "VISIBLE")       ? 2
                                                         : -1;
    return 0;
}

// An entry that cannot be found counts as not achieved, so NO_CONSEGUIDO is true and the other two
// states are false. With estado at -1 no branch runs and resultado stays 0.
void CondInfoJug::Evalua() {
    const InfoJugador* info = mision ? mision->GetInfoJugador() : nullptr;
    const InfoJugador::Entrada* e =
        info && infoJug >= 0 && size_t(infoJug) < info->entradas.size() ? &info->entradas[size_t(infoJug)] : nullptr;
    if (estado == 0)
        resultado = e && e->conseguido;
    else if (estado == 1)
        resultado = !e || !e->conseguido;
    else if (estado == 2)
        resultado = e && e->visible;
}

// On each side a list name takes precedence, and the single name is then not even read. An unknown
// list fails the load; an unknown single name is left for Resolve, which may find nothing.
int CondBichosEnBichos::Load(const NodoMsb* nodo) {
    char nombre[256];
    LeeTexto(nodo, "BICHOS", nombre);
    hayLista = nombre[0] ? 1 : 0;
    if (hayLista) {
        lista = IndiceLista(mision, nombre);
        if (lista < 0) return 1;
    } else {
        LeeTexto(nodo, "BICHO", bicho);
    }
    LeeTexto(nodo, "BICHOS_CONTENEDORES", nombre);
    hayContenedores = nombre[0] ? 1 : 0;
    if (hayContenedores) {
        listaContenedores = IndiceLista(mision, nombre);
        if (listaContenedores < 0) return 1;
    } else {
        LeeTexto(nodo, "BICHO_CONTENEDOR", contenedor);
    }
    necesarioTodos = nodo->GetBoolTag("NECESARIO_TODOS", false) ? 1 : 0;
    return 0;
}

void CondBichosEnBichos::Resolve() {
    objeto = hayLista ? nullptr : BuscaBicho(bicho);
    objetoContenedor = hayContenedores ? nullptr : BuscaBicho(contenedor);
}

void CondBichosEnBichos::OlvidaBicho(const Bicho* b) {
    if (!b) return;
    if (objeto == b) objeto = nullptr;
    if (objetoContenedor == b) objetoContenedor = nullptr;
}

// The four branches are single in single, single in list, list in single and list in list.
// necesarioTodos matters only in the last two, where the contents are a list. Any side that is
// missing gives false.
void CondBichosEnBichos::Evalua() {
    const ConjuntoBichos* c = hayLista ? GetConjunto(lista) : nullptr;
    const ConjuntoBichos* cc = hayContenedores ? GetConjunto(listaContenedores) : nullptr;
    if (!hayLista && !hayContenedores)
        resultado = EstaEn(objeto, objetoContenedor);
    else if (!hayLista)
        resultado = objeto && cc && cc->ContieneAlgunPortador(objeto);
    else if (!hayContenedores)
        resultado = c && objetoContenedor && c->DentroDe(objetoContenedor, necesarioTodos != 0);
    else
        resultado = c && cc && c->ConjuntoDentro(*cc, necesarioTodos != 0);
}

// Choosing between list and single name works as in CondBichosEnBichos. The cache starts false and
// clean; the contents are first looked at in Resolve, not here.
int CondTipoBichoEnBichos::Load(const NodoMsb* nodo) {
    char nombre[256];
    LeeTexto(nodo, "BICHOS", nombre);
    hayLista = nombre[0] ? 1 : 0;
    if (hayLista) {
        lista = IndiceLista(mision, nombre);
        if (lista < 0) return 1;
    } else {
        LeeTexto(nodo, "BICHO", bicho);
    }
    LeeTexto(nodo, "TIPO_BICHO", nombre);
    tipoBicho = FindTipoBichoNombre(nombre);
    necesarioTodos = nodo->GetBoolTag("NECESARIO_TODOS", false) ? 1 : 0;
    sucio = 0;
    cacheado = 0;
    return tipoBicho == kTipoBichoNinguno ? 1 : 0;
}

// The full scan of the holders, which the rest of the class tries to avoid. Afterwards cacheado is
// exact and sucio can be cleared.
void CondTipoBichoEnBichos::EvaluaCompleto() {
    if (hayLista) {
        const ConjuntoBichos* c = GetConjunto(lista);
        cacheado = c && c->TienenObjeto(tipoBicho, necesarioTodos != 0);
    } else {
        cacheado = objeto && objeto->HasContenidoTipo(tipoBicho);
    }
    sucio = 0;
}

void CondTipoBichoEnBichos::Resolve() {
    if (!hayLista) objeto = BuscaBicho(bicho);
    if (!objeto && !hayLista) return;
    EvaluaCompleto();
}

// Finds the holder again without scanning, so cacheado and sucio keep their values, such as those
// just read from a saved block.
void CondTipoBichoEnBichos::Resolve2() {
    if (!hayLista) objeto = BuscaBicho(bicho);
}

// Can only turn the cache from false to true. The single holder, or any member when one is enough,
// settles it at once. When all members are needed, one more holder does not prove that the others
// have the item, so a new scan is requested through sucio.
void CondTipoBichoEnBichos::OnInteraccion(Bicho* item, Bicho* receptor) {
    if (cacheado || !item || item->tipo != tipoBicho || !receptor) return;
    if (!hayLista) {
        if (receptor == objeto) cacheado = 1;
        return;
    }
    const ConjuntoBichos* c = GetConjunto(lista);
    if (!c || !c->Contiene(receptor)) return;
    if (necesarioTodos)
        sucio = 1;
    else
        cacheado = 1;
}

// The counterpart for a cache that is already true: it asks for a new scan instead of clearing
// cacheado, because the holder, or another member of the list, may still have an item of that
// type.
void CondTipoBichoEnBichos::OnInteraccion2(Bicho* item, Bicho* poseedor) {
    if (!cacheado || !item || item->tipo != tipoBicho || !poseedor) return;
    const ConjuntoBichos* c = hayLista ? GetConjunto(lista) : nullptr;
    if ((!hayLista && poseedor == objeto) || (c && c->Contiene(poseedor))) sucio = 1;
}

void CondTipoBichoEnBichos::OlvidaBicho(const Bicho* b) {
    if (!b) return;
    if (!hayLista && objeto == b) {
        // A holder that is gone holds nothing.
        objeto = nullptr;
        cacheado = sucio = 0;
    } else if (cacheado && b->tipo == tipoBicho) {
        // The item that made the check true may be the one leaving.
        sucio = 1;
    }
}

// The scan is put off until a check needs it, so several changes between two checks cost one scan.
void CondTipoBichoEnBichos::Evalua() {
    if (sucio) EvaluaCompleto();
    resultado = cacheado;
}

// Without a mission or its FinMision nothing can be failing, so the condition holds.
void CondMisionNoAbortada::Evalua() {
    const FinMision* fin = mision ? mision->GetFinMision() : nullptr;
    resultado = !fin || !fin->fallando;
}

int CondBichosVivosGS::Load(const NodoMsb* nodo) {
    if (!nodo->FindTag("GRUPO_SCRIPT")) return 1;
    LeeTexto(nodo, "GRUPO_SCRIPT", nombreGrupo);
    cantidad = nodo->GetIntTag("CANTIDAD", 0);
    amordazadosSonMuertos = nodo->GetBoolTag("AMORDAZADOS_SON_MUERTOS", false) ? 1 : 0;
    return 0;
}

// The index is set back to -1 on failure, so it does not depend on what GetGrupo left in it.
void CondBichosVivosGS::Resolve() {
    grupo = -1;
    const GestorGruposScript* g = GetGestorGruposScript();
    if (g && nombreGrupo[0] && !g->GetGrupo(nombreGrupo, &grupo)) grupo = -1;
}

// True when the living are at most cantidad: with 2, three alive give false and two give true. The
// default of 0 asks for nobody left. A group that was not found leaves resultado at 0.
void CondBichosVivosGS::Evalua() {
    const GestorGruposScript* g = GetGestorGruposScript();
    const GrupoScript* gs = g && grupo >= 0 ? g->GetGrupoN(grupo) : nullptr;
    if (!gs) return;
    const uint32_t vivos = amordazadosSonMuertos ? gs->miembros.CuentaVivosNoAmordazados() : gs->miembros.CuentaVivos();
    resultado = vivos <= uint32_t(cantidad);
}

int CondBichoVacio::Load(const NodoMsb* nodo) {
    LeeTexto(nodo, "BICHO", bicho);
    return 0;
}

void CondBichoVacio::Resolve() { objeto = BuscaBicho(bicho); }

void CondBichoVacio::OlvidaBicho(const Bicho* b) {
    if (b && objeto == b) objeto = nullptr;
}

// Both the contents and the occupants must be gone, and lacking either holder counts as having it
// empty. An object with neither is therefore empty, while a null objeto gives 0.
void CondBichoVacio::Evalua() {
    if (!objeto) return;
    const bool sinContenido = !objeto->contenido || objeto->contenido->GetNum() == 0;
    const bool sinOcupantes = !objeto->habitaculo || objeto->habitaculo->GetNumOcupantes() == 0;
    resultado = sinContenido && sinOcupantes;
}

namespace {

// A list of exactly three numbers and the floor under them in the sector; false otherwise.
bool LeePosicion(const NodoMsb* nodo, const char* tag, const Sector* sector, PosMundo& pos) {
    const NodoMsb* p = nodo->FindTag(tag);
    if (!p || p->GetNumElementos() != 3 || !sector) return false;
    pos.x = p->GetElemento(0)->GetFloat();
    pos.y = p->GetElemento(1)->GetFloat();
    pos.z = p->GetElemento(2)->GetFloat();
    // The coordinates are already in pos when this search fails, so the polygon, not x, y and z,
    // tells whether the position can be used.
    pos.poligono = sector->FindPoligonoZ(pos.x, pos.y, pos.z);
    return pos.poligono != nullptr;
}

} // namespace

// Both points are looked up in the sector of the one scenario named by ESC. An unknown scenario,
// or a point with no polygon under it, fails the load.
int CondLineaVisibilidad::Load(const NodoMsb* nodo) {
    char escenario[256];
    LeeTexto(nodo, "ESC", escenario);
    const int32_t i = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
    const Sector* sector = i >= 0 ? g_Mundo->GetSector(uint32_t(i)) : nullptr;
    if (!sector) return 1;
    return LeePosicion(nodo, "POS1", sector, pos1) && LeePosicion(nodo, "POS2", sector, pos2) ? 0 : 1;
}

// The test starts from the polygon of pos1, so nothing is decided without it. The far end goes in
// as coordinates only; its own polygon is not used here.
void CondLineaVisibilidad::Evalua() {
    if (!pos1.poligono) return;
    const float desde[3] = {pos1.x, pos1.y, pos1.z};
    const float hasta[3] = {pos2.x, pos2.y, pos2.z};
    resultado = TestLineaVision(desde, pos1.poligono, hasta, nullptr, nullptr);
}
