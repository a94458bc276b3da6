// Operations of mission rules: the base form, every class's reading and running, and its saved
// block.
#include "Juego/Mision/Operacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorAlarmas.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <cmath>
#include <cstring>

namespace {

// Longest text an operation keeps; a saved length above it is a damaged save.
constexpr int32_t kMaxTexto = 65536;

} // namespace

// Frames each operation's own SerializaBloque. An invalid operation is one zero byte; a valid one
// is its byte, the same byte again as the start of the block, and then the fields. A load clears
// the parameters first, so an invalid operation comes back empty.
int Operacion::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) ResetParametros();
    s->SerializaUint8(grabar, valido);
    if (s->HayError()) {
        valido = 0;
        return 1;
    }
    if (!valido) return 0;
    s->SerializaUint8(grabar, valido);
    // The block's own copy of the byte is read only to move past it; the first one already decided
    // that the operation is valid.
    if (!grabar) valido = 1;
    if (s->HayError() || !SerializaBloque(grabar, s) || s->HayError()) {
        // A half-read operation is emptied and marked invalid. On a failed save the live operation
        // keeps its values.
        if (!grabar) {
            ResetParametros();
            valido = 0;
        }
        return 1;
    }
    return 0;
}

// Text is stored as a presence word, a length that counts the terminator, and the bytes: "ABC"
// gives 1, 4 and four bytes. Absent text is the word 0 alone, which keeps it distinct from empty
// text, stored with length 1.
int SerializaTextoOperacion(int grabar, std::string& texto, bool& presente, StreamGrabacion* s) {
    uint32_t hay = presente ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar) {
        presente = hay != 0;
        texto.clear();
    }
    if (!hay) return 0;
    int32_t longitud = grabar ? int32_t(texto.size()) + 1 : 0;
    s->SerializaInt32(grabar, longitud);
    if (s->HayError()) return 1;
    if (grabar) {
        s->Serializa(1, const_cast<char*>(texto.c_str()), longitud);
        return s->HayError() ? 1 : 0;
    }
    // The length is checked before the string is sized, so a damaged save can neither ask for a
    // huge buffer nor read past the end of the stream.
    if (longitud <= 0 || longitud > kMaxTexto || longitud > s->GetRestante()) {
        s->MarcaError("saved operation text length out of range");
        presente = false;
        return 1;
    }
    texto.resize(size_t(longitud));
    s->Serializa(0, texto.data(), longitud);
    if (s->HayError()) {
        texto.clear();
        presente = false;
        return 1;
    }
    // Drops the stored terminator, and anything after an earlier zero, so that size() matches the
    // C string.
    texto.resize(std::strlen(texto.c_str()));
    return 0;
}

// The flag is saved as its index, not its name, so the save relies on the flag table keeping its
// order.
bool OperCambiaFlagIntendencia::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, flag);
    s->SerializaUint8(grabar, valor);
    return !s->HayError();
}

bool OperMataBicho::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaNombreFijo(grabar, bicho, s) == 0;
}

bool OperLanzaEvento::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, evento);
    return !s->HayError();
}

// Three padding bytes after the first keep the integers aligned, 12 bytes in all. The alarm is
// saved as an index, like the flags.
bool OperActivaAlarma::SerializaBloque(int grabar, StreamGrabacion* s) {
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, activar);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, tiempo);
    s->SerializaInt32(grabar, alarma);
    return !s->HayError();
}

bool OperInfoJug::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, accion);
    s->SerializaInt32(grabar, infoJug);
    return !s->HayError();
}

bool OperScriptDestrucciones::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, codigo);
    return !s->HayError();
}

void OperNotificaBriefing::Reset() {
    mensaje.clear();
    hayMensaje = false;
    valido = 0;
}

bool OperNotificaBriefing::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaTextoOperacion(grabar, mensaje, hayMensaje, s) == 0;
}

// The creature pointers are borrowed, so they are only forgotten here, not freed.
void OperInsEnInventario::Reset() {
    contenedor.clear();
    nombre.clear();
    hayContenedor = hayNombre = false;
    objeto = objetoContenedor = nullptr;
    valido = 0;
}

// Only the names are saved; Run finds the creatures again from them.
bool OperInsEnInventario::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaTextoOperacion(grabar, contenedor, hayContenedor, s) == 0 &&
           SerializaTextoOperacion(grabar, nombre, hayNombre, s) == 0;
}

bool OperSustituyeBicho::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaNombreFijo(grabar, desaparece, s) == 0 && SerializaNombreFijo(grabar, aparece, s) == 0;
}

bool OperLanzaSonido::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (SerializaNombreFijo(grabar, fichero, s)) return false;
    s->SerializaFloat(grabar, volumen);
    return !s->HayError();
}

bool OperHazNoPintablesBichosEnZona::SerializaBloque(int grabar, StreamGrabacion* s) {
    return SerializaNombreFijo(grabar, escenario, s) == 0 && SerializaNombreFijo(grabar, zona, s) == 0;
}

// Leaves valido alone: Operacion::Serializa sets it around this call.
void OperTeletransporta::ResetParametros() {
    bicho[0] = escenario[0] = 0;
    pos[0] = pos[1] = pos[2] = 0;
    hayEscenario = angulo = 0;
    hayAngulo = hacerInvisible = 0;
}

// The order of the fields is the saved layout; the padding after hayEscenario stands before the
// 32-bit angle.
bool OperTeletransporta::SerializaBloque(int grabar, StreamGrabacion* s) {
    if (SerializaNombreFijo(grabar, bicho, s)) return false;
    for (float& v : pos) s->SerializaFloat(grabar, v);
    if (SerializaNombreFijo(grabar, escenario, s)) return false;
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, hayEscenario);
    s->Serializa(grabar, relleno, 3);
    s->SerializaUint32(grabar, angulo);
    s->SerializaUint8(grabar, hayAngulo);
    s->SerializaUint8(grabar, hacerInvisible);
    return !s->HayError();
}

namespace {

// A key's text cut to N - 1 characters; empty when absent.
template <size_t N> void LeeTexto(const NodoMsb* nodo, const char* tag, char (&buffer)[N]) {
    std::memset(buffer, 0, N);
    nodo->GetCadenaTag(tag, buffer, int32_t(N), "");
    buffer[N - 1] = 0;
}

// Moves a creature to a place in its own scenario and marks it moved.
void Coloca(Bicho* b, const float (&p)[3], uint32_t angulo, PoligonoSuelo* poligono) {
    std::memcpy(b->pos, p, sizeof b->pos);
    b->angulo = angulo;
    b->poligono = poligono;
    b->flagsEstado |= 0x4000;
}

} // namespace

// Reports no failure: an unknown flag name leaves a negative index, which Run ignores. The name is
// resolved here, so the flag table must be filled before the rules are read.
int OperCambiaFlagIntendencia::Load(const NodoMsb* nodo) {
    valido = 1;
    flag = -1;
    const NodoMsb* n = nodo ? nodo->FindTag("FLN") : nullptr;
    const int32_t fln = n ? n->GetInt() : -1;
    // A flag given by number is not kept: the operation stays without a flag, also after a load.
    if (nodo && fln == -1) {
        char nombre[32];
        LeeTexto(nodo, "NOMBREFLAG", nombre);
        FlagsMision* f = mision ? mision->GetFlags() : nullptr;
        flag = f ? f->GetIndice(nombre) : -1;
    }
    const NodoMsb* v = nodo ? nodo->FindTag("SETALVALOR") : nullptr;
    // Only a SETALVALOR that is present and reads 0 clears the flag; a missing key, or a value
    // such as 5, sets it.
    valor = v && v->GetInt() == 0 ? 0 : 1;
    return 0;
}

void OperCambiaFlagIntendencia::Run() {
    FlagsMision* f = mision ? mision->GetFlags() : nullptr;
    if (f && flag >= 0) f->SetValor(flag, valor);
}

int OperMataBicho::Load(const NodoMsb* nodo) {
    valido = 1;
    if (nodo) LeeTexto(nodo, "BICHO", bicho);
    return 0;
}

// Kills through the creature's own event handling, as an impact, rather than by changing its
// state. The record and its template live on this stack frame, so their addresses are valid only
// during the call.
void MataBichoMision(Bicho* b) {
    if (!b) return;
    // A record without a template harms nobody.
    PlantillaOrden mata;
    mata.Set(0);
    MensajeImpacto impacto{};
    impacto.plantilla = &mata;
    b->NotifyEvento(5, reinterpret_cast<intptr_t>(&impacto));
}

// The creature is looked up by name on each run, and a name that finds nobody is ignored.
void OperMataBicho::Run() { MataBichoMision(BuscaBicho(bicho)); }

// Five bytes hold four characters and the terminator, so "ABCDE" is packed as "ABCD".
int OperLanzaEvento::Load(const NodoMsb* nodo) {
    valido = 1;
    char texto[5] = {};
    if (nodo) LeeTexto(nodo, "EVENTO", texto);
    evento = uint32_t(EmpaquetaIdTexto(texto));
    return 0;
}

void OperLanzaEvento::Run() {
    if (mision) mision->LanzaEvento(int32_t(evento));
}

// Fails without a node or an ALARMA key. An alarm name that is not found does not fail: the lookup
// result is kept and Run stops if no alarm answers to it. The alarms must be loaded before the
// rules for the names to resolve.
int OperActivaAlarma::Load(const NodoMsb* nodo) {
    valido = 1;
    if (!nodo) return 1;
    activar = nodo->GetBoolTag("ACTIVAR", true) ? 1 : 0;
    tiempo = nodo->GetIntTag("TIEMPO", 0);
    const NodoMsb* a = nodo->FindTag("ALARMA");
    if (!a) return 1;
    char nombre[256] = {};
    a->CopyCadena(nombre, sizeof nombre);
    const GestorAlarmas* g = mision ? mision->GetAlarmas() : nullptr;
    alarma = g ? g->FindAlarma(nombre) : -1;
    return 0;
}

void OperActivaAlarma::Run() {
    GestorAlarmas* g = mision ? mision->GetAlarmas() : nullptr;
    Alarma* a = g ? g->GetAlarma(alarma) : nullptr;
    if (!a) return;
    if (activar) {
        // The time and the fired mark are set before Arranca, so it starts from this operation's
        // values and not from those of an earlier firing.
        a->cuenta = tiempo;
        a->disparada = 1;
        a->Arranca();
    } else {
        a->EmpiezaFin();
    }
}

// Turns both texts into numbers once, so Run needs no lookups. Without player info the entry is
// -1, and the load still succeeds.
int OperInfoJug::Load(const NodoMsb* nodo) {
    valido = 1;
    char entrada[256] = {}, texto[256] = {};
    if (nodo) {
        LeeTexto(nodo, "INFOJUG", entrada);
        LeeTexto(nodo, "ACCION", texto);
    }
    const InfoJugador* info = mision ? mision->GetInfoJugador() : nullptr;
    infoJug = info ? info->GetIndice(entrada) : -1;
    accion = InfoJugador::GetTipoAccion(texto);
    return 0;
}

void OperInfoJug::Run() {
    InfoJugador* info = mision ? mision->GetInfoJugador() : nullptr;
    // Only the four actions on one entry; the others change nothing from a rule.
    if (info && accion >= InfoJugador::CONSEGUIDO && accion <= InfoJugador::OCULTAR)
        info->AplicaAccion(accion, infoJug);
}

// Fails without FLI, whose first four characters become the event code.
int OperScriptDestrucciones::Load(const NodoMsb* nodo) {
    valido = 1;
    const NodoMsb* f = nodo ? nodo->FindTag("FLI") : nullptr;
    if (!f) return 1;
    char texto[5] = {};
    f->CopyCadena(texto, sizeof texto);
    codigo = uint32_t(EmpaquetaIdTexto(texto));
    return 0;
}

// The code goes to the map's destruction events, not to the mission's. Each link from the world
// down may be missing, and then nothing is launched.
void OperScriptDestrucciones::Run() {
    GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    if (g && g->eventosDestruccion) g->eventosDestruccion->Lanza(int32_t(codigo));
}

int OperNotificaBriefing::Load(const NodoMsb* nodo) {
    // Reset comes first because it also clears valido, which the next line sets.
    Reset();
    valido = 1;
    const NodoMsb* m = nodo ? nodo->FindTag("MSG") : nullptr;
    if (!m) return 1;
    char texto[256] = {};
    m->CopyCadena(texto, sizeof texto);
    mensaje = texto;
    // Present even when the text is empty; only a missing MSG leaves the operation without a
    // message, and that fails the load.
    hayMensaje = true;
    return 0;
}

void OperNotificaBriefing::Run() {
    if (hayMensaje) GetServiciosMision().NotificaEvento(mensaje.c_str());
}

// Both names count as present once there is a node, even if a key is missing and its text is
// empty. Nothing is looked up here, so the creatures need not exist yet.
int OperInsEnInventario::Load(const NodoMsb* nodo) {
    Reset();
    valido = 1;
    char texto[256] = {};
    if (!nodo) return 0;
    LeeTexto(nodo, "BICHO", texto);
    nombre = texto;
    hayNombre = true;
    LeeTexto(nodo, "BICHO_CONTENEDOR", texto);
    contenedor = texto;
    hayContenedor = true;
    return 0;
}

// Stores borrowed pointers, null for a name that finds nobody; they hold only as long as the
// creatures do.
void OperInsEnInventario::Resolve() {
    objetoContenedor = BuscaBicho(contenedor.c_str());
    objeto = BuscaBicho(nombre.c_str());
}

void OperInsEnInventario::Run() {
    // Found again: a creature removed since the resolution is not touched.
    Resolve();
    // Both must exist, and a creature cannot be put inside itself.
    if (!objeto || !objetoContenedor || objeto == objetoContenedor) return;
    if (objetoContenedor->CanCoger(objeto)) {
        objetoContenedor->AddContenido(objeto);
        return;
    }
    // When the container cannot take the object, the object is not lost: it is moved to the
    // container's position, scenario and floor.
    const float p[3] = {objetoContenedor->pos[0], objetoContenedor->pos[1], objetoContenedor->pos[2]};
    objeto->Teleporta(p, objetoContenedor->angulo, objetoContenedor->escenario, objetoContenedor->poligono, 0);
}

// Both names are needed, since the replacement is an exchange; either one empty fails the load.
int OperSustituyeBicho::Load(const NodoMsb* nodo) {
    valido = 1;
    if (!nodo) return 1;
    LeeTexto(nodo, "DESAPARECE", desaparece);
    LeeTexto(nodo, "APARECE", aparece);
    return desaparece[0] && aparece[0] ? 0 : 1;
}

// Exchanges the two creatures' places. With the leaving one at x = 10 and the entering one at x =
// 50, they end at 50 and 10, and only the entering one stays visible and in the world's lists.
void OperSustituyeBicho::Run() {
    Bicho* sale = BuscaBicho(desaparece);
    Bicho* entra = BuscaBicho(aparece);
    if (!sale || !entra || sale == entra) return;
    g_Mundo->AddBichoAListas(entra, 0x1FF);
    // Cleared before Coloca, which sets the moved mark in these same flags; the other way round
    // the mark would be lost.
    entra->flagsEstado = 0;
    entra->SetVisible(true);
    // The entering creature's place is copied now because the first Coloca overwrites it, and the
    // second needs it for the leaving one.
    const float posEntra[3] = {entra->pos[0], entra->pos[1], entra->pos[2]};
    const uint32_t anguloEntra = entra->angulo;
    PoligonoSuelo* poligonoEntra = entra->poligono;
    Coloca(entra, sale->pos, sale->angulo, sale->poligono);
    sale->SetVisible(false);
    Coloca(sale, posEntra, anguloEntra, poligonoEntra);
    g_Mundo->QuitaBichoDeListas(sale, 0x1FF);
    sale->flagsEstado |= 0x4000000;
    // Done last, when the creature is already hidden and out of the lists, so that nothing goes on
    // following it.
    GetServiciosMision().DejaDeSeguir(sale);
}

int OperLanzaSonido::Load(const NodoMsb* nodo) {
    valido = 1;
    if (!nodo) return 1;
    LeeTexto(nodo, "FICHERO", fichero);
    char nivel[31];
    LeeTexto(nodo, "VOLUMEN", nivel);
    // VOLUMEN names an option, and its value is taken once, here. The number is what gets saved,
    // so a later change of that option does not reach this operation. Without options the volume
    // is 1.
    volumen = g_Opciones ? g_Opciones->GetValorNombrado(nivel) : 1.0f;
    return fichero[0] ? 0 : 1;
}

void OperLanzaSonido::Run() {
    if (fichero[0]) PlayStream(fichero, volumen);
}

// Both the scenario and the zone are required. They are kept as names, and the scenario becomes an
// index only when the operation runs.
int OperHazNoPintablesBichosEnZona::Load(const NodoMsb* nodo) {
    valido = 1;
    if (!nodo) return 1;
    LeeTexto(nodo, "ESC", escenario);
    LeeTexto(nodo, "ZONA", zona);
    return escenario[0] && zona[0] ? 0 : 1;
}

void OperHazNoPintablesBichosEnZona::Run() {
    // A missing world gives -1 as well, so the test below also guards the use of g_Mundo.
    const int32_t e = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
    if (e >= 0) g_Mundo->OcultaBichosEnZona(e, zona);
}

// POS takes three numbers, or three numbers and a scenario name; any other count, or no creature
// name, fails the load. Without ANGULO the creature keeps its own angle.
int OperTeletransporta::Load(const NodoMsb* nodo) {
    valido = 1;
    if (!nodo) return 1;
    LeeTexto(nodo, "BICHO", bicho);
    hacerInvisible = nodo->GetBoolTag("HACER_INVISIBLE", false) ? 1 : 0;
    hayAngulo = 0;
    angulo = 0;
    if (const NodoMsb* a = nodo->FindTag("ANGULO")) {
        // Degrees to a binary angle, truncated toward zero.
        const double b = std::trunc(double(a->GetFloat()) * 11930464.711111112);
        // Converting a double outside the 64-bit range is undefined, hence the limits. The
        // narrowing to 32 bits then wraps full turns: -90 degrees gives -1073741824, which becomes
        // 0xC0000000, the same as 270.
        const double acotado = b < -9.0e18 ? -9.0e18 : b > 9.0e18 ? 9.0e18 : b;
        angulo = uint32_t(uint64_t(int64_t(acotado)));
        hayAngulo = 1;
    }
    const NodoMsb* p = nodo->FindTag("POS");
    const int32_t n = p ? p->GetNumElementos() : 0;
    if (!bicho[0] || (n != 3 && n != 4)) return 1;
    for (int i = 0; i < 3; i++) pos[i] = p->GetElemento(i)->GetFloat();
    hayEscenario = n == 4 ? 1 : 0;
    std::memset(escenario, 0, sizeof escenario);
    if (hayEscenario) {
        p->GetElemento(3)->CopyCadena(escenario, sizeof escenario);
        escenario[sizeof escenario - 1] = 0;
    }
    return 0;
}

// A scenario that is named but not found cancels the move, while a place without a floor polygon
// does not: the creature is moved there with a null one.
void OperTeletransporta::Run() {
    Bicho* b = BuscaBicho(bicho);
    if (!b) return;
    const uint32_t a = hayAngulo ? angulo : b->angulo;
    int32_t e = b->escenario;
    if (hayEscenario) {
        e = g_Mundo->FindIndiceEscenario(escenario);
        if (e < 0) return;
    }
    const Sector* sector = g_Mundo->GetSector(uint32_t(e));
    PoligonoSuelo* poligono = sector ? sector->FindPoligonoZ(pos[0], pos[1], pos[2]) : nullptr;
    const float p[3] = {pos[0], pos[1], pos[2]};
    b->Teleporta(p, a, e, poligono, 0);
    // Sets the visibility both ways, so a creature hidden before the move appears unless
    // HACER_INVISIBLE was given.
    b->SetVisible(!hacerInvisible);
}
