// The head-icon table.
#include "Juego/Mision/TablaIconos.h"

#include "LibreriaGrafica/GestorLibreriasGraficas.h"

#include <cstdio>

namespace {

// Composes the image names of each row, looks them up in the graphic library and cycles through
// the pointers found. Load must come first; Avanza then moves the shared counters once per tick,
// and GetIcono reads the current frame without changing it. Free drops the pointers but does not
// destroy the images.
const char* const kSeleccion[] = {"Seleccion01", "Seleccion02", "Seleccion03",
                                  "Seleccion04", "Seleccion03", "Seleccion02"};

// Rows 0 and 1 index kSeleccion directly, so their count must not exceed its six entries.
int32_t NumFrames(int32_t fila) {
    if (fila == 0 || fila == 1) return 6;
    if (fila == 5) return 16;
    if (fila == 6) return 9;
    return fila >= 0 && fila < TablaIconos::kNumFilas ? 1 : 0;
}

} // namespace

bool TablaIconos::GetNombreFrame(int32_t fila, int32_t frame, char* nombre, int32_t tamano) {
    if (!nombre || tamano <= 0 || frame < 0 || frame >= NumFrames(fila)) return false;
    const size_t n = size_t(tamano);
    switch (fila) {
        case 0:
        // The list climbs to the fourth image and comes back through the third and second, so the
        // loop swings without a jump.
        case 1: std::snprintf(nombre, n, "%s", kSeleccion[frame]); break;
        case 2: std::snprintf(nombre, n, "Admira"); break;
        case 3: std::snprintf(nombre, n, "Expinterrog"); break;
        case 4: std::snprintf(nombre, n, "Sorpresa"); break;
        case 5: std::snprintf(nombre, n, "Durmiendo%02d", int(frame)); break;
        case 6: std::snprintf(nombre, n, "atolondrao%02d", int(frame)); break;
        // The remaining rows are named by number from 1: row 7 is "1" and row 26 is "20".
        default: std::snprintf(nombre, n, "%d", int(fila - 6)); break;
    }
    return true;
}

int TablaIconos::Load(GestorLibreriasGraficas* librerias) {
    Free();
    for (int32_t i = 0; i < kNumFilas; i++) {
        Fila& f = filas[i];
        f.numFrames = NumFrames(i);
        // A missing image keeps its null slot, so the row's timing does not depend on what the
        // library holds.
        f.frames.assign(size_t(f.numFrames), nullptr);
        char nombre[32];
        for (int32_t k = 0; k < f.numFrames; k++)
            if (librerias && GetNombreFrame(i, k, nombre, int32_t(sizeof nombre)))
                f.frames[size_t(k)] = librerias->FindGrafico(nombre);
        f.ticksPorFrame = kTicksPorFrame;
        f.ticks = f.frame = 0;
        f.info = i == 6 ? 5 : 1;
    }
    punteria = librerias ? librerias->FindGrafico(kNombrePunteria) : nullptr;
    cargada = 1;
    return 0;
}

void TablaIconos::Free() {
    for (Fila& f : filas) f = Fila{};
    punteria = nullptr;
    cargada = 0;
}

void TablaIconos::Avanza() {
    for (Fila& f : filas) {
        // With two ticks per frame, the first call only counts and the second moves on; a row of
        // 16 frames repeats after 32 ticks.
        if (++f.ticks < f.ticksPorFrame) continue;
        f.ticks = 0;
        // In a freed table the frame count is 0, so the frame always returns to 0.
        if (++f.frame >= f.numFrames) f.frame = 0;
    }
}

const TablaIconos::Fila* TablaIconos::GetFila(int32_t fila) const {
    return fila >= 0 && fila < kNumFilas ? &filas[fila] : nullptr;
}

GEBitmap* TablaIconos::GetIcono(int32_t fila) const {
    const Fila* f = GetFila(fila);
    if (!f || f->frames.empty() || f->frame < 0 || size_t(f->frame) >= f->frames.size()) return nullptr;
    return f->frames[size_t(f->frame)];
}

int32_t TablaIconos::GetIconoInfo(int32_t fila) const {
    const Fila* f = GetFila(fila);
    return f ? f->info : 0;
}
