// The keyboard configuration screen's data.
#include "Menus/ConfiguracionTeclas.h"

#include "Pantalla/Interfaz/ElementosItems.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/DocumentoMsb.h"
#include "utils/EscrituraSegura.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <cstring>

// Builds the list of actions, keys and pictures for a key set-up screen and turns it back into the
// text of the player's mapping. Carga opens the mapping, interface and group documents, and
// CargaDeNodos joins them by action name into entradas. TextoMapeado starts again from the default
// mapping and lays the keys in entradas over it, and Graba stores the result. Carga therefore has
// to run before Graba: with no entries, the default keys are what gets written.
EntradaConfTecla::EntradaConfTecla() = default;
EntradaConfTecla::~EntradaConfTecla() = default;
EntradaConfTecla::EntradaConfTecla(EntradaConfTecla&&) noexcept = default;
EntradaConfTecla& EntradaConfTecla::operator=(EntradaConfTecla&&) noexcept = default;

namespace {

// The second element of each pair is not configurable by itself: TextoMapeadoDe writes the default
// keys for its action instead of the entry's key.
const char* const kPares[][2] = {
    {"RIFLE", "RIFLE_ASOMADO"},
    {"CUCHILLO", "CUCHILLO_LANZABLE"},
    {"PONER_TRAJE_BUZO", "QUITAR_TRAJE_BUZO"},
    {"PONER_VESTIDORAVEVUR", "QUITAR_VESTIDORAVEVUR"},
};

const char* Texto(const NodoMsb* n) { return n && n->GetCadena() ? n->GetCadena() : nullptr; }

// Accepts a null node and an index out of range, as Texto accepts null, so lookups can be nested
// and a malformed item simply ends in null.
const NodoMsb* Elemento(const NodoMsb* n, int32_t i) {
    return n && i >= 0 && i < n->GetNumElementos() ? n->GetElemento(i) : nullptr;
}

// Two nulls are not equal, so an item without a name matches nothing.
bool Igual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The documents Carga reads, released together.
struct Documentos {
    // The nodes belong to these documents, so nothing may keep a node or its text once this object
    // is gone; entries hold copies of the strings they need.
    DocumentoMsb* mapeo = nullptr;
    DocumentoMsb* interfaz = nullptr;
    DocumentoMsb* grupos = nullptr;
    ~Documentos() {
        for (DocumentoMsb* d : {mapeo, interfaz, grupos})
            if (d && g_ParserMsb) g_ParserMsb->FreeDocumento(d);
    }
};

const NodoMsb* Seccion(DocumentoMsb* d, const char* nombre) {
    const NodoMsb* raiz = d ? d->GetRaiz() : nullptr;
    return raiz ? raiz->FindTag(nombre) : nullptr;
}

DocumentoMsb* Abre(const char* ruta) {
    // A negative size is taken as a missing file and gives null without calling the parser, which
    // lets Carga fall back to another path.
    if (!g_ParserMsb || !g_GestorFicheros || g_GestorFicheros->GetTamano(ruta) < 0) return nullptr;
    return g_ParserMsb->LoadFichero(ruta, nullptr);
}

// The key bound to an action: "KEY_X" as the first key of its first binding.
uint8_t TeclaAccion(const NodoMsb* jvkeys, const char* accion) {
    for (int32_t i = 0; i < jvkeys->GetNumElementos(); ++i) {
        const NodoMsb* e = jvkeys->GetElemento(i);
        if (!Igual(Texto(Elemento(e, 0)), accion)) continue;
        const char* k = Texto(Elemento(Elemento(e, 1), 0));
        // Only a single character after the prefix is accepted: KEY_A gives 'A', while KEY_F1 is
        // too long and gives 0, meaning no key. The first item naming the action decides, even
        // when its key is unusable.
        if (k && std::strlen(k) == 5 && std::strncmp(k, "KEY_", 4) == 0 && k[4] != '*') return uint8_t(k[4]);
        return 0;
    }
    return 0;
}

// The first match wins; -1 stands for an action that is not listed or has no group.
int32_t GrupoAccion(const NodoMsb* grupos, const char* accion) {
    for (int32_t i = 0; i < grupos->GetNumElementos(); ++i) {
        const NodoMsb* p = grupos->GetElemento(i);
        if (Igual(Texto(Elemento(p, 0)), accion)) {
            const NodoMsb* n = Elemento(p, 1);
            return n ? n->GetInt() : -1;
        }
    }
    return -1;
}

} // namespace

int32_t BitDueno(const char* nombre) {
    // The position in the table is the bit number, so reordering changes the masks: GRUPO is 1,
    // CONDUCTOR 16 and ALIADOS 512. An unknown name gives 0 and adds nothing to a mask.
    static const char* const kDuenos[] = {"GRUPO", "RAVEVUR", "FRANCOTIRADOR", "LANCHERO", "CONDUCTOR",
                                          "ESPIA", "RATERO",  "ARTIFICIERO",   "COMANDO",  "ALIADOS"};
    for (int i = 0; i < 10; ++i)
        if (Igual(nombre, kDuenos[i])) return int32_t(1) << i;
    return 0;
}

bool ConfiguracionTeclas::IsSegundoDePar(int32_t elemento) {
    // Tested first so that element 0 is never taken for part of a pair, whatever id the names in
    // the table yield.
    if (elemento == 0) return false;
    for (const auto& p : kPares)
        if (GetIdElemento(p[1]) == elemento) return true;
    return false;
}

int ConfiguracionTeclas::Carga(bool defecto) {
    entradas.clear();
    Documentos d;
    if (!defecto) d.mapeo = Abre(kFicheroJugador);
    // Used when the default was asked for or the player's mapping could not be opened. A player's
    // mapping that opens but lacks its section ends in the error below instead.
    if (!d.mapeo) d.mapeo = Abre(kFicheroDefecto);
    d.interfaz = Abre(kFicheroInterfaz);
    d.grupos = Abre(kFicheroGrupos);
    const NodoMsb* jvkeys = Seccion(d.mapeo, "MAPEADO_JVKEYS");
    const NodoMsb* botones = Seccion(d.interfaz, "BOTONES");
    const NodoMsb* duenos = Seccion(d.interfaz, "DUENOS");
    const NodoMsb* grupos = Seccion(d.grupos, "GRUPOS_TECLAS_ACCIONES");
    if (!jvkeys || !botones || !duenos || !grupos) {
        std::fprintf(stderr, "kstv2: the key configuration lacks a file or section; no entries\n");
        return 1;
    }
    // Runs while d still holds the documents; they are released on return.
    return CargaDeNodos(jvkeys, botones, duenos, grupos);
}

int ConfiguracionTeclas::CargaDeNodos(const NodoMsb* jvkeys, const NodoMsb* botones, const NodoMsb* duenos,
                                      const NodoMsb* grupos) {
    entradas.clear();
    if (!jvkeys || !botones || !duenos || !grupos) return 1;
    // The owner lists are elements 1 to 3 of DUENOS; element 0 is not read. In each list item the
    // description is the second element.
    for (int32_t k = 1; k <= 3; ++k) {
        const NodoMsb* lista = Elemento(duenos, k);
        for (int32_t i = 0; lista && i < lista->GetNumElementos(); ++i) {
            const NodoMsb* desc = Elemento(lista->GetElemento(i), 1);
            if (!desc) continue;
            EntradaConfTecla e;
            char texto[257];
            const NodoMsb* jv = desc->FindTag("JVKEY");
            if (jv && Texto(jv)) {
                e.accion = Texto(jv);
                e.tecla = TeclaAccion(jvkeys, Texto(jv));
                e.grupo = GrupoAccion(grupos, Texto(jv));
            }
            const NodoMsb* bmps = desc->FindTag("BMPS");
            // Element, help text, picture and owners are all read only for an entry with BMPS.
            // Without it the entry keeps its defaults for them.
            if (bmps && Texto(bmps)) {
                desc->GetCadenaTag("ELEM", texto, sizeof texto, "");
                e.elemento = GetIdElemento(texto);
                desc->GetCadenaTag("HTIP", texto, sizeof texto, "");
                e.textoAyuda = EmpaquetaIdTexto(texto);
                // The last BOTONES item of that name gives the picture and its library.
                const char* imagen = nullptr;
                const char* libreria = nullptr;
                for (int32_t b = 0; b < botones->GetNumElementos(); ++b) {
                    const NodoMsb* boton = botones->GetElemento(b);
                    const NodoMsb* info = boton ? boton->FindTag("INFOBOTON") : nullptr;
                    if (!Igual(Texto(Elemento(info, 0)), Texto(bmps))) continue;
                    // Picture and library are overwritten together on each match, so they come
                    // from the same item. If the last match lacks one of them, the entry gets no
                    // picture.
                    imagen = Texto(Elemento(Elemento(Elemento(info, 1), 0), 0));
                    // The button cannot be null here, since the name matched came from inside it.
                    const NodoMsb* lib = boton->FindTag("LIBRERIA");
                    libreria = Texto(lib);
                }
                if (imagen && libreria) {
                    // The entry owns the library its picture is taken from. If loading fails the
                    // library object remains but no picture is set, which is why configurable
                    // tests both.
                    e.libreria = std::make_unique<GELibreriaGrafica>();
                    std::string ruta = std::string("DATA\\INTERFAZ\\") + libreria;
                    if (e.libreria->Carga(ruta.c_str()) == 0 && e.libreria->GetNumImagenes() > 0) {
                        e.libreria->CalculaPaletas(FormatoRGB565);
                        e.imagen = e.libreria->GetBitmap(imagen);
                    }
                }
                const NodoMsb* kest = desc->FindTag("KESTROVAN");
                for (int32_t j = 0; kest && j < kest->GetNumElementos(); ++j) {
                    const char* n = Texto(kest->GetElemento(j));
                    if (Igual(n, "TODOS"))
                        e.duenos = DUENOS_TODOS;
                    else
                        e.duenos |= BitDueno(n);
                }
            }
            // Entries without a picture or owner are kept as well; they are filtered out when the
            // mapping is written.
            entradas.push_back(std::move(e));
        }
    }
    return 0;
}

std::string ConfiguracionTeclas::TextoMapeado() {
    Documentos d;
    // The default mapping is the base even when the player has one, so actions that cannot be
    // configured return to their default keys.
    d.mapeo = Abre(kFicheroDefecto);
    return TextoMapeadoDe(d.mapeo ? d.mapeo->GetRaiz() : nullptr);
}

std::string ConfiguracionTeclas::TextoMapeadoDe(const NodoMsb* raiz) {
    if (!raiz) return std::string();
    std::string t = "[\n";
    char linea[600];
    if (const NodoMsb* r = raiz->FindTag("RANGOS_JOYSTICK")) {
        int32_t v[3] = {};
        // Three numbers are written whatever the source holds; a missing one becomes 0.
        for (int i = 0; i < 3; ++i) v[i] = Elemento(r, i) ? Elemento(r, i)->GetInt() : 0;
        std::snprintf(linea, sizeof linea, "  .RANGOS_JOYSTICK ( %d %d %d )\n", int(v[0]), int(v[1]), int(v[2]));
        t += linea;
    }
    // Cleared on each call, because the marks tell the second pass below which entries the first
    // has already written.
    for (EntradaConfTecla& e : entradas) e.escrita = false;
    auto escribe = [&](const std::string& accion, const std::string& teclas) {
        std::snprintf(linea, sizeof linea, "    ( %s ( %s) )\n", accion.c_str(), teclas.c_str());
        t += linea;
    };
    // An entry's own key is written only if it has a picture and an owner and is not the second of
    // a pair.
    auto configurable = [&](const EntradaConfTecla& e) {
        return e.libreria && e.imagen && e.duenos != 0 && !IsSegundoDePar(e.elemento);
    };
    t += "  .MAPEADO_JVKEYS \n  (\n";
    const NodoMsb* jvkeys = raiz->FindTag("MAPEADO_JVKEYS");
    for (int32_t i = 0; jvkeys && i < jvkeys->GetNumElementos(); ++i) {
        const NodoMsb* def = jvkeys->GetElemento(i);
        const char* accion = Texto(Elemento(def, 0));
        if (!accion) continue;
        // Finds the first entry for this action that has an owner; if there is none, k ends at the
        // size and the default keys are copied.
        size_t k = 0;
        while (k < entradas.size() && !(entradas[k].accion == accion && entradas[k].duenos != 0)) ++k;
        if (k < entradas.size() && configurable(entradas[k])) {
            // The entry's single key replaces the whole default list. With key 0 the action is
            // left out altogether, so that a cleared key does not come back as the default.
            if (entradas[k].tecla) {
                escribe(accion, std::string("KEY_") + char(entradas[k].tecla) + " ");
                entradas[k].escrita = true;
            }
            continue;
        }
        std::string teclas;
        const NodoMsb* lista = Elemento(def, 1);
        for (int32_t j = 0; lista && j < lista->GetNumElementos(); ++j)
            if (const char* n = Texto(lista->GetElemento(j))) teclas += std::string(n) + " ";
        // An action without readable keys gets no line.
        if (!teclas.empty()) escribe(accion, teclas);
    }
    // Adds the configurable entries not yet written, such as those whose action the default
    // mapping does not list.
    for (size_t k = 0; k < entradas.size(); ++k) {
        const EntradaConfTecla& e = entradas[k];
        if (e.escrita || !configurable(e) || e.tecla == 0 || e.accion.empty()) continue;
        escribe(e.accion, std::string("KEY_") + char(e.tecla) + " ");
        entradas[k].escrita = true;
    }
    t += "\n  )";
    t += "\n]";
    return t;
}

int ConfiguracionTeclas::Graba() {
    // The whole text is built before the player's file is touched.
    std::string t = TextoMapeado();
    // Without the default mapping the player's file is left as it is.
    if (t.empty()) return 1;
    return GrabaFicheroDatos(kFicheroJugador, t.data(), t.size());
}
