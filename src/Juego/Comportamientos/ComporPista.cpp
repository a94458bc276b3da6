// The track.
#include "Juego/Comportamientos/ComporPista.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds a track from its description and keeps a record of the allied characters touching it. A
// touch comes in through Mensaje to Toca, which compares the character's heading with the track's
// axis to choose a side and adds, renews or drops its record. Update ages the records and drops
// the old ones. The track stays in the world's lists only while it has users: Toca enters it
// before the first one, and QuitaDeListasSiVacia takes it out when none is left. The two point
// counts repeat the sizes of the point lists, so Init and loading set them again after filling the
// lists.
constexpr double kPistaPi = 3.14159265358979323846;

// Bytes a saved user or point takes at least: a reference and two words, or three floats and a
// polygon reference.
constexpr int32_t kPistaBytesUsuario = 12;
constexpr int32_t kPistaBytesPunto = 16;

// The points of a PUNTOS_DELANTE or PUNTOS_DETRAS list. An element is x y z and, optionally, a
// scenario name whose sector gives the point's polygon; an element whose polygon is not found
// there, or with fewer than three values, is left out.
void LeePuntosPista(const NodoMsb* lista, std::vector<PosMundo>& puntos) {
    for (int32_t i = 0; lista && i < lista->GetNumElementos(); i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e || e->GetNumElementos() < 3) continue;
        PosMundo p;
        const NodoMsb* v[3] = {e->GetElemento(0), e->GetElemento(1), e->GetElemento(2)};
        if (!v[0] || !v[1] || !v[2]) continue;
        p.x = v[0]->GetFloat(), p.y = v[1]->GetFloat(), p.z = v[2]->GetFloat();
        if (e->GetNumElementos() > 3) {
            char esc[256] = {};
            if (const NodoMsb* n = e->GetElemento(3)) n->CopyCadena(esc, int32_t(sizeof esc));
            const int32_t indice = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
            Sector* sector = indice >= 0 ? g_Mundo->GetSector(uint32_t(indice)) : nullptr;
            p.poligono = sector ? sector->FindPoligonoZ(p.x, p.y, p.z) : nullptr;
            // Only a point that names a scenario is dropped for lack of a polygon; one with just x
            // y z is kept with none, and PostInit looks for it later.
            if (!p.poligono) continue;
        }
        puntos.push_back(p);
    }
}

// The x and y of a vector of two or three values; a height is not kept.
void LeeXYPista(const NodoMsb* v, float (&xy)[2]) {
    // A vector of the wrong length leaves both values as they were, which after Limpia is zero.
    if (!v || v->GetNumElementos() < 2 || v->GetNumElementos() > 3) return;
    for (int32_t i = 0; i < 2; i++)
        if (const NodoMsb* e = v->GetElemento(i)) xy[i] = e->GetFloat();
}

// Stores a presence word and then the points, but not their number: that was saved earlier in the
// block and comes in as numero when loading.
bool SerializaPuntosPista(int grabar, StreamGrabacion* s, std::vector<PosMundo>& puntos, int32_t numero) {
    uint32_t hay = puntos.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hay);
    if (s->HayError() || hay > 1) return false;
    if (!grabar) {
        puntos.clear();
        if (hay) {
            // The count is checked against the bytes left before memory is taken for it: 100
            // points need at least 1600.
            if (numero <= 0 || int64_t(numero) * kPistaBytesPunto > s->GetRestante()) return false;
            puntos.resize(size_t(numero));
        }
    }
    for (PosMundo& p : puntos)
        if (SerializaPosMundo(grabar, p, s) || s->HayError()) return false;
    return true;
}

} // namespace

ComporPista::~ComporPista() {
    Limpia();
    DestroyBase();
}

void ComporPista::Limpia() {
    datos.inicio[0] = datos.inicio[1] = datos.fin[0] = datos.fin[1] = 0;
    datos.numDelante = datos.numDetras = 0;
    datos.delante.clear();
    datos.detras.clear();
    datos.usuarios.clear();
}

void ComporPista::Libera() {
    if (activo) Limpia();
    Compor::Libera();
}

int ComporPista::Init(NodoMsb* parametros) {
    Libera();
    // Libera empties only an active track, and the point readers append, so an inactive one has to
    // be emptied here.
    Limpia();
    if (Compor::Init(parametros)) return 1;
    if (!parametros) return 0;
    LeeXYPista(parametros->FindTag("PUNTO_INICIAL"), datos.inicio);
    LeeXYPista(parametros->FindTag("PUNTO_FINAL"), datos.fin);
    LeePuntosPista(parametros->FindTag("PUNTOS_DELANTE"), datos.delante);
    LeePuntosPista(parametros->FindTag("PUNTOS_DETRAS"), datos.detras);
    datos.numDelante = int32_t(datos.delante.size());
    datos.numDetras = int32_t(datos.detras.size());
    return 0;
}

int ComporPista::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = &datos;
    dueno->flagsB |= kFlagPista;
    dueno->puedeSalir = 0;
    return 0;
}

void ComporPista::QuitaBicho() {
    if (bicho) {
        bicho->flagsB &= ~kFlagPista;
        bicho->tipo = 0;
        bicho->datosTipo = nullptr;
    }
    Compor::QuitaBicho();
}

void ComporPista::PostInit() {
    // The owner's polygon gives the sector, else its scenario index does, so the owner must be
    // attached and placed by now. Without a sector the points stay without a polygon.
    Sector* sector = bicho && bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    if (!sector && bicho && g_Mundo && bicho->escenario >= 0) sector = g_Mundo->GetSector(uint32_t(bicho->escenario));
    for (std::vector<PosMundo>* lista : {&datos.delante, &datos.detras})
        for (PosMundo& p : *lista)
            if (!p.poligono && sector) p.poligono = sector->FindPoligonoZ(p.x, p.y, p.z);
}

uint32_t ComporPista::GetAnguloEje() const {
    // Start (0, 10) and end (0, 0) give a quarter turn, 0x40000000. Start (0, -10) gives minus a
    // quarter, which passes through int64 so that it wraps to 0xC0000000.
    const double a = std::atan2(double(datos.inicio[1] - datos.fin[1]), double(datos.inicio[0] - datos.fin[0]));
    // Radians to a binary angle exactly, so that a half turn is 2^31.
    return std::isfinite(a) ? uint32_t(int64_t(a * 2147483648.0 / kPistaPi)) : 0;
}

int32_t ComporPista::GetDireccion(uint32_t rumbo) const {
    // The difference is read as signed so that it wraps past zero. With axis 0, heading 0xC0000000
    // leaves 0x40000000, which is front; heading 0x40000000 leaves a negative number, which is
    // back. A heading equal to the axis is front, the exact opposite is back.
    return int32_t(GetAnguloEje() - rumbo) >= 0 ? DELANTE : DETRAS;
}

void ComporPista::QuitaDeListasSiVacia() {
    if (datos.usuarios.empty() && bicho && g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListas, 1);
}

void ComporPista::Toca(Bicho* b) {
    if (b->bando != BANDO_ALIADO) return;
    // This must come before the user is added, since an empty user list is what tells that the
    // track is not listed yet. If no user is added after all, the last call takes the track out
    // again.
    if (datos.usuarios.empty() && bicho && g_Mundo) g_Mundo->AddBichoAListas(bicho, kListas, 1);
    const int32_t dir = GetDireccion(b->angulo);
    const bool hayPuntos = GetPunto(dir) > 0;
    auto it =
        std::find_if(datos.usuarios.begin(), datos.usuarios.end(), [b](const UsuarioPista& u) { return u.bicho == b; });
    if (it == datos.usuarios.end()) {
        if (hayPuntos) datos.usuarios.push_back(UsuarioPista{b, 0, dir});
    } else if (hayPuntos) {
        // A repeated touch renews the one record, so a character appears once.
        it->edad = 0;
        it->direccion = dir;
    } else {
        // The character now heads for a side without points, so it is forgotten at once instead of
        // ageing out.
        datos.usuarios.erase(it);
    }
    QuitaDeListasSiVacia();
}

void ComporPista::Mensaje(int32_t evento, intptr_t parametro) {
    // The parameter carries the touching character's pointer as an integer; Toca relies on its not
    // being null.
    if (evento == MSG_TOCADO && parametro && activo) Toca(reinterpret_cast<Bicho*>(parametro));
}

void ComporPista::Update() {
    if (datos.usuarios.empty()) return;
    // A record that has reached the limit goes; the others grow one tick older.
    std::erase_if(datos.usuarios, [](const UsuarioPista& u) { return u.edad >= kEdadMaxima; });
    // Ageing after the removal means an age of 75 is kept until the next Update: without a new
    // touch, the 76th one drops the record. No age goes past 75, which is the range loading
    // accepts.
    for (UsuarioPista& u : datos.usuarios) u.edad++;
    QuitaDeListasSiVacia();
}

void ComporPista::RecalculaDirecciones() {
    for (UsuarioPista& u : datos.usuarios)
        if (u.bicho) u.direccion = GetDireccion(u.bicho->angulo);
}

int32_t ComporPista::GetPunto(int32_t lista) const {
    return lista == DELANTE ? datos.numDelante : lista == DETRAS ? datos.numDetras : 0;
}

const PosMundo* ComporPista::GetPuntoCarril(int32_t lista, int32_t i) const {
    const std::vector<PosMundo>* l = lista == DELANTE ? &datos.delante : lista == DETRAS ? &datos.detras : nullptr;
    // The index is held against both the count and the real list size.
    if (!l || i < 0 || i >= GetPunto(lista) || size_t(i) >= l->size()) return nullptr;
    return &(*l)[size_t(i)];
}

const UsuarioPista* ComporPista::FindEntrada(const Bicho* b) const {
    for (const UsuarioPista& u : datos.usuarios)
        if (u.bicho == b) return &u;
    return nullptr;
}

// The order is the two ends, both counts, the users and then both point lists; loading needs the
// counts before it reaches the points.
int ComporPista::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!grabar && s) ClearBicho();
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    for (float& f : datos.inicio) s->SerializaFloat(grabar, f);
    for (float& f : datos.fin) s->SerializaFloat(grabar, f);
    s->SerializaInt32(grabar, datos.numDelante);
    s->SerializaInt32(grabar, datos.numDetras);
    // The counts are checked here because they later size the point lists.
    bool ok = !s->HayError() && datos.numDelante >= 0 && datos.numDelante <= kMaxPuntos && datos.numDetras >= 0 &&
              datos.numDetras <= kMaxPuntos;
    int32_t n = int32_t(datos.usuarios.size());
    ok = ok && SerializaCuenta(grabar, s, n, kPistaBytesUsuario, kMaxUsuarios);
    if (ok && !grabar) datos.usuarios.assign(size_t(n), UsuarioPista{});
    for (UsuarioPista& u : datos.usuarios) {
        // The first bad user stops the loop, so nothing more is read from a stream that is already
        // out of step.
        if (!ok) break;
        ok = SerializaRefBicho(grabar, u.bicho, s) == 0;
        s->SerializaInt32(grabar, u.edad);
        s->SerializaInt32(grabar, u.direccion);
        ok = ok && !s->HayError() && u.edad >= 0 && u.edad <= kEdadMaxima && (u.direccion == 0 || u.direccion == 1);
    }
    ok = ok && SerializaPuntosPista(grabar, s, datos.delante, datos.numDelante) &&
         SerializaPuntosPista(grabar, s, datos.detras, datos.numDetras);
    if (ok && !grabar) {
        // A present array holds its count; an absent one counts nothing.
        datos.numDelante = int32_t(datos.delante.size());
        datos.numDetras = int32_t(datos.detras.size());
        // A character that no longer exists is no longer on the track.
        std::erase_if(datos.usuarios, [](const UsuarioPista& u) { return !u.bicho; });
    }
    // A failure while saving or loading ends the same way: the track is emptied, the base freed
    // and 1 returned.
    if (!ok) {
        Limpia();
        Compor::Libera();
        return 1;
    }
    // The type data pointer is an address, so a loaded owner is pointed at this object's record
    // again.
    if (!grabar && bicho) {
        bicho->tipo = kTipo;
        bicho->datosTipo = &datos;
    }
    return 0;
}
