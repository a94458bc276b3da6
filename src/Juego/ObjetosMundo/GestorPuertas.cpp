// The door table of a mission.
#include "Juego/ObjetosMundo/GestorPuertas.h"

#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

namespace {

// Turns a mission node into two lists, door entries and electrified fence names, and answers
// case-blind queries on them. LoadPostInit releases the earlier table first, so a reload replaces
// it. An index in this array is a bit number, so its order must follow the header's enum:
// ELECTRIFICADA at index 3 gives 1 << 3 = 0x8.
const char* const kNombresFlags[] = {"CANDADA",   "CERRADA_CON_LLAVE", "ELECTRIFICABLE", "ELECTRIFICADA",
                                     "BLOQUEADA", "EMPIEZA_ABIERTA",   "INUTILIZADA"};

// A null node gives an empty text. The extra zeroed byte leaves room for the terminator after 255
// characters.
std::string Texto(const NodoMsb* n) {
    char buffer[GestorPuertas::kLargoNombre + 1] = {};
    if (n) n->CopyCadena(buffer, sizeof buffer);
    return buffer;
}

} // namespace

int GestorPuertas::LoadPostInit(const NodoMsb* nodo) {
    Release();
    if (const NodoMsb* lista = nodo ? nodo->FindTag("PUERTAS") : nullptr) {
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
            const NodoMsb* e = lista->GetElemento(i);
            Entrada entrada;
            const NodoMsb* token = e ? e->FindTag("TOKEN") : nullptr;
            // An entry without TOKEN is still stored, but with conToken false, so lookups pass
            // over it.
            if (token) {
                entrada.conToken = true;
                entrada.token = Texto(token);
                if (const NodoMsb* flags = e->FindTag("FLAGS")) {
                    for (int32_t f = 0; f < flags->GetNumElementos(); f++) {
                        const std::string nombre = Texto(flags->GetElemento(f));
                        // A name that matches nothing in the table sets no bit.
                        for (int32_t b = 0; b < int32_t(std::size(kNombresFlags)); b++)
                            if (IgualTextoSinCaso(nombre.c_str(), kNombresFlags[b])) {
                                entrada.flags |= int32_t(1u << b);
                                break;
                            }
                    }
                }
            }
            puertas.push_back(std::move(entrada));
        }
    }
    // The fences are read whatever the last door entry holds.
    if (const NodoMsb* lista = nodo ? nodo->FindTag("VALLAS_ELECTRIFICADAS") : nullptr)
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) vallas.push_back(Texto(lista->GetElemento(i)));
    // Set even for a null node: it tells that a load ran, not that doors were found.
    cargado = 1;
    return 0;
}

int32_t GestorPuertas::GetFlagsPuerta(const char* token) const {
    if (!token) return 0;
    // The first match wins, so a later entry with the same token is hidden.
    for (const Entrada& e : puertas)
        if (e.conToken && IgualTextoSinCaso(e.token.c_str(), token)) return e.flags;
    return 0;
}

bool GestorPuertas::IsVallaElectrificada(const char* nombre) const {
    if (!nombre) return false;
    for (const std::string& v : vallas)
        if (IgualTextoSinCaso(v.c_str(), nombre)) return true;
    return false;
}

void GestorPuertas::Release() {
    puertas.clear();
    vallas.clear();
    cargado = 0;
}
