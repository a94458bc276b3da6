// The vision base: perceived arrays, colour list, eye point and the common saved block.
#include "Juego/Sentidos/Vista.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/ColoresLineaVista.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// A dummy as its owner's token behind a presence word; loaded as the world's dummy of that owner.
int SerializaRefDummy(int grabar, RefSegura& ref, StreamGrabacion* s) {
    // The pointer is read only on saving; a load starts from null and finds the dummy through its
    // owner. A dummy without an owner is written as absent and so comes back as an empty
    // reference.
    Dummy* d = grabar ? static_cast<Dummy*>(ref.objetivo) : nullptr;
    uint32_t presente = d && d->bicho ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    Bicho* dueno = grabar && presente ? d->bicho : nullptr;
    if (presente && SerializaRefBichoImpl(grabar, dueno, s)) return 1;
    if (!grabar) {
        RefSegura::Reset(&ref);
        // An owner that has no dummy in the world now gives an empty reference, which is not
        // treated as an error.
        Dummy* encontrado = dueno && g_Mundo ? g_Mundo->FindDummyDeBicho(dueno) : nullptr;
        RefSegura::SetPlano(&ref, encontrado);
    }
    return 0;
}

// Count, then per entry its reference, clear byte, countdown, position and polygon.
int SerializaPercibidos(int grabar, std::vector<EntradaPercibida>& v, bool esDummy, StreamGrabacion* s) {
    int32_t n = int32_t(v.size());
    if (!SerializaCuenta(grabar, s, n, 29, 1 << 20)) return 1;
    if (!grabar) v.resize(size_t(n));
    for (EntradaPercibida& e : v) {
        // The two lists store their references in different forms, so esDummy has to match the
        // list and be the same for saving and loading.
        if (esDummy ? SerializaRefDummy(grabar, e.ref, s) : SerializaRefSeguraBicho(grabar, e.ref, s)) return 1;
        s->SerializaUint8(grabar, e.claro);
        s->SerializaInt32(grabar, e.cuenta);
        for (float& f : e.pos) s->SerializaFloat(grabar, f);
        if (SerializaRefSectorImpl(grabar, e.poligono, s)) return 1;
    }
    return s->HayError() ? 1 : 0;
}

} // namespace

// Written by hand, so a new field has to be added here, and also in QuitaEntrada and
// SerializaPercibidos, or it is lost on copying, removal or saving.
EntradaPercibida::EntradaPercibida(const EntradaPercibida& o)
    : ref(o.ref), claro(o.claro), poligono(o.poligono), cuenta(o.cuenta) {
    std::memcpy(pos, o.pos, sizeof pos);
}

Bicho* EntradaPercibida::GetBicho() const { return GetObjetivo<Bicho>(ref); }
// An unchecked cast, valid only for entries of dummiesPercibidos; entries of percibidos are read
// with GetBicho.
Dummy* EntradaPercibida::GetDummy() const { return static_cast<Dummy*>(ref.objetivo); }

uint64_t GetMascaraTiposBicho(const Bicho* b) { return b ? b->GetBitsTipo() : 0; }

Vista::Vista() {
    percibidos.reserve(8);
    dummiesPercibidos.reserve(8);
}

Vista::~Vista() {
    colores.clear();
    VaciaPercibidos();
}

void Vista::VaciaPercibidos() {
    percibidos.clear();
    dummiesPercibidos.clear();
}

// Returns every setting to its unloaded default and drops the owner. Release is narrower: it
// empties the lists and lowers cargado but keeps flags, colour and owner, which is why Load and
// Serializa call both.
void Vista::ResetVista() {
    cargado = 0;
    flags = 0;
    bonoMemoria = 1;
    tipo = 0;
    color[0] = 129, color[1] = 0, color[2] = 0;
    apagar = 0;
    alturaOjos = 0;
    cambiada = 0;
    mascara = 0;
    colores.clear();
    bloqueoColores = 0;
    VaciaPercibidos();
    dueno = nullptr;
}

void Vista::Release() {
    colores.clear();
    VaciaPercibidos();
    cargado = 0;
}

// The node is not read. A null owner returns 1 and leaves the vision reset and unloaded; success
// returns 0 with only FL_ACTIVA set and the change mark raised.
int Vista::Load(const NodoMsb*, Bicho* d) {
    Release();
    ResetVista();
    if (!d) return 1;
    dueno = d;
    cargado = 1;
    flags = FL_ACTIVA;
    cambiada = 1;
    return 0;
}

// Switching off is only a request: apagar goes up and FL_ACTIVA stays set for now. Switching on
// sets the bit and cancels a request still pending.
void Vista::SetActiva(bool activa) {
    if (activa) {
        flags |= FL_ACTIVA;
        apagar = 0;
    } else {
        apagar = 1;
    }
}

void Vista::GetOrigen(OrigenVista& o) const {
    o = OrigenVista();
    if (!dueno) return;
    // At a window the origin and angle come from the window, and o.dueno keeps its default.
    // Otherwise the eye point is worked out from alturaOjos and the owner is filled in. Without an
    // owner the origin stays at its defaults.
    if (dueno->ventana) {
        const PosGuardada p = dueno->GetPosVentana();
        std::memcpy(o.pos, p.pos, sizeof o.pos);
        o.poligono = p.poligono;
        o.angulo = dueno->GetValorVentana2();
        return;
    }
    GetPosOjosBichoConPoligono(o.pos, &o.poligono, dueno, alturaOjos);
    o.angulo = dueno->angulo;
    o.dueno = dueno;
}

// Despite their names, this pair copies the three colour bytes and does not touch the flags
// member.
void Vista::GetFlags(uint8_t (&c)[3]) const { c[0] = color[0], c[1] = color[1], c[2] = color[2]; }
void Vista::SetFlags(const uint8_t (&c)[3]) { color[0] = c[0], color[1] = c[1], color[2] = c[2]; }

// The first entry for the entity decides and its table row gives the colour; with no entry, or a
// null b, the vision's own colour is used.
void Vista::GetFlagsDeBicho(const Bicho* b, uint8_t (&c)[3]) const {
    for (const ColorBicho& e : colores)
        if (b && GetObjetivo<Bicho>(e.ref) == b) return GetFlagsVistaTabla(e.fila, c[0], c[1], c[2]);
    GetFlags(c);
}

// Does not look for an existing entry. If an entity is added twice, the older row keeps winning in
// GetFlagsDeBicho, and QuitaColorBicho removes both. While bloqueoColores is non-zero the call is
// ignored.
void Vista::AnadeColorBicho(Bicho* b, int32_t fila) {
    if (bloqueoColores) return;
    colores.emplace_back();
    RefSegura::Set(&colores.back().ref, b);
    colores.back().fila = fila;
}

void Vista::QuitaColorBicho(const Bicho* b) {
    colores.remove_if([b](const ColorBicho& e) { return GetObjetivo<Bicho>(e.ref) == b; });
}

bool Vista::IsPercibido(const Bicho* b) const {
    if (!b) return false;
    for (const EntradaPercibida& e : percibidos)
        if (e.GetBicho() == b) return true;
    return false;
}

// Accepts the address of either the dummy or its handling point, so the caller need not know which
// of the two it holds.
bool Vista::IsPercibidoObjeto(const void* objeto) const {
    if (!objeto) return false;
    for (const EntradaPercibida& e : dummiesPercibidos) {
        const Dummy* d = e.GetDummy();
        if (d && (d == objeto || &d->puntoManejo == objeto)) return true;
    }
    return false;
}

// Removes by moving the last entry into the gap, so the order is not kept: taking out index 1 of 5
// puts entry 4 at index 1 and leaves 4. A loop that removes as it goes has to look at the same
// index again. An index past the end does nothing.
void Vista::QuitaEntrada(std::vector<EntradaPercibida>& v, size_t i, bool esDummy) {
    if (i >= v.size()) return;
    if (i + 1 != v.size()) {
        EntradaPercibida& d = v[i];
        const EntradaPercibida& u = v.back();
        // Dummy references are reassigned with their own routine, so esDummy must tell which list
        // v is.
        if (esDummy)
            RefSegura::AsignaAnclaInicio(&d.ref, &u.ref);
        else
            RefSegura::Asigna(&d.ref, &u.ref);
        d.claro = u.claro;
        std::memcpy(d.pos, u.pos, sizeof d.pos);
        d.poligono = u.poligono;
        d.cuenta = u.cuenta;
    }
    v.pop_back();
}

int Vista::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Emptied before reading, so an unloaded or failed record leaves nothing of the previous
    // vision behind.
    if (!grabar) {
        Release();
        ResetVista();
    }
    s->SerializaUint8(grabar, cargado);
    if (!cargado || s->HayError()) return s->HayError() ? 1 : 0;
    auto cuerpo = [&]() -> int {
        uint8_t relleno[3] = {};
        s->SerializaUint32(grabar, flags);
        s->SerializaUint8(grabar, bonoMemoria);
        s->Serializa(grabar, relleno, 3);
        s->SerializaInt32(grabar, tipo);
        s->Serializa(grabar, color, 3);
        s->SerializaUint8(grabar, apagar);
        s->SerializaFloat(grabar, alturaOjos);
        s->SerializaUint8(grabar, cambiada);
        // The 64-bit mask goes as two 32-bit words, low word first: 0x500000001 is stored as 1 and
        // then 5. Joining them again leaves the mask unchanged on saving.
        uint32_t m[2] = {uint32_t(mascara), uint32_t(mascara >> 32)};
        s->SerializaUint32(grabar, m[0]);
        s->SerializaUint32(grabar, m[1]);
        mascara = uint64_t(m[0]) | uint64_t(m[1]) << 32;
        if (SerializaRefBicho(grabar, dueno, s)) return 1;
        int32_t n = int32_t(colores.size());
        if (!SerializaCuenta(grabar, s, n, 8, 1 << 20)) return 1;
        if (!grabar) colores.resize(size_t(n));
        for (ColorBicho& c : colores) {
            if (SerializaRefSeguraBicho(grabar, c.ref, s)) return 1;
            s->SerializaInt32(grabar, c.fila);
        }
        if (SerializaPercibidos(grabar, percibidos, false, s)) return 1;
        return SerializaPercibidos(grabar, dummiesPercibidos, true, s);
    };
    // A failure in either direction ends with empty lists and cargado at 0.
    if (cuerpo() || s->HayError()) {
        colores.clear();
        VaciaPercibidos();
        cargado = 0;
        return 1;
    }
    return 0;
}
