// Saved blocks of the scenery and item behaviours.
#include "Juego/Comportamientos/ComporesEscenario.h"
#include "Juego/Comportamientos/ComporesObjeto.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

namespace {

// The byte count comes from the array's type, so changing a member's size changes the saved
// layout.
template <std::size_t N> bool Raw(int grabar, Bloque<N>& b, StreamGrabacion* s) {
    s->Serializa(grabar, b.data(), int32_t(N));
    return !s->HayError();
}

// The reference functions return 0 on success. These wrappers turn that into true, so the item
// lists below can be chained with && and stop at the first failure, before later fields are
// transferred out of place.
bool Sector(int grabar, PoligonoSuelo*& p, StreamGrabacion* s) { return SerializaRefSector(grabar, p, s) == 0; }
bool PoligonoB(int grabar, AristaPoligono*& p, StreamGrabacion* s) { return SerializaRefPoligonoB(grabar, p, s) == 0; }
bool RefBicho(int grabar, Bicho*& b, StreamGrabacion* s) { return SerializaRefBicho(grabar, b, s) == 0; }
bool Pos(int grabar, PosMundo& p, StreamGrabacion* s) { return SerializaPosMundo(grabar, p, s) == 0; }
bool Palabra(int grabar, uint32_t& v, StreamGrabacion* s) {
    s->SerializaUint32(grabar, v);
    return !s->HayError();
}

} // namespace

// Writes or reads the shared frame and leaves the middle to the class's SerializaItems. Loading
// first drops the old state and owner, so nothing from before mixes with what is read.
int ComporGrabado::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        LiberaPropia();
        bicho = nullptr;
    }
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) {
        activo = 0;
        return 1;
    }
    // Any non-zero byte read becomes 1; a saved 7, for instance, loads as 1.
    if (!grabar) activo = activo ? 1 : 0;
    // An inactive behaviour's block is this single byte, and that counts as success.
    if (!activo) return 0;
    if (SerializaRefBicho(grabar, bicho, s)) {
        OnSerializado();
        activo = 0;
        return 1;
    }
    // The stream is tested again because an item can be transferred without its own error check.
    // On failure the class's state goes before the base's.
    if (!SerializaItems(grabar, s) || s->HayError()) {
        LiberaPropia();
        Compor::Libera();
        return 1;
    }
    uint32_t tipo = GetTipoDueno();
    // Loading gives the owner its type whenever the class has one; saving does so only if
    // TipoAlGrabar agrees.
    if (tipo && bicho && (!grabar || TipoAlGrabar())) {
        bicho->tipo = tipo;
        bicho->datosTipo = GetDatosTipo();
    }
    return 0;
}

int ComporGrabado::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    // Data words are read only for items that have somewhere to keep them; other classes leave d
    // null.
    if (DatosEspecificos* d = EsObjeto() ? GetDatosTipo() : nullptr) LeeDatosObjeto(parametros, *d);
    return 0;
}

int ComporGrabado::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (dueno && EsObjeto()) dueno->tipo = GetTipoDueno(), dueno->datosTipo = GetDatosTipo();
    return 0;
}

// The pointer is cleared only if it still leads to this behaviour's data, so one set by another
// behaviour survives. This comes before the base call because it needs the owner.
void ComporGrabado::QuitaBicho() {
    if (bicho && EsObjeto() && bicho->datosTipo == GetDatosTipo()) bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

void ComporEscala::LiberaPropia() {
    datos = {};
    registro = RegistroEscala{};
    palabra = 0;
    usuario = nullptr;
    datos2 = {};
}

// The loops take references to the pointers, so loading writes straight into the record. The order
// of the steps is the saved layout.
bool ComporEscala::SerializaItems(int grabar, StreamGrabacion* s) {
    RegistroEscala& r = registro;
    if (!Raw(grabar, datos, s) || !Raw(grabar, r.datos, s)) return false;
    for (PoligonoSuelo*& p : r.sectores)
        if (!Sector(grabar, p, s)) return false;
    for (AristaPoligono*& p : r.poligonos)
        if (!PoligonoB(grabar, p, s)) return false;
    for (auto& e : r.extremos)
        if (!Sector(grabar, e.sector, s) || !Raw(grabar, e.datos, s)) return false;
    if (!Pos(grabar, r.pos, s) || !Raw(grabar, r.datos2, s)) return false;
    // This byte's error is not tested here; the transfers after it test the same stream.
    s->SerializaUint8(grabar, r.estado);
    for (Bicho*& b : r.bichos)
        if (!RefBicho(grabar, b, s)) return false;
    return Raw(grabar, r.datos3, s) && Palabra(grabar, palabra, s) && RefBicho(grabar, usuario, s) &&
           Raw(grabar, datos2, s);
}

bool ComporValla::SerializaItems(int grabar, StreamGrabacion* s) {
    return Raw(grabar, datos, s) && Sector(grabar, sector, s) && SerializaRefFachada(grabar, fachada, s) == 0 &&
           Raw(grabar, datos2, s);
}

bool ComporSenuelo::SerializaItems(int grabar, StreamGrabacion* s) {
    return Raw(grabar, datos, s) && Raw(grabar, datos2, s) && SerializaIndiceMundo(grabar, ruido, s) == 0;
}

// The side byte comes last with no checked transfer after it, so the stream is tested directly.
bool ComporPisada::SerializaItems(int grabar, StreamGrabacion* s) {
    if (!RefBicho(grabar, autor, s) || !Raw(grabar, datos, s)) return false;
    s->SerializaUint8(grabar, lado);
    return !s->HayError();
}

bool ComporBotiquin::SerializaItems(int grabar, StreamGrabacion* s) { return Raw(grabar, datos, s); }

void ComporLanzallamas::LiberaPropia() {
    // The chained assignment compiles only while both blocks have the same size; if one changes,
    // clear them separately.
    datos = datos2 = {};
    valores[0] = valores[1] = valores[2] = 0;
}

bool ComporLanzallamas::SerializaItems(int grabar, StreamGrabacion* s) {
    if (!Raw(grabar, datos, s)) return false;
    // The three values share the one error test after the loop.
    for (int32_t& v : valores) s->SerializaInt32(grabar, v);
    return !s->HayError() && Raw(grabar, datos2, s);
}

bool ComporLlama::SerializaItems(int grabar, StreamGrabacion* s) { return RefBicho(grabar, origen, s); }

bool ComporBazooka::SerializaItems(int grabar, StreamGrabacion* s) { return Raw(grabar, datos, s); }

bool ComporPoste::SerializaItems(int grabar, StreamGrabacion* s) {
    return Raw(grabar, datos, s) && SerializaRefCable(grabar, cable, s) == 0 && Raw(grabar, datos2, s);
}

bool ComporAccesoEscala::SerializaItems(int grabar, StreamGrabacion* s) {
    return Raw(grabar, datos, s) && Sector(grabar, sector, s) && RefBicho(grabar, escala, s);
}

bool ComporBombilla::SerializaItems(int grabar, StreamGrabacion* s) {
    return Raw(grabar, datos, s) && SerializaRefNombreLista(grabar, luz, s) == 0;
}

// The fixed blocks come first, then a count and that many sector references. Loading appends to
// sectores, so the list must be empty on entry.
bool ComporPuertaGaraje::SerializaItems(int grabar, StreamGrabacion* s) {
    if (!Raw(grabar, datos, s) || !Raw(grabar, registros[0], s) || !Raw(grabar, registros[1], s) ||
        !Raw(grabar, datos2, s))
        return false;
    int32_t n = int32_t(sectores.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return false;
    // Each sector reference takes 8 bytes.
    if (!grabar && (n < 0 || n > kMaxSectores || int64_t(n) * 8 > s->GetRestante())) {
        s->MarcaError("saved sector count out of range");
        return false;
    }
    if (grabar) {
        for (PoligonoSuelo*& p : sectores)
            if (!Sector(1, p, s)) return false;
        return true;
    }
    for (int32_t i = 0; i < n; i++) {
        PoligonoSuelo* p = nullptr;
        // A failure midway leaves the sectors read so far in the list and returns false, upon
        // which ComporGrabado::Serializa calls LiberaPropia.
        if (!Sector(0, p, s)) return false;
        sectores.push_back(p);
    }
    return true;
}

bool ComporLuzAlarma::SerializaItems(int grabar, StreamGrabacion* s) {
    return Raw(grabar, datos, s) && Raw(grabar, datos2, s);
}

// Serializa calls this before loading and after a failed transfer, so references from an earlier
// state do not stay behind.
void ComporGancho::LiberaPropia() {
    datos = {};
    registro = RegistroGancho{};
    palabra = 0;
    usuario = nullptr;
    datos2 = {};
}

// Same scheme as ComporEscala, but with one entity reference and without the end records or the
// state byte. The two layouts are not interchangeable.
bool ComporGancho::SerializaItems(int grabar, StreamGrabacion* s) {
    RegistroGancho& r = registro;
    if (!Raw(grabar, datos, s) || !Raw(grabar, r.datos, s)) return false;
    for (PoligonoSuelo*& p : r.sectores)
        if (!Sector(grabar, p, s)) return false;
    for (AristaPoligono*& p : r.poligonos)
        if (!PoligonoB(grabar, p, s)) return false;
    return Pos(grabar, r.pos, s) && Raw(grabar, r.datos2, s) && RefBicho(grabar, r.bicho, s) &&
           Raw(grabar, r.datos3, s) && Palabra(grabar, palabra, s) && RefBicho(grabar, usuario, s) &&
           Raw(grabar, datos2, s);
}

bool ComporColumnaHumo::SerializaItems(int grabar, StreamGrabacion* s) { return Raw(grabar, datos, s); }

bool ComporFogata::SerializaItems(int grabar, StreamGrabacion* s) { return Raw(grabar, datos, s); }
