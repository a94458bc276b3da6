// One sequence of a GRL animation.
#include "Juego/Animacion/SecuenciaGRL.h"

#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "utils/NodoMsb.h"

#include <new>

namespace {

// Builds a sequence from a node tree: each element of the frame list becomes a list of bitmaps
// found by name in the library. Given a colour transformation, each bitmap with a palette gets a
// plain row 0 and a transformed row 1 as it is found. Loading is all or nothing, so one failed
// frame or image releases the frames already built. The bitmaps are kept as plain pointers and not
// deleted here, so the library's images must outlive the sequence.
void PreparaPaleta(GEBitmap* imagen, const GETransformacionColor* t) {
    GEPaleta* p = imagen->paleta;
    if (!t || !p || p->SetNumFilas(2) != 0) return;
    p->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
    p->CalculaFilaTransformada(FormatoRGB565, 1.0f, *t, 1);
}

} // namespace

void SecuenciaGRL::Libera() {
    frames.reset();
    numFrames = 0;
    cargada = 0;
}

GEListaBitmaps* SecuenciaGRL::GetFrame(int32_t i) { return i >= 0 && i < numFrames ? &frames[size_t(i)] : nullptr; }

int SecuenciaGRL::Load(const NodoMsb* nodo, GELibreriaGrafica* libreria, const GETransformacionColor* t) {
    if (cargada) Libera();
    if (!nodo) return 1;
    // Name and loop flag are set before the remaining checks, so a failed load can still leave
    // them changed.
    nodo->GetCadenaTag("NOMBRE", nombre, sizeof nombre, "");
    loop = nodo->GetBoolTag("LOOP", true) ? 1 : 0;
    const NodoMsb* lista = nodo->FindTag("FRAMES");
    if (!lista || !libreria) return 1;
    const int32_t n = lista->GetNumElementos();
    // An empty list is a successful load with zero frames and no array.
    if (n > 0) {
        frames.reset(new (std::nothrow) GEListaBitmaps[size_t(n)]);
        if (!frames) return 1;
    }
    numFrames = n;
    cargada = 1;
    // cargada doubles as the loop condition: a missing image breaks only the inner loop, and the
    // cleared flag then stops the outer one.
    for (int32_t i = 0; i < n && cargada; ++i) {
        const NodoMsb* frame = lista->GetElemento(i);
        const int32_t m = frame ? frame->GetNumElementos() : 0;
        if (frames[size_t(i)].Crea(m) != 0) {
            cargada = 0;
            break;
        }
        for (int32_t k = 0; k < m; ++k) {
            char imagen[33];
            const NodoMsb* e = frame->GetElemento(k);
            if (e)
                e->CopyCadena(imagen, sizeof imagen);
            else
                imagen[0] = 0;
            GEBitmap* b = libreria->GetBitmap(imagen);
            if (!b) {
                cargada = 0;
                break;
            }
            PreparaPaleta(b, t);
            frames[size_t(i)].imagenes[size_t(k)] = b;
        }
    }
    if (!cargada) {
        Libera();
        return 1;
    }
    return 0;
}
