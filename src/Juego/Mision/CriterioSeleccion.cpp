// Reading and resolving member-selection criteria.
#include "Juego/Mision/CriterioSeleccion.h"

#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

// The position of a word is its kind: GetClase returns the index, and Load compares it with the
// enum. A new word must take the same place in both.
const char* const kClases[] = {
    "CUALQUIERA",     "BICHO", "MIEMBRO", "CON_ACTITUD", "CON_SCRIPT", "MAS_CERCANO_A_MI", "BICHO_MAS_CERCANO_A_POS",
    "OCUPA_POSPREDEF"};

// Applies one FLAGS word; false when the word is unknown.
bool AplicaFlag(const char* palabra, uint32_t& flags) {
    // The CLEAR words remove bits that are already set: a CON_SCRIPT criterion starts with 0x5,
    // and CLEAR_DISPONIBLES leaves 0x4. No word touches kActivos.
    if (IgualTextoSinCaso(palabra, "DISPONIBLES"))
        flags |= CriterioSeleccion::kDisponibles;
    else if (IgualTextoSinCaso(palabra, "SINSCRIPT"))
        flags |= CriterioSeleccion::kSinScript;
    else if (IgualTextoSinCaso(palabra, "INVERTIR"))
        flags |= CriterioSeleccion::kInvertir;
    else if (IgualTextoSinCaso(palabra, "O_SINSCRIPT"))
        flags |= CriterioSeleccion::kOSinScript;
    else if (IgualTextoSinCaso(palabra, "CLEAR_DISPONIBLES"))
        flags &= ~CriterioSeleccion::kDisponibles;
    else if (IgualTextoSinCaso(palabra, "CLEAR_SINSCRIPT"))
        flags &= ~CriterioSeleccion::kSinScript;
    else
        return false;
    return true;
}

// A null node gives an empty string, so callers can compare the result without a check. The size
// must be at least 1, because the last byte is always written.
void Texto(const NodoMsb* n, char* buffer, int32_t tamano) {
    std::memset(buffer, 0, size_t(tamano));
    if (n) n->CopyCadena(buffer, tamano);
    buffer[tamano - 1] = 0;
}

} // namespace

int32_t CriterioSeleccion::GetClase(const char* palabra) {
    for (int32_t i = 0; i < int32_t(sizeof kClases / sizeof kClases[0]); i++)
        if (IgualTextoSinCaso(palabra, kClases[i])) return i;
    return -1;
}

// A node without a criterion is no error: the result is 0 and the pointer stays empty, so callers
// must test both. Names are only stored here; Resuelve binds them later.
int CriterioSeleccion::Load(const NodoMsb* nodo, bool esElNodo, std::unique_ptr<CriterioSeleccion>& resultado,
                            const char* nombreScript, const char* nombreGrupo) {
    (void)nombreScript, (void)nombreGrupo;
    resultado.reset();
    const NodoMsb* c = esElNodo ? nodo : (nodo ? nodo->FindTag("CRISELBI") : nullptr);
    if (!c) return 0;
    const int32_t n = c->GetNumElementos();
    char palabra[256];
    // A criterion may be a bare word: a node without elements is read as its own text.
    Texto(n > 0 ? c->GetElemento(0) : c, palabra, sizeof palabra);
    const int32_t clase = GetClase(palabra);
    // Returns before anything is allocated, so an unknown kind leaves the pointer empty, unlike
    // the later failures.
    if (clase < 0) return 1;
    auto cr = std::make_unique<CriterioSeleccion>();
    cr->clase = clase;
    cr->flags = clase == CON_SCRIPT ? kActivos | kDisponibles : kActivos;
    cr->cant = 1;
    int r = 0;
    const NodoMsb* datos = n > 1 ? c->GetElemento(1) : nullptr;
    switch (clase) {
        case BICHO: Texto(datos, cr->nombreBicho, sizeof cr->nombreBicho); break;
        case MIEMBRO:
            if (datos) cr->miembro.SetNombreNodo(datos);
            break;
        case BICHO_MAS_CERCANO_A_POS:
            if (LoadPosScript(datos, 1, cr->pos, cr->poligono, nombreScript, true)) r = 1;
            break;
        case OCUPA_POSPREDEF: {
            int32_t num = 0;
            EntradaNombre** tabla = nullptr;
            // The array of pointers is ours to delete once copied; the entries it points to are
            // not.
            if (datos && !LoadPosiciones(datos, 1, num, tabla)) {
                cr->posiciones.assign(tabla, tabla + num);
                delete[] tabla;
            } else {
                r = 1;
            }
            break;
        }
        default: break;
    }
    // The optional parts, in order from element 1: for the kinds with own data that element is the
    // data itself, so they keep their defaults.
    int32_t i = 1;
    // For CUALQUIERA CANT 2 FLAGS SINSCRIPT, n is 5: CANT is element 1 and its value element 2, i
    // moves to 3 where FLAGS is found, and the result is cant 2 with flags 0x4 | 0x2 = 0x6.
    // Without CANT, i stays at 1 and FLAGS is looked for there.
    if (i < n) {
        Texto(c->GetElemento(i), palabra, sizeof palabra);
        if (IgualTextoSinCaso(palabra, "CANT")) {
            if (i + 1 >= n) {
                resultado = std::move(cr);
                return 1;
            }
            const NodoMsb* v = c->GetElemento(i + 1);
            Texto(v, palabra, sizeof palabra);
            cr->cant = IgualTextoSinCaso(palabra, "TODOS") ? -1 : (v ? v->GetInt() : 1);
            i += 2;
        }
    }
    // FLAGS counts only with a value after it; as the last element it is ignored without an error.
    if (i + 1 < n) {
        Texto(c->GetElemento(i), palabra, sizeof palabra);
        if (IgualTextoSinCaso(palabra, "FLAGS")) {
            const NodoMsb* lista = c->GetElemento(i + 1);
            const int32_t m = lista ? lista->GetNumElementos() : 0;
            // The value may be a list or a single word. With no elements the loop still runs once
            // and reads the node itself.
            for (int32_t k = 0; k < (m > 0 ? m : 1); k++) {
                Texto(m > 0 ? lista->GetElemento(k) : lista, palabra, sizeof palabra);
                // An unknown word marks the failure, but the words after it are still applied.
                if (!AplicaFlag(palabra, cr->flags)) r = 1;
            }
        }
    }
    resultado = std::move(cr);
    return r;
}

// A creature that is not found still gives 0, so the caller has to test the pointer. An empty
// name, or no world, sets it to null.
int CriterioSeleccion::Resuelve() {
    if (clase == MIEMBRO) return miembro.Resolve();
    if (clase == BICHO) {
        nombreBicho[sizeof nombreBicho - 1] = 0;
        bicho = g_Mundo && nombreBicho[0] ? g_Mundo->FindBicho(nombreBicho) : nullptr;
    }
    return 0;
}
