// Structured-text look-ups shared by the readers: a child taken from an overriding node first,
// and a section given inline or in a file of its own.
#include "utils/SeccionesMsb.h"

#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <string>

const NodoMsb* FindHijoPreferente(const NodoMsb* nodo, const NodoMsb* preferente, const char* nombre) {
    if (preferente)
        if (const NodoMsb* h = preferente->FindTag(nombre)) return h;
    return nodo ? nodo->FindTag(nombre) : nullptr;
}

bool LeeSeccionOFichero(const NodoMsb* nodo, const char* seccion, const char* clave, const char* prefijo,
                        const NodoMsb*& resultado, DocumentoMsb*& documento) {
    resultado = nullptr;
    documento = nullptr;
    if (!nodo) return false;
    if (const NodoMsb* f = nodo->FindTag(clave); f && f->GetCadena() && g_ParserMsb) {
        std::string nombre(f->GetCadena());
        if (nombre.size() > 259) nombre.resize(259);
        std::string ruta = std::string(prefijo ? prefijo : "") + nombre;
        if (DocumentoMsb* d = g_ParserMsb->LoadFichero(ruta.c_str(), nullptr)) {
            resultado = d->GetRaiz();
            documento = d;
            return true;
        }
    }
    resultado = nodo->FindTag(seccion);
    return false;
}
