// Barbed wire: reading, attachment, cutting and the saved block.
#include "Juego/Comportamientos/ComporAlambrada.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Collision types up to this one (buildings, explosions, vehicles) cut wire they run into.
constexpr uint32_t kMaxColisionCorta = 3;

// Null without a world or its map managers, which the callers accept: waiting places then resolve
// to null.
BancoPosiciones* Banco() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->bancoPosiciones.get() : nullptr;
}

// A saved game holds a transfer's position in the bank, since a pointer means nothing after a
// load. Null or a transfer not in the bank gives -1.
int32_t IndiceEspera(const Transfer* t) {
    const BancoPosiciones* b = Banco();
    for (int32_t i = 0; b && t && i < b->GetNumTransfers(); i++)
        if (b->GetTransfer(i) == t) return i;
    return -1;
}

// A 3-float list child; false when absent.
bool LeePunto(const NodoMsb* p, const char* tag, PosMundo& pos) {
    const NodoMsb* n = p->FindTag(tag);
    if (!n || n->GetNumElementos() != 3) return false;
    n->GetVector3(pos.x, pos.y, pos.z);
    return true;
}

} // namespace

ComporAlambrada::~ComporAlambrada() {
    datos = DatosAlambrada{};
    DestroyBase();
}

// The end points and the cut and warned marks survive this; only the waiting places go.
void ComporAlambrada::Libera() {
    datos.nombresEspera.clear();
    datos.esperas.clear();
    Compor::Libera();
}

int ComporAlambrada::Init(NodoMsb* p) {
    datos = DatosAlambrada{};
    if (int r = Compor::Init(p)) return r;
    const int32_t esc = p ? p->GetIntTag("ESC", 0) : 0;
    Sector* s = g_Mundo && esc >= 0 ? g_Mundo->GetSector(uint32_t(esc)) : nullptr;
    // Reported only when a world exists; without one the next test fails with no message.
    if (g_Mundo && !s) return FallaClave("ESC", esc, "names no sector");
    if (!s || !LeePunto(p, "POSA", datos.posA) || !LeePunto(p, "POSB", datos.posB)) return 1;
    // Both ends have to lie on a polygon of the sector, or the description is refused.
    datos.posA.poligono = s->FindPoligono(datos.posA.x, datos.posA.y);
    datos.posB.poligono = s->FindPoligono(datos.posB.x, datos.posB.y);
    if (!datos.posA.poligono || !datos.posB.poligono) return 1;
    if (const NodoMsb* l = p->FindTag("POSESPERA"))
        for (int32_t i = l->GetNumElementos() - 1; i >= 0; i--) {
            // Zero-filled, so a missing element leaves an empty name and the positions of the
            // others hold.
            std::array<char, DatosAlambrada::kLargoNombre> n{};
            if (const NodoMsb* e = l->GetElemento(i)) e->CopyCadena(n.data(), DatosAlambrada::kLargoNombre);
            datos.nombresEspera.push_back(n);
        }
    return 0;
}

int ComporAlambrada::SetBicho(Bicho* dueno) {
    if (!activo || !dueno) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    // This mark is what Corta looks for later: without it a cut changes neither the picture nor
    // the cuttable flag.
    PonFlagsPoligono(dueno->poligono, kPoligonoAlambrada);
    PostCargaPartida();
    dueno->flagsB |= kFlagAlambrada;
    dueno->flagsA |= kFlagCortable;
    return 0;
}

// Shared by SetBicho and a load. The owner is left pointing into this object, so datos must stay
// in place for as long as the owner uses it.
void ComporAlambrada::PostCargaPartida() {
    if (!bicho) return;
    bicho->tipo = kTipoAlambrada;
    bicho->datosTipo = &datos;
}

// Turns the names read by Init into transfers, so it has to run once the bank is filled. Entry i
// of esperas belongs to name i, and an unknown place keeps its slot as null.
void ComporAlambrada::PostInit() {
    if (!activo) return;
    if (bicho) bicho->UpdateZonaSeleccion();
    const BancoPosiciones* b = Banco();
    datos.esperas.clear();
    for (const auto& n : datos.nombresEspera) datos.esperas.push_back(b ? b->FindTransfer(n.data()) : nullptr);
}

void ComporAlambrada::Corta() {
    if (datos.cortada) return;
    // Set before the other tests, so the wire counts as cut even without an owner or a marked
    // polygon, and further messages do nothing.
    datos.cortada = 1;
    PoligonoSuelo* p = bicho ? bicho->poligono : nullptr;
    if (!p || !(p->flags & kPoligonoAlambrada)) return;
    QuitaFlagsPoligono(p, kPoligonoAlambrada);
    // The frame is set only when the change of animation succeeded, which 0 reports.
    if (bicho->SetAnimacion2d("ROTA") == 0) bicho->animador2d->SetFrameActual(1.0f);
    bicho->flagsA &= ~kFlagCortable;
}

void ComporAlambrada::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case MSG_TOCADO: {
            const auto* b = reinterpret_cast<const Bicho*>(parametro);
            if (b && b->tipoColision <= kMaxColisionCorta) Corta();
            break;
        }
        case MSG_USADO: Corta(); break;
        // Just remembers whether the parameter was nonzero; the wire itself does not change.
        case 156: datos.avisada = parametro ? 1 : 0; break;
        default: break;
    }
}

// The block holds the name count, the two marks, both end points, then the waiting places as bank
// indexes and the names, each list behind a word telling whether it is present. Saving and loading
// run the same statements, so their order is the format.
int ComporAlambrada::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { datos = DatosAlambrada{}; })) return resultado;
    // A failed load must not leave half-read data: everything is reset and Libera makes the
    // behaviour inactive.
    auto falla = [this] {
        datos = DatosAlambrada{};
        Libera();
        return 1;
    };
    // This one count serves both lists on loading, which relies on PostInit having made esperas as
    // long as the names.
    int32_t n = int32_t(datos.nombresEspera.size());
    s->SerializaInt32(grabar, n);
    s->SerializaUint8(grabar, datos.avisada);
    s->SerializaUint8(grabar, datos.cortada);
    if (s->HayError() || SerializaPosMundo(grabar, datos.posA, s) || SerializaPosMundo(grabar, datos.posB, s))
        return falla();
    // Checked before anything is allocated. Each index takes 4 bytes, so a count of 10 needs at
    // least 40 bytes left in the stream.
    if (!grabar && (n < 0 || n > kMaxEsperas || int64_t(n) * 4 > s->GetRestante())) {
        s->MarcaError("saved waiting-place count out of range");
        return falla();
    }
    uint32_t presente = datos.esperas.empty() ? 0 : 1;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return falla();
    if (presente) {
        if (!grabar) datos.esperas.assign(size_t(n), nullptr);
        for (Transfer*& t : datos.esperas) {
            int32_t i = grabar ? IndiceEspera(t) : -1;
            s->SerializaInt32(grabar, i);
            if (s->HayError()) return falla();
            const BancoPosiciones* b = Banco();
            // An index of -1 or one beyond the current bank becomes null instead of failing the
            // load.
            if (!grabar) t = b && i >= 0 && i < b->GetNumTransfers() ? b->GetTransfer(i) : nullptr;
        }
    }
    presente = datos.nombresEspera.empty() ? 0 : 1;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return falla();
    if (presente) {
        // The product is taken in 64 bits so that it cannot overflow before the comparison.
        if (!grabar && int64_t(n) * DatosAlambrada::kLargoNombre > s->GetRestante()) {
            s->MarcaError("saved waiting-place names beyond the block");
            return falla();
        }
        if (!grabar) datos.nombresEspera.assign(size_t(n), {});
        for (auto& nombre : datos.nombresEspera) {
            s->Serializa(grabar, nombre.data(), DatosAlambrada::kLargoNombre);
            // Forces an end on each name, so a saved one that fills its buffer cannot be read past
            // it.
            nombre.back() = 0;
        }
        if (s->HayError()) return falla();
    }
    // Ties the loaded owner to this object's data again; the polygon mark and the owner's flag
    // words are not touched here.
    if (!grabar) PostCargaPartida();
    return 0;
}
