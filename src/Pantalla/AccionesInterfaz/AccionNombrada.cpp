// Item entries: press and release, the drop choice, the release-by-state and group crouch rules, and
// their saved blocks.
#include "Pantalla/AccionesInterfaz/AccionNombrada.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "utils/ListaEnlazada.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Turns the press and release of an item entry into orders for an interface panel. The
// AccionNombrada family sends them through AccionInterfaz to whichever panel is active, while the
// AccionNombradaB family keeps the panel given to Init and orders it directly. Init fills an entry
// and marks it valid, Pulsa and Suelta send its orders, and Serializa saves or restores it. The
// derived classes add one to three words of their own, which SerializaPalabras puts after the base
// block. A stored order type of 0 sends nothing.
constexpr uint32_t kBitAgachado = 0x80;

// An unknown name becomes 0, the value for no order, instead of a negative type.
int32_t Tipo(const char* nombre) {
    int32_t t = GetTipoOrdenDeNombre(nombre);
    return t < 0 ? 0 : t;
}

// Zeroing the whole array first matters because Serializa writes all its bytes, including those
// after the terminator.
void CopiaNombre(char (&destino)[AccionNombrada::kLargoNombre], const char* origen) {
    std::memset(destino, 0, sizeof destino);
    if (origen) std::snprintf(destino, sizeof destino, "%s", origen);
}

// The held entity of that type, hidden entries included; null for none.
Bicho* BuscaContenido(const Bicho* b, uint32_t tipo) {
    // Type 0 is what GetTipoSoltable gives for an item it does not list, so it must find nothing.
    if (!b || !b->contenido || tipo == 0) return nullptr;
    for (IteradorLista<EntradaContenido*> it(b->contenido->GetLista()); !it.IsFin(); it.Next())
        if (const EntradaContenido* e = it.Get(); e && e->bicho && e->bicho->tipo == tipo) return e->bicho;
    return nullptr;
}

} // namespace

// Holds the release order back for motor types 2 to 43 that are not listed: 4 gives true, 5 and 43
// give false, 44 gives true.
bool PermiteOrdenAlSoltar(uint32_t f) {
    if (f < 2 || f > 43) return true;
    switch (f) {
        case 4:
        case 11:
        case 12:
        case 13:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 35:
        case 36:
        case 37:
        case 38:
        case 40: return true;
        default: return false;
    }
}

// The fields are emptied before the check, so a refused entry keeps no old identifier or name.
// valida is set last, once both numbers have proved nonzero.
int AccionNombrada::Init(const char* n, int32_t i, int32_t e) {
    id = elemento = 0;
    pulsada = 0;
    CopiaNombre(nombre, nullptr);
    if (i == 0 || e == 0) return 1;
    id = i;
    elemento = e;
    CopiaNombre(nombre, n);
    valida = 1;
    return 0;
}

// The character is only tested for null: the order does not carry it, and the active panel
// receives it.
void AccionNombrada::DaOrden(Bicho* b, int32_t tipo) {
    if (!b || tipo == 0) return;
    Orden o;
    o.tipo = tipo;
    AccionInterfaz::EnviaOrdenAPanel(o, 0);
}

void AccionNombrada::DaOrdenAlSoltar(Bicho* b, int32_t tipo) {
    if (b && PermiteOrdenAlSoltar(b->tipoMotor)) DaOrden(b, tipo);
}

// The valid byte comes first, and an invalid entry has nothing after it in the stream. When
// reading, the fields are emptied beforehand, so such an entry comes back blank.
int AccionNombrada::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        id = elemento = 0;
        pulsada = 0;
        CopiaNombre(nombre, nullptr);
        VaciaPalabras();
    }
    s->SerializaUint8(grabar, valida);
    if (s->HayError()) return 1;
    if (!valida) return 0;
    s->SerializaUint8(grabar, pulsada);
    s->Serializa(grabar, nombre, kLargoNombre);
    // Ends the name whatever bytes the stream gave.
    nombre[kLargoNombre - 1] = 0;
    // Two filler bytes keep the place of the numbers in the stream. The AccionNombradaB block has
    // none, so the two layouts cannot be read as each other.
    uint8_t relleno[2] = {};
    s->Serializa(grabar, relleno, sizeof relleno);
    s->SerializaInt32(grabar, id);
    s->SerializaInt32(grabar, elemento);
    return s->HayError() ? 1 : 0;
}

int AccionNombrada::SerializaPalabras(int grabar, StreamGrabacion* s, int32_t* palabras, int32_t n) {
    // The qualified name runs the base block and not the derived Serializa that called here.
    if (AccionNombrada::Serializa(grabar, s)) return 1;
    if (!valida) return 0;
    // Saved words carry no count, so n must be the same when writing and reading.
    for (int32_t i = 0; i < n; ++i) s->SerializaInt32(grabar, palabras[i]);
    return s->HayError() ? 1 : 0;
}

int AccionNombradaOrden::Init(const char* n, int32_t i, int32_t e, int32_t orden) {
    tipoOrden = 0;
    if (AccionNombrada::Init(n, i, e)) return 1;
    tipoOrden = orden;
    return 0;
}

uint32_t AccionNombradaOrden::GetTipoSoltable(int32_t idItem) {
    switch (idItem) {
        case 9: return 5; // decoy
        case 12: return TPB_VEHICULO;
        case 49: return 7; // armed bomb
        case 50: return 6; // bomb
        case 51: return TPB_MINA;
        case 52: return TPB_MINACONTRACARRO;
        default: return 0;
    }
}

// Press and release happen in one call: the order goes out at once and Suelta follows, so the
// entry does not wait for the button to come up.
void AccionNombradaOrden::Pulsa(Bicho* b) {
    pulsada = 1;
    if (b && tipoOrden != 0) {
        Orden o;
        o.tipo = tipoOrden;
        // Looked up once, on first use. If the name is unknown this is 0, which cannot match,
        // since a zero tipoOrden was ruled out above.
        static const int32_t kSuelta = Tipo("V_SUELTA_BICHO_DESDE_JUEGO");
        if (tipoOrden == kSuelta) {
            // A drop order needs to know who drops and what: the character goes in slot 0 and the
            // held entity in slot 4. Item 51, for example, looks for a held entity of type
            // TPB_MINA; the second reference is null when none is found.
            o.SetRef(0, b);
            o.SetRef(4, BuscaContenido(b, GetTipoSoltable(id)));
        }
        AccionInterfaz::EnviaOrdenAPanel(o, 0);
    }
    Suelta(b);
}

int AccionNombradaOrden::Serializa(int grabar, StreamGrabacion* s) {
    return SerializaPalabras(grabar, s, &tipoOrden, 1);
}

int AccionNombradaAccion::Init(const char* n, int32_t i, int32_t e, int32_t accion, int32_t soltar) {
    indiceAccion = ordenSoltar = 0;
    if (AccionNombrada::Init(n, i, e)) return 1;
    indiceAccion = accion;
    ordenSoltar = soltar;
    return 0;
}

// pulsada is cleared even when the motor type holds the order back, so the entry does not stay
// pressed.
void AccionNombradaAccion::Suelta(Bicho* b) {
    DaOrdenAlSoltar(b, ordenSoltar);
    pulsada = 0;
}

int AccionNombradaAccion::Serializa(int grabar, StreamGrabacion* s) {
    // SerializaPalabras needs the words side by side, so the members pass through an array and are
    // copied back for reading. Their order here is their order in the stream.
    int32_t p[2] = {indiceAccion, ordenSoltar};
    int r = SerializaPalabras(grabar, s, p, 2);
    indiceAccion = p[0], ordenSoltar = p[1];
    return r;
}

int AccionNombradaConmuta::Init(const char* n, int32_t i, int32_t e, int32_t pulsar, int32_t soltar, int32_t accion) {
    ordenPulsar = ordenSoltar = indiceAccion = 0;
    if (AccionNombrada::Init(n, i, e)) return 1;
    ordenPulsar = pulsar;
    ordenSoltar = soltar;
    indiceAccion = accion;
    return 0;
}

// The press order goes out whatever the motor type; only the release order is filtered by it.
void AccionNombradaConmuta::Pulsa(Bicho* b) {
    pulsada = 1;
    DaOrden(b, ordenPulsar);
}

void AccionNombradaConmuta::Suelta(Bicho* b) {
    DaOrdenAlSoltar(b, ordenSoltar);
    pulsada = 0;
}

int AccionNombradaConmuta::Serializa(int grabar, StreamGrabacion* s) {
    int32_t p[3] = {ordenPulsar, ordenSoltar, indiceAccion};
    int r = SerializaPalabras(grabar, s, p, 3);
    ordenPulsar = p[0], ordenSoltar = p[1], indiceAccion = p[2];
    return r;
}

// The panel is kept as a plain pointer and not owned, so it must outlive the entry's use.
int AccionNombradaB::Init(SubInterfaz* p, const char* n, int32_t i, int32_t e) {
    panel = nullptr;
    id = elemento = 0;
    if (i == 0 || e == 0) return 1;
    panel = p;
    CopiaNombre(nombre, n);
    id = i;
    elemento = e;
    valida = 1;
    return 0;
}

// Unlike DaOrdenAlSoltar, this involves no character and no motor type, so a release order reaches
// the panel unfiltered.
void AccionNombradaB::DaOrdenAlPanel(int32_t tipo) {
    if (!panel || tipo == 0) return;
    Orden o;
    o.tipo = tipo;
    panel->OnOrden(o, 0);
}

// The panel is not part of the block: it has to come from Init.
int AccionNombradaB::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        id = elemento = 0;
        VaciaPalabras();
    }
    s->SerializaUint8(grabar, valida);
    if (s->HayError()) return 1;
    if (!valida) return 0;
    s->SerializaUint8(grabar, pulsada);
    s->Serializa(grabar, nombre, AccionNombrada::kLargoNombre);
    nombre[AccionNombrada::kLargoNombre - 1] = 0;
    s->SerializaInt32(grabar, id);
    s->SerializaInt32(grabar, elemento);
    return s->HayError() ? 1 : 0;
}

int AccionNombradaB::SerializaPalabras(int grabar, StreamGrabacion* s, int32_t* palabras, int32_t n) {
    if (AccionNombradaB::Serializa(grabar, s)) return 1;
    if (!valida) return 0;
    for (int32_t i = 0; i < n; ++i) s->SerializaInt32(grabar, palabras[i]);
    return s->HayError() ? 1 : 0;
}

int AccionNombradaBOrden::Init(SubInterfaz* p, const char* n, int32_t i, int32_t e, int32_t orden) {
    tipoOrden = 0;
    if (AccionNombradaB::Init(p, n, i, e)) return 1;
    tipoOrden = orden;
    return 0;
}

// Chooses one order for the whole group from how many members are crouched. Without a list, or
// with nobody counted, the answer is to crouch.
int32_t AccionNombradaBOrden::DecideAgachaLevanta(const SubInterfaz* p) {
    static const int32_t kAgachate = Tipo("V_AGACHATE"), kLevantate = Tipo("V_LEVANTATE");
    const std::vector<Bicho*>* lista = p ? p->GetListaBichos() : nullptr;
    if (!lista) return kAgachate;
    const int32_t perro = GetIndiceComandoToken("VAZIRI");
    int32_t agachados = 0, otros = 0;
    for (const Bicho* b : *lista) {
        // The member that matches the VAZIRI token does not count in the vote. A token index of 0
        // or less turns this exclusion off.
        if (!b || (perro > 0 && GetIndiceComando(b) == perro)) continue;
        ((b->flagsEstado & kBitAgachado) ? agachados : otros)++;
    }
    if (agachados == 0) return kAgachate;
    if (otros == 0) return kLevantate;
    // A mixed group follows its majority: 3 crouched against 1 other crouches, 1 against 3 stands
    // up, and so does a tie of 2 against 2.
    return agachados > otros ? kAgachate : kLevantate;
}

void AccionNombradaBOrden::Pulsa() {
    if (panel && tipoOrden != 0) {
        static const int32_t kAgachaLevanta = Tipo("V_AGACHA_LEVANTA");
        Orden o;
        // Decided once before the walk, so all receive the same order even if the first ones
        // change posture while the rest are being ordered.
        o.tipo = tipoOrden == kAgachaLevanta ? DecideAgachaLevanta(panel) : tipoOrden;
        // The panel may change its list while ordering: walk a copy.
        if (const std::vector<Bicho*>* lista = panel->GetListaBichos()) {
            const std::vector<Bicho*> copia = *lista;
            for (Bicho* b : copia)
                if (b && IsPersonajeLibre(b)) panel->OnOrdenBicho(o, b);
        }
    }
    Suelta();
}

int AccionNombradaBOrden::Serializa(int grabar, StreamGrabacion* s) {
    return SerializaPalabras(grabar, s, &tipoOrden, 1);
}

int AccionNombradaBAccion::Init(SubInterfaz* p, const char* n, int32_t i, int32_t e, int32_t grupo, int32_t soltar) {
    Libera();
    indiceOrdenGrupo = ordenSoltar = 0;
    if (AccionNombradaB::Init(p, n, i, e)) return 1;
    indiceOrdenGrupo = grupo;
    ordenSoltar = soltar;
    return 0;
}

void AccionNombradaBAccion::Suelta() {
    DaOrdenAlPanel(ordenSoltar);
    pulsada = 0;
}

int AccionNombradaBAccion::Serializa(int grabar, StreamGrabacion* s) {
    // The same two-word passage as in AccionNombradaAccion, with the group order index first and
    // the release order second.
    int32_t p[2] = {indiceOrdenGrupo, ordenSoltar};
    int r = SerializaPalabras(grabar, s, p, 2);
    indiceOrdenGrupo = p[0], ordenSoltar = p[1];
    return r;
}

int AccionNombradaBConmuta::Init(SubInterfaz* p, const char* n, int32_t i, int32_t e, int32_t pulsar, int32_t soltar,
                                 int32_t grupo) {
    ordenPulsar = ordenSoltar = indiceOrdenGrupo = 0;
    if (AccionNombradaB::Init(p, n, i, e)) return 1;
    ordenPulsar = pulsar;
    ordenSoltar = soltar;
    indiceOrdenGrupo = grupo;
    return 0;
}

void AccionNombradaBConmuta::Pulsa() {
    pulsada = 1;
    DaOrdenAlPanel(ordenPulsar);
}

// The order goes out before pulsada is cleared, so the entry still counts as pressed while the
// panel handles it.
void AccionNombradaBConmuta::Suelta() {
    DaOrdenAlPanel(ordenSoltar);
    pulsada = 0;
}

int AccionNombradaBConmuta::Serializa(int grabar, StreamGrabacion* s) {
    // Press, release, group: the stream order differs from the argument order of no other step
    // here, and must match between saving and loading.
    int32_t p[3] = {ordenPulsar, ordenSoltar, indiceOrdenGrupo};
    int r = SerializaPalabras(grabar, s, p, 3);
    ordenPulsar = p[0], ordenSoltar = p[1], indiceOrdenGrupo = p[2];
    return r;
}
