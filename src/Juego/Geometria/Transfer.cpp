// Transfers: reading a position bank entry, occupancy with the window or door it drives, and the
// save block.
#include "Juego/Geometria/Transfer.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/NombresEstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/LeePosMundo.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps a named place in the world with its occupant, target zone and a linked window or door that
// opens on arrival and closes on leaving. Load fills it from a node; a visit then goes through
// Reserva and Llega, or straight through Ocupa, and ends with Deja. Names are kept beside the
// pointers because only names are saved: reading finds the zone again at once, but
// ResuelveReferencias must run later to find the occupant and the linked creature. CopiaNombre
// cuts names to 31 characters and zero fills the rest.
void CopiaNombre(char* destino, const char* origen) {
    const size_t n = origen ? strnlen(origen, 31) : 0;
    if (n) std::memcpy(destino, origen, n);
    std::memset(destino + n, 0, 32 - n);
}

// The world position under "POS": ESC and exactly three numbers in XYZ, on a floor polygon.
int LeePosicion(const NodoMsb* nodo, PosMundo& pos, const char* nombre) {
    if (LeePosMundo(nodo, pos, true, true) == 0) return 0;
    std::fprintf(stderr, "Pos de Posición: %s\n", nombre);
    return 1;
}

} // namespace

void Transfer::Limpia() {
    cargado_ = nombrado_ = llegadaPendiente_ = 0;
    std::memset(nombre_, 0, sizeof nombre_);
    std::memset(nombreOcupante_, 0, sizeof nombreOcupante_);
    std::memset(nombreZona_, 0, sizeof nombreZona_);
    std::memset(nombreAsociado_, 0, sizeof nombreAsociado_);
    estadoLogico_ = 0;
    escenarioZona_ = -1;
    angulo_ = 0;
    pos_ = PosMundo();
    asociado_ = nullptr;
    // Goes through PonOcupante so the public flag is cleared with the pointer.
    PonOcupante(nullptr);
    zona_ = nullptr;
}

const char* Transfer::GetNombreOcupante() const { return nombreOcupante_; }

int Transfer::Load(const NodoMsb* nodo) {
    Limpia();
    // No node gives an empty entry that still counts as loaded.
    if (!nodo) {
        cargado_ = 1;
        return 0;
    }
    if (const NodoMsb* n = nodo->FindTag("NOMBRE")) {
        n->GetNombre(nombre_);
        nombrado_ = 1;
    }
    if (const NodoMsb* a = nodo->FindTag("ANGULO")) a->GetAngulo(angulo_);
    // A bad position returns before cargado_ is set, so the entry doesn't count as loaded.
    if (const NodoMsb* p = nodo->FindTag("POS"))
        if (int r = LeePosicion(p, pos_, nombre_)) return r;
    // Needs both the zone and its scenario; with another number of elements the entry has no zone.
    if (const NodoMsb* z = nodo->FindTag("ZONA_TARGET"); z && z->GetNumElementos() == 2) {
        char esc[32] = {};
        z->GetElemento(0)->GetNombre(nombreZona_);
        z->GetElemento(1)->GetNombre(esc);
        escenarioZona_ = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
        BuscaZona();
    }
    if (LeeEstadoLogico(nodo, estadoLogico_)) {
        std::fprintf(stderr, "Posicion: %s\n", nombre_);
        return 1;
    }
    nodo->GetNombreTag("TRANSFER", nombreAsociado_, "");
    // If the creature isn't found the name stays, so ResuelveReferencias can look again.
    asociado_ = nombreAsociado_[0] && g_Mundo ? g_Mundo->FindBicho(nombreAsociado_) : nullptr;
    cargado_ = 1;
    return 0;
}

void Transfer::BuscaZona() {
    Sector* s = escenarioZona_ >= 0 && g_Mundo ? g_Mundo->GetSector(uint32_t(escenarioZona_)) : nullptr;
    zona_ = s && nombreZona_[0] ? s->GetZonaPorNombre(nombreZona_) : nullptr;
}

void Transfer::SetNombre(const char* nombre) {
    CopiaNombre(nombre_, nombre);
    nombrado_ = 1;
}

int32_t Transfer::GetIndiceSector() const {
    TablaSectores* t = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    if (!pos_.poligono || !pos_.poligono->GetSector() || !t) return -1;
    const int32_t i = pos_.poligono->GetSector()->GetIndice();
    // An index outside the table counts as no sector.
    return i >= 0 && i < t->GetNumSectores() ? i : -1;
}

// The only place that writes the occupant pointer, which keeps the public 0 or 1 flag in step with
// it.
void Transfer::PonOcupante(Bicho* b) {
    ocupante_ = b;
    ocupante = b ? 1u : 0u;
}

void Transfer::Reserva(Bicho* b) {
    if (!ocupante_ && b) {
        PonOcupante(b);
        CopiaNombre(nombreOcupante_, b->GetNombreToken());
    }
    // Set even when someone else already holds the place or b is null; only the occupant is first
    // come, first served.
    llegadaPendiente_ = 1;
}

void Transfer::Llega() {
    llegadaPendiente_ = 0;
    AbreAsociado();
}

// Takes the place and arrives in one step, for a creature that made no reservation.
void Transfer::Ocupa(Bicho* b) {
    if (!ocupante_ && b) {
        PonOcupante(b);
        CopiaNombre(nombreOcupante_, b->GetNombreToken());
    }
    llegadaPendiente_ = 0;
    AbreAsociado();
}

void Transfer::Deja(Bicho* b) {
    // Only the current occupant can free the place.
    if (!b || b != ocupante_) return;
    PonOcupante(nullptr);
    std::memset(nombreOcupante_, 0, sizeof nombreOcupante_);
    // With the arrival still pending, this visit never opened the window or door, so there is
    // nothing to close.
    if (!llegadaPendiente_) CierraAsociado();
    llegadaPendiente_ = 0;
}

void Transfer::AbreAsociado() {
    if (!asociado_) return;
    // A creature without behaviour gives null, which the casts below turn into null as well, so
    // nothing is opened.
    Compor* c = asociado_->GetComportamiento();
    if (asociado_->tipo == TPB_VENTANA) {
        if (auto* v = dynamic_cast<ComporVentana*>(c); v && !v->IsAbierta()) v->Abre();
    } else if (asociado_->tipo == TPB_PUERTA) {
        if (auto* p = dynamic_cast<ComporPuerta*>(c); p && !p->IsAbierta()) p->Abre();
    }
}

void Transfer::CierraAsociado() {
    if (!asociado_) return;
    Compor* c = asociado_->GetComportamiento();
    if (asociado_->tipo == TPB_VENTANA) {
        if (auto* v = dynamic_cast<ComporVentana*>(c)) v->Cierra();
    } else if (asociado_->tipo == TPB_PUERTA) {
        if (auto* p = dynamic_cast<ComporPuerta*>(c)) p->Cierra();
    }
}

// Needs the world's creatures to be in place, as names without a match become null pointers.
void Transfer::ResuelveReferencias() {
    if (!g_Mundo) return;
    PonOcupante(nombreOcupante_[0] ? g_Mundo->FindBicho(nombreOcupante_) : nullptr);
    asociado_ = nombreAsociado_[0] ? g_Mundo->FindBicho(nombreAsociado_) : nullptr;
}

void Transfer::AjustaPosicionVentana() {
    // Moves the place onto the linked creature, but only for window states; others keep the
    // position they were loaded with.
    if (!IsEstadoVentana(estadoLogico_) || !asociado_) return;
    pos_.x = asociado_->pos[0];
    pos_.y = asociado_->pos[1];
    pos_.z = asociado_->pos[2];
    pos_.poligono = asociado_->poligono;
}

void Transfer::AjustaAlturaPoligono() {
    if (pos_.poligono) pos_.z = pos_.poligono->GetAlturaEn(pos_.x, pos_.y);
}

// The order of the calls is the save layout, so reading and writing share this one sequence and a
// change breaks existing saves.
int Transfer::SerializaEntrada(int grabar, StreamGrabacion* s) {
    // The fixed block, field by field: three bytes, three names, a zero padding byte, three words.
    uint8_t relleno = 0;
    s->SerializaUint8(grabar, cargado_);
    s->SerializaUint8(grabar, nombrado_);
    s->SerializaUint8(grabar, llegadaPendiente_);
    s->Serializa(grabar, nombre_, 32);
    s->Serializa(grabar, nombreOcupante_, 32);
    s->Serializa(grabar, nombreZona_, 32);
    s->SerializaUint8(grabar, relleno);
    s->SerializaInt32(grabar, estadoLogico_);
    s->SerializaInt32(grabar, escenarioZona_);
    s->SerializaUint32(grabar, angulo_);
    if (s->HayError()) return 1;
    // The bytes read may fill all 32, so the last one is forced to 0 before the names are used as
    // strings.
    if (!grabar) nombre_[31] = nombreOcupante_[31] = nombreZona_[31] = 0;
    if (SerializaPosMundo(grabar, pos_, s)) return 1;
    s->Serializa(grabar, nombreAsociado_, 32);
    if (s->HayError()) return 1;
    if (!grabar) nombreAsociado_[31] = 0;
    return Serializa(grabar, s);
}

int Transfer::Serializa(int grabar, StreamGrabacion*) {
    if (!grabar) {
        // A pointer from before the load would be stale. The occupant's name is kept for
        // ResuelveReferencias.
        PonOcupante(nullptr);
        BuscaZona();
    }
    return 0;
}
