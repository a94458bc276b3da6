// Entes: reading, release and the saved form.
#include "Juego/Bichos/Ente.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Reads, releases and saves a named world object, with cargado deciding whether the rest of it
// counts. Load releases first and sets cargado only after finding a token, while Serializa
// transfers it first and stops there when it is zero. The tag goes before and after the saved
// block.
constexpr uint32_t kEtiqueta = 'E' | ('N' << 8) | ('T' << 16) | (uint32_t('E') << 24);

} // namespace

int Ente::Load(const NodoMsb* cuerpo) {
    Release();
    flags |= FL_ENTE_ACTIVO;
    const NodoMsb* token = cuerpo ? cuerpo->FindTag("TOKEN") : nullptr;
    if (!token) {
        SetNombreToken("DESCONOCIDO");
        return 1;
    }
    char nombre[32] = {};
    token->GetNombre(nombre);
    SetNombreToken(nombre);
    tipo = cuerpo->GetIntTag("TIPO", 0);
    cargado = 1;
    return 0;
}

uint8_t Ente::Release() {
    const uint8_t antes = cargado;
    cargado = 0;
    return antes;
}

int Ente::Serializa(int grabar, StreamGrabacion* s) {
    int r = 0;
    s->SerializaUint8(grabar, cargado);
    if (!cargado) return 0;
    uint32_t etiqueta = kEtiqueta;
    s->SerializaUint32(grabar, etiqueta);
    s->SerializaInt32(grabar, tipo);
    s->SerializaUint32(grabar, flags);
    char nombre[32] = {};
    std::memcpy(nombre, GetNombreToken(), sizeof nombre);
    if (SerializaNombre(grabar, nombre, s)) {
        r = 1;
    } else {
        if (!grabar) SetNombreToken(nombre);
        s->SerializaUint16(grabar, marcasMundo);
    }
    etiqueta = kEtiqueta;
    s->SerializaUint32(grabar, etiqueta);
    // A failed name skips marcasMundo but still passes the closing tag, and the ente then ends up
    // unloaded.
    if (r) cargado = 0;
    return s->HayError() ? 1 : r;
}
