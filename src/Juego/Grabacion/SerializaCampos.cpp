// Field helpers of the two-way save.
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Grabacion/PasadaCampos.h"

#include "Juego/Bichos/Ente.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/ZonaCamino.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "utils/Poligono2D.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mision/ListaNombrada.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Sonidos/GestorRuidos.h"

#include <cstring>
#include <string>

namespace {

// Counts the terminator, so a name keeps at most 31 characters. The fixed-size helpers write
// exactly this many bytes, so another value would change the layout of the save.
constexpr int32_t kNombre = 32;

// Returns 1 so that a caller can mark the stream and leave in one statement.
int Fallo(StreamGrabacion* s, const char* mensaje) {
    s->MarcaError(mensaje);
    return 1;
}

// Transfers in a row go unchecked and are settled here once: a stream error wins over the caller's
// own result.
int Resultado(StreamGrabacion* s, int r = 0) { return s->HayError() ? 1 : r; }

// Saves a name cut to 31 characters; a null text saves as an empty name.
int GrabaNombre(const char* nombre, StreamGrabacion* s) {
    // The zeroed buffer supplies the terminator, as at most 31 bytes are copied over it. A
    // 40-character name is written as length 32, its first 31 characters and a zero; a null name
    // as length 1 and a zero.
    char b[kNombre] = {};
    if (nombre) std::memcpy(b, nombre, strnlen(nombre, kNombre - 1));
    return SerializaCadena(1, b, kNombre, s);
}

// Loads a name into a 32-byte buffer.
int CargaNombre(char* nombre, StreamGrabacion* s) {
    // Cleared first so that a length refused by SerializaCadena leaves an empty name and not the
    // buffer's earlier contents.
    nombre[0] = 0;
    return SerializaCadena(0, nombre, kNombre, s);
}

// Gives no result: the caller has to check the stream afterwards, as the zone helpers do with
// Resultado.
void SerializaPunto(int grabar, float (&p)[3], StreamGrabacion* s) {
    for (float& v : p) s->SerializaFloat(grabar, v);
}

// A reference whose target is found by name with "busca" while loading.
template <class T, class Nombre, class Busca>
int SerializaRefPorNombre(int grabar, T*& campo, StreamGrabacion* s, Nombre nombreDe, Busca busca) {
    // Saving writes the target's name, and loading reads a name and hands it to "busca". A search
    // that finds nothing still gives 0, so a caller that must know about it has to record the miss
    // inside its own "busca".
    if (!s) return 1;
    if (grabar) return GrabaNombre(campo ? nombreDe(campo) : nullptr, s);
    char b[kNombre] = {};
    // A failed read leaves the field as it was.
    if (CargaNombre(b, s)) return 1;
    // An empty name means no reference and is not searched for, so "busca" can treat each call as
    // a real lookup.
    campo = b[0] ? busca(b) : nullptr;
    return 0;
}

// A uint32 presence mark before the reference "resto" saves or loads; a clear mark loads as null.
template <class T, class Resto> int SerializaConPresencia(int grabar, T*& campo, StreamGrabacion* s, Resto resto) {
    if (!s) return 1;
    // Starts at 0 on load and is then overwritten by the stored mark.
    uint32_t presente = grabar && campo ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (!presente) {
        if (!grabar) campo = nullptr;
        return 0;
    }
    // Reached while saving only with a non-null field, so "resto" may dereference it without a
    // test.
    return resto();
}

// A reference by number, -1 for none (which leaves the loading field as it was); "busca" resolves a
// loaded number into the field and gives the result.
template <class T, class Numero, class Busca>
int SerializaRefPorNumero(int grabar, T*& campo, StreamGrabacion* s, Numero numeroDe, Busca busca) {
    if (!s) return 1;
    // A target whose own number is -1 cannot be told from no target at all.
    int32_t numero = grabar && campo ? numeroDe(campo) : -1;
    s->SerializaInt32(grabar, numero);
    // Ends every save here, as well as a failed load and a stored -1; "busca" runs only on a load
    // with a real number.
    if (grabar || s->HayError() || numero == -1) return Resultado(s);
    return busca(numero);
}

// A safe reference through the plain reference "serializa" of its target's type.
template <class T>
int SerializaRefSegura(int grabar, RefSegura& ref, StreamGrabacion* s, int (*serializa)(int, T*&, StreamGrabacion*)) {
    if (!s) return 1;
    // The cast is unchecked: the caller must pick the helper whose type matches what the reference
    // points at.
    T* objetivo = grabar ? static_cast<T*>(ref.objetivo) : nullptr;
    // A failure returns before the reference is touched, so it keeps its earlier link.
    if (serializa(grabar, objetivo, s)) return 1;
    if (!grabar) {
        // The old link is undone before the new one is made; with no target found the reference
        // simply stays cleared.
        RefSegura::Reset(&ref);
        if (objetivo) RefSegura::Link(&ref, objetivo, objetivo->GetAncla());
    }
    return 0;
}

} // namespace

// Saving "Ana" writes length 4, the three letters and a zero; loading reads the length, checks it
// against buffer and stream, and only then reads the bytes.
int SerializaCadena(int grabar, char* texto, int32_t tamano, StreamGrabacion* s) {
    if (!s) return 1;
    if (grabar) {
        int32_t l = 0;
        if (texto) {
            // Stops one short of the field size so that length plus terminator fits in "tamano",
            // the limit the load enforces. A size of 0 or less takes the whole text.
            size_t largo = tamano > 0 ? strnlen(texto, size_t(tamano) - 1) : std::strlen(texto);
            l = int32_t(largo) + 1;
        }
        s->SerializaInt32(1, l);
        // The text goes without its terminator, which is written apart from a local zero: a text
        // cut at the limit has another character in that place.
        if (l > 1) s->Serializa(1, texto, l - 1);
        if (l > 0) {
            char cero = 0;
            s->Serializa(1, &cero, 1);
        }
        return Resultado(s);
    }
    int32_t l = -1;
    s->SerializaInt32(0, l);
    if (s->HayError()) return 1;
    if (l == 0) {
        if (texto && tamano > 0) texto[0] = 0;
        return 0;
    }
    // A length equal to "tamano" is accepted because it already counts the terminator. Zero was
    // handled above, so from here on the length is at least 1 and the index l - 1 below is valid.
    if (l < 0 || !texto || l > tamano) return Fallo(s, "saved text longer than its field");
    // Checked before the transfer, so a damaged length does not start a read beyond the data.
    if (int64_t(l) > s->GetRestante()) return Fallo(s, "saved text runs past the end of the save");
    s->Serializa(0, texto, l);
    if (s->HayError()) return 1;
    // Overwrites the last byte read, so the text ends inside the buffer whatever the save held
    // there.
    texto[l - 1] = 0;
    return 0;
}

int SerializaNombre(int grabar, char* nombre, StreamGrabacion* s) {
    if (!s || !nombre) return 1;
    if (grabar) return GrabaNombre(nombre, s);
    char b[kNombre] = {};
    // Loads into a local buffer first: a failed load leaves the caller's name intact. On success
    // all 32 bytes are copied, so the destination must be that large.
    if (CargaNombre(b, s)) return 1;
    std::memcpy(nombre, b, kNombre);
    nombre[kNombre - 1] = 0;
    return 0;
}

int SerializaNombreFijo(int grabar, char* nombre, StreamGrabacion* s) {
    if (!s || !nombre) return 1;
    char b[kNombre] = {};
    // Copying only up to the terminator keeps leftover bytes behind the name out of the save; they
    // go out as zeros.
    if (grabar) std::memcpy(b, nombre, strnlen(nombre, kNombre - 1));
    s->Serializa(grabar, b, kNombre);
    if (s->HayError()) return 1;
    if (!grabar) {
        // A stored name that fills all 32 bytes loses its last character here instead of failing,
        // unlike in the strict form below.
        b[kNombre - 1] = 0;
        std::memcpy(nombre, b, kNombre);
    }
    return 0;
}

// Saving is the same as in the plain form. Loading demands a zero somewhere in the 32 bytes and
// marks the stream otherwise, with the caller's name left untouched.
int SerializaNombreFijoTerminado(int grabar, char* nombre, StreamGrabacion* s) {
    if (!s || !nombre) return 1;
    if (grabar) return SerializaNombreFijo(grabar, nombre, s);
    char b[kNombre] = {};
    s->Serializa(0, b, kNombre);
    if (s->HayError()) return 1;
    if (!std::memchr(b, 0, kNombre)) {
        s->MarcaError("saved name does not end within its 32 bytes");
        return 1;
    }
    std::memcpy(nombre, b, kNombre);
    return 0;
}

// Forwards to the shared form, which the owner and safe reference helpers call directly, so an
// open strict scope governs all of them alike.
int SerializaRefBicho(int grabar, Bicho*& campo, StreamGrabacion* s) { return SerializaRefBichoImpl(grabar, campo, s); }

namespace {
// How many strict scopes are open (the simulation loads on one thread).
int g_nivelRefsBichoEstrictas = 0;
} // namespace

// A counter and not a flag, so scopes can nest: when an inner one closes, the count drops from 2
// to 1 and the outer one stays strict.
RefsBichoEstrictas::RefsBichoEstrictas() { g_nivelRefsBichoEstrictas++; }
RefsBichoEstrictas::~RefsBichoEstrictas() { g_nivelRefsBichoEstrictas--; }

int SerializaRefBichoImpl(int grabar, Bicho*& campo, StreamGrabacion* s) {
    // Only loads are affected. The strict form goes straight to the name template and does not
    // come back here, so there is no recursion.
    if (!grabar && g_nivelRefsBichoEstrictas > 0) return SerializaRefBichoHallado(grabar, campo, s);
    return SerializaRefPorNombre(
        grabar, campo, s, [](Bicho* b) { return b->GetNombreToken(); },
        [](const char* n) { return g_Mundo ? g_Mundo->FindBicho(n, 0) : nullptr; });
}

int SerializaRefBichoExistente(int grabar, Bicho*& campo, StreamGrabacion* s) {
    // Set by the search, because the template reports 0 for a name it cannot resolve. An empty
    // name skips the search and so counts as success.
    bool falta = false;
    int r = SerializaRefPorNombre(
        grabar, campo, s, [](Bicho* b) { return b->GetNombreToken(); },
        [&falta](const char* n) {
            Bicho* b = g_Mundo ? g_Mundo->FindBicho(n, 0) : nullptr;
            falta = !b;
            return b;
        });
    // A missing character gives 1 without marking the stream, so the caller may go on reading.
    // This path does not consult the strict scopes.
    return r || falta ? 1 : 0;
}

int SerializaRefEnte(int grabar, Ente*& campo, StreamGrabacion* s) {
    return SerializaRefPorNombre(
        grabar, campo, s, [](Ente* e) { return e->GetNombre(); },
        [](const char* n) { return g_Mundo ? g_Mundo->FindEnte(n) : nullptr; });
}

int SerializaRefNombreLista(int grabar, EntradaNombre*& campo, StreamGrabacion* s) {
    return SerializaRefPorNombre(
        grabar, campo, s, [](EntradaNombre* e) { return e->GetNombre(); },
        [](const char* n) -> EntradaNombre* {
            // Without a world or its name manager the reference loads as null.
            return g_Mundo && g_Mundo->GetGestorNombres() ? g_Mundo->GetGestorNombres()->FindPorNombre(n) : nullptr;
        });
}

int SerializaRefNombreListaW(int grabar, EntradaNombre*& campo, StreamGrabacion* s) {
    return SerializaRefNombreLista(grabar, campo, s);
}

int SerializaRefLuz(int grabar, LuzDinamica*& campo, StreamGrabacion* s) {
    return SerializaRefPorNombre(
        grabar, campo, s, [](LuzDinamica* l) { return l->GetNombre(); },
        [](const char* n) { return g_Mundo ? g_Mundo->FindLuz(n) : nullptr; });
}

int SerializaRefLuzW(int grabar, LuzDinamica*& campo, StreamGrabacion* s) { return SerializaRefLuz(grabar, campo, s); }

// The save does not record which list the entry came from, so the load must be given the matching
// one. The list is not used while saving.
int SerializaRefListaNombrada(int grabar, EntradaListaNombrada*& campo, const ListaNombrada* lista,
                              StreamGrabacion* s) {
    return SerializaRefPorNombre(
        grabar, campo, s, [](EntradaListaNombrada* e) { return e->GetNombre(); },
        [lista](const char* n) { return lista ? lista->FindPorNombre(n) : nullptr; });
}

// The mark tells a null cable from a named one. A marked cable whose name is not found still loads
// as null with result 0.
int SerializaRefCable(int grabar, Cable*& campo, StreamGrabacion* s) {
    return SerializaConPresencia(grabar, campo, s, [&] {
        return SerializaRefPorNombre(
            grabar, campo, s, [](Cable* c) { return c->GetNombre(); },
            [](const char* n) { return g_Mundo ? g_Mundo->FindCable(n) : nullptr; });
    });
}

// The object itself is not named in the save: it is stored through its owner's token and found
// again as the world's object for that owner. An object without an owner is saved as present with
// an empty name and loads as null.
int SerializaRefBichoDueno(int grabar, ObjetoMundo*& campo, StreamGrabacion* s) {
    return SerializaConPresencia(grabar, campo, s, [&] {
        Bicho* dueno = grabar ? campo->GetDueno() : nullptr;
        // Goes through the shared form, so inside a strict scope an owner that is not found fails
        // the load.
        if (SerializaRefBichoImpl(grabar, dueno, s)) return 1;
        if (!grabar) campo = dueno && g_Mundo ? g_Mundo->FindPorDueno(dueno) : nullptr;
        return 0;
    });
}

int SerializaRefNombreOpcional(int grabar, ObjetoMundo*& campo, StreamGrabacion* s) {
    if (!s) return 1;
    uint8_t presente = grabar && campo ? 1 : 0;
    s->SerializaUint8(grabar, presente);
    if (s->HayError()) return 1;
    // Differs from SerializaConPresencia in two ways that matter to callers: the mark is one byte,
    // and a clear one does not null the field.
    if (!presente) return 0;
    return SerializaRefPorNombre(
        grabar, campo, s, [](ObjetoMundo* o) { return o->GetNombre(); },
        [](const char* n) { return g_Mundo ? g_Mundo->FindElementoNombrado(n) : nullptr; });
}

int SerializaRefFachada(int grabar, DescFachada*& campo, StreamGrabacion* s) {
    return SerializaRefPorNumero(
        grabar, campo, s, [](DescFachada* f) { return f->GetId(); },
        [&](int32_t id) {
            campo = g_Mundo ? g_Mundo->FindDescFachada(id) : nullptr;
            // An unknown id nulls the field and gives 1 but does not mark the stream, so the
            // caller has to look at the result.
            return campo ? 0 : 1;
        });
}

int SerializaRefFachadaB(int grabar, DescFachada*& campo, StreamGrabacion* s) {
    return SerializaRefFachada(grabar, campo, s);
}

// Unlike a facade, a key that finds no object is no failure: the field becomes null and the result
// is 0.
int SerializaRefClave(int grabar, ObjetoMundo*& campo, StreamGrabacion* s) {
    return SerializaRefPorNumero(
        grabar, campo, s, [](ObjetoMundo* o) { return o->GetClave(); },
        [&](int32_t clave) {
            campo = g_Mundo ? g_Mundo->FindObjetoClave(clave) : nullptr;
            return 0;
        });
}

int SerializaRefPathTool(int grabar, PathTool*& campo, StreamGrabacion* s) {
    return SerializaRefPorNumero(
        grabar, campo, s, [](PathTool* p) { return p->GetIndice(); },
        [&](int32_t indice) {
            // The index is a place in the table of live path tools, so the table must be filled in
            // the same order before this loads. An index outside it marks the stream, while an
            // empty place only gives 1.
            if (indice < 0 || indice >= PathTool::GetNumVivos())
                return Fallo(s, "saved path tool index outside the table");
            campo = PathTool::GetVivo(indice);
            return campo ? 0 : 1;
        });
}

int SerializaIndiceMundo(int grabar, Ruido*& campo, StreamGrabacion* s) {
    if (!s) return 1;
    GestorRuidos* ruidos = g_Mundo ? g_Mundo->GetGestorRuidos() : nullptr;
    // Without a noise manager the place stays -1 and the noise is saved as none.
    int32_t lugar = grabar && campo && ruidos ? ruidos->GetLugarGuardado(campo) : -1;
    s->SerializaInt32(grabar, lugar);
    if (grabar || s->HayError()) return Resultado(s);
    if (lugar < 0) {
        campo = nullptr;
        return 0;
    }
    // The noise list has to be in place before references into it are loaded, or a valid place is
    // refused here.
    if (!ruidos || lugar >= ruidos->GetNumGuardados()) return Fallo(s, "saved noise outside the noise list");
    campo = ruidos->GetRuidoGuardado(lugar);
    return 0;
}

int SerializaRefSector(int grabar, PoligonoSuelo*& campo, StreamGrabacion* s) {
    return SerializaRefSectorImpl(grabar, campo, s);
}

// A floor polygon is stored as two numbers, its index and then its sector's. Both are read before
// either is judged, so the stream stays in step even for an empty reference.
int SerializaRefSectorImpl(int grabar, PoligonoSuelo*& campo, StreamGrabacion* s) {
    if (!s) return 1;
    int32_t poligono = -1, sector = -1;
    // A polygon without a sector could not be found again, so it is saved as -1, -1, like a null
    // one.
    if (grabar && campo && campo->GetSector()) {
        poligono = campo->GetIndice();
        sector = campo->GetSector()->GetIndice();
    }
    s->SerializaInt32(grabar, poligono);
    s->SerializaInt32(grabar, sector);
    if (grabar || s->HayError()) return Resultado(s);
    // Cleared before the checks, so every later exit without a polygon leaves null and not the old
    // pointer.
    campo = nullptr;
    TablaSectores* tabla = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    if (poligono == -1 || sector == -1 || !tabla) return 0;
    if (sector < 0 || sector >= tabla->GetNumSectores()) return Fallo(s, "saved sector outside the sector table");
    Sector* sec = tabla->GetSector(sector);
    int32_t n1 = sec->GetNumPoligonos1();
    // The index runs across both polygon groups of the sector: with 10 in the first and 5 in the
    // second, 0 to 14 pass and 15 fails. The sum is made in 64 bits so that it cannot overflow.
    if (poligono < 0 || int64_t(poligono) >= int64_t(n1) + sec->GetNumPoligonos2())
        return Fallo(s, "saved floor polygon outside its sector");
    campo = sec->GetPoligonoGlobal(uint32_t(poligono));
    return 0;
}

// Stored as the edge's polygon followed by the edge's index in it. On load the first step fills
// the local polygon, which then supplies the bound for the index.
int SerializaRefPoligono(int grabar, AristaPoligono*& campo, StreamGrabacion* s) {
    if (!s) return 1;
    PoligonoSuelo* poligono = grabar && campo ? campo->GetPoligono() : nullptr;
    if (SerializaRefSectorImpl(grabar, poligono, s)) return 1;
    int32_t arista = grabar && poligono ? poligono->GetIndiceArista(campo) : -1;
    s->SerializaInt32(grabar, arista);
    if (grabar || s->HayError()) return Resultado(s);
    campo = nullptr;
    // The edge number has already been read by now, so a missing polygon gives null without
    // putting the stream out of step.
    if (!poligono || arista == -1) return 0;
    if (arista < 0 || arista >= poligono->GetNumAristas()) return Fallo(s, "saved edge outside its floor polygon");
    campo = poligono->GetArista(arista);
    return 0;
}

int SerializaRefPoligonoB(int grabar, AristaPoligono*& campo, StreamGrabacion* s) {
    return SerializaRefPoligono(grabar, campo, s);
}

int SerializaRefCaminoB(int grabar, AristaManiobras*& campo, StreamGrabacion* s) {
    if (!s) return 1;
    ListaGrafosManiobras* grafo = g_Mundo ? g_Mundo->GetGrafosManiobras() : nullptr;
    int32_t id = -1, nodo = -1;
    if (grabar && campo && grafo) {
        nodo = grafo->GetIndiceNodo(campo->GetNodo());
        // The id is taken only when the node is found in the graphs, so the pair is either
        // complete or -1, -1.
        if (nodo != -1) id = campo->GetId();
    }
    s->SerializaInt32(grabar, id);
    s->SerializaInt32(grabar, nodo);
    if (grabar || s->HayError()) return Resultado(s);
    campo = nullptr;
    if (id == -1 || nodo == -1 || !grafo) return 0;
    // The node is a position in the list of graphs and is bounded before use; the edge is then
    // looked up in it by id.
    if (nodo < 0 || nodo >= grafo->GetNumNodos()) return Fallo(s, "saved manoeuvre node outside the graph");
    campo = grafo->GetNodoGlobal(nodo)->FindAristaPorId(id);
    return 0;
}

// Identifies an edge by the ids of its destination and origin nodes and not by a table position,
// so there is no range to check.
int SerializaRefCaminoPunto(int grabar, AristaManiobras*& campo, StreamGrabacion* s) {
    if (!s) return 1;
    int32_t destino = -1, origen = -1;
    if (grabar && campo && campo->GetNodo()) {
        destino = campo->GetIdDestino();
        origen = campo->GetNodo()->GetId();
    }
    s->SerializaInt32(grabar, destino);
    s->SerializaInt32(grabar, origen);
    if (grabar || s->HayError()) return Resultado(s);
    campo = nullptr;
    ListaGrafosManiobras* grafo = g_Mundo ? g_Mundo->GetGrafosManiobras() : nullptr;
    if (destino == -1 || origen == -1 || !grafo) return 0;
    NodoManiobras* n = grafo->FindNodo(origen);
    // An origin node that is not found gives a null edge and result 0.
    campo = n ? n->FindArista(destino) : nullptr;
    return 0;
}

// Passes the shared form, so a strict scope applies to these references too.
int SerializaRefSeguraBicho(int grabar, RefSegura& ref, StreamGrabacion* s) {
    return SerializaRefSegura(grabar, ref, s, SerializaRefBichoImpl);
}

// Treats the target as an ObjetoMundo; passing a reference that holds a character directly would
// misread the pointer.
int SerializaRefSeguraDueno(int grabar, RefSegura& ref, StreamGrabacion* s) {
    return SerializaRefSegura(grabar, ref, s, SerializaRefBichoDueno);
}

// Follows the steps of SerializaRefSegura by hand because the reference is set with SetPlano, with
// no anchor passed, and not linked through one.
int SerializaRefSeguraPuntoManejo(int grabar, RefSegura& ref, StreamGrabacion* s) {
    PuntoManejo* p = grabar ? static_cast<PuntoManejo*>(ref.objetivo) : nullptr;
    const int r = SerializaConPresencia(grabar, p, s, [&] {
        Bicho* dueno = grabar ? p->dueno : nullptr;
        if (SerializaRefBichoImpl(grabar, dueno, s)) return 1;
        if (!grabar) p = dueno && g_Mundo ? g_Mundo->FindPuntoManejo(dueno) : nullptr;
        return 0;
    });
    // On failure the reference keeps its earlier target; otherwise a load replaces it, with null
    // when no point was found.
    if (r) return 1;
    if (!grabar) RefSegura::SetPlano(&ref, p);
    return 0;
}

// The search marks the stream when the character is missing, yet the template still gives 0; the
// stream check after it turns that into 1. With a null stream the template gives 1 first, so the
// check is not reached.
int SerializaRefBichoHallado(int grabar, Bicho*& campo, StreamGrabacion* s) {
    return SerializaRefPorNombre(
               grabar, campo, s, [](Bicho* b) { return b->GetNombreToken(); },
               [s](const char* n) {
                   Bicho* b = g_Mundo ? g_Mundo->FindBicho(n, 0) : nullptr;
                   if (!b) s->MarcaError((std::string("saved name finds no character: ") + n).c_str());
                   return b;
               }) ||
                   s->HayError()
               ? 1
               : 0;
}

int SerializaRefSeguraBichoHallado(int grabar, RefSegura& ref, StreamGrabacion* s) {
    return SerializaRefSegura(grabar, ref, s, SerializaRefBichoHallado);
}

// The coordinates need no check of their own: an error in them is still on the stream when the
// polygon reference reports its result.
int SerializaPosMundo(int grabar, PosMundo& pos, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaFloat(grabar, pos.x);
    s->SerializaFloat(grabar, pos.y);
    s->SerializaFloat(grabar, pos.z);
    return SerializaRefSectorImpl(grabar, pos.poligono, s);
}

int SerializaPoligono(int grabar, Poligono2D& poligono, StreamGrabacion* s) {
    if (!s) return 1;
    if (grabar) {
        int32_t n = poligono.GetNumVertices();
        // Returns before anything is written, so a caller that ignores the 1 leaves no trace of
        // the polygon in the save.
        if (n <= 0) return 1;
        s->SerializaInt32(1, n);
        for (int32_t i = 0; i < n; i++) {
            s->SerializaFloat(1, poligono.GetVertices()[i].x);
            s->SerializaFloat(1, poligono.GetVertices()[i].y);
        }
        return Resultado(s);
    }
    if (poligono.GetNumVertices() > 0) return 1;
    int32_t n = 0;
    s->SerializaInt32(0, n);
    if (s->HayError()) return 1;
    // Each vertex takes two floats, 8 bytes: with 100 bytes left, 12 vertices pass and 13 are
    // refused. The check comes before the allocation, so a damaged count cannot ask for a huge
    // one.
    if (n < 0 || int64_t(n) > s->GetRestante() / 8)
        return Fallo(s, "saved polygon has more vertices than the save holds");
    if (n == 0) return 0;
    // The vertices must exist before the loop, which reads straight into them. If the stream fails
    // midway the polygon keeps its new vertex count.
    if (poligono.SetNumVertices(n)) return Fallo(s, "out of memory for a saved polygon");
    for (int32_t i = 0; i < n; i++) {
        s->SerializaFloat(0, poligono.GetVertices()[i].x);
        s->SerializaFloat(0, poligono.GetVertices()[i].y);
    }
    return Resultado(s);
}

// The order of the fields is the layout of the save. Loading writes straight into the zone, so a
// failure can leave it partly filled.
int SerializaRefZona(int grabar, ZonaCamino& zona, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaInt32(grabar, zona.id);
    if (SerializaRefSectorImpl(grabar, zona.poligono, s)) return 1;
    s->SerializaInt32(grabar, zona.valorA);
    s->SerializaInt32(grabar, zona.valorB);
    s->SerializaUint8(grabar, zona.marca);
    s->SerializaInt32(grabar, zona.valorC);
    SerializaPunto(grabar, zona.punto, s);
    return Resultado(s);
}

int SerializaRefZonaB(int grabar, ZonaCaminoB& zona, StreamGrabacion* s) {
    // Saves the common part first; this call also rejects a null stream, which the lines below
    // rely on.
    if (SerializaRefZona(grabar, zona, s)) return 1;
    if (SerializaRefPoligonoB(grabar, zona.arista, s)) return 1;
    s->SerializaInt32(grabar, zona.valorD);
    SerializaPunto(grabar, zona.puntoB, s);
    return Resultado(s);
}

int SerializaActivoYDueno(int grabar, uint8_t& activo, Bicho*& dueno, StreamGrabacion* s) {
    if (!s) return 1;
    // Cleared before the first read, so a failed or inactive load does not leave an old owner
    // behind.
    if (!grabar) dueno = nullptr;
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) {
        // This applies to saving as well: a stream error switches off the live part's byte, not
        // just a loaded one.
        activo = 0;
        return 1;
    }
    // Any non-zero byte counts as active and is brought to 1, so a stored 7 loads as 1.
    if (!grabar) activo = activo ? 1 : 0;
    // An inactive part has no owner in the stream, so nothing more may be read for it.
    if (!activo) return 0;
    if (SerializaRefBicho(grabar, dueno, s)) {
        activo = 0;
        return 1;
    }
    return 0;
}

bool SerializaCuenta(int grabar, StreamGrabacion* s, int32_t& n, int32_t bytesCada, int32_t maximo) {
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return false;
    if (grabar) return true;
    // With n = 100, 8 bytes each and 700 bytes left, 800 does not fit and the result is false. The
    // product is made in 64 bits. The stream is not marked and n keeps the loaded value, so the
    // caller must stop on false.
    return n >= 0 && n <= maximo && int64_t(n) * bytesCada <= s->GetRestante();
}

int SerializaEtiqueta(int grabar, const char* etiqueta, StreamGrabacion* s) {
    char t[4];
    // Works on a copy because a load overwrites the buffer, and the expected tag is still needed
    // for the comparison.
    std::memcpy(t, etiqueta, 4);
    s->Serializa(grabar, t, 4);
    if (!grabar && !s->HayError() && std::memcmp(t, etiqueta, 4) != 0) {
        // The length is given explicitly because the tag is four bare characters with no
        // terminator required.
        const std::string m = std::string("saved tag ") + std::string(etiqueta, 4) + " not found";
        s->MarcaError(m.c_str());
    }
    return s->HayError() ? 1 : 0;
}

// True means success here, the reverse of the helpers that return 0. A count of 0 transfers
// nothing and just reports the state of the stream.
bool SerializaFloats(int grabar, StreamGrabacion* s, float* v, int32_t n) {
    for (int32_t i = 0; i < n; i++) s->SerializaFloat(grabar, v[i]);
    return !s->HayError();
}
