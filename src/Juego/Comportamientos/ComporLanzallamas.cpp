// The flame-thrower item.
#include "Juego/Comportamientos/ComporLanzallamas.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <bit>
#include <cstdio>

// Keeps the flame-thrower's fuel and flame size in the five item data words, which Init fills and
// Serializa carries whole. The three flame sizes share the integer array by storing the bits of
// their floats, so they are read and written through bit_cast; a plain conversion would read the
// stored 60.0f as 1114636288.
float ComporLanzallamas::GetAnchoLlama() const { return std::bit_cast<float>(datos.palabras[2]); }
float ComporLanzallamas::GetLargoLlama() const { return std::bit_cast<float>(datos.palabras[3]); }
float ComporLanzallamas::GetAltoLlama() const { return std::bit_cast<float>(datos.palabras[4]); }
void ComporLanzallamas::SetMedida(int i, float v) { datos.palabras[i] = std::bit_cast<int32_t>(v); }

int ComporLanzallamas::Init(NodoMsb* parametros) {
    // Cleared before the base runs, so a failing Init leaves zeros and not the words of an earlier
    // item.
    datos = DatosEspecificos();
    if (int r = Compor::Init(parametros)) return r;
    int32_t capacidad = parametros ? parametros->GetIntTag("CANT_DE_COMBUSTIBLE", 0) : 0;
    // A missing block and a tag of 0 or less both end here, so the tank starts full: a tag of 0
    // gives 100 units of 100.
    if (capacidad <= 0) capacidad = kCapacidadPorDefecto;
    datos.palabras[0] = datos.palabras[1] = capacidad;
    SetMedida(2, parametros ? parametros->GetFloatTag("ANCHO_LLAMA", 60.0f) : 60.0f);
    SetMedida(3, parametros ? parametros->GetFloatTag("LARGO_LLAMA", 150.0f) : 150.0f);
    SetMedida(4, parametros ? parametros->GetFloatTag("ALTO_LLAMA", 60.0f) : 60.0f);
    return 0;
}

int ComporLanzallamas::SetBicho(Bicho* dueno) { return ComporObjeto::SetBicho(dueno); }

void ComporLanzallamas::QuitaBicho() {
    if (bicho) {
        bicho->tipo = 0;
        bicho->datosTipo = nullptr;
        // Takes away only this item's category bit; the owner's other bits stay.
        bicho->flagsC &= ~uint32_t(CATEG_LANZALLAMAS);
    }
    Compor::QuitaBicho();
}

bool ComporLanzallamas::GetTextoInfo(char* texto, int32_t tamano) {
    if (!texto || tamano <= 0) return false;
    const int n = std::snprintf(texto, size_t(tamano), "\t999%d", GetCombustible());
    // snprintf returns the length the whole text needs, so n >= tamano means it was cut, and the
    // buffer is emptied rather than left with a shortened number. A fuel of 85 needs 6 characters,
    // so tamano must be at least 7.
    if (n >= 0 && n < tamano) return true;
    texto[0] = 0;
    return false;
}

int ComporLanzallamas::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { datos = DatosEspecificos(); })) return r;
    // The same loop writes and reads, so the word order is the saved layout; the sizes travel as
    // raw integers.
    for (int i = 0; i < 5; i++) s->SerializaInt32(grabar, datos.palabras[i]);
    if (s->HayError()) {
        Compor::Libera();
        return 1;
    }
    if (!grabar && bicho) Marca(bicho);
    return 0;
}
