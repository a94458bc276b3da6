// Representations: the reader of DATA\ANIMS\ files and the look-ups into their model.
#include "Juego/Animacion/Representacion.h"

#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/TablaAspectos.h"
#include "utils/RutasInstalacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr char kCarpeta[] = "DATA\\ANIMS\\";
// The limit covers folder and name together. The folder takes 11 characters without its
// terminator, so 248 are left for the name.
constexpr size_t kMaxRuta = 259;

// A file name from data stays inside the animation folder: no "..", no drive or leading separator.
bool NombreSeguro(const char* f) { return f && *f && NombreRelativoSeguro(f, kMaxRuta - (sizeof kCarpeta - 1)); }

} // namespace

// Constructor and destructor are defined here because the header only declares TablaAspectos, and
// the unique_ptr that owns it needs the full type to delete it.
Representacion::Representacion() = default;
Representacion::~Representacion() { Libera(); }

// Puts the description back to its defaults. The definitions are only forgotten, not deleted,
// since they belong to the mission's store; the aspect table is owned and goes.
void Representacion::Reinicia() {
    nombre.clear();
    figraf.clear();
    filtro.clear();
    geometriaDefecto = 0;
    bajoDetalle = 0;
    factorCorpulencia = -1.0f;
    juntas.clear();
    mascaraDefecto = {};
    sinErroresConsola = 0;
    nodoCabeza = nodoPecho = nodoSoplete = nodoLanzallamas = nodoBazooka = -1;
    siempreZBuffer = 0;
    matCadenaDer = matCadenaIzq = -1;
    aspectos.reset();
    modelo = nullptr;
    fuenteModelo = nullptr;
    selloModelo = 0;
    entornoModelo = false;
    conModelo = false;
    definiciones.clear();
}

// Resets only after a successful read, because a failed one has already reset itself in
// LeeDocumento.
void Representacion::Libera() {
    if (cargada) Reinicia();
    cargada = false;
}

// Empties the object first, so a refused name, an absent parser or an unreadable file leaves
// defaults and not the previous description. The name is checked before it is joined to the
// folder.
int Representacion::Load(GestorRepresentaciones* g, const char* fichero) {
    Libera();
    Reinicia();
    if (!NombreSeguro(fichero) || !g_ParserMsb) return 1;
    const std::string ruta = std::string(kCarpeta) + fichero;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta.c_str(), nullptr);
    if (!doc) return 1;
    const int r = LeeDocumento(g, fichero, doc->GetRaiz());
    // The document is freed whether the read worked or not, which is why the result waits in r.
    g_ParserMsb->FreeDocumento(doc);
    return r;
}

// The shared reading path, used by Load and by callers that already hold a parsed document. A null
// root or one without REPRESENTACIONES counts as failure, since r starts at 1.
int Representacion::LeeDocumento(GestorRepresentaciones* g, const char* fichero, const NodoMsb* raiz) {
    Libera();
    Reinicia();
    gestor = g;
    // Must follow Reinicia, which clears the name, and come before the lists are read, because
    // LeeAspectos compares it with the prisoner files.
    nombre = fichero ? fichero : "";
    int r = 1;
    if (raiz) {
        raiz->GetBoolTag("SPRITE2D", false);
        if (const NodoMsb* l = raiz->FindTag("REPRESENTACIONES")) r = LeeRepresentaciones(l);
        factorCorpulencia = raiz->GetFloatTag("FACTOR_CORPULENCIA", -1.0f);
    }
    if (r) {
        // Drops whatever was read before the failure, so no half-filled description stays behind.
        Reinicia();
        return 1;
    }
    cargada = true;
    return 0;
}

// Reads the first element of the list only. The state table gets its full size up front, so that a
// state id can index it directly; a null slot means the state has no definition.
int Representacion::LeeRepresentaciones(const NodoMsb* lista) {
    definiciones.assign(NUM_ANIMACIONES, nullptr);
    if (lista->GetNumElementos() <= 0) return 1;
    const NodoMsb* g = lista->GetElemento(0);
    if (!g) return 1;
    // The graphic part comes first: it sets sinErroresConsola and the model, and LeeSecuencia then
    // hands both the flag and this object to the definition cache.
    LeeGrafico(g);
    const NodoMsb* listas = g->FindTag("LISTADELISTASDESECUENCIAS");
    // A graphic with no sequence lists is still a valid representation, just one without states.
    if (!listas) return 0;
    for (int32_t i = 0; i < listas->GetNumElementos(); i++) {
        const NodoMsb* e = listas->GetElemento(i);
        if (!e) continue;
        const NodoMsb* secs = e->FindTag("SECUENCIAS");
        // Declared inside the loop so that it starts empty for each element: a macro name cannot
        // leak into a following plain SECUENCIAS list.
        char macro[32] = {};
        if (!secs) {
            secs = e->FindTag("SECUENCIAS_MACRO");
            e->GetCadenaTag("NOMBRE_MACRO", macro, sizeof macro, "");
        }
        if (!secs) continue;
        // One malformed sequence fails the whole file, and LeeDocumento then resets everything.
        for (int32_t j = 0; j < secs->GetNumElementos(); j++)
            if (LeeSecuencia(secs->GetElemento(j), macro)) return 1;
    }
    return 0;
}

// Only a sequence without SEC is an error. An unknown state name is skipped, and when a state
// appears twice the first definition stays.
int Representacion::LeeSecuencia(const NodoMsb* sec, const char* macro) {
    if (!sec || !sec->FindTag("SEC")) return 1;
    char nombreSec[32];
    sec->GetCadenaTag("SEC", nombreSec, sizeof nombreSec, "");
    const int32_t estado = FindIdAnimacion(nombreSec);
    if (estado < 0 || definiciones[estado]) return 0;
    // Without a cache the slot stays null, and GetDefinicion reports the state as undefined.
    if (g_CacheDefinicionesAnimacion)
        definiciones[estado] = g_CacheDefinicionesAnimacion->GetDefinicion(this, sec, macro, sinErroresConsola);
    return 0;
}

// Fills the model and everything looked up in it. It has no result: a missing FIGRAF, FILTRO or
// BAJO_DETALLE, or a model that cannot be had, ends the read early with the remaining fields at
// their defaults, and the load still goes on.
void Representacion::LeeGrafico(const NodoMsb* g) {
    char texto[1024];
    int32_t falta = 0;
    g->GetCadenaTagEx("FIGRAF", texto, 260, &falta, "");
    if (falta) return;
    figraf = texto;
    g->GetCadenaTagEx("FILTRO", texto, 260, &falta, "");
    if (falta) return;
    filtro = texto;
    bajoDetalle = g->GetBoolTagEx("BAJO_DETALLE", &falta, false);
    if (falta) return;
    char geometria[260];
    g->GetCadenaTag("GEOMETRIA", geometria, sizeof geometria, "");
    const bool environment = g->GetBoolTag("ENVIRONMENT", false);
    sinErroresConsola = g->GetBoolTag("NOVISUALIZARERRORESENCONSOLA", false);

    FuenteModelos* fuente = GetFuenteModelos();
    // The source and its stamp are kept next to the model so that GetModelo can tell whether the
    // pointer still holds.
    entornoModelo = environment;
    fuenteModelo = fuente;
    selloModelo = fuente ? fuente->GetSello() : 0;
    modelo = fuente ? fuente->GetDatos(figraf.c_str(), environment) : nullptr;
    if (!modelo) return;
    // Has to be set before the first look-up below, because GetModelo answers null while it is
    // false. If no model was found here it stays false, and no later source is asked until the
    // description is read again.
    conModelo = true;
    // An empty name leaves the default geometry at 0; a name the model lacks stores the result of
    // the failed look-up.
    if (geometria[0]) geometriaDefecto = FindGeometria(geometria);
    LeeMascaraNodos(g, "NODOSPORDEFECTO", mascaraDefecto, true);

    // Each row holds the tag that may name the node, the node name used otherwise, and the field
    // that receives the index.
    const struct {
        const char* clave;
        const char* defecto;
        int32_t* nodo;
    } especiales[] = {
        {"NODOCABEZA", "Bip01 Head", &nodoCabeza},     {"NODOPECHO", "Bip01 Spine1", &nodoPecho},
        {"NODOPUNTASOPLETE", "Soplete", &nodoSoplete}, {"NODOPUNTALANZALLAMAS", "Lanzallamas", &nodoLanzallamas},
        {"NODOPUNTABAZOOCA", "bazooka", &nodoBazooka},
    };
    for (const auto& e : especiales) {
        g->GetCadenaTag(e.clave, texto, 256, "");
        *e.nodo = texto[0] ? FindNodo(texto) : -1;
        // The default name is tried both when the tag is absent and when it names a node the model
        // does not have. If that fails too, the field keeps the failed result.
        if (*e.nodo == -1) *e.nodo = FindNodo(e.defecto);
    }

    if (const NodoMsb* l = g->FindTag("JOINTFLAGS")) {
        const int32_t n = l->GetNumElementos();
        // Sized before the loop, so entries that are not reached keep node -1 and no flags.
        juntas.assign(size_t(n > 0 ? n : 0), JuntaRepresentacion{});
        bool sinJunta = false;
        for (int32_t i = 0; i < n && !sinJunta; i++) {
            const NodoMsb* e = l->GetElemento(i);
            if (!e || !e->FindTag("JOINT")) {
                sinJunta = true;
                break;
            }
            e->GetCadenaTag("JOINT", texto, 256, "");
            juntas[i].nodo = FindNodo(texto);
            if (const NodoMsb* f = e->FindTag("FLAGS"))
                for (int32_t k = 0; k < f->GetNumElementos(); k++) {
                    f->GetElemento(k)->CopyCadena(texto, 256);
                    // Flag names are compared without regard to case, and unknown ones are
                    // ignored.
                    if (IgualTextoSinCaso(texto, "AUTOORIENTABLE")) juntas[i].flags |= 1u;
                }
        }
        // An entry without JOINT ends the whole method, not just this list: chain materials, the
        // z-buffer setting and the aspects keep their defaults.
        if (sinJunta) return;
    }
    if (g->FindTag("MAT_CADENA_IZ")) {
        g->GetCadenaTag("MAT_CADENA_IZ", texto, 256, "");
        matCadenaIzq = FindMaterial(texto);
    }
    if (g->FindTag("MAT_CADENA_DER")) {
        g->GetCadenaTag("MAT_CADENA_DER", texto, 256, "");
        matCadenaDer = FindMaterial(texto);
    }
    siempreZBuffer = g->GetBoolTag("SIEMPRE_USA_Z_BUFFER", false);
    if (const NodoMsb* a = g->FindTag("ASPECTOS")) LeeAspectos(a);
}

// Builds the table that swaps geometry and materials per aspect. The translations lie in one flat
// array, one block of numMateriales entries for each accepted aspect. With 10 materials the third
// accepted aspect starts at 20, and translating material 3 to 7 writes 7 into entry 23.
void Representacion::LeeAspectos(const NodoMsb* lista) {
    const int32_t n = lista->GetNumElementos();
    if (n <= 0) return;
    static const char* const kPresos[] = {"PRESOAME.ANI", "PRESOHOLAN.ANI", "PRESOFRANCES.ANI", "PRESOINGLES.ANI"};
    bool preso = false;
    // An exact, case-sensitive match with the name handed to the loader; these files also get the
    // clerk's geometry at the end.
    for (const char* p : kPresos) preso = preso || nombre == p;
    std::unique_ptr<TablaAspectos> t(new TablaAspectos);
    t->numMateriales = GetNumMateriales();
    t->numColumnas = n + (preso ? 1 : 0);
    t->traducciones.assign(size_t(t->numColumnas) * size_t(t->numMateriales), 0);
    int32_t c = 0;
    char texto[1024];
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e) continue;
        e->GetCadenaTag("NOMBRE", texto, 32, "");
        const int32_t id = GetIdAspecto(texto);
        // Skipped entries do not advance c, so the blocks in use stay packed and numColumnas is an
        // upper bound.
        if (id == 0 || !e->FindTag("GEOMETRIA")) continue;
        e->GetCadenaTag("GEOMETRIA", texto, sizeof texto, "");
        if (texto[0]) {
            const int32_t g = FindGeometria(texto);
            // Geometry indices are stored in 16 bits; one above 32767 becomes -1, which HasAspecto
            // reads as no geometry.
            t->geometria[id] = int16_t(g <= INT16_MAX ? g : -1);
        }
        // Starts as the identity, so a material without a translation stays itself.
        for (int32_t m = 0; m < t->numMateriales; m++) t->traducciones[size_t(c + m)] = m;
        // Only an aspect with TRADUCCIONES records its block start. One without it can still be
        // known by its geometry.
        if (const NodoMsb* tr = e->FindTag("TRADUCCIONES")) {
            for (int32_t k = 0; k < tr->GetNumElementos(); k++) {
                const NodoMsb* par = tr->GetElemento(k);
                if (!par || par->GetNumElementos() < 2) continue;
                char a[1024], b[1024];
                par->GetElemento(0)->CopyCadena(a, sizeof a);
                par->GetElemento(1)->CopyCadena(b, sizeof b);
                const int32_t ma = FindMaterial(a), mb = FindMaterial(b);
                // A pair with an unknown name on either side is dropped, and the material keeps
                // its identity entry.
                if (ma >= 0 && mb >= 0) t->traducciones[size_t(c + ma)] = mb;
            }
            // Block starts are 16-bit: a column beyond that reach is not used.
            if (c <= INT16_MAX) t->inicioBloque[id] = int16_t(c);
        }
        c += t->numMateriales;
    }
    if (preso) {
        const int32_t g = FindGeometria("OFICINISTA");
        t->geometria[GetIdAspecto("OficinistaAle")] = int16_t(g <= INT16_MAX ? g : -1);
    }
    // The table becomes visible only when complete.
    aspectos = std::move(t);
}

void Representacion::LeeMascaraNodos(const NodoMsb* nodo, const char* clave, MascaraNodos& mascara,
                                     bool todosSiFalta) const {
    mascara = {};
    const NodoMsb* l = nodo ? nodo->FindTag(clave) : nullptr;
    if (!l) {
        if (todosSiFalta) mascara.w[0] = mascara.w[1] = 0xFFFFFFFFu;
        return;
    }
    char texto[1024];
    for (int32_t i = 0; i < l->GetNumElementos(); i++) {
        l->GetElemento(i)->CopyCadena(texto, sizeof texto);
        const int32_t n = FindNodo(texto);
        if (n >= 0 && n < 64) mascara.w[n >> 5] |= 1u << (n & 31);
    }
}

DefinicionAnimacion* Representacion::GetDefinicion(int32_t estado) const {
    // The unsigned comparison also rejects negative ids, since -1 becomes 4294967295. The table is
    // empty until a description has been read.
    if (uint32_t(estado) >= uint32_t(NUM_ANIMACIONES) || definiciones.empty()) return nullptr;
    return definiciones[estado];
}

// The lowest state id that has a definition, or -1 when there is none.
int32_t Representacion::GetPrimerEstado() const {
    for (size_t i = 0; i < definiciones.size(); i++)
        if (definiciones[i]) return int32_t(i);
    return -1;
}

ModeloAnimacion* Representacion::GetModelo() const {
    if (!conModelo) return nullptr;
    FuenteModelos* fuente = GetFuenteModelos();
    // The pointer alone would not do: the same source may carry another stamp, and then the kept
    // model no longer counts.
    if (fuente == fuenteModelo && (!fuente || fuente->GetSello() == selloModelo)) return modelo;
    // Another world's library (or none): the kept model is gone with it.
    fuenteModelo = fuente;
    selloModelo = fuente ? fuente->GetSello() : 0;
    // Source, stamp and model must all be stored before the flags are applied, because
    // AplicaFlagsAnimacion calls GetModelo again. With the old values still in place the two would
    // call each other without end.
    modelo = fuente ? fuente->GetDatos(figraf.c_str(), entornoModelo) : nullptr;
    // The new copy of the model takes the definitions' looping and chaining again.
    if (modelo) const_cast<Representacion*>(this)->AplicaFlagsAnimacion();
    return modelo;
}

// Like the other look-ups below, it goes through GetModelo, so it may fetch the model anew, and it
// answers -1 without a model or a name.
int32_t Representacion::FindNodo(const char* n) const {
    ModeloAnimacion* m = GetModelo();
    return m && n ? m->FindHueso(n) : -1;
}
int32_t Representacion::FindGeometria(const char* n) const {
    ModeloAnimacion* m = GetModelo();
    return m && n ? m->FindHuesoNombre(n) : -1;
}
int32_t Representacion::FindMaterial(const char* n) const {
    ModeloAnimacion* m = GetModelo();
    return m && n ? m->FindMaterial(n) : -1;
}
int32_t Representacion::GetNumMateriales() const {
    ModeloAnimacion* m = GetModelo();
    return m ? m->GetNumMateriales() : 0;
}
int32_t Representacion::FindAnimacion(const char* n) const {
    ModeloAnimacion* m = GetModelo();
    return m && n ? m->FindAnimacion(n) : -1;
}

int32_t Representacion::GetFramesAnimacion(int32_t indice) const {
    ModeloAnimacion* m = GetModelo();
    if (!m || indice < 0 || indice >= m->GetNumAnimaciones()) return -1;
    return m->GetNumFrames(indice);
}

// A null name asks for the first mark. Otherwise the first mark whose name matches, ignoring case,
// gives its position; -1 means not found.
int32_t Representacion::GetPosMarca(const DefinicionAnimacion* def, const char* marca) {
    if (!def || def->marcas.empty()) return -1;
    if (!marca) return def->marcas[0].pos;
    for (const MarcaTiempo& m : def->marcas)
        if (IgualTextoSinCaso(m.nombre, marca)) return m.pos;
    return -1;
}

int32_t Representacion::GetPosMarcaEstado(int32_t estado, const char* marca) const {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    return d ? GetPosMarca(d, marca) : -1;
}

bool Representacion::HasAspecto(int32_t aspecto) const {
    if (!aspectos || uint32_t(aspecto) >= uint32_t(NUM_ASPECTOS)) return false;
    // Either part is enough: a material block or a geometry of its own.
    return aspectos->inicioBloque[aspecto] != -1 || aspectos->geometria[aspecto] != -1;
}

void Representacion::CalculaPasosAnclajes(int32_t estado) {
    DefinicionAnimacion* d = GetDefinicion(estado);
    if (d && d->anclajes) d->anclajes->CalculaPasos();
}

// It only switches looping on and sets followers; it never clears them. Indices are checked
// against the model held now, because the definitions outlive a fetch of it. A follower of -1
// means no chaining.
void Representacion::AplicaFlagsAnimacion() {
    ModeloAnimacion* m = GetModelo();
    if (!m) return;
    const int32_t n = m->GetNumAnimaciones();
    for (const DefinicionAnimacion* d : definiciones) {
        if (!d) continue;
        if ((d->flags & ANIM_CICLICA) && d->animacion >= 0 && d->animacion < n) m->SetCiclica(d->animacion, true);
        if (d->encadenaCon != -1 && d->animacion >= 0 && d->animacion < n && d->encadenaCon < n)
            m->SetSiguiente(d->animacion, d->encadenaCon);
    }
}

InstanciaModelo* Representacion::CreaInstancia(uint8_t proyectaSombra) {
    std::unique_ptr<InstanciaModelo> i(new (std::nothrow) InstanciaModelo);
    // A nonzero result from Init is a failure, and the unique_ptr then deletes the instance. On
    // success the caller takes ownership.
    if (!i || i->Init(this, filtro.c_str(), proyectaSombra)) return nullptr;
    AplicaFlagsAnimacion();
    return i.release();
}

// One sequence of calls serves both directions, with grabar choosing between writing and reading,
// so its order is the save format. Changing the order or size of a field breaks existing saves.
InstanciaModelo* Representacion::SerializaInstancia(int grabar, StreamGrabacion* s, InstanciaModelo* instancia) {
    if (!grabar) {
        instancia = new (std::nothrow) InstanciaModelo;
        if (!instancia) return nullptr;
        instancia->rep = this;
    }
    if (!instancia) return nullptr;
    InstanciaModelo& i = *instancia;
    s->SerializaUint8(grabar, i.creada);
    // An instance that was not created is saved as this one byte, and nothing more is read for it.
    if (!i.creada || s->HayError()) {
        i.creada = 0;
        return instancia;
    }
    s->SerializaUint8(grabar, i.sombraActiva);
    s->SerializaUint8(grabar, i.proyectaSombra);
    s->SerializaUint32(grabar, i.bits);
    s->SerializaUint8(grabar, i.reservado);
    uint8_t bloque[InstanciaModelo::kTamanoBloque];
    if (grabar) i.EscribeBloque(bloque);
    s->Serializa(grabar, bloque, sizeof bloque);
    if (!grabar) i.LeeBloque(bloque);

    // Lengths from a save are checked before anything is allocated.
    int32_t n = int32_t(i.remap.size());
    uint32_t presente = i.hayRemap ? 1 : 0;
    s->SerializaInt32(grabar, n);
    s->SerializaUint32(grabar, presente);
    bool mal = false;
    if (!grabar) {
        // A remap may have no more entries than the model has materials, and its 4 bytes per entry
        // must still be in the stream: 100 entries need 400 bytes. The product is taken in 64 bits
        // so that a huge count cannot overflow.
        mal = presente && (n < 0 || n > GetNumMateriales() || int64_t(n) * 4 > s->GetRestante());
        i.hayRemap = presente && !mal;
        i.remap.assign(i.hayRemap ? size_t(n) : 0, 0);
    }
    for (size_t k = 0; k < i.remap.size() && !mal; k++) s->SerializaInt32(grabar, i.remap[k]);
    uint32_t conNombre = i.nombreModelo.empty() ? 0 : 1;
    if (!mal) s->SerializaUint32(grabar, conNombre);
    if (conNombre && !mal) {
        // The length includes the terminator, so "abc" is saved as 4.
        int32_t l = int32_t(i.nombreModelo.size()) + 1;
        s->SerializaInt32(grabar, l);
        if (!grabar && (l < 1 || l > InstanciaModelo::kMaxNombre + 1 || l > s->GetRestante())) mal = true;
        if (!mal) {
            std::vector<char> texto(i.nombreModelo.begin(), i.nombreModelo.end());
            texto.resize(size_t(l), 0);
            s->Serializa(grabar, texto.data(), l);
            // Stops at the first zero but never runs past the buffer, in case the saved text has
            // no terminator.
            if (!grabar) i.nombreModelo.assign(texto.data(), strnlen(texto.data(), size_t(l)));
        }
    } else if (!grabar) {
        i.nombreModelo.clear();
    }
    uint8_t overlay[InstanciaModelo::kTamanoOverlay];
    if (grabar) i.EscribeOverlay(overlay);
    if (!mal) s->Serializa(grabar, overlay, sizeof overlay);
    if (!grabar && !mal) i.LeeOverlay(overlay);
    if (mal) s->MarcaError("bad model instance record");
    // After a bad length the state is not read, since the stream position no longer fits the
    // record. A failed load releases the instance's contents but still returns it, so the caller
    // must look at the stream for the error.
    if (mal || s->HayError() || i.SerializaEstado(grabar, s) || s->HayError()) {
        if (!grabar) {
            i.Libera();
            i.creada = 0;
        }
        return instancia;
    }
    // The model's table takes looping and chaining here just as it does in CreaInstancia.
    if (!grabar) AplicaFlagsAnimacion();
    return instancia;
}
