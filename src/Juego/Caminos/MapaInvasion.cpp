// The route network: reading, passages, timers and the saved state of the edges.
#include "Juego/Caminos/MapaInvasion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

// An element without a TOKEN gives an empty string.
std::string LeeToken(const NodoMsb* e) {
    char token[256] = {};
    e->GetCadenaTag("TOKEN", token, int32_t(sizeof token), "");
    return token;
}

// An empty name or a missing world gives null without a search.
Bicho* BichoDeNombre(const std::string& nombre) {
    return g_Mundo && !nombre.empty() ? g_Mundo->FindBicho(nombre.c_str()) : nullptr;
}

const BancoPosiciones* Banco() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->bancoPosiciones.get() : nullptr;
}

// The passage entity named under that key, or null; "presente" tells whether the key is there.
Bicho* BichoDeClave(const NodoMsb* e, const char* clave, bool& presente, std::string& nombre) {
    // Presence and result are separate: a key may be there while its entity is not found. The name
    // is stored even then, so ResuelvePasos can search for it again.
    const NodoMsb* n = e->FindTag(clave);
    presente = n != nullptr;
    if (!n) return nullptr;
    char texto[AristaMapaInvasion::kBytesRuta] = {};
    n->CopyCadena(texto, int32_t(sizeof texto));
    nombre = texto;
    return BichoDeNombre(nombre);
}

} // namespace

// The direction's own bit comes first, and a fence can only restrict it further. With flags 7 an
// uncut fence may be crossed from A to B, but not from B to A: bit 2 is set and bit 8 is not. Once
// the wire is cut, both ways are open.
bool AristaMapaInvasion::PermiteSentido(int32_t sentido) const {
    if (!(flags & (sentido == 0 ? kIda : kVuelta))) return false;
    if (!bichoPaso || bichoPaso->tipo != uint32_t(TPB_ALAMBRADA)) return true;
    // Cut wire is passable either way.
    const auto* valla = dynamic_cast<const DatosAlambrada*>(bichoPaso->datosTipo);
    if (valla && valla->cortada) return true;
    return (flags & (sentido == 0 ? kAlambradaIda : kAlambradaVuelta)) != 0;
}

Bicho* AristaMapaInvasion::GetBichoPaso(bool seguirPuerta) const {
    // The twin is returned as the door holds it. An entity without door data falls through to the
    // passage itself.
    if (seguirPuerta && bichoPaso && bichoPaso->tipo == uint32_t(TPB_PUERTA))
        if (const auto* puerta = dynamic_cast<const DatosPuerta*>(bichoPaso->datosTipo)) return puerta->gemela;
    return bichoPaso;
}

void AristaMapaInvasion::GetRuta(char destino[kBytesRuta]) const { std::memcpy(destino, ruta, kBytesRuta); }

void AristaMapaInvasion::SetRuta(const char* nombre) {
    // Clearing the whole field first leaves zeros after a short name, and Serializa writes all 32
    // bytes. At most 31 are copied, so a terminator remains. The argument must not point into this
    // edge's own field, which is already erased when the copy is made.
    std::memset(ruta, 0, sizeof ruta);
    if (nombre) std::memcpy(ruta, nombre, strnlen(nombre, sizeof ruta - 1));
}

// The node is held through a unique_ptr, so the pointer returned stays valid while the list grows.
// Its id remains -1.
NodoMapaInvasion* MapaInvasion::AddNodo(const char* token, const PosMundo& pos) {
    auto n = std::make_unique<NodoMapaInvasion>();
    n->token = token ? token : "";
    n->pos = pos;
    nodos_.push_back(std::move(n));
    return nodos_.back().get();
}

AristaMapaInvasion* MapaInvasion::AddArista(int32_t id, NodoMapaInvasion* a, NodoMapaInvasion* b) {
    if (!a || !b) return nullptr;
    auto e = std::make_unique<AristaMapaInvasion>();
    e->id = id;
    e->nodoA = a;
    e->nodoB = b;
    // An edge from a node to itself is created, but gets no direction bits and enters no node's
    // list, so PermiteSentido refuses it both ways.
    if (a != b) {
        e->flags = AristaMapaInvasion::kIda | AristaMapaInvasion::kVuelta;
        a->aristas.push_back(e.get());
        b->aristas.push_back(e.get());
    }
    aristas_.push_back(std::move(e));
    return aristas_.back().get();
}

NodoMapaInvasion* MapaInvasion::FindNodoPorId(int32_t id) const {
    // Searching from the end makes the last node read win when an id is repeated.
    for (size_t i = nodos_.size(); i-- > 0;)
        if (nodos_[i]->id == id) return nodos_[i].get();
    return nullptr;
}

NodoMapaInvasion* MapaInvasion::FindNodoPorToken(const char* token) const {
    if (!token) return nullptr;
    // With repeated tokens the node added last is the one found.
    for (size_t i = nodos_.size(); i-- > 0;)
        if (nodos_[i]->token == token) return nodos_[i].get();
    return nullptr;
}

AristaMapaInvasion* MapaInvasion::FindAristaPorId(int32_t id) const {
    // As with the nodes, the last edge added wins over earlier ones with the same id.
    for (size_t i = aristas_.size(); i-- > 0;)
        if (aristas_[i]->id == id) return aristas_[i].get();
    return nullptr;
}

// Squared distances are enough to compare, so no root is taken: offsets 3 and 4 count as 25. On a
// tie the node read first stays. The text returned belongs to the node and ends with Libera or the
// next Load.
const char* MapaInvasion::FindNodo(const Bicho* b) const {
    if (!b || !b->poligono) return nullptr;
    const NodoMapaInvasion* mejor = nullptr;
    double dMejor = 0;
    for (const auto& n : nodos_) {
        if (n->token.empty() || !n->pos.poligono || n->pos.poligono->GetSector() != b->poligono->GetSector()) continue;
        const double dx = double(n->pos.x) - b->pos[0], dy = double(n->pos.y) - b->pos[1];
        const double d = dx * dx + dy * dy;
        if (!mejor || d < dMejor) {
            mejor = n.get();
            dMejor = d;
        }
    }
    return mejor ? mejor->token.c_str() : nullptr;
}

void MapaInvasion::Libera() {
    // Nodes and edges refer to each other by plain pointers, so both lists go together. Pointers
    // handed out earlier are invalid from here on.
    aristas_.clear();
    nodos_.clear();
    cargado = 0;
}

// Nodes are read before edges because each edge finds its ends by node id. A faulty element does
// not stop the reading: it keeps its place in the list, so that LoadAristas can match edges to
// elements by index, and the fault shows in the result and in cargado.
int MapaInvasion::Load(const NodoMsb* seccion) {
    Libera();
    // Without a section the result is 0, yet cargado stays 0.
    if (!seccion) return 0;
    bool fallo = false;
    if (const NodoMsb* lista = seccion->FindTag("NODOS")) {
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
            const NodoMsb* e = lista->GetElemento(i);
            auto n = std::make_unique<NodoMapaInvasion>();
            if (e) {
                n->token = LeeToken(e);
                char esc[100] = {};
                // A node that names no scenario is placed in EXTERIOR.
                e->GetCadenaTag("ESC", esc, int32_t(sizeof esc), "EXTERIOR");
                e->GetVector3Tag("POS", n->pos.x, n->pos.y, n->pos.z, 0, 0, 0);
                n->id = e->GetIntTag("ID", -1);
                const int32_t escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
                const Sector* s = escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
                n->pos.poligono = s ? s->FindPoligonoZ(n->pos.x, n->pos.y, n->pos.z) : nullptr;
            }
            // One node without an id or a floor polygon is enough to make the whole load return 1.
            if (n->id == -1 || !n->pos.poligono) fallo = true;
            nodos_.push_back(std::move(n));
        }
    }
    if (const NodoMsb* lista = seccion->FindTag("ARISTAS")) {
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
            const NodoMsb* e = lista->GetElemento(i);
            auto r = std::make_unique<AristaMapaInvasion>();
            if (e) {
                r->token = LeeToken(e);
                NodoMapaInvasion* a = FindNodoPorId(e->GetIntTag("NODO_A", -1));
                // B is looked up only once A is found. If either is missing the edge keeps null
                // ends and no id.
                NodoMapaInvasion* b = a ? FindNodoPorId(e->GetIntTag("NODO_B", -1)) : nullptr;
                if (a && b) {
                    r->nodoA = a;
                    r->nodoB = b;
                    if (a != b) {
                        r->timer = 0;
                        // The nodes take the plain pointer before the edge moves into the list;
                        // moving a unique_ptr does not change the address of what it owns.
                        a->aristas.push_back(r.get());
                        b->aristas.push_back(r.get());
                        r->bichoPaso = nullptr;
                        r->SetRuta(nullptr);
                        if (e->GetBoolTag("IDA", true)) r->flags |= AristaMapaInvasion::kIda;
                        if (e->GetBoolTag("VUELTA", true)) r->flags |= AristaMapaInvasion::kVuelta;
                    }
                    // The id is read only when both ends exist, so the one test for -1 below
                    // catches a missing node as well as a missing id.
                    r->id = e->GetIntTag("ID", -1);
                }
            }
            if (r->id == -1) fallo = true;
            aristas_.push_back(std::move(r));
        }
    }
    cargado = fallo ? 0 : 1;
    return fallo ? 1 : 0;
}

// Element i describes edge i, so this needs the network that Load built from the same section. The
// smaller of the two counts keeps the index inside both lists.
int MapaInvasion::LoadAristas(const NodoMsb* seccion) {
    const NodoMsb* lista = seccion ? seccion->FindTag("ARISTAS") : nullptr;
    if (!lista) return 0;
    const BancoPosiciones* banco = Banco();
    const int32_t n = std::min(lista->GetNumElementos(), GetNumAristas());
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        AristaMapaInvasion& r = *aristas_[size_t(i)];
        // Kind and names are cleared first, so an element that is null or has no passage key
        // leaves the edge with PASO_NINGUNO.
        r.tipoPaso = PASO_NINGUNO;
        r.nombreBichoPaso.clear();
        r.nombresPosiciones.clear();
        if (!e) continue;
        bool presente = false;
        // The keys are tried in a fixed order: transfer, fence, positions, route. The first one
        // present decides, even if what it names is not found, and the rest are not read.
        if (Bicho* t = BichoDeClave(e, "TRANSFER", presente, r.nombreBichoPaso); presente) {
            r.bichoPaso = t;
            r.tipoPaso = t ? PASO_TRANSFER : PASO_NINGUNO;
            continue;
        }
        const char* claves[2] = {"ALAMBRADA_IDA", "ALAMBRADA_VUELTA"};
        const uint32_t bits[2] = {AristaMapaInvasion::kAlambradaIda, AristaMapaInvasion::kAlambradaVuelta};
        bool valla = false;
        // The loop ends at the first fence key present, so an element adds the bit of one
        // direction, with ALAMBRADA_IDA looked at first.
        for (int k = 0; k < 2 && !valla; k++) {
            Bicho* v = BichoDeClave(e, claves[k], presente, r.nombreBichoPaso);
            if (!presente) continue;
            valla = true;
            if (v) {
                r.bichoPaso = v;
                r.tipoPaso = PASO_ALAMBRADA;
                r.flags |= bits[k];
            }
        }
        if (valla) continue;
        if (const NodoMsb* pos = e->FindTag("POSICIONES")) {
            std::vector<Transfer*> halladas;
            bool alguna = false;
            for (int32_t k = 0; k < pos->GetNumElementos(); k++) {
                char nombre[64] = {};
                if (const NodoMsb* p = pos->GetElemento(k)) p->CopyCadena(nombre, int32_t(sizeof nombre));
                Transfer* t = banco && nombre[0] ? banco->FindTransfer(nombre) : nullptr;
                alguna = alguna || t;
                // A name that is not found still takes a place as null, which keeps positions and
                // names aligned by index.
                halladas.push_back(t);
                r.nombresPosiciones.emplace_back(nombre);
            }
            // If no name is found the kind stays PASO_NINGUNO, but the names remain for
            // ResuelvePasos.
            if (alguna) {
                r.SetPosiciones(std::move(halladas));
                r.tipoPaso = PASO_POSICIONES;
            }
            continue;
        }
        if (e->FindTag("RUTA")) {
            char nombre[AristaMapaInvasion::kBytesRuta] = {};
            e->GetCadenaTag("RUTA", nombre, int32_t(sizeof nombre), "");
            r.SetRuta(nombre);
            r.tipoPaso = PASO_RUTA;
        }
    }
    return 0;
}

void MapaInvasion::ResuelvePasos() {
    const BancoPosiciones* banco = Banco();
    for (const auto& r : aristas_) {
        // An edge that holds an entity without a name gets null here, so it does not go on
        // pointing at an entity that has been replaced.
        if (r->bichoPaso || !r->nombreBichoPaso.empty()) r->bichoPaso = BichoDeNombre(r->nombreBichoPaso);
        if (r->nombresPosiciones.empty()) continue;
        std::vector<Transfer*> halladas;
        for (const std::string& n : r->nombresPosiciones)
            halladas.push_back(banco && !n.empty() ? banco->FindTransfer(n.c_str()) : nullptr);
        // The count becomes the number of names, found or not.
        r->SetPosiciones(std::move(halladas));
    }
}

void MapaInvasion::Actualiza() {
    // A timer set to 1024 by ResetTimer reaches 0 after 1024 calls.
    for (size_t i = aristas_.size(); i-- > 0;) aristas_[i]->DecrementaTimer();
}

// No edge count is saved and the records carry no id. A load therefore needs the network already
// built with the same edges in the same order, and its positions in place for the count check.
// Each record is 48 bytes: 32 of route name and four 32-bit words.
int MapaInvasion::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    for (size_t i = aristas_.size(); i-- > 0;) {
        AristaMapaInvasion& r = *aristas_[i];
        char ruta[AristaMapaInvasion::kBytesRuta];
        // The values pass through local copies, so a rejected record leaves its edge unchanged.
        // Edges handled before it keep what they loaded.
        int32_t timer = r.timer, tipo = r.tipoPaso, num = r.numPosiciones;
        uint32_t flags = r.flags;
        r.GetRuta(ruta);
        s->Serializa(grabar, ruta, int32_t(sizeof ruta));
        s->SerializaInt32(grabar, timer);
        s->SerializaUint32(grabar, flags);
        s->SerializaInt32(grabar, tipo);
        s->SerializaInt32(grabar, num);
        if (s->HayError()) return 1;
        if (grabar) continue;
        // Timers from -1 to 1024 are accepted, and flags up to 15. The position count may be lower
        // than the number of positions the edge holds, in which case GetPosicion hides the rest,
        // but not higher.
        const char* fallo = nullptr;
        if (timer < AristaMapaInvasion::kTimerApagado || timer > AristaMapaInvasion::kTimerMax)
            fallo = "route network: edge timer out of range";
        else if (flags & ~AristaMapaInvasion::kFlagsValidos)
            fallo = "route network: unknown edge flags";
        else if (tipo < PASO_NINGUNO || tipo > PASO_RUTA)
            fallo = "route network: unknown passage kind";
        else if (num < 0 || size_t(num) > r.posiciones.size())
            fallo = "route network: more positions than the edge has";
        if (fallo) {
            s->MarcaError(fallo);
            return 1;
        }
        // Bytes from the stream may lack a terminator, so one is forced before the name is used as
        // a string.
        ruta[sizeof ruta - 1] = 0;
        r.SetRuta(ruta);
        r.timer = timer;
        r.flags = flags;
        r.tipoPaso = tipo;
        // Only the count is restored; the positions themselves are not in the stream.
        r.numPosiciones = num;
    }
    return 0;
}
