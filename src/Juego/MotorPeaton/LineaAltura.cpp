// The height line under a hanging pedestrian.
#include "Juego/MotorPeaton/LineaAltura.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Radius of the cylinder that serves as the line object's volume; its height is the line's height.
constexpr float kRadioObjeto = 5.0f;
constexpr float kRadioBase = 20.0f;
constexpr const char* kAnimacionBase = "LPBASE.AN2";

// The row programs, (clear, edge, opaque, edge) counts each followed by its pixels: empty, the
// end cap, the wide dash and the side dash.
constexpr uint8_t kProgramas[] = {
    4,                                           // empty
    1, 2, 0x60, 0x04, 0x60, 0x04, 0,    0,    1, // end cap
    1, 3, 0x60, 0x04, 0x00, 0x06, 0x00, 0x02,    // wide dash
    2, 2, 0x00, 0x02, 0x00, 0x02,                // side dash
};
// Byte positions of the programs in kProgramas: the empty one takes 1 byte, the end cap 9 and the
// wide dash 8, so they start at 0, 1, 10 and 18. Changing a program's length moves all that
// follow.
constexpr int32_t kOffsetVacia = 0, kOffsetExtremo = 1, kOffsetAncha = 10, kOffsetLateral = 18;

// Returns null without a world, for a scenario number out of range or for a missing scenario. The
// scene remains the scenario's property.
GEEscena* EscenaDe(int32_t escenario) {
    if (!g_Mundo || escenario < 0 || escenario >= g_Mundo->GetNumEscenarios()) return nullptr;
    Escenario* e = g_Mundo->GetEscenario(escenario);
    return e ? e->escena.get() : nullptr;
}

} // namespace

// The cosine is about 0.766, so a height of 100 gives 76.6 and thus 76 rows. The negated
// comparison also turns a NaN into 0 rows.
int32_t LineaAltura::FilasLinea(float altura) {
    const double n = std::cos(40.0 * 3.14159265358979323846 / 180.0) * double(altura);
    // Kept in range before the conversion: no height draws more than the image's rows and a few.
    if (!(n > 0)) return 0;
    return n >= 1.0e6 ? 1000000 : int32_t(n);
}

// The members are set before Crea because it reads them. The result is 0 even if some part
// couldn't be built; the other methods check their pointers for that.
int LineaAltura::Init(const float punto[3], int32_t esc, float h) {
    if (activa) Libera();
    std::memcpy(posicion, punto, sizeof posicion);
    escenario = esc;
    altura = h;
    activa = 1;
    Crea();
    Rellena();
    return 0;
}

void LineaAltura::Libera() {
    if (!activa) return;
    // The object leaves the scene before the bitmap is deleted, because its effect still points to
    // that bitmap. The scene is looked up by escenario, which must not change while the line is
    // active.
    if (objeto3D)
        if (GEEscena* e = EscenaDe(escenario)) e->QuitaObjeto(objeto3D);
    delete bitmap;
    if (base) base->Release();
    delete base;
    objeto3D = nullptr;
    bitmap = nullptr;
    base = nullptr;
    activa = 0;
}

// Builds just the parts that are still null. Each part that fails is put back to null, and the
// others are still built.
void LineaAltura::Crea() {
    if (!bitmap) {
        bitmap = new (std::nothrow) GEBitmapRLE16;
        if (bitmap && bitmap->Crea(kAncho, kFilas, kBytesProgramas) == 0) {
            std::memcpy(bitmap->datos, kProgramas, sizeof kProgramas);
            filaVacia = kOffsetVacia, filaExtremo = kOffsetExtremo, filaAncha = kOffsetAncha;
            filaLateral = kOffsetLateral;
            // Each row starts out on the empty program, so the image is valid before Rellena picks
            // the real ones.
            for (int32_t r = 0; r < kFilas; r++) bitmap->SetOffsetFila(r, uint32_t(filaVacia));
        } else {
            delete bitmap;
            bitmap = nullptr;
        }
    }
    if (!objeto3D) {
        if (GEEscena* e = EscenaDe(escenario)) {
            objeto3D = e->CreaObjeto(1);
            if (objeto3D) {
                objeto3D->posicion = Vec3{posicion[0], posicion[1], posicion[2]};
                objeto3D->posicionVolumen = objeto3D->posicion;
                // Without its slot the object couldn't hold the effect, so it is taken out of the
                // scene again.
                if (objeto3D->SetNumObjetos(1) != 0) {
                    e->QuitaObjeto(objeto3D);
                    objeto3D = nullptr;
                } else {
                    objeto3D->volumen.SetCilindro(kRadioObjeto, altura);
                }
            }
        }
    }
    if (objeto3D && bitmap && !objeto3D->GetObjeto(0)) {
        if (auto* efecto = new (std::nothrow) GEObjetoEfecto) {
            efecto->Init();
            efecto->imagen = bitmap;
            objeto3D->SetObjeto(efecto, 0);
        }
    }
    if (!base) {
        base = new (std::nothrow) RepresentacionObjeto;
        if (base && base->InitCilindro(escenario, kRadioBase, 0.0f, kAnimacionBase, 0) == 0) {
            Bicho::ColocaRepresentacion(base, posicion, 0, escenario);
            base->SetFrameActual(1.0f);
        } else {
            delete base;
            base = nullptr;
        }
    }
}

// Redraws the line by pointing each row at one of the shared programs; the pixels themselves never
// change.
void LineaAltura::Rellena() {
    if (!objeto3D || !bitmap) return;
    const int32_t n = FilasLinea(altura);
    bitmap->puntoX = 2;
    // The anchor row is the last row of the line: a height of 100 gives 76 rows and anchor row 75.
    bitmap->puntoY = n - 1;
    // The phase walks the pattern; kept in 0..7 whatever its sign.
    int32_t p = ((fase % kPeriodo) + kPeriodo) % kPeriodo;
    // Row r shows pattern step (r + fase) modulo 8. With fase at -2 row 0 starts at step 6 and
    // step 0 falls on row 2.
    for (int32_t r = 0; r < kFilas; r++, p = (p + 1) % kPeriodo) {
        // Rows past the line are empty, and its first and last rows are caps whatever the phase.
        // In between, step 0 is a cap, 1 and 2 are wide, 3 is the side dash and 4 to 7 stay empty.
        int32_t programa = filaVacia;
        if (r >= n)
            programa = filaVacia;
        else if (r == 0 || r == n - 1)
            programa = filaExtremo;
        else if (p == 0)
            programa = filaExtremo;
        else if (p == 1 || p == 2)
            programa = filaAncha;
        else if (p == 3)
            programa = filaLateral;
        bitmap->SetOffsetFila(r, uint32_t(programa));
    }
}

// Does nothing, not even storing the position, while the object or the bitmap is missing.
void LineaAltura::SetPos(const float punto[3]) {
    if (!objeto3D || !bitmap) return;
    std::memcpy(posicion, punto, sizeof posicion);
    objeto3D->posicion = Vec3{punto[0], punto[1], punto[2]};
    objeto3D->posicionVolumen = objeto3D->posicion;
    if (base) Bicho::ColocaRepresentacion(base, posicion, 0, escenario);
}

void LineaAltura::SetAltura(float h) {
    if (!objeto3D || !bitmap) return;
    // Only the stored height and the volume change here; the rows follow at the next Rellena,
    // which Avanza calls.
    altura = h;
    objeto3D->volumen.SetCilindro(kRadioObjeto, h);
}

void LineaAltura::Avanza() {
    // Lowering the phase by 2 moves the pattern 2 rows toward higher row numbers, so it repeats
    // after 4 ticks.
    fase -= 2;
    Rellena();
    if (base) base->Update(0);
}

// Gives the offset that Rellena set for the row, 0, 1, 10 or 18. A row outside the image also
// gives -1.
int32_t LineaAltura::ProgramaDeFila(int32_t r) const {
    if (!bitmap || r < 0 || r >= kFilas) return -1;
    return bitmap->GetOffsetFila(r);
}
