// Loading and reading compiled structured text.
#include "utils/DocumentoMsbCompilado.h"

#include "utils/LectorBytes.h"
#include "utils/ParserMsb.h"
#include "utils/TokenizadorMsb.h"
#include "utils/UtilesMotor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

// Loads the compiled, binary form of structured text and answers reads on it. Load copies the file
// into index tables, checks every index and the shape of the tree, and only then builds the nodes,
// so the lookups can follow stored indices without checking them again. A node works from one
// 32-bit value: the bits of a number, or a place in the tables of its document, which it finds
// through g_ParserMsb. Difficulty nodes pass their reads on to the child chosen by the current
// difficulty.
static_assert(sizeof(NodoMsbCompiladoNumero) == sizeof(NodoMsbCompilado) &&
                  sizeof(NodoMsbCompiladoCadena) == sizeof(NodoMsbCompilado) &&
                  sizeof(NodoMsbCompiladoRegistro) == sizeof(NodoMsbCompilado) &&
                  sizeof(NodoMsbCompiladoLista) == sizeof(NodoMsbCompilado) &&
                  sizeof(NodoMsbCompiladoDificultad) == sizeof(NodoMsbCompilado),
              "compiled nodes share one block");

// Null without a global parser; the readers below then answer with an empty result instead of
// failing.
DocumentoMsb* NodoMsbCompilado::Documento() const { return g_ParserMsb ? g_ParserMsb->FindDocumento(this) : nullptr; }

float NodoMsbCompiladoNumero::GetFloat() const {
    float f;
    // Takes the stored bits as they are, without converting the integer: 0x3F800000 reads as 1.0.
    std::memcpy(&f, &dato_, 4);
    return f;
}

void NodoMsbCompiladoNumero::CopyCadena(char* buffer, int32_t tamano) const {
    if (!buffer || tamano <= 0) return;
    // Six decimals, cut to the buffer and terminated: 1.5 becomes "1.500000".
    std::snprintf(buffer, size_t(tamano), "%f", double(GetFloat()));
}

const char* NodoMsbCompiladoCadena::GetCadena() const {
    const DocumentoMsb* d = Documento();
    const char* t = d ? d->GetTextoValor(dato_) : nullptr;
    return t ? t : g_CadenaVaciaMsb;
}

void NodoMsbCompiladoCadena::CopyCadena(char* buffer, int32_t tamano) const {
    CopiaCadenaCortada(buffer, tamano, GetCadena());
}

// The caller passes no size, so its buffer must have room for the 32 bytes given here as the
// limit.
void NodoMsbCompiladoCadena::CopyNombre(char* buffer) const { CopiaCadenaCortada(buffer, 32, GetCadena()); }

void NodoMsbCompiladoCadena::DupCadena(char** campo) const {
    if (!campo) return;
    // The former text is released first, so the field must have been initialised before the call.
    FreeCadenaMsb(*campo);
    *campo = DupCadenaMsb(GetCadena());
}

NodoMsb* NodoMsbCompiladoRegistro::FindTag(const char* tag) const {
    const DocumentoMsb* d = tag ? Documento() : nullptr;
    return d ? d->FindTagRegistro(dato_, tag) : nullptr;
}

void NodoMsbCompiladoRegistro::Vuelca(int32_t profundidad, int32_t) const {
    const DocumentoMsb* d = Documento();
    if (!d) return;
    uint32_t n = d->GetNumTags(dato_);
    for (uint32_t i = 0; i < n; i++) {
        const EntradaTagMsb* e = d->GetEntradaTag(dato_, i);
        NodoMsb* hijo = e ? d->GetNodo(e->nodo) : nullptr;
        if (hijo) hijo->Vuelca(profundidad + 1, 0);
    }
}

NodoMsb* NodoMsbCompiladoLista::GetElemento(int32_t i) const {
    const DocumentoMsb* d = i >= 0 ? Documento() : nullptr;
    return d ? d->GetElementoLista(dato_, uint32_t(i)) : nullptr;
}

int32_t NodoMsbCompiladoLista::GetNumElementos() const {
    const DocumentoMsb* d = Documento();
    return d ? int32_t(d->GetNumElementosLista(dato_)) : 0;
}

void NodoMsbCompiladoLista::Vuelca(int32_t profundidad, int32_t) const {
    int32_t n = GetNumElementos();
    for (int32_t i = 0; i < n; i++)
        if (NodoMsb* e = GetElemento(i)) e->Vuelca(profundidad + 1, 1);
}

// The difficulty is the position in the node's list: 2 picks the third entry. The result is null
// when the difficulty is negative or the list is too short. It is looked up on each call, so a
// change of difficulty shows in the next read.
NodoMsb* NodoMsbCompiladoDificultad::GetSeleccionado() const {
    int32_t d = ParserMsb::GetDificultad();
    const DocumentoMsb* doc = d >= 0 ? Documento() : nullptr;
    return doc ? doc->GetElementoLista(dato_, uint32_t(d)) : nullptr;
}

NodoMsb* NodoMsbCompiladoDificultad::FindTag(const char* tag) const {
    NodoMsb* s = GetSeleccionado();
    return s ? s->FindTag(tag) : nullptr;
}

NodoMsb* NodoMsbCompiladoDificultad::GetElemento(int32_t i) const {
    NodoMsb* s = GetSeleccionado();
    return s ? s->GetElemento(i) : nullptr;
}

int32_t NodoMsbCompiladoDificultad::GetNumElementos() const {
    NodoMsb* s = GetSeleccionado();
    return s ? s->GetNumElementos() : 0;
}

float NodoMsbCompiladoDificultad::GetFloat() const {
    NodoMsb* s = GetSeleccionado();
    return s ? s->GetFloat() : 0.0f;
}

int32_t NodoMsbCompiladoDificultad::GetInt() const {
    NodoMsb* s = GetSeleccionado();
    return s ? s->GetInt() : 0;
}

// Null when nothing is selected, where a text node gives g_CadenaVaciaMsb; callers must allow for
// both.
const char* NodoMsbCompiladoDificultad::GetCadena() const {
    NodoMsb* s = GetSeleccionado();
    return s ? s->GetCadena() : nullptr;
}

void NodoMsbCompiladoDificultad::CopyCadena(char* buffer, int32_t tamano) const {
    NodoMsb* s = GetSeleccionado();
    if (s)
        s->CopyCadena(buffer, tamano);
    else
        NodoMsb::CopyCadena(buffer, tamano);
}

// With nothing selected the buffer is left as it was, so the caller should give it a value
// beforehand.
void NodoMsbCompiladoDificultad::CopyNombre(char* buffer) const {
    if (NodoMsb* s = GetSeleccionado()) s->CopyNombre(buffer);
}

// With nothing selected the field keeps its former text.
void NodoMsbCompiladoDificultad::DupCadena(char** campo) const {
    if (NodoMsb* s = GetSeleccionado()) s->DupCadena(campo);
}

bool NodoMsbCompiladoDificultad::GetBool() const {
    NodoMsb* s = GetSeleccionado();
    return s ? s->GetBool() : false;
}

void NodoMsbCompiladoDificultad::Vuelca(int32_t profundidad, int32_t enLista) const {
    if (NodoMsb* s = GetSeleccionado()) s->Vuelca(profundidad, enLista);
}

// The nodes were built in place in one raw block, so each is destroyed by hand before the block
// goes back through the nothrow delete that matches its allocation. Load calls this at its start
// and on each failure, when the tables may be partly filled and there may be no nodes.
bool DocumentoMsbCompilado::Clear() {
    if (nodos_) {
        for (uint32_t i = 0; i < numNodos_; i++) nodos_[i].~NodoMsbCompilado();
        ::operator delete(static_cast<void*>(nodos_), std::nothrow);
    }
    nodos_ = nullptr;
    numNodos_ = 0;
    raiz = nullptr;
    registros_.clear();
    tags_.clear();
    listas_.clear();
    elementos_.clear();
    nombres_.clear();
    valores_.clear();
    return DocumentoMsb::Clear();
}

namespace {

// Offsets of the file's tables, for error positions.
struct PosicionesBsmb {
    size_t nodos, registros, tags, listas, elementos, nombres, valores;
};

// Reads a count and then that many pairs of count and first index; inicio receives the file offset
// of the first pair, for later error positions.
bool LeeTramos(LectorBytes& r, std::vector<TramoBsmb>& tramos, size_t& inicio) {
    uint32_t n = 0;
    // A pair takes 8 bytes, so 80 bytes left allow at most 10. Checking by division cannot
    // overflow, keeps a bad count from sizing the vector, and lets the reads below go without
    // checks. Load bounds its own counts in the same way.
    if (!r.LeeUint32(n) || n > r.Restante() / 8) return false;
    inicio = r.Posicion();
    tramos.resize(n);
    for (TramoBsmb& t : tramos) {
        r.LeeUint32(t.cuenta);
        r.LeeUint32(t.primero);
    }
    return true;
}

} // namespace

int DocumentoMsbCompilado::Load(const uint8_t* datos, size_t tamano, uint32_t* posicion) {
    Clear();
    // Every refusal leaves through here: it reports the file offset, capped to 32 bits, and
    // empties the document, so a failed load leaves nothing half built.
    auto falla = [&](int codigo, size_t pos) {
        if (posicion) *posicion = pos > UINT32_MAX ? UINT32_MAX : uint32_t(pos);
        Clear();
        return codigo;
    };
    // Eight bytes hold the signature and the node count, so both can be read without further
    // checks.
    if (!datos || tamano < 8 || std::memcmp(datos, "BSMB", 4) != 0) return falla(ERROR_BSMB_CABECERA, 0);
    LectorBytes r(datos, tamano);
    r.Salta(4);
    uint32_t n = 0;
    r.LeeUint32(n);
    // A document has at least its root.
    if (n == 0) return falla(ERROR_BSMB_ESTRUCTURA, 4);
    if (n > r.Restante() / 8) return falla(ERROR_BSMB_CORTO, 4);
    PosicionesBsmb pos{};
    pos.nodos = r.Posicion();
    // Types and values wait here until all the checks have passed; the nodes are made from them at
    // the end.
    std::vector<uint32_t> tipos(n), valores(n);
    for (uint32_t i = 0; i < n; i++) {
        r.LeeUint32(tipos[i]);
        r.LeeUint32(valores[i]);
    }
    size_t antes = r.Posicion();
    if (!LeeTramos(r, registros_, pos.registros)) return falla(ERROR_BSMB_CORTO, antes);
    uint32_t e = 0;
    antes = r.Posicion();
    if (!r.LeeUint32(e) || e > r.Restante() / 8) return falla(ERROR_BSMB_CORTO, antes);
    pos.tags = r.Posicion();
    tags_.resize(e);
    for (EntradaTagMsb& t : tags_) {
        r.LeeUint32(t.nombre);
        r.LeeUint32(t.nodo);
    }
    antes = r.Posicion();
    if (!LeeTramos(r, listas_, pos.listas)) return falla(ERROR_BSMB_CORTO, antes);
    uint32_t m = 0;
    antes = r.Posicion();
    if (!r.LeeUint32(m) || m > r.Restante() / 4) return falla(ERROR_BSMB_CORTO, antes);
    pos.elementos = r.Posicion();
    elementos_.resize(m);
    for (uint32_t& x : elementos_) r.LeeUint32(x);
    uint32_t s1 = 0, s2 = 0;
    antes = r.Posicion();
    if (!r.LeeUint32(s1) || !r.LeeUint32(s2)) return falla(ERROR_BSMB_CORTO, antes);
    // Subtracting avoids the sum s1 + s2, which could wrap in 32 bits: 0xFFFFFFFF + 2 gives 1.
    if (s1 > r.Restante() || s2 > r.Restante() - s1) return falla(ERROR_BSMB_CORTO, antes);
    pos.nombres = r.Posicion();
    nombres_.resize(s1);
    r.LeeBytes(nombres_.data(), s1);
    pos.valores = r.Posicion();
    valores_.resize(s2);
    r.LeeBytes(valores_.data(), s2);
    // Texts are read up to their terminator: each pool must end with one.
    if (s1 > 0 && nombres_.back() != 0) return falla(ERROR_BSMB_POOL, pos.nombres + s1 - 1);
    if (s2 > 0 && valores_.back() != 0) return falla(ERROR_BSMB_POOL, pos.valores + s2 - 1);

    // The type of a node decides which table its value must fall in: a byte offset into the value
    // pool for texts, an index for lists, difficulties and records. With 3 lists, a list node
    // holding 3 is refused. Numbers are skipped, since any 32 bits will do for them.
    for (uint32_t i = 0; i < n; i++) {
        uint32_t limite = 0;
        switch (tipos[i]) {
            case NODO_BSMB_CADENA: limite = s2; break;
            case NODO_BSMB_LISTA:
            case NODO_BSMB_DIFICULTAD: limite = uint32_t(listas_.size()); break;
            case NODO_BSMB_REGISTRO: limite = uint32_t(registros_.size()); break;
            case NODO_BSMB_NUMERO: continue;
            default: return falla(ERROR_BSMB_TIPO, pos.nodos + size_t(i) * 8);
        }
        if (valores[i] >= limite) return falla(ERROR_BSMB_INDICE, pos.nodos + size_t(i) * 8 + 4);
    }
    // Added in 64 bits, because a first index of 0xFFFFFFFF with a count of 1 would wrap to 0 and
    // pass. A range may end exactly at the end of the table.
    for (size_t i = 0; i < registros_.size(); i++)
        if (uint64_t(registros_[i].primero) + registros_[i].cuenta > e)
            return falla(ERROR_BSMB_INDICE, pos.registros + i * 8);
    for (size_t i = 0; i < listas_.size(); i++)
        if (uint64_t(listas_[i].primero) + listas_[i].cuenta > m) return falla(ERROR_BSMB_INDICE, pos.listas + i * 8);
    for (size_t i = 0; i < tags_.size(); i++) {
        // With the terminator required at the end of the pool, this keeps the comparisons in
        // FindTagRegistro inside it.
        if (tags_[i].nombre >= s1) return falla(ERROR_BSMB_INDICE, pos.tags + i * 8);
        if (tags_[i].nodo >= n) return falla(ERROR_BSMB_INDICE, pos.tags + i * 8 + 4);
    }
    for (size_t i = 0; i < elementos_.size(); i++)
        if (elementos_[i] >= n) return falla(ERROR_BSMB_INDICE, pos.elementos + i * 4);

    // What the root reaches may share nodes, but readers walk it recursively: a cycle, or a
    // depth beyond what text may nest, is refused. Depth-first, with each finished node's height
    // (levels below and including it) kept for the later paths that reach it.
    enum : uint8_t { NUEVO, ABIERTO, HECHO };
    // ABIERTO marks the nodes on the path being walked, HECHO those whose children have all been
    // followed.
    std::vector<uint8_t> estado(n, NUEVO);
    std::vector<int32_t> altura(n, 0);
    struct Marco {
        uint32_t nodo;
        // The next child to follow, so that a node resumes where it stopped when a child is
        // finished.
        uint32_t siguiente;
    };
    // The child entries of a node: their count, and each one's node and file offset.
    auto numHijos = [&](uint32_t nodo) -> uint32_t {
        if (tipos[nodo] == NODO_BSMB_REGISTRO) return registros_[valores[nodo]].cuenta;
        if (tipos[nodo] == NODO_BSMB_LISTA || tipos[nodo] == NODO_BSMB_DIFICULTAD) return listas_[valores[nodo]].cuenta;
        return 0;
    };
    // Also sets donde to the file offset of the entry that names the child, so an error points at
    // the link and not at the node it leads to.
    auto hijo = [&](uint32_t nodo, uint32_t k, size_t& donde) -> uint32_t {
        if (tipos[nodo] == NODO_BSMB_REGISTRO) {
            size_t entrada = size_t(registros_[valores[nodo]].primero) + k;
            donde = pos.tags + entrada * 8 + 4;
            return tags_[entrada].nodo;
        }
        size_t entrada = size_t(listas_[valores[nodo]].primero) + k;
        donde = pos.elementos + entrada * 4;
        return elementos_[entrada];
    };
    // The walk keeps its own stack, whose size is the depth of the node on top; the root is at
    // depth 1.
    std::vector<Marco> pila{{0, 0}};
    estado[0] = ABIERTO;
    altura[0] = 1;
    while (!pila.empty()) {
        // This refers into pila, so it must not be used after a pop_back or push_back.
        Marco& marco = pila.back();
        const int32_t profundidad = int32_t(pila.size());
        if (marco.siguiente == numHijos(marco.nodo)) {
            estado[marco.nodo] = HECHO;
            const int32_t h = altura[marco.nodo];
            pila.pop_back();
            // A finished child raises its parent's height: a leaf, of height 1, makes it at least
            // 2.
            if (!pila.empty()) altura[pila.back().nodo] = std::max(altura[pila.back().nodo], h + 1);
            continue;
        }
        size_t donde = 0;
        const uint32_t h = hijo(marco.nodo, marco.siguiente++, donde);
        // An open child is the node itself or one of its ancestors, so following it would never
        // end.
        if (estado[h] == ABIERTO) return falla(ERROR_BSMB_ESTRUCTURA, donde);
        if (estado[h] == HECHO) {
            // A shared child is not walked again, but this path may reach it at a greater depth
            // than the first did. From depth 3, a child of height 2 ends at level 5, and that
            // level is what must stay within the limit.
            if (profundidad + altura[h] > kProfundidadMaxMsb) return falla(ERROR_BSMB_ESTRUCTURA, donde);
            altura[marco.nodo] = std::max(altura[marco.nodo], altura[h] + 1);
            continue;
        }
        if (profundidad + 1 > kProfundidadMaxMsb) return falla(ERROR_BSMB_ESTRUCTURA, donde);
        estado[h] = ABIERTO;
        altura[h] = 1;
        pila.push_back({h, 0});
    }

    // One block serves all the node types, which the size check at the top makes possible. The
    // nothrow form returns null, so running out of memory here becomes an error code.
    nodos_ = static_cast<NodoMsbCompilado*>(::operator new(sizeof(NodoMsbCompilado) * size_t(n), std::nothrow));
    if (!nodos_) return falla(ERROR_BSMB_MEMORIA, 0);
    for (uint32_t i = 0; i < n; i++) {
        void* sitio = nodos_ + i;
        switch (tipos[i]) {
            case NODO_BSMB_CADENA: new (sitio) NodoMsbCompiladoCadena(this, valores[i]); break;
            case NODO_BSMB_LISTA: new (sitio) NodoMsbCompiladoLista(this, valores[i]); break;
            case NODO_BSMB_DIFICULTAD: new (sitio) NodoMsbCompiladoDificultad(this, valores[i]); break;
            case NODO_BSMB_NUMERO: new (sitio) NodoMsbCompiladoNumero(this, valores[i]); break;
            // Only records get here, as unknown types were refused by the index check.
            default: new (sitio) NodoMsbCompiladoRegistro(this, valores[i]); break;
        }
    }
    // Set once all the nodes exist, since GetNodo, Contains and Clear rely on this count. The root
    // is the first node of the file.
    numNodos_ = n;
    raiz = nodos_;
    valido = true;
    return 0;
}

NodoMsb* DocumentoMsbCompilado::GetNodo(uint32_t i) const { return i < numNodos_ ? nodos_ + i : nullptr; }

// Compares addresses as integers, because the language does not define an order between pointers
// into unrelated blocks. The end address is left out: it lies just past the last node.
bool DocumentoMsbCompilado::Contains(const NodoMsb* nodo) const {
    if (!nodos_ || !nodo) return false;
    auto p = reinterpret_cast<uintptr_t>(nodo);
    auto inicio = reinterpret_cast<uintptr_t>(nodos_);
    return p >= inicio && p < inicio + sizeof(NodoMsbCompilado) * numNodos_;
}

uint32_t DocumentoMsbCompilado::GetNumElementosLista(uint32_t l) const {
    return l < listas_.size() ? listas_[l].cuenta : 0;
}

NodoMsb* DocumentoMsbCompilado::GetElementoLista(uint32_t l, uint32_t i) const {
    if (l >= listas_.size() || i >= listas_[l].cuenta) return nullptr;
    // The index counts from the start of the list: with primero 10, element 2 is read from
    // elementos_[12]. Load has checked that the range fits.
    return GetNodo(elementos_[size_t(listas_[l].primero) + i]);
}

uint32_t DocumentoMsbCompilado::GetNumTags(uint32_t r) const {
    return r < registros_.size() ? registros_[r].cuenta : 0;
}

const EntradaTagMsb* DocumentoMsbCompilado::GetEntradaTag(uint32_t r, uint32_t i) const {
    if (r >= registros_.size() || i >= registros_[r].cuenta) return nullptr;
    return &tags_[size_t(registros_[r].primero) + i];
}

// Goes through the record's entries in file order with an exact, case-sensitive comparison; if a
// name is repeated, the first entry wins.
NodoMsb* DocumentoMsbCompilado::FindTagRegistro(uint32_t r, const char* tag) const {
    if (!tag || r >= registros_.size()) return nullptr;
    const TramoBsmb& t = registros_[r];
    for (uint32_t k = 0; k < t.cuenta; k++) {
        const EntradaTagMsb& e = tags_[size_t(t.primero) + k];
        if (std::strcmp(nombres_.data() + e.nombre, tag) == 0) return GetNodo(e.nodo);
    }
    return nullptr;
}

// Points into the pool itself, so the text lasts only until Clear or the next Load.
const char* DocumentoMsbCompilado::GetTextoTag(uint32_t d) const {
    return d < nombres_.size() ? nombres_.data() + d : nullptr;
}

// An offset at or past the end of the pool gives null, which NodoMsbCompiladoCadena::GetCadena
// turns into g_CadenaVaciaMsb.
const char* DocumentoMsbCompilado::GetTextoValor(uint32_t d) const {
    return d < valores_.size() ? valores_.data() + d : nullptr;
}
